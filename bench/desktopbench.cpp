// Times the desktop's start-up to its login window on a company database of many customers and
// items, with the staged report programs in its Reports folder as an installation has them:
// from the main window's creation until the login form opens, beside the same start-up on a
// tenth of the rows; the staged desktop program's whole start (build/stage/ledgerdesk, the file a
// workstation runs, from a program folder of the company's), from its launch until its login
// window is painted, in wall time and in CPU time (user and system, the program's own until then),
// beside small programs of its own launched the same way: plainlogin, which does the same
// start-up work plainly (the company file opened through the SQLite C API, its user table read,
// a plain dialog with the login window's controls of the same size), and barewindow, linked to
// Qt Widgets alone, that shows one window of the same size, once with a line of text in it and
// once empty; and the login form's refusal of an unknown user id and of a wrong password beside
// one password check alone, which each refusal must cost as well, so that its time does not tell
// which user ids exist. The staged program is told from outside when its login window was painted:
// launchprobe, preloaded into it, says so and ends it there.
// Run by hand: build/bench/desktopbench [--memory] [rows] [runs]
//
// The start-up takes at most 3 times the small company's (medians), the program's start at most
// 1.5 times plainlogin's in CPU time, and at most 1.5 times the bare window's with a line of text
// and 2.5 times the empty one's in wall time (medians: the login window draws text, and Qt's
// first text drawn, its font database and glyphs, costs every program a fixed 6-8 ms that the
// empty window does not pay), and a password check alone at most 2 times either refusal (best of
// the runs), or the benchmark says so and fails. The CPU time beside the bare window with a line
// of text is printed too, without a limit: the floor no program with a window goes below.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <algorithm>
#include <cstdio>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "MachineLoad.h"
#include "RawSqlite.h"
#include "ShowAndTell.h"
#include "base/IniFile.h"
#include "base/Passwords.h"
#include "base/ProgramInfo.h"
#include "desktop/DesktopState.h"
#include "desktop/mm_frmmain.h"
#include "ui/Dialogs.h"

namespace {

using namespace bench;

constexpr double kStartRatio = 3.0;
constexpr double kCheckRatio = 2.0;
constexpr double kLaunchRatio = 1.5;
constexpr double kLaunchCpuRatio = 1.5;
constexpr double kLaunchEmptyRatio = 2.5;

// One launch until the program's window was shown: the wall time from the launch, the CPU time
// the program had used by then (milliseconds, -1 when it showed none) and the window's size.
struct Launch {
    double ms = -1;
    double cpuMs = -1;
    QSize size;
};

// path launched with the arguments (and the environment, when given) until its window was shown.
Launch launchUntilShown(const QString& path, const QStringList& arguments,
                        const QProcessEnvironment& environment = {}) {
    QProcess program;
    program.setProgram(path);
    program.setArguments(arguments);
    if (!environment.isEmpty())
        program.setProcessEnvironment(environment);
    program.setStandardErrorFile(QProcess::nullDevice());
    const qint64 launched = monotonicNs();
    program.start();
    if (!program.waitForFinished(60000)) {
        program.kill();
        program.waitForFinished(60000);
        return {};
    }
    for (const QByteArray& line : program.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        if (f.size() != 6 || f[0] != "shown" || f[2] != "1")
            continue;
        return {double(f[1].toLongLong() - launched) / 1e6, double(f[5].toLongLong()) / 1e6,
                QSize(f[3].toInt(), f[4].toInt())};
    }
    return {};
}

void fill(const QString& path, int rows) {
    RawSqlite raw(path, false);
    raw.exec("BEGIN");
    sqlite3_stmt* cust = raw.prepare("INSERT INTO customer (uid, uname) VALUES (?, ?)");
    sqlite3_stmt* item =
        raw.prepare("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)");
    for (int i = 0; i < rows; ++i) {
        const QByteArray key = QByteArray::number(100000000 + i);
        const QByteArray name = "Name " + key;
        for (sqlite3_stmt* s : {cust, item}) {
            sqlite3_bind_text(s, 1, key.constData(), int(key.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(s, 2, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            raw.step(s);
        }
    }
    raw.exec("COMMIT");
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const Options options(argc, argv);
    const int rows = std::max(1, options.count(1, 100000));
    const int runs = std::max(1, options.count(2, 5));

    ScratchCompany company(options, "tovandata.tdb");
    const QString& db = company.path();
    QElapsedTimer fillTime;
    fillTime.start();
    fill(db, rows);
    std::printf("company database: %d customers and %d items (%lld ms to fill)\n", rows, rows,
                fillTime.elapsed());
    const QString stage = QCoreApplication::applicationDirPath() + QStringLiteral("/../stage");
    QFile::copy(stage + QStringLiteral("/ledger-install.ini"),
                company.filePath(QStringLiteral("ledger-install.ini")));
    // The staged report programs, linked into the company's Reports folder.
    const QString reports = company.filePath(QStringLiteral("Reports"));
    QDir().mkpath(reports);
    const QDir staged(stage + QStringLiteral("/Reports"));
    int programs = 0;
    for (const QString& name : staged.entryList(QDir::Files | QDir::Executable, QDir::Name))
        programs += QFile::link(staged.filePath(name), reports + u'/' + name);
    // With the catalogue of their records that the staging writes beside them.
    const QString catalogue = QString::fromLatin1(programinfo::kCatalogueName);
    const bool catalogued = QFile::copy(staged.filePath(catalogue), reports + u'/' + catalogue);
    std::printf("report programs: %d, %s\n", programs,
                catalogued ? "with their catalogue" : "without a catalogue");

    const QString small = company.create("small.tdb");
    fill(small, std::max(1, rows / 10));
    {
        // The user the refusals are measured against; the start-up stops before the login.
        RawSqlite raw(db, false);
        sqlite3_stmt* user = raw.prepare(
            "INSERT INTO userinfo (uid, uname, slevel, password) VALUES ('JANE', 'JANE', "
            "'CLERK', ?)");
        bindText(user, 1,
                 Passwords::hash(QStringLiteral("SECRET"), Passwords::Case::Ignore).toStdString());
        raw.step(user);
        raw.exec(
            "INSERT INTO userright (uid, uname, slevel, vwr) VALUES ('90', 'Allow Cost View', "
            "'CLERK', 1)");
    }
    Report report;
    // What other programs did while the starts and launches took their turns.
    const MachineLoad load(company.folder());

    // One start-up on the database, to the login form, where step acts; what startUp answered.
    auto start = [&](const QString& database, const Dialogs::Script::FormStep& step,
                     Dialogs::Script& script) {
        desk::resetState();
        desk::setProgramFolder(company.folder());
        QFile::remove(company.filePath(QStringLiteral("veskacc.INI")));
        IniFile::write(company.filePath(QStringLiteral("veskacc.INI")), QStringLiteral("Access"),
                       QStringLiteral("DBName"), database);
        script.acknowledgeOkBoxes();
        script.onForm(QStringLiteral("password"), step);
        // "Do you want to Exit?" when the login form is left.
        script.answer(MsgAnswer::Yes);
        mm_frmmain window(nullptr, mm_frmmain::Contents::AfterLogin);
        return window.startUp();
    };

    // The large and the small company in turns.
    Samples times, smallTimes;
    int reached = 0;
    for (int run = 0; run < runs; ++run) {
        for (bool large : {true, false}) {
            Dialogs::Script script;
            double ms = -1;
            QElapsedTimer t;
            // The login window is the end of the measured start; the user then quits there.
            t.start();
            start(
                large ? db : small, [&](QDialog&) { ms = double(t.nsecsElapsed()) / 1e6; }, script);
            (large ? times : smallTimes).add(ms);
            reached += ms >= 0;
        }
    }
    std::printf("start-up to the login window on %d rows: %s\n", rows, spread(times).c_str());
    std::printf("start-up to the login window on %d rows: %s\n", std::max(1, rows / 10),
                spread(smallTimes).c_str());
    report.equal("starts that reached the login window", reached, 2 * runs);

    // The staged desktop program, the bare Qt program and the plain start-up program launched in
    // turns, each until its window is shown; the others' windows take the login window's size,
    // and the plain one opens the same company file. The staged program runs as a workstation's
    // copy of it does, from a program folder of its own: the company's folder, where its file is
    // linked (or copied), beside the settings that name the company and the Reports folder; the
    // probe preloaded into it tells when its login window was painted and ends it there.
    IniFile::write(company.filePath(QStringLiteral("veskacc.INI")), QStringLiteral("Access"),
                   QStringLiteral("DBName"), db);
    const QString desktopProgram =
        company.filePath(QFileInfo(QStringLiteral(LEDGERDESK_PATH)).fileName());
    if (::link(LEDGERDESK_PATH, QFile::encodeName(desktopProgram).constData()) != 0 &&
        !QFile::copy(QStringLiteral(LEDGERDESK_PATH), desktopProgram)) {
        std::printf("the staged desktop program %s cannot be put in the program folder\n",
                    LEDGERDESK_PATH);
        return 1;
    }
    QProcessEnvironment probed = QProcessEnvironment::systemEnvironment();
    probed.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(LAUNCHPROBE_PATH));
    probed.insert(QStringLiteral("LEDGER_LAUNCH_WINDOW"), QStringLiteral("password"));
    Samples programMs, programCpuMs, bareMs[2], bareCpuMs[2], plainMs, plainCpuMs;
    QSize loginSize;
    int programsShown = 0, bareShown = 0, plainShown = 0;
    const QString bareKinds[2] = {QStringLiteral("text"), QStringLiteral("empty")};
    // Twenty launches a side by default: one launch's CPU time differs from the next by up to a
    // tenth on a quiet machine, so fewer would leave the medians' ratio to chance.
    const int launches = 4 * runs;
    for (int run = 0; run < launches; ++run) {
        const Launch desktop = launchUntilShown(desktopProgram, {}, probed);
        programMs.add(desktop.ms);
        programCpuMs.add(desktop.cpuMs);
        programsShown += desktop.ms >= 0;
        if (desktop.ms >= 0)
            loginSize = desktop.size;
        for (int kind = 0; kind < 2; ++kind) {
            const Launch bare =
                launchUntilShown(QStringLiteral(BAREWINDOW_PATH),
                                 {QString::number(loginSize.width()),
                                  QString::number(loginSize.height()), bareKinds[kind]});
            bareMs[kind].add(bare.ms);
            bareCpuMs[kind].add(bare.cpuMs);
            bareShown += bare.ms >= 0 && bare.size == loginSize;
        }
        const Launch plain = launchUntilShown(
            QStringLiteral(PLAINLOGIN_PATH),
            {db, QString::number(loginSize.width()), QString::number(loginSize.height())});
        plainMs.add(plain.ms);
        plainCpuMs.add(plain.cpuMs);
        plainShown += plain.ms >= 0 && plain.size == loginSize;
    }
    std::printf("desktop program's launch to its login window (%dx%d): %s\n", loginSize.width(),
                loginSize.height(), spread(programMs).c_str());
    std::printf("desktop program's CPU time until its login window: %s\n",
                spread(programCpuMs).c_str());
    std::printf("plain start-up program's launch to its login dialog: %s\n",
                spread(plainMs).c_str());
    std::printf("plain start-up program's CPU time until its login dialog: %s\n",
                spread(plainCpuMs).c_str());
    std::printf("bare Qt program's launch to its window with a text: %s\n",
                spread(bareMs[0]).c_str());
    std::printf("bare Qt program's CPU time until its window with a text: %s\n",
                spread(bareCpuMs[0]).c_str());
    std::printf("bare Qt program's launch to its empty window: %s\n", spread(bareMs[1]).c_str());
    std::printf("bare Qt program's CPU time until its empty window: %s\n",
                spread(bareCpuMs[1]).c_str());
    report.equal("desktop programs that showed the login window", programsShown, launches);
    report.equal("plain start-up programs that showed a login dialog of its size", plainShown,
                 launches);
    report.equal("bare Qt programs that showed a window of its size", bareShown, 2 * launches);

    // One password check alone (the first in a process may make the decoy hash: not counted).
    Passwords::verifyNothing(QStringLiteral("X"), Passwords::Case::Ignore);
    Samples checkMs;
    for (int run = 0; run < runs; ++run)
        checkMs.add(
            timed([] { Passwords::verifyNothing(QStringLiteral("X"), Passwords::Case::Ignore); }) *
            1000.0);
    struct Refusal {
        const char* what;
        QString userId, password;
        Samples ms;
        int refused = 0;
    };
    Refusal refusals[2];
    refusals[0] = {"an unknown user id", QStringLiteral("NOBODY"), QStringLiteral("secret"), {}, 0};
    refusals[1] = {"a wrong password", QStringLiteral("JANE"), QStringLiteral("guess"), {}, 0};
    for (Refusal& r : refusals) {
        for (int run = 0; run < runs; ++run) {
            Dialogs::Script script;
            double ms = -1;
            const bool started = start(
                db,
                [&](QDialog& d) {
                    auto* id = d.findChild<QLineEdit*>(QStringLiteral("Text1"));
                    auto* pw = d.findChild<QLineEdit*>(QStringLiteral("Text2"));
                    if (!id || !pw)
                        return;
                    // The id and password as typed, then Return in the password box.
                    ms = timed([&] {
                             id->setText(r.userId);
                             pw->setText(r.password);
                             QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
                             QApplication::sendEvent(pw, &press);
                         }) *
                         1000.0;
                },
                script);
            r.refused += !started && ms >= 0 &&
                         script.messages() == QStringList({QStringLiteral("Login failed!"),
                                                           QStringLiteral("Do you want to Exit?")});
            r.ms.add(ms);
        }
        std::printf("login form's refusal of %s: %s\n", r.what, spread(r.ms).c_str());
        report.equal(format("refusals of %s with \"Login failed!\"", r.what), r.refused, runs);
    }
    std::printf("one password check alone: %s\n", spread(checkMs).c_str());
    load.print();

    report.comparison(format("start-up to the login window on %d rows (median):", rows),
                      format("%8.1f ms", times.median()), format("%8.1f ms", smallTimes.median()),
                      times.median() / smallTimes.median(), "desktop", "a tenth of the rows");
    report.within(kStartRatio);
    report.comparison(
        "launch to the login window (median, wall):", format("%8.1f ms", programMs.median()),
        format("%8.1f ms", bareMs[0].median()), programMs.median() / bareMs[0].median(),
        "desktop program", "bare Qt program (barewindow), one window with a text");
    report.within(kLaunchRatio);
    report.comparison("launch to the login window (median, CPU user+sys):",
                      format("%8.1f ms", programCpuMs.median()),
                      format("%8.1f ms", plainCpuMs.median()),
                      programCpuMs.median() / plainCpuMs.median(), "desktop program",
                      "plain start-up program (plainlogin), the same work");
    report.within(kLaunchCpuRatio);
    // The floor: no limit, since the bare window does none of the start-up's work.
    report.comparison("launch to the login window (median, CPU user+sys):",
                      format("%8.1f ms", programCpuMs.median()),
                      format("%8.1f ms", bareCpuMs[0].median()),
                      programCpuMs.median() / bareCpuMs[0].median(), "desktop program",
                      "bare Qt program (barewindow), one window with a text");
    report.comparison(
        "launch to the login window (median, wall):", format("%8.1f ms", programMs.median()),
        format("%8.1f ms", bareMs[1].median()), programMs.median() / bareMs[1].median(),
        "desktop program", "bare Qt program (barewindow), one empty window");
    report.within(kLaunchEmptyRatio);
    for (Refusal& r : refusals) {
        report.comparison(format("a password check beside the refusal of %s (best):", r.what),
                          format("%8.1f ms", checkMs.best()), format("%8.1f ms", r.ms.best()),
                          checkMs.best() / r.ms.best(), "one check alone", "login form's refusal");
        report.within(kCheckRatio);
    }
    return report.finish();
}
