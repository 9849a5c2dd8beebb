#pragma once

#include "base/serial/SerialLink.h"

class QSerialPort;

// A serial port of the machine through Qt SerialPort.
class QtSerialLink : public SerialLink {
    Q_OBJECT

public:
    explicit QtSerialLink(QObject* parent = nullptr);
    ~QtSerialLink() override;

    // The device of a port text: "COMn" (any case, with or without the colon) is /dev/ttyS(n-1),
    // anything else is taken as the device path it is.
    static QString deviceFor(const QString& portText);

    bool open(const QString& portText) override;
    void close() override;
    bool isOpen() const override;
    QString errorString() const override;
    qint64 write(const QByteArray& data) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    bool ctsHeld() const override;

private:
    QSerialPort* m_port;
    QString m_error;
};
