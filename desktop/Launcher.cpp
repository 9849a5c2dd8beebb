#include "desktop/Launcher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include "base/IniFile.h"
#include "base/ProcessLauncher.h"
#include "common/Module1.h"
#include "common/OwnerWindow.h"
#include "common/ReportHandOff.h"
#include "desktop/ProgramTables.h"
#include "ui/Dialogs.h"

namespace desk {

namespace {

LaunchOutcome failed(int number, const QString& text) {
    LaunchOutcome o;
    o.message = u'<' + QString::number(number) + u'>' + text;
    return o;
}

// The report programs started here that have not yet written their own Running entry, by
// program path: a start in progress counts as running, so a second request does not start a
// second copy before the first has registered.
QHash<QString, qint64>& starting() {
    static QHash<QString, qint64> pids;
    return pids;
}

QList<qint64>& started() {
    static QList<qint64> pids;
    return pids;
}

// Whether a file is a program by its first bytes (an ELF file, or a script's "#!").
bool isProgramFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(4);
    return head == QByteArray(
                       "\x7f"
                       "ELF",
                       4) ||
           head.startsWith("#!");
}

}  // namespace

QList<qint64> startedReports() {
    return started();
}

LaunchOutcome startProgram(const QString& path) {
    // The program's windows kept above the main window (which may be maximized over them).
    report::nameOwnerWindow();
    const LaunchResult r = ProcessLauncher::start(path);
    if (!r.ok)
        return failed(r.errorNumber, r.text);
    // A program that cannot load or crashes at its start is not silently gone: the user reads
    // that it could not start and what it said.
    QObject::connect(r.start, &ProgramStart::failed, [path](const QString& why) {
        Dialogs::message(
            failed(ProcessLauncher::kFileAccessError,
                   QStringLiteral("The program could not start: ") + path + u'\n' + why)
                .message,
            QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Critical, MsgButtons::Ok,
            MsgAnswer::Ok);
    });
    LaunchOutcome o;
    o.kind = LaunchOutcome::Kind::Started;
    o.pid = r.pid;
    o.start = r.start;
    return o;
}

LaunchOutcome launchReport(const QString& reportsFolder, const QString& fileName) {
    // A name with a folder in it, or one that is no program file of the folder, is not run.
    const bool bare =
        !fileName.isEmpty() && !fileName.contains(u'/') && fileName != u"." && fileName != u"..";
    const QFileInfo program(QDir(reportsFolder).absoluteFilePath(fileName));
    if (!bare || !program.isFile() ||
        program.canonicalPath() != QFileInfo(reportsFolder).canonicalFilePath())
        return failed(ProcessLauncher::kFileNotFound, QStringLiteral("File not found"));
    if (!program.isExecutable()) {
        // A program file that lost its execute permission (copied by hand, unpacked from an
        // archive) is named with the cause; any other file of the folder is no program.
        if (!isProgramFile(program.absoluteFilePath()))
            return failed(ProcessLauncher::kFileNotFound, QStringLiteral("File not found"));
        return failed(ProcessLauncher::kFileAccessError,
                      QStringLiteral("The report program ") + program.absoluteFilePath() +
                          QStringLiteral(" cannot be started: it is not marked executable "
                                         "(its execute permission is missing)."));
    }

    const QString path = program.absoluteFilePath();
    const QString rptIni = report::rptIniPathIn(reportsFolder);
    const QString running =
        IniFile::read(rptIni, QString::fromLatin1(report::kRunningSection), fileName);
    bool runs = false;
    if (const auto started = starting().constFind(path); started != starting().cend()) {
        // Until the copy started here has written its own entry or ended, it is the one.
        if (running.trimmed() == QString::number(*started) ||
            !report::processRunsProgram(*started, path))
            starting().erase(started);
        else
            runs = true;
    }
    LaunchOutcome o;
    if (runs || report::runningValueBlocks(running, path)) {
        o.kind = LaunchOutcome::Kind::Restored;
    } else {
        // A value left by a copy that died, or whose id another program has now: let go.
        if (!running.isEmpty())
            IniFile::write(rptIni, QString::fromLatin1(report::kRunningSection), fileName,
                           QString());
        o = startProgram(path);
        if (o.kind == LaunchOutcome::Kind::Failed)
            return o;
        starting().insert(path, o.pid);
        started().append(o.pid);
        // In the file too: should this desktop end without its exit steps, the next desktop
        // to start ends the program.
        noteReportStarted(reportsFolder, fileName, o.pid, QCoreApplication::applicationPid());
    }
    // The running program restores its window on its next poll and empties the key.
    IniFile::write(rptIni, QString::fromLatin1(report::kWindowStateSection),
                   QString::fromLatin1(report::kNormalKey), fileName);
    return o;
}

}  // namespace desk
