#pragma once

#include "base/serial/SerialLink.h"

class QSerialPort;

// A serial port of the machine through Qt SerialPort.
class QtSerialLink : public SerialLink {
    Q_OBJECT

public:
    explicit QtSerialLink(QObject* parent = nullptr);
    ~QtSerialLink() override;

    // The device of a port text: "COMn" (any case, with or without the colon) is the port
    // table's device of port n, anything else is taken as the device path it is.
    static QString deviceFor(const QString& portText);
    // The port table: port n is /dev/ttyS(n-1) unless set to another device (an empty device
    // returns the port to its default).
    static QString deviceForPort(int port);
    static void setPortDevice(int port, const QString& device);

    bool open(const QString& portText) override;
    void close() override;
    bool isOpen() const override;
    QString errorString() const override;
    qint64 write(const QByteArray& data) override;
    qint64 bytesAvailable() const override;
    QByteArray readAll() override;
    bool ctsHeld() const override;
    bool waitForReadyRead(int msecs) override;

private:
    QSerialPort* m_port;
    QString m_error;
};
