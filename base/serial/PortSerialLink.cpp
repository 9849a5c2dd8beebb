#include "base/serial/PortSerialLink.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>
#include <QElapsedTimer>
#include <QHash>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <cerrno>
#include <cstring>

namespace {

// The most bytes taken from the port at one turn: a line that delivers without pause is read
// piece by piece between the other events, never into one ever-growing piece.
constexpr qsizetype kReadPiece = 64 * 1024;

QHash<int, QString>& portDevices() {
    static QHash<int, QString> devices;
    return devices;
}

QString systemError(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// The termios speed of a baud rate; B0 for one the terminal interface has no speed for.
speed_t speedOf(int baud) {
    switch (baud) {
        case 300:
            return B300;
        case 600:
            return B600;
        case 1200:
            return B1200;
        case 2400:
            return B2400;
        case 4800:
            return B4800;
        case 9600:
            return B9600;
        case 19200:
            return B19200;
        case 38400:
            return B38400;
        case 57600:
            return B57600;
        case 115200:
            return B115200;
        case 230400:
            return B230400;
        default:
            return B0;
    }
}

tcflag_t dataBitsOf(int bits) {
    switch (bits) {
        case 5:
            return CS5;
        case 6:
            return CS6;
        case 7:
            return CS7;
        default:
            return CS8;
    }
}

// The line's settings on the open port: raw bytes, the receiver on, modem lines ignored, no
// flow control of either kind. An empty text when they are set.
QString applyLine(int fd, const SerialLink::Line& line) {
    const speed_t speed = speedOf(line.baud);
    if (speed == B0)
        return QStringLiteral("The baud rate %1 is not supported.").arg(line.baud);
    if (line.dataBits < 5 || line.dataBits > 8)
        return QStringLiteral("%1 data bits are not supported.").arg(line.dataBits);
    termios t{};
    if (tcgetattr(fd, &t) != 0)
        return systemError(errno);
    cfmakeraw(&t);
    t.c_cflag &= ~tcflag_t(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    t.c_cflag |= dataBitsOf(line.dataBits) | CLOCAL | CREAD;
    if (line.parity != SerialLink::Parity::None)
        t.c_cflag |= PARENB | (line.parity == SerialLink::Parity::Odd ? PARODD : 0);
    if (line.stopBits == 2)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~tcflag_t(IXON | IXOFF | IXANY);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    if (cfsetispeed(&t, speed) != 0 || cfsetospeed(&t, speed) != 0 ||
        tcsetattr(fd, TCSANOW, &t) != 0)
        return systemError(errno);
    return {};
}

// Whether the other side of the open line has hung up. A terminal read without a minimum
// gives 0 bytes both when nothing waits and once the line has hung up; the descriptor's state
// tells the two apart.
bool hungUpNow(int fd) {
    pollfd p{fd, POLLIN, 0};
    return ::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

PortSerialLink::PortSerialLink(QObject* parent) : SerialLink(parent) {}

PortSerialLink::~PortSerialLink() {
    close();
}

QString PortSerialLink::deviceFor(const QString& portText) {
    static const QRegularExpression com(QStringLiteral("^\\s*COM(\\d{1,3}):?\\s*$"),
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = com.match(portText);
    if (m.hasMatch()) {
        const int n = m.captured(1).toInt();
        if (n >= 1)
            return deviceForPort(n);
    }
    return portText.trimmed();
}

QString PortSerialLink::deviceForPort(int port) {
    const QString set = portDevices().value(port);
    return set.isEmpty() ? QStringLiteral("/dev/ttyS%1").arg(port - 1) : set;
}

void PortSerialLink::setPortDevice(int port, const QString& device) {
    if (device.isEmpty())
        portDevices().remove(port);
    else
        portDevices().insert(port, device);
}

bool PortSerialLink::open(const QString& portText) {
    close();
    m_error.clear();
    const QString device = deviceFor(portText);
    if (device.isEmpty()) {
        m_error = QStringLiteral("No serial port named.");
        return false;
    }
    // Not the controlling terminal of this program, and never blocking on a read or a write.
    const int fd =
        ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        m_error = QStringLiteral("%1: %2").arg(device, systemError(errno));
        return false;
    }
    // One program per port: two reading one line would each get part of what comes. The lock
    // goes with the descriptor, so a program that ends lets go of its port however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        const QString name = portText.trimmed() == device
                                 ? device
                                 : QStringLiteral("%1 (%2)").arg(portText.trimmed(), device);
        m_error = error == EWOULDBLOCK
                      ? QStringLiteral("%1 is in use by another program.").arg(name)
                      : QStringLiteral("%1: %2").arg(name, systemError(error));
        return false;
    }
    if (const QString failed = applyLine(fd, line()); !failed.isEmpty()) {
        ::close(fd);
        m_error = QStringLiteral("%1: %2").arg(device, failed);
        return false;
    }
    m_fd = fd;
    m_notifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
    connect(m_notifier.get(), &QSocketNotifier::activated, this, &PortSerialLink::portReadable);
    return true;
}

void PortSerialLink::close() {
    m_notifier.reset();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_received.clear();
}

bool PortSerialLink::isOpen() const {
    return m_fd >= 0;
}

QString PortSerialLink::errorString() const {
    return m_error;
}

qint64 PortSerialLink::takeWaiting(bool* ended) {
    if (ended)
        *ended = false;
    if (m_fd < 0)
        return 0;
    qint64 taken = 0;
    char buffer[4096];
    while (taken < kReadPiece) {
        const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            m_received.append(buffer, qsizetype(n));
            taken += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // Nothing more for now: a terminal read without a minimum gives 0 then (or EAGAIN).
        // Any other failure (EIO) says the other side has gone.
        if (ended && n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            *ended = true;
        return taken;
    }
    // More may wait: the port stays readable, and the rest comes at the next turn.
    return taken;
}

void PortSerialLink::portReadable() {
    bool ended = false;
    const qint64 taken = takeWaiting(&ended);
    if (!ended && taken == 0)
        ended = hungUpNow(m_fd);
    // Once the other side has hung up the port stays readable: stop listening, or the event
    // loop would be told the same at every turn.
    if (ended && m_notifier)
        m_notifier->setEnabled(false);
    if (taken > 0)
        emit readyRead();
    if (ended && isOpen())
        emit hungUp();
}

qint64 PortSerialLink::write(const QByteArray& data) {
    if (m_fd < 0)
        return -1;
    // All of it out now, not at the next turn of the event loop: the radio paces its bytes.
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(m_fd, data.constData() + done, std::size_t(data.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            pollfd p{m_fd, POLLOUT, 0};
            const int ready = ::poll(&p, 1, 5000);
            if (ready > 0 || (ready < 0 && errno == EINTR))
                continue;
            m_error = ready == 0 ? QStringLiteral("The serial port took nothing for 5 seconds.")
                                 : systemError(errno);
            return done > 0 ? qint64(done) : -1;
        }
        m_error = systemError(errno);
        return done > 0 ? qint64(done) : -1;
    }
    return qint64(done);
}

qint64 PortSerialLink::bytesAvailable() const {
    return m_received.size();
}

QByteArray PortSerialLink::readAll() {
    return std::exchange(m_received, QByteArray());
}

bool PortSerialLink::ctsHeld() const {
    if (m_fd < 0)
        return false;
    // A pseudo-terminal has no modem lines: the query fails and CTS counts as not held.
    int lines = 0;
    if (::ioctl(m_fd, TIOCMGET, &lines) != 0)
        return false;
    return !(lines & TIOCM_CTS);
}

bool PortSerialLink::waitForReadyRead(int msecs) {
    if (m_fd < 0)
        return false;
    if (bytesAvailable() > 0)
        return true;
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const int left = msecs < 0 ? -1 : int(std::max<qint64>(0, msecs - waited.elapsed()));
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, left);
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            return false;
        bool ended = false;
        if (takeWaiting(&ended) > 0) {
            emit readyRead();
            return true;
        }
        // A line that has hung up reads as ready at once, again and again: nothing will come.
        if (ended || (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0)
            return false;
    }
}
