#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <memory>

#include "terminal/radio/PaceClock.h"

class SerialLink;

// The link to the radio base station on one serial line: prompt frames out, written one byte at
// a time with a pause before each, and the base's records in, checked, acknowledged and raised
// as events. Everything runs on the thread of the line's readyRead.
class Protocol : public QObject {
    Q_OBJECT

public:
    // The line belongs to the caller and outlives the link; it opens at 19200 baud, 8 data bits,
    // no parity, one stop bit, no flow control.
    explicit Protocol(SerialLink& link, QObject* parent = nullptr);
    ~Protocol() override;

    // "baud,parity,data,stop" ("19200,n,8,1"); false on a text that does not read so.
    bool CommPortSetting(const QString& setting);
    // Opens port PortNumber (1 is the port table's first port) with speed factor CPU_Speed
    // (0: keep); a failure to open port 1 or 2 tries the other once. Empty on success, else the
    // error of the last attempt. A port other than 1 or 2 that fails leaves the line closed
    // quietly (empty text).
    QString Initialize(int CPU_Speed = 0, int PortNumber = 0);
    // One prompt frame for a terminal. A frame that cannot be built or written shows on the
    // status line and is not sent; the caller learns nothing.
    void SendData(int terminalID, const QString& strCOM, const QString& strPromptID,
                  const QString& strPromt, const QString& strDefaultData = QString());
    void close_comport();
    // The base set-up for a channel given as text; false when the text is not a number.
    bool SendCmd(const QString& channel);

    int speedFactor() const { return m_speed; }
    int portNumber() const { return m_port; }

    // Test seams: the clock of the pauses and the time, and the pause unit (the pause before
    // each byte is speed factor x unit).
    void setPaceClock(PaceClock* clock, std::chrono::microseconds unit);
    // How long a frame waits while Clear To Send is held before it is dropped.
    static constexpr std::chrono::milliseconds kCtsBound{2000};
    // How often the port is opened again after the base has hung up, until it opens.
    static constexpr std::chrono::milliseconds kReopenEvery{1000};
    // Whether the link waits for the base to come back after a hang-up.
    bool waitingForBase() const { return m_reopen.isActive(); }

signals:
    void Login(int terminalID);
    void LogOut(int terminalID);
    void IncomingData(int terminalID, const QString& strData, const QString& strMsgIdentifier,
                      const QString& strPromptID);
    // The status line: its whole text, or a text appended to it.
    void statusText(const QString& text);
    void statusAppended(const QString& text);

private:
    void readPort();
    // The base hung up: the port is closed and opened again every kReopenEvery until it opens.
    void baseHungUp();
    void reopenPort();
    QString portText() const { return QStringLiteral("COM%1").arg(m_port); }
    void processReceiveData();
    // A partial record longer than any record never completes: it is dropped with a note, and
    // what comes after it up to its carriage return with it, so that the buffer never holds
    // more than a record and what one read brings.
    void dropOverlongLine();
    void sendAck(int terminal);
    void writePaced();
    void frameError(const QString& description);
    int factor();

    SerialLink& m_link;
    SteadyPaceClock m_steady;
    PaceClock* m_clock;
    std::chrono::microseconds m_unit{100};
    int m_speed = 0;
    int m_port = 0;
    QByteArray m_buffer;
    QList<QByteArray> m_frames;
    bool m_writing = false;
    bool m_parsing = false;
    bool m_inSetup = false;
    bool m_skippingLine = false;  // the rest of an overlong line is still to come
    QTimer m_reopen;
};
