// A report program for the launcher tests: it registers its process id in the hand-off file
// of its folder as every report program does, logs "started <pid>" and "restored <pid>" to
// launch.log beside itself, and ends when the desktop lets it go (or after a minute).
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include "common/ReportHandOff.h"

namespace {

void log(const QString& what) {
    QFile f(QCoreApplication::applicationDirPath() + QStringLiteral("/launch.log"));
    if (f.open(QIODevice::Append))
        f.write(
            QStringLiteral("%1 %2\n").arg(what).arg(QCoreApplication::applicationPid()).toUtf8());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString ini = report::rptIniPathIn(QCoreApplication::applicationDirPath());
    if (!QFile::exists(ini))
        return 0;
    report::registerRunning(ini, program, QCoreApplication::applicationPid());
    log(QStringLiteral("started"));
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        const report::PollResult r = report::pollHandOff(ini, program);
        if (r.end)
            QCoreApplication::quit();
        else if (r.restore)
            log(QStringLiteral("restored"));
    });
    poll.start(report::HandOffPoller::kIntervalMs);
    QTimer::singleShot(60000, &app, &QCoreApplication::quit);
    const int rc = app.exec();
    report::unregisterRunning(ini, program);
    return rc;
}
