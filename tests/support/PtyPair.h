#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>
#include <QByteArray>
#include <QString>

// A pseudo-terminal pair standing in for a serial cable: a program opens the slave device as
// its port, the test writes and reads on the master as the device at the far end would.
class PtyPair {
public:
    PtyPair() {
        m_master = posix_openpt(O_RDWR | O_NOCTTY);
        if (m_master < 0 || grantpt(m_master) != 0 || unlockpt(m_master) != 0)
            return;
        const char* name = ptsname(m_master);
        if (name)
            m_slave = QString::fromLocal8Bit(name);
        // Raw at the far end too, so that nothing echoes or translates line ends.
        termios t{};
        if (tcgetattr(m_master, &t) == 0) {
            cfmakeraw(&t);
            tcsetattr(m_master, TCSANOW, &t);
        }
    }
    ~PtyPair() {
        if (m_slaveFd >= 0)
            ::close(m_slaveFd);
        if (m_master >= 0)
            ::close(m_master);
    }
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool isValid() const { return m_master >= 0 && !m_slave.isEmpty(); }
    // The device path the program opens.
    QString slavePath() const { return m_slave; }

    // Opens the slave once in the test itself: its line settings can then be read back, and
    // the master sees no hang-up when the program closes its port.
    bool holdSlave() {
        if (m_slaveFd < 0 && !m_slave.isEmpty())
            m_slaveFd = ::open(m_slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        return m_slaveFd >= 0;
    }
    // The slave's line settings as the program set them; holdSlave() first.
    bool slaveSettings(termios& t) const { return m_slaveFd >= 0 && tcgetattr(m_slaveFd, &t) == 0; }
    int masterFd() const { return m_master; }

    // Bytes from the far end, in one write.
    bool send(const QByteArray& data) {
        return ::write(m_master, data.constData(), size_t(data.size())) == data.size();
    }
    // What the program wrote, waiting up to timeoutMs for the first bytes.
    QByteArray receive(int timeoutMs = 1000) {
        QByteArray data;
        pollfd p{m_master, POLLIN, 0};
        while (::poll(&p, 1, data.isEmpty() ? timeoutMs : 20) > 0) {
            char buf[256];
            const ssize_t n = ::read(m_master, buf, sizeof buf);
            if (n <= 0)
                break;
            data.append(buf, qsizetype(n));
        }
        return data;
    }

private:
    int m_master = -1;
    int m_slaveFd = -1;
    QString m_slave;
};
