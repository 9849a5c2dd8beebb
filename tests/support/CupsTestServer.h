#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class QProcess;

// A print scheduler (cupsd) of the test's own, in a folder of its own, reached through a local
// socket that CUPS_SERVER names for this process and the CUPS tools it runs. Its queues are
// raw queues that discard what they print; the scheduler keeps each job's file in its spool.
class CupsTestServer {
public:
    CupsTestServer();
    ~CupsTestServer();
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    // False (with error()) when the scheduler could not be started; tests skip then.
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

    // Runs a CUPS tool against this scheduler (lpadmin, cupsdisable, cupsreject, ...); false
    // with error() when it fails.
    bool run(const QString& program, const QStringList& arguments);
    bool addQueue(const QString& name);

    struct Job {
        int id = 0;
        QString queue;
        QString title;
        QString file;  // the job's document as the scheduler keeps it
    };
    // Every job the scheduler knows, done or not, oldest first.
    QList<Job> jobs() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_cupsd;
    QByteArray m_oldServer;
    bool m_running = false;
    QString m_error;
};
