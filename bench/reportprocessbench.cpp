// reportprocessbench: how soon a staged report program (build/stage/Reports) ends once the
// desktop empties its Running key in veskRpt.ini, against the program's own poll interval
// measured here in the same run: a HandOffPoller on the same file whose key is already empty
// ends after one interval. Each program runs rounds times in an installation of its own (the
// program folder with veskacc.ini and a user logged in, the Reports folder beside it); the key
// is emptied at moments spread over the interval, the poll's interval measured between them.
// The program's poll sees the emptied key within one interval and then only has to end, so the
// mean stays under one interval and the slowest under two; the limits of 2 and 3 let a slow
// exit pass and catch a program that polls less often or hangs on its way out.
//
//   reportprocessbench [rounds (default 6)]
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <algorithm>
#include <optional>

#include "BenchHarness.h"
#include "base/IniFile.h"
#include "common/ReportHandOff.h"
#include "tests/common/ReportFixture.h"

namespace {

constexpr int kHangMs = 30000;

// The programs whose tests waited for their end: the delivery report, the order reports and
// the open order sheets, the statements.
const char* const kPrograms[] = {"deliveryrpt", "soshipstatus", "openpo",  "openso",
                                 "soopenitem",  "poopenitem",   "custstmt"};

// Runs the event loop until done() holds or the deadline passes; whether it holds.
template <typename Done>
bool waitUntil(Done&& done, int deadlineMs = kHangMs) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > deadlineMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(2);
    }
    return true;
}

// The seconds from start() to the poll's end with the key already empty: one interval of the
// poll and its read of the file.
std::optional<double> pollInterval(const QString& rptIni, const QString& program) {
    IniFile::write(rptIni, "Running", program, QString());
    report::HandOffPoller poll(rptIni, program);
    bool ended = false;
    QObject::connect(&poll, &report::HandOffPoller::endRequested, [&] { ended = true; });
    QElapsedTimer t;
    t.start();
    poll.start();
    if (!waitUntil([&] { return ended; }))
        return std::nullopt;
    return bench::seconds(t);
}

struct ProgramTimes {
    bench::Samples endMs;       // emptied key to the process's end
    bench::Samples intervalMs;  // the poll's interval
    int ended = 0;              // runs that ended by themselves, with exit code 0
};

// rounds runs of program: started, its key awaited, emptied after a delay spread over the
// interval, its end awaited; a measurement of the poll's interval between runs.
ProgramTimes measure(const QString& stage, const QString& program, int rounds,
                     bench::Report& report) {
    ProgramTimes times;
    ReportFixture fx;
    fx.logIn(QStringLiteral("JANE"), QStringLiteral("ADMIN"));
    const QString path = fx.reportsFolder + u'/' + program;
    if (!report.check(
            bench::format("%s installed", qPrintable(program)),
            fx.installReport(stage + QStringLiteral("/Reports/") + program, program, stage)))
        return times;
    for (int r = 0; r < rounds; ++r) {
        fx.writeHandOffFile({program});
        QProcess run;
        run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        run.start(path);
        const QString pid = QString::number(run.processId());
        const bool up = waitUntil([&] {
            return IniFile::read(fx.rptIniPath(), "Running", program) == pid ||
                   run.state() == QProcess::NotRunning;
        });
        if (!up || run.state() == QProcess::NotRunning) {
            run.kill();
            run.waitForFinished();
            break;
        }
        // The emptying falls at another moment of the program's interval each round.
        QThread::msleep(ulong(report::HandOffPoller::kIntervalMs * r / rounds));
        QElapsedTimer t;
        t.start();
        IniFile::write(fx.rptIniPath(), "Running", program, QString());
        const bool finished = run.waitForFinished(kHangMs);
        const double ms = double(t.nsecsElapsed()) / 1e6;
        if (!finished) {
            run.kill();
            run.waitForFinished();
            break;
        }
        if (run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0)
            break;
        times.endMs.add(ms);
        ++times.ended;
        const std::optional<double> interval = pollInterval(fx.rptIniPath(), program);
        if (!interval)
            break;
        times.intervalMs.add(*interval * 1e3);
    }
    return times;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bench::Options options(argc, argv);
    const int rounds = std::max(2, options.count(1, 6));
    const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR", QStringLiteral(BENCH_STAGE_DIR));
    bench::Report report;
    for (const char* name : kPrograms) {
        const QString program = QString::fromLatin1(name);
        ProgramTimes t = measure(stage, program, rounds, report);
        if (!report.equal(bench::format("%s ended by its emptied key, every run", name), t.ended,
                          rounds) ||
            !report.equal(bench::format("%s poll intervals measured", name),
                          qsizetype(t.intervalMs.size()), rounds))
            continue;
        std::printf("%s: end %s\n", name, bench::spread(t.endMs).c_str());
        const double interval = t.intervalMs.mean();
        report.comparison(bench::format("%s ends after its key is emptied, mean", name),
                          bench::format("%7.1f ms", t.endMs.mean()),
                          bench::format("%7.1f ms", interval), t.endMs.mean() / interval, "program",
                          "poll interval");
        report.within(2);
        report.comparison(bench::format("%s ends after its key is emptied, slowest", name),
                          bench::format("%7.1f ms", t.endMs.worst()),
                          bench::format("%7.1f ms", interval), t.endMs.worst() / interval,
                          "program", "poll interval");
        report.within(3);
    }
    return report.finish();
}
