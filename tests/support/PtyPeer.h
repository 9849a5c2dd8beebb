#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>

#include "tests/support/PtyPair.h"

// The device at the far end of a pseudo-terminal, played by the test in its own process: it
// reads the master on the test's event loop and waits for what the program sends with a
// deadline, while the program's own events run.
class PtyPeer {
public:
    PtyPeer() {
        if (!m_pty.isValid() || !m_pty.holdSlave())
            return;
        m_notifier = std::make_unique<QSocketNotifier>(m_pty.masterFd(), QSocketNotifier::Read);
        QObject::connect(m_notifier.get(), &QSocketNotifier::activated, [this] { readMaster(); });
    }

    bool isValid() const { return m_notifier != nullptr; }
    QString slavePath() const { return m_pty.slavePath(); }
    bool slaveSettings(termios& t) const { return m_pty.slaveSettings(t); }
    bool send(const QByteArray& data) { return m_pty.send(data); }

    // The bytes up to and including the next CR (a frame or an acknowledgement); empty when
    // none is whole by the deadline.
    QByteArray awaitFrame(int timeoutMs = 3000) {
        QDeadlineTimer deadline(timeoutMs);
        while (m_received.indexOf('\r') < 0 && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            if (m_received.indexOf('\r') < 0)
                QThread::usleep(200);
        }
        const qsizetype cr = m_received.indexOf('\r');
        if (cr < 0)
            return {};
        const QByteArray frame = m_received.left(cr + 1);
        m_received.remove(0, cr + 1);
        return frame;
    }
    // Everything that arrives within ms.
    QByteArray collect(int ms) {
        QDeadlineTimer deadline(ms);
        while (!deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QByteArray all;
        all.swap(m_received);
        return all;
    }

private:
    void readMaster() {
        char buf[512];
        const ssize_t n = ::read(m_pty.masterFd(), buf, sizeof buf);
        if (n > 0)
            m_received.append(buf, qsizetype(n));
    }

    PtyPair m_pty;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_received;
};
