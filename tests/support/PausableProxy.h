#pragma once

// A TCP proxy on the loopback address in front of a local server port, which a test can pause:
// while paused no byte passes either way and nothing is closed, as when a workstation's cable
// is pulled. Connections made to port() reach the server through it.
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

class PausableProxy {
public:
    explicit PausableProxy(int targetPort) : m_target(targetPort) {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address = loopback(0);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(m_listen, 16) != 0)
            qFatal("the proxy cannot listen");
        socklen_t length = sizeof address;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        if (::pipe(m_wake) != 0)
            qFatal("the proxy has no pipe");
        m_thread = std::thread([this] { run(); });
    }
    ~PausableProxy() {
        m_stop = true;
        wake();
        m_thread.join();
        for (const Pair& p : m_pairs) {
            ::close(p.client);
            ::close(p.server);
        }
        for (const int fd : m_swallowed)
            ::close(fd);
        ::close(m_listen);
        ::close(m_wake[0]);
        ::close(m_wake[1]);
    }
    PausableProxy(const PausableProxy&) = delete;
    PausableProxy& operator=(const PausableProxy&) = delete;

    int port() const { return m_port; }
    // The port an ODBC connection text names (5432 when it names none), for the proxy to stand
    // in front of.
    static int portOf(const QString& source) {
        const QRegularExpressionMatch m = portPattern().match(source);
        return m.hasMatch() ? m.captured(1).toInt() : 5432;
    }
    // The connection text with the proxy in place of the server's port.
    QString through(QString source) const {
        source.replace(portPattern(), QStringLiteral("Port=%1").arg(m_port));
        return source;
    }
    // Once it returns, nothing passes until resume.
    void pause() {
        std::lock_guard lock(m_forwarding);
        m_paused = true;
        wake();
    }
    // The cable pulled and both ends told: the connections through the proxy end at once, and
    // a new one gets no answer until resume.
    void cut() {
        std::lock_guard lock(m_forwarding);
        m_paused = true;
        for (const Pair& p : m_pairs) {
            ::shutdown(p.client, SHUT_RDWR);
            ::close(p.client);
            ::close(p.server);
        }
        m_pairs.clear();
        wake();
    }
    void resume() {
        std::lock_guard lock(m_forwarding);
        m_paused = false;
        wake();
    }
    // What breaks right after a message went out (breakAfterNextSend).
    enum class Break {
        BothEnds,   // the connection ends at both ends: the server finds it gone after that
        ClientEnd,  // it ends at the client's end; whatever the server answers goes nowhere
    };
    // The next bytes a client sends are passed on whole, and at once that connection breaks as
    // said: the server reads and carries out what it got, and the client waits for an answer
    // that never comes. Every later connection passes as before.
    void breakAfterNextSend(Break what) {
        std::lock_guard lock(m_forwarding);
        m_armed = true;
        m_break = what;
        m_breaks = 0;
    }
    // How many connections breakAfterNextSend has broken (one at most).
    int breaksDone() {
        std::lock_guard lock(m_forwarding);
        return m_breaks;
    }

private:
    struct Pair {
        int client;
        int server;
    };

    static QRegularExpression portPattern() {
        return QRegularExpression(QStringLiteral("Port=(\\d+)"),
                                  QRegularExpression::CaseInsensitiveOption);
    }
    static sockaddr_in loopback(int port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(quint16(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }
    void wake() {
        const char c = 0;
        [[maybe_unused]] const ssize_t n = ::write(m_wake[1], &c, 1);
    }
    // Reads what from holds and writes it all to to; false when from has ended.
    static bool pass(int from, int to) {
        char buffer[65536];
        const ssize_t n = ::read(from, buffer, sizeof buffer);
        if (n <= 0)
            return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(to, buffer + done, size_t(n - done));
            if (w <= 0)
                return false;
            done += w;
        }
        return true;
    }
    // Breaks a connection as breakAfterNextSend said.
    void breakConnection(const Pair& p) {
        m_armed = false;
        ++m_breaks;
        ::shutdown(p.client, SHUT_RDWR);
        ::close(p.client);
        if (m_break == Break::BothEnds)
            ::close(p.server);
        else
            m_swallowed.push_back(p.server);
    }

    void run() {
        while (!m_stop) {
            std::vector<pollfd> fds{{m_wake[0], POLLIN, 0}};
            const bool paused = m_paused;
            std::size_t swallowed = 0;
            if (!paused) {
                fds.push_back({m_listen, POLLIN, 0});
                for (const Pair& p : m_pairs) {
                    fds.push_back({p.client, POLLIN, 0});
                    fds.push_back({p.server, POLLIN, 0});
                }
                swallowed = m_swallowed.size();
                for (std::size_t i = 0; i < swallowed; ++i)
                    fds.push_back({m_swallowed[i], POLLIN, 0});
            }
            if (::poll(fds.data(), fds.size(), -1) < 0)
                continue;
            if (fds[0].revents) {
                char c[64];
                [[maybe_unused]] const ssize_t n = ::read(m_wake[0], c, sizeof c);
            }
            std::lock_guard lock(m_forwarding);
            if (paused || m_paused)
                continue;
            if (fds[1].revents & POLLIN) {
                const int client = ::accept(m_listen, nullptr, nullptr);
                const int server = ::socket(AF_INET, SOCK_STREAM, 0);
                sockaddr_in address = loopback(m_target);
                if (client >= 0 &&
                    ::connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
                    m_pairs.push_back({client, server});
                } else {
                    ::close(server);
                    if (client >= 0)
                        ::close(client);
                }
            }
            // What the server answers on a connection cut at the client's end goes nowhere.
            const std::size_t pairsPolled = (fds.size() - 2 - swallowed) / 2;
            for (std::size_t i = 0; i < swallowed; ++i) {
                if (!(fds[2 + 2 * pairsPolled + i].revents & (POLLIN | POLLHUP | POLLERR)))
                    continue;
                char buffer[65536];
                if (::read(m_swallowed[i], buffer, sizeof buffer) <= 0) {
                    ::close(m_swallowed[i]);
                    m_swallowed[i] = -1;
                }
            }
            std::erase(m_swallowed, -1);
            std::vector<Pair> kept;
            for (std::size_t i = 0; i < m_pairs.size() && i < pairsPolled; ++i) {
                const Pair p = m_pairs[i];
                bool open = true;
                if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                    open = pass(p.client, p.server);
                    if (open && m_armed) {
                        breakConnection(p);
                        continue;
                    }
                }
                if (open && fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))
                    open = pass(p.server, p.client);
                if (open) {
                    kept.push_back(p);
                } else {
                    ::close(p.client);
                    ::close(p.server);
                }
            }
            // Pairs accepted in this round were not polled yet.
            for (std::size_t i = pairsPolled; i < m_pairs.size(); ++i)
                kept.push_back(m_pairs[i]);
            m_pairs = std::move(kept);
        }
    }

    int m_target;
    int m_listen = -1;
    int m_port = 0;
    int m_wake[2] = {-1, -1};
    std::atomic<bool> m_paused{false};
    std::atomic<bool> m_stop{false};
    std::mutex m_forwarding;  // held while bytes pass, so that pause waits for them
    std::vector<Pair> m_pairs;
    bool m_armed = false;  // breakAfterNextSend, until it has broken a connection
    Break m_break = Break::BothEnds;
    int m_breaks = 0;
    std::vector<int> m_swallowed;  // the server's ends of connections cut at the client's end
    std::thread m_thread;
};
