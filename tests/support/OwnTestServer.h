#pragma once

// A PostgreSQL server of the test's own, which the test may stop and start again: the server
// of scripts/test-server in a temporary folder, on a port of its own (portBase plus a share of
// the process id, so that tests running side by side keep apart). Needs the tree's source
// folder (SOURCE_DIR) for the script.
#include <unistd.h>
#include <QProcess>
#include <QTemporaryDir>

class OwnTestServer {
public:
    explicit OwnTestServer(int portBase) : m_port(QString::number(portBase + ::getpid() % 3000)) {}
    ~OwnTestServer() {
        if (m_started)
            run(QStringLiteral("stop"));
    }
    OwnTestServer(const OwnTestServer&) = delete;
    OwnTestServer& operator=(const OwnTestServer&) = delete;

    // A new server with the template company database ledger_template.
    void start() {
        run(QStringLiteral("start"));
        m_started = true;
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
    QString run(const QString& command) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LEDGER_PG_DIR"), m_dir.path());
        env.insert(QStringLiteral("LEDGER_PG_PORT"), m_port);
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QStringLiteral(SOURCE_DIR));
        p.start(QStringLiteral(SOURCE_DIR "/scripts/test-server"), {command});
        if (!p.waitForFinished(120000) || p.exitCode() != 0)
            qFatal("scripts/test-server %s failed: %s", qPrintable(command),
                   p.readAllStandardError().constData());
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

    QTemporaryDir m_dir;
    QString m_port;
    bool m_started = false;
};
