#pragma once

#include "base/serial/SerialLink.h"

// A serial line for unit tests: opens when told to, receives what the test feeds it and keeps
// what the program writes.
class FakeSerialLink : public SerialLink {
    Q_OBJECT

public:
    explicit FakeSerialLink(QObject* parent = nullptr) : SerialLink(parent) {}

    // Whether the next open succeeds, and the error text of one that does not.
    void setOpenResult(bool ok, const QString& error = QStringLiteral("The port is in use."));
    void setCtsHeld(bool held) { m_cts = held; }
    // Bytes arriving from the other side: queued, then readyRead.
    void feed(const QByteArray& data);

    QString openedPort() const { return m_port; }
    QByteArray written() const { return m_written; }
    void clearWritten() { m_written.clear(); }

    bool open(const QString& portText) override;
    void close() override { m_open = false; }
    bool isOpen() const override { return m_open; }
    QString errorString() const override { return m_error; }
    qint64 write(const QByteArray& data) override;
    qint64 bytesAvailable() const override { return m_incoming.size(); }
    QByteArray readAll() override;
    bool ctsHeld() const override { return m_cts; }

private:
    bool m_openOk = true;
    QString m_openError;
    bool m_open = false;
    bool m_cts = false;
    QString m_port;
    QString m_error;
    QByteArray m_incoming;
    QByteArray m_written;
};
