#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

// One serial line as the programs use it: opened by the port text of their settings, read when
// readyRead says bytes have come, written in whole pieces.
class SerialLink : public QObject {
    Q_OBJECT

public:
    // The line settings; a program that gives none gets 9600 baud, 8 data bits, no parity and
    // one stop bit.
    enum class Parity { None, Even, Odd };
    struct Line {
        int baud = 9600;
        int dataBits = 8;
        Parity parity = Parity::None;
        int stopBits = 1;
    };

    explicit SerialLink(QObject* parent = nullptr) : QObject(parent) {}
    ~SerialLink() override = default;

    void setLine(const Line& line) { m_line = line; }
    Line line() const { return m_line; }

    // Opens the port named by portText ("COM2:", a device path); an open line is closed first.
    // False with errorString() set when it cannot be opened.
    virtual bool open(const QString& portText) = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual QString errorString() const = 0;

    // The bytes queued for sending; -1 when the line is not open.
    virtual qint64 write(const QByteArray& data) = 0;
    virtual qint64 bytesAvailable() const = 0;
    virtual QByteArray readAll() = 0;
    // Whether the other side holds Clear To Send off (the sender must wait). A line that cannot
    // tell (a pseudo-terminal) counts as not held.
    virtual bool ctsHeld() const = 0;
    // Waits up to msecs for bytes to read, without the event loop (the radio base's set-up
    // polls its answers this way); true when some are waiting.
    virtual bool waitForReadyRead(int msecs) = 0;

signals:
    void readyRead();
    // The other side has hung up (a device unplugged, the far end of a cable closed): the line
    // gives nothing more until it is opened again. Raised once per hang-up, from the event loop.
    void hungUp();

private:
    Line m_line;
};
