#pragma once

#include <QByteArray>
#include <memory>

#include "base/serial/SerialLink.h"

class QSocketNotifier;

// A serial port of the machine, driven through its terminal settings (termios) directly: raw
// bytes at the line's speed, data bits, parity and stop bits, no flow control. Bytes that come
// are read when the event loop says the port has some (readyRead), or by waitForReadyRead()
// for callers that poll without the event loop; bytesAvailable() and readAll() give what was
// read. A port is held by one program at a time: an open of a port another has open is refused
// with a text that names the port.
class PortSerialLink : public SerialLink {
    Q_OBJECT

public:
    explicit PortSerialLink(QObject* parent = nullptr);
    ~PortSerialLink() override;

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
    // Reads what the port holds, up to one piece, into m_received without waiting; the bytes
    // read. ended (when given) tells whether the other side has hung up.
    qint64 takeWaiting(bool* ended = nullptr);
    void portReadable();

    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_received;
    QString m_error;
};
