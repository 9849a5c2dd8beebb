#pragma once

#include <QStringList>
#include <functional>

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
    // The other side hangs up.
    void hangUp() { emit hungUp(); }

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
    bool waitForReadyRead(int) override { return !m_incoming.isEmpty(); }

    // Ports whose open fails as in use, whatever setOpenResult says.
    void setBusyPorts(const QStringList& ports) { m_busy = ports; }
    // Called with each piece the program writes, after it is kept: a test plays the far end
    // (answers with queue(), which does not raise readyRead).
    void setOnWrite(std::function<void(const QByteArray&)> onWrite) {
        m_onWrite = std::move(onWrite);
    }
    void queue(const QByteArray& data) { m_incoming += data; }
    // Each piece written, in order.
    const QList<QByteArray>& writes() const { return m_writes; }

private:
    bool m_openOk = true;
    QString m_openError;
    bool m_open = false;
    bool m_cts = false;
    QString m_port;
    QString m_error;
    QByteArray m_incoming;
    QByteArray m_written;
    QStringList m_busy;
    std::function<void(const QByteArray&)> m_onWrite;
    QList<QByteArray> m_writes;
};
