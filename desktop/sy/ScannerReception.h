#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

class SerialLink;

// Gathers the pieces a serial line delivers into the receptions of a scanner: a reception ends
// when its text ends with a carriage return, when 50 characters have come, or when the line has
// been quiet for 50 ms. A scanner sends a code in one burst, but the line hands it over in as
// many pieces as the driver likes; the receive rule is made for whole receptions.
class ScannerReception : public QObject {
    Q_OBJECT

public:
    static constexpr int kQuietMs = 50;

    // Reads link whenever it has bytes; the link stays the caller's.
    explicit ScannerReception(SerialLink* link, QObject* parent = nullptr);

    // A piece as it came from the line; complete receptions are signalled at once.
    void take(const QByteArray& piece);
    // The gathered bytes as one reception now, if there are any.
    void flush();

signals:
    // One reception, the bytes as characters 0 to 255.
    void received(const QString& text);

private:
    void readLink();

    SerialLink* m_link;
    QByteArray m_pending;
    QTimer m_quiet;
};
