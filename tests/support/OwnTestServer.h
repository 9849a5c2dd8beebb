#pragma once

// A PostgreSQL server of the test's own, which the test may stop and start again: the server
// of scripts/test-server in a temporary folder, on a port of its own (portBase plus a share of
// the process id, so that tests running side by side keep apart). Needs the tree's source
// folder (SOURCE_DIR) for the script.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "tests/support/OtherUser.h"
#include "tests/support/SocketFolder.h"

class OwnTestServer {
public:
    explicit OwnTestServer(int portBase)
        : m_reachable(::getuid() == 0 ? std::make_unique<otheruser::ReachableFolder>() : nullptr),
          m_dir(folderTemplate()),
          m_port(QString::number(freePort(portBase + ::getpid() % 3000))) {
        if (m_reachable && !m_reachable->isValid())
            qFatal("%s", qPrintable(m_reachable->error()));
    }
    ~OwnTestServer() {
        if (m_started)
            run(QStringLiteral("stop"));
    }
    OwnTestServer(const OwnTestServer&) = delete;
    OwnTestServer& operator=(const OwnTestServer&) = delete;

    // A new server with the template company database ledger_template.
    // A start the machine refuses for a moment (a port taken meanwhile, no semaphores left
    // while other servers start) is tried again on the next free port.
    void start() {
        for (int attempt = 1;; ++attempt) {
            if (run(QStringLiteral("start"), attempt < 3)) {
                m_started = true;
                return;
            }
            run(QStringLiteral("stop"));
            m_port = QString::number(freePort(m_port.toInt() + 1));
        }
    }
    // Stops it (fast: the connections are ended) and starts it again with its databases.
    void stop() { run(QStringLiteral("stop")); }
    void resume() { run(QStringLiteral("resume")); }

    QString port() const { return m_port; }
    QString folder() const { return m_dir.path(); }
    // The ODBC connection text of its data source (without a database), and the odbc.ini
    // that defines that data source.
    QString odbc() { return run(QStringLiteral("odbc")); }
    QString odbcIni() { return run(QStringLiteral("odbcini")); }

private:
    // The server's socket in its folder, ".s.PGSQL.<port>".
    static constexpr qsizetype kLongestSocketName = 15;

    // As root the script runs the server as the postgres user, who cannot reach the test's
    // temporary folder where the clone lies in a folder only its owner may enter: the server's
    // folder then lies in a folder of the machine's temporary folder that others may enter.
    QString folderTemplate() const {
        if (m_reachable && m_reachable->isValid())
            return m_reachable->filePath(QStringLiteral("s-XXXXXX"));
        return socketFolderTemplate(kLongestSocketName);
    }

    // The first port from `from` on that nothing listens on (another test's server, a left-over
    // one), so that the server can start.
    static int freePort(int from) {
        for (int port = from; port < from + 200; ++port) {
            const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in address{};
            address.sin_family = AF_INET;
            address.sin_port = htons(quint16(port));
            address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            const bool free =
                ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
            ::close(fd);
            if (free)
                return port;
        }
        return from;
    }

    // The script's output; on a failure nullopt when mayFail, else the test ends.
    std::optional<QString> run(const QString& command, bool mayFail) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEDGER_PG_DIR"), m_dir.path());
        env.insert(QStringLiteral("LEDGER_PG_PORT"), m_port);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QStringLiteral(SOURCE_DIR));
        p.start(QStringLiteral(SOURCE_DIR "/scripts/test-server"), {command});
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            if (mayFail)
                return std::nullopt;
            qFatal("scripts/test-server %s failed: %s", qPrintable(command),
                   p.readAllStandardError().constData());
        }
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }
    QString run(const QString& command) { return *run(command, false); }

    std::unique_ptr<otheruser::ReachableFolder> m_reachable;  // as root only
    QTemporaryDir m_dir;
    QString m_port;
    bool m_started = false;
};
