/*
 * Runs the serial conversation with the radio base: prompt frames go out through a paced queue,
 * and received bytes pass through a buffer and come out as signals. SendData queues a frame and
 * writePaced drains the queue; readPort fills m_buffer and processReceiveData empties it record by
 * record. Flags keep these two loops from being entered twice and keep readPort away from the
 * answers of a base set-up. Initialize has to open the port before frames can go out; after a
 * hang-up a timer opens it again.
 */
#include "terminal/radio/RadioProtocol.h"

#include "base/serial/SerialLink.h"
#include "terminal/radio/RadioBaseSetup.h"
#include "terminal/radio/RadioFrame.h"

Protocol::Protocol(SerialLink& link, QObject* parent)
    : QObject(parent), m_link(link), m_clock(&m_steady) {
    SerialLink::Line line;
    line.baud = 19200;
    m_link.setLine(line);
    connect(&m_link, &SerialLink::readyRead, this, &Protocol::readPort);
    connect(&m_link, &SerialLink::hungUp, this, &Protocol::baseHungUp);
    m_reopen.setInterval(kReopenEvery);
    connect(&m_reopen, &QTimer::timeout, this, &Protocol::reopenPort);
}

Protocol::~Protocol() {
    m_reopen.stop();
    m_link.close();
}

void Protocol::setPaceClock(PaceClock* clock, std::chrono::microseconds unit) {
    // A null clock brings back the link's own. Only the pointer is kept, so a clock handed in must
    // outlive its use here.
    m_clock = clock ? clock : &m_steady;
    m_unit = unit;
}

int Protocol::factor() {
    // Zero means not set yet; the default is stored, so speedFactor() also reports 6 from then on.
    if (m_speed == 0)
        m_speed = 6;
    return m_speed;
}

bool Protocol::CommPortSetting(const QString& setting) {
    const QStringList parts = setting.split(u',');
    if (parts.size() != 4)
        return false;
    bool okBaud = false, okData = false, okStop = false;
    SerialLink::Line line;
    line.baud = parts[0].trimmed().toInt(&okBaud);
    line.dataBits = parts[2].trimmed().toInt(&okData);
    line.stopBits = parts[3].trimmed().toInt(&okStop);
    const QString parity = parts[1].trimmed().toLower();
    if (parity == u"n")
        line.parity = SerialLink::Parity::None;
    else if (parity == u"e")
        line.parity = SerialLink::Parity::Even;
    else if (parity == u"o")
        line.parity = SerialLink::Parity::Odd;
    else
        return false;
    if (!okBaud || !okData || !okStop || line.baud <= 0 || line.dataBits < 5 || line.dataBits > 8 ||
        (line.stopBits != 1 && line.stopBits != 2))
        return false;
    // The line changes only after the whole text has passed, so a refused text leaves the current
    // setting in place.
    m_link.setLine(line);
    return true;
}

QString Protocol::Initialize(int CPU_Speed, int PortNumber) {
    if (PortNumber != 0)
        m_port = PortNumber;
    if (CPU_Speed != 0)
        m_speed = CPU_Speed;
    m_reopen.stop();
    bool swapped = false;
    // When port 1 fails, port 2 is tried; if that fails too, swapped ends the loop with the error
    // of port 2, and m_port stays at 2.
    while (!m_link.open(portText())) {
        if (swapped || (m_port != 1 && m_port != 2))
            return m_port == 1 || m_port == 2 ? m_link.errorString() : QString();
        // The base is on one of the first two ports: the other one is tried once.
        m_port = m_port == 1 ? 2 : 1;
        swapped = true;
    }
    emit statusAppended(QStringLiteral(" (Port : %1)").arg(m_port));
    return QString();
}

void Protocol::close_comport() {
    // A timer left running would open the port again after this close.
    m_reopen.stop();
    m_link.close();
}

void Protocol::baseHungUp() {
    // A record cut off by the hang-up is not completed by what comes after it.
    m_link.close();
    m_buffer.clear();
    // A skip still pending would swallow the first record after the port is open again.
    m_skippingLine = false;
    emit statusText(QStringLiteral("  RF base hung up (Port : %1): waiting for it to come back ..")
                        .arg(m_port));
    m_reopen.start();
}

void Protocol::reopenPort() {
    // A failed try leaves the timer running, so the next one follows after kReopenEvery. It is the
    // same port each time; the swap between ports 1 and 2 belongs to Initialize.
    if (!m_link.open(portText()))
        return;
    m_reopen.stop();
    emit statusText(QStringLiteral("  RF Terminal Ready .. (Port : %1)").arg(m_port));
}

void Protocol::frameError(const QString& description) {
    emit statusText(QStringLiteral("frmProtocol.SendDataSendData Error ") + description);
}

void Protocol::SendData(int terminalID, const QString& strCOM, const QString& strPromptID,
                        const QString& strPromt, const QString& strDefaultData) {
    QString error;
    const auto frame =
        radio::buildFrame(terminalID, strPromptID, strPromt, strCOM, strDefaultData, &error);
    if (!frame) {
        frameError(error);
        return;
    }
    m_frames << *frame;
    writePaced();
}

void Protocol::writePaced() {
    // Frames queued from inside a write (a handler answering while bytes go out) follow in
    // order instead of interleaving their bytes.
    if (m_writing)
        return;
    m_writing = true;
    while (!m_frames.isEmpty()) {
        const QByteArray frame = m_frames.takeFirst();
        if (!m_link.isOpen()) {
            frameError(QStringLiteral("The port is not open."));
            continue;
        }
        // Clear To Send is checked once per frame, before its first byte. A frame held too long is
        // dropped, and the next in the queue gets a fresh wait.
        const qint64 since = m_clock->nowMs();
        bool held = false;
        while (m_link.ctsHeld()) {
            if (m_clock->nowMs() - since >= kCtsBound.count()) {
                held = true;
                break;
            }
        }
        if (held) {
            frameError(QStringLiteral("Clear To Send was held for more than %1 ms.")
                           .arg(kCtsBound.count()));
            continue;
        }
        // At factor 6 and the unit of 100 microseconds each byte waits 600 microseconds, so a
        // frame of 50 bytes keeps this thread spinning for 30 ms on the steady clock.
        const auto pause = m_unit * factor();
        for (const char byte : frame) {
            m_clock->pause(pause);
            if (m_link.write(QByteArray(1, byte)) != 1) {
                frameError(m_link.errorString().isEmpty() ? QStringLiteral("The write failed.")
                                                          : m_link.errorString());
                break;
            }
        }
    }
    m_writing = false;
}

void Protocol::sendAck(int terminal) {
    m_link.write(radio::ackFrame(terminal));
}

void Protocol::readPort() {
    // The set-up reads its answers itself.
    if (m_inSetup)
        return;
    QByteArray received = m_link.readAll();
    if (m_skippingLine) {
        const qsizetype cr = received.indexOf('\r');
        if (cr < 0)
            return;
        received.remove(0, cr + 1);
        m_skippingLine = false;
    }
    m_buffer += received;
    processReceiveData();
}

void Protocol::dropOverlongLine() {
    m_buffer.clear();
    m_skippingLine = true;
    emit statusText(QStringLiteral("  RF Terminal Ready .. (Port : %1): a line of more than %2 "
                                   "bytes without a carriage return was dropped")
                        .arg(m_port)
                        .arg(radio::kMaxRecord));
}

void Protocol::processReceiveData() {
    // A handler that reads the line again (nested readyRead) only adds to the buffer: this
    // loop takes what arrived in order.
    if (m_parsing)
        return;
    m_parsing = true;
    for (;;) {
        const radio::Parsed p = radio::takeRecord(m_buffer);
        if (p.step == radio::Parsed::Step::NeedMore) {
            // takeRecord has already cut the bytes before the mark, so the size counts from the
            // terminal byte. At exactly 260 bytes the carriage return may still come; at 261
            // without one this cannot be a record.
            if (m_buffer.size() > radio::kMaxRecord)
                dropOverlongLine();
            break;
        }
        if (!p.record)
            continue;
        // The record lives in p and not in m_buffer, so it stays valid while a handler causes more
        // bytes to be read into the buffer.
        const radio::Record& r = *p.record;
        switch (r.kind) {
            case radio::Record::Kind::Keepalive:
                sendAck(r.terminal);
                break;
            case radio::Record::Kind::Login:
                emit Login(r.terminal);
                break;
            case radio::Record::Kind::Logout:
                // Sent before the signal, so the acknowledgement goes ahead of anything a handler
                // writes in answer to the logout.
                sendAck(r.terminal);
                emit LogOut(r.terminal);
                break;
            case radio::Record::Kind::Data:
                emit IncomingData(r.terminal, r.data, r.identifier, r.promptId);
                break;
        }
    }
    m_parsing = false;
}

bool Protocol::SendCmd(const QString& channel) {
    bool ok = false;
    const int n = channel.trimmed().toInt(&ok);
    if (!ok)
        return false;
    radio::SetupPacing pacing;
    pacing.speedFactor = factor();
    pacing.unit = m_unit;
    pacing.ctsBound = kCtsBound;
    // initRadioBase returns only when the set-up is over and waits for the answers on the line
    // itself; if readPort took them first, it would wait in vain.
    m_inSetup = true;
    radio::initRadioBase(m_link, *m_clock, pacing, n,
                         [this](const QString& t) { emit statusText(t); });
    m_inSetup = false;
    // True says that the text was a number; how the set-up went is told through statusText.
    return true;
}
