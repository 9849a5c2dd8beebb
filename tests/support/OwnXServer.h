#pragma once

// An X server of the test's own (Xvfb) for what only a real window system shows: it picks a
// free display number itself (-displayfd), so that tests running side by side keep apart, and
// it ends with this object, or with the test program should that die first. Start it before
// the application object, which then opens its windows on it.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QByteArray>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QString>

class OwnXServer {
public:
    // The screen's size and depth as Xvfb takes them ("640x500x24").
    explicit OwnXServer(const QByteArray& screen = QByteArrayLiteral("1280x1024x24"))
        : m_screen(screen) {
        start();
    }
    ~OwnXServer() { stop(); }
    OwnXServer(const OwnXServer&) = delete;
    OwnXServer& operator=(const OwnXServer&) = delete;

    static bool installed() { return !program().isEmpty(); }
    // The display's name (":N"); empty when the server did not start, error() saying why.
    QString display() const { return m_display; }
    QString error() const { return m_error; }

private:
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("Xvfb")); }

    void start() {
        const QByteArray path = program().toLocal8Bit();
        if (path.isEmpty()) {
            m_error = QStringLiteral("Xvfb is not installed");
            return;
        }
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0) {
            m_error = QStringLiteral("no pipe for the display number");
            return;
        }
        const pid_t parent = ::getpid();
        m_pid = ::fork();
        if (m_pid == 0) {
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            if (::getppid() != parent)
                ::_exit(1);
            // The number is written to descriptor 3, which the exec keeps open.
            ::dup2(fds[1], 3);
            ::fcntl(3, F_SETFD, 0);
            ::execl(path.constData(), "Xvfb", "-displayfd", "3", "-nolisten", "tcp", "-screen", "0",
                    m_screen.constData(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            m_error = QStringLiteral("Xvfb could not be started");
            return;
        }
        m_display = readNumber(fds[0]);
        ::close(fds[0]);
        if (m_display.isEmpty()) {
            m_error = QStringLiteral("Xvfb started but named no display");
            stop();
        }
    }

    // The display number the server writes once it takes connections; the deadline only
    // catches a server that hangs.
    static QString readNumber(int fd) {
        const QDeadlineTimer deadline(60000);
        QByteArray number;
        while (!number.endsWith('\n')) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, int(qMax<qint64>(deadline.remainingTime(), 0))) <= 0)
                return {};
            char c = 0;
            if (::read(fd, &c, 1) != 1)
                return {};
            number += c;
        }
        return u':' + QString::fromLatin1(number.trimmed());
    }

    void stop() {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGTERM);
        const QDeadlineTimer deadline(30000);
        while (::waitpid(m_pid, nullptr, WNOHANG) == 0) {
            if (deadline.hasExpired()) {
                ::kill(m_pid, SIGKILL);
                ::waitpid(m_pid, nullptr, 0);
                break;
            }
            ::usleep(10000);
        }
        m_pid = -1;
    }

    QByteArray m_screen;
    pid_t m_pid = -1;
    QString m_display;
    QString m_error;
};
