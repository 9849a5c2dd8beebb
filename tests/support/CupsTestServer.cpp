/*
 * Runs a private CUPS scheduler in a temporary folder and points this process at it through
 * CUPS_SERVER, so libcups calls and child programs reach its socket. The constructor writes the
 * settings, starts cupsd and returns once it has answered a request, or earlier with m_error set.
 * Queues are then added through lpadmin, and jobs() pairs what the scheduler lists with the spool
 * files in the folder. The destructor stops the scheduler before it puts the environment back.
 */
#include "tests/support/CupsTestServer.h"

#include <cups/cups.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include "tests/support/SocketFolder.h"

namespace {

bool writeFile(const QString& path, const QString& text) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text.toUtf8()) >= 0;
}

}  // namespace

// The length passed is that of the socket's name without the closing zero: 10 - 1 = 9. Paths of
// Unix sockets have a small fixed limit.
CupsTestServer::CupsTestServer() : m_dir(socketFolderTemplate(qsizetype(sizeof "cups.sock" - 1))) {
    const QString cupsd =
        QStandardPaths::findExecutable(QStringLiteral("cupsd"), {QStringLiteral("/usr/sbin")});
    if (cupsd.isEmpty() || !m_dir.isValid()) {
        m_error = QStringLiteral("cupsd is not installed");
        return;
    }
    const QString root = m_dir.path();
    // The scheduler runs its helpers as another user when started as root: they must reach
    // the folder.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    // These names must match the folders named in cups-files.conf below.
    for (const char* sub : {"spool", "cache", "state", "tmp"})
        QDir(root).mkdir(QString::fromLatin1(sub));
    const QString socket = root + QStringLiteral("/cups.sock");
    // PreserveJobFiles keeps a printed job's data in the spool, where jobs() points to it. The
    // open policy lets lpadmin add queues without a password.
    const bool written =
        writeFile(root + QStringLiteral("/cupsd.conf"),
                  QStringLiteral("Listen %1\nLogLevel info\nWebInterface No\nBrowsing Off\n"
                                 "DefaultAuthType None\nPreserveJobFiles Yes\n"
                                 "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                 "<Policy default>\n  <Limit All>\n    Order deny,allow\n"
                                 "    Allow all\n  </Limit>\n</Policy>\n")
                      .arg(socket)) &&
        writeFile(root + QStringLiteral("/cups-files.conf"),
                  QStringLiteral("ServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                                 "StateDir %1/state\nTempDir %1/tmp\nAccessLog %1/access_log\n"
                                 "ErrorLog %1/error_log\nPageLog %1/page_log\n"
                                 "Printcap %1/printcap\nServerBin /usr/lib/cups\n"
                                 "DataDir /usr/share/cups\nSandboxing Relaxed\n")
                      .arg(root));
    if (!written) {
        m_error = QStringLiteral("the scheduler's settings cannot be written");
        return;
    }
    // Null when the variable was unset, which the destructor tells apart from set but empty.
    m_oldServer = qgetenv("CUPS_SERVER");
    qputenv("CUPS_SERVER", QFile::encodeName(socket));
    cupsSetServer(nullptr);  // read CUPS_SERVER again

    m_cupsd = std::make_unique<QProcess>();
    m_cupsd->setProcessChannelMode(QProcess::MergedChannels);
    // With -f cupsd stays in the foreground, so the QProcess follows the scheduler itself and not
    // a parent that exits at once.
    m_cupsd->start(
        cupsd, {QStringLiteral("-f"), QStringLiteral("-c"), root + QStringLiteral("/cupsd.conf"),
                QStringLiteral("-s"), root + QStringLiteral("/cups-files.conf")});
    if (!m_cupsd->waitForStarted()) {
        m_error = QStringLiteral("cupsd did not start: ") + m_cupsd->errorString();
        return;
    }
    // Ready once its socket answers a request.
    const QDeadlineTimer deadline(30000);
    // A scheduler that exits, for example over its settings, ends the wait before the 30 seconds
    // are up.
    while (!deadline.hasExpired() && m_cupsd->state() == QProcess::Running) {
        if (QFileInfo::exists(socket)) {
            // Any response will do, even an error status: no queue exists yet, so there is no
            // default to report. cupsDoRequest frees the request; the response is freed here.
            if (ipp_t* response =
                    cupsDoRequest(CUPS_HTTP_DEFAULT, ippNewRequest(IPP_OP_CUPS_GET_DEFAULT), "/")) {
                ippDelete(response);
                m_running = true;
                return;
            }
        }
        QThread::msleep(20);
    }
    m_error = QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(m_cupsd->readAll());
}

CupsTestServer::~CupsTestServer() {
    if (m_cupsd && m_cupsd->state() != QProcess::NotRunning) {
        m_cupsd->terminate();
        if (!m_cupsd->waitForFinished(10000)) {
            m_cupsd->kill();
            m_cupsd->waitForFinished();
        }
    }
    if (m_oldServer.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", m_oldServer);
    cupsSetServer(nullptr);
}

bool CupsTestServer::run(const QString& program, const QStringList& arguments) {
    const QString path = QStandardPaths::findExecutable(
        program, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
    if (path.isEmpty()) {
        m_error = program + QStringLiteral(" is not installed");
        return false;
    }
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(path, arguments);
    // waitForFinished is also false for a program that never started.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + QStringLiteral(" failed: ") + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool CupsTestServer::addQueue(const QString& name) {
    // -E must follow -p: there it enables the queue and accepts jobs, while before it it would ask
    // for encryption. The device discards the output.
    return run(QStringLiteral("lpadmin"),
               {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"),
                QStringLiteral("file:///dev/null"), QStringLiteral("-m"), QStringLiteral("raw")});
}

QList<CupsTestServer::Job> CupsTestServer::jobs() const {
    QList<Job> list;
    cups_job_t* found = nullptr;
    // Every queue, every user's jobs, and finished ones too.
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &found, nullptr, 0, CUPS_WHICHJOBS_ALL);
    for (int i = 0; i < count; ++i) {
        Job j;
        j.id = found[i].id;
        j.queue = QString::fromUtf8(found[i].dest);
        j.title = QString::fromUtf8(found[i].title);
        // The job's first document, its id padded to five digits: job 7 gives d00007-001.
        j.file = m_dir.path() + QStringLiteral("/spool/d%1-001").arg(j.id, 5, 10, QLatin1Char('0'));
        list << j;
    }
    // The strings were copied into the list, so the array can go.
    cupsFreeJobs(count, found);
    std::sort(list.begin(), list.end(), [](const Job& a, const Job& b) { return a.id < b.id; });
    return list;
}
