// Measures the print programs as the desktop runs them, each staged program copied into an
// installation's Reports folder: for soinvprint, sopickprint, poprint and poinvprint on a
// company of N invoices and N orders (default 100,000), the program's start to its Running key,
// its print window's start-up in this process and one hand-off poll (median of 101), each beside
// the same on a company of a tenth of them: none of them grows with the company, at most three
// times the tenth's time. For those four and checkprint, the program's end once its Running key
// is emptied, beside the program's own poll interval measured in the same run (the time from a
// handed key to the poll that takes it, just after a poll): the end comes with the next poll, at
// most three times the interval. Checks: the Running key names the process, the poll takes the
// handed number, the program ends with exit code 0 and its key emptied. A failed check or a
// ratio over its limit makes the program exit non-zero.
// Run by hand: build/bench/printprocessbench [documents]

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <cstdio>
#include <functional>
#include <memory>

#include "BenchHarness.h"
#include "base/IniFile.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "docprint/poinvprint/mm_prtpoInv.h"
#include "docprint/poprint/mm_prtpo.h"
#include "docprint/soinvprint/mm_prtsoinv.h"
#include "docprint/sopickprint/mm_prtinv.h"
#include "tests/docprint/PrintProgramFixture.h"
#include "ui/Dialogs.h"

namespace {

// The deadline of a wait for the program: it only catches a hang.
constexpr int kHangMs = 60000;

// Whether done() comes true while the process runs, looked at every half millisecond.
bool waitFor(QProcess& process, const std::function<bool()>& done) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        QCoreApplication::processEvents();
        if (process.state() == QProcess::NotRunning || t.elapsed() > kHangMs)
            return done();
        QThread::usleep(500);
    }
    return true;
}

template <class Form>
bool loadForm(std::unique_ptr<QWidget>& form, PrintFrame*& frame,
              std::unique_ptr<DirectTable> database) {
    auto* f = new Form;
    form.reset(f);
    const bool loaded = f->Form_Load(std::move(database));
    frame = loaded ? &f->frame() : nullptr;
    return loaded;
}
bool loadForm(const QString& program, std::unique_ptr<QWidget>& form, PrintFrame*& frame,
              std::unique_ptr<DirectTable> database) {
    if (program == u"poprint")
        return loadForm<mm_prtpo>(form, frame, std::move(database));
    if (program == u"poinvprint")
        return loadForm<mm_prtpoInv>(form, frame, std::move(database));
    if (program == u"soinvprint")
        return loadForm<mm_prtsoinv>(form, frame, std::move(database));
    return loadForm<mm_prtinv>(form, frame, std::move(database));
}

// A program's installation with JANE logged in as ADMIN, on a company of so many invoices and
// orders, the staged program copied into its Reports folder.
class Installation {
public:
    Installation(const QString& program, int documents) : fx(program) {
        fx.logIn("JANE", "ADMIN");
        if (documents > 0) {
            Connection& db = fx.db.db();
            const QVariantList last{documents - 1};
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO soinv (invno, type, custno, ordstatus) SELECT 'N' || i, 'INV', "
                "'C' || (i % 1000), 0 FROM n",
                last);
            db.execute(
                "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                "INSERT INTO so (invno, custno, ordstatus) SELECT 'S' || i, 'C' || (i % 1000), 0 "
                "FROM n",
                last);
        }
        path = fx.reportsFolder + u'/' + program;
        copied = fx.installReport(QStringLiteral(BENCH_STAGE_DIR "/Reports/") + program, program,
                                  QStringLiteral(BENCH_STAGE_DIR));
    }
    ~Installation() {
        if (run.state() != QProcess::NotRunning) {
            run.kill();
            run.waitForFinished();
        }
    }

    QString running() const { return IniFile::read(fx.rptIniPath(), "Running", fx.program); }
    // The seconds from the program's start to its Running key naming the process; nothing when
    // the key never came.
    std::optional<double> start() {
        QElapsedTimer t;
        t.start();
        run.start(path);
        if (!run.waitForStarted(kHangMs))
            return std::nullopt;
        const QString pid = QString::number(run.processId());
        if (!waitFor(run, [&] { return running() == pid; }))
            return std::nullopt;
        return bench::seconds(t);
    }
    // The seconds from a WindowState key naming the program to the poll that empties it.
    std::optional<double> handToPoll() {
        QElapsedTimer t;
        t.start();
        IniFile::write(fx.rptIniPath(), "WindowState", "Normal", fx.program);
        if (!waitFor(run, [&] {
                return IniFile::read(fx.rptIniPath(), "WindowState", "Normal").isEmpty();
            }))
            return std::nullopt;
        return bench::seconds(t);
    }
    // The program's poll interval: the median of five hand-offs, each just after a poll.
    std::optional<double> pollInterval() {
        bench::Samples s;
        for (int i = 0; i < 5; ++i) {
            if (!handToPoll())
                return std::nullopt;
            const std::optional<double> one = handToPoll();
            if (!one)
                return std::nullopt;
            s.add(*one);
        }
        return s.median();
    }
    // The seconds from the Running key emptied, just after a poll, to the program's end.
    std::optional<double> end() {
        if (!handToPoll())
            return std::nullopt;
        QElapsedTimer t;
        t.start();
        IniFile::write(fx.rptIniPath(), "Running", fx.program, QString());
        if (!run.waitForFinished(kHangMs))
            return std::nullopt;
        return bench::seconds(t);
    }

    PrintProgramFixture fx;
    QString path;
    bool copied = false;
    QProcess run;
};

struct Startup {
    double start = 0, form = 0, poll = 0;
};

// The program started on the installation, then its window's start-up and polls in this process.
std::optional<Startup> measureStartup(bench::Report& report, const QString& program, int documents,
                                      const std::string& name) {
    Installation in(program, documents);
    report.check(name + ": the staged program copied in", in.copied);
    const std::optional<double> start = in.start();
    report.check(name + ": the Running key names the process", start.has_value());
    in.run.kill();
    in.run.waitForFinished();
    if (!start)
        return std::nullopt;

    Startup s;
    s.start = *start;
    in.fx.writeHandOffFile({program});
    report::gRptIniPath = in.fx.rptIniPath();
    report::gProgramFile = program;
    report::gConfigPath = in.fx.configPath();
    std::unique_ptr<QWidget> form;
    PrintFrame* frame = nullptr;
    bool loaded = false, exposed = false;
    s.form = bench::timed([&] {
        loaded = loadForm(program, form, frame, in.fx.database());
        if (loaded) {
            form->show();
            exposed = QTest::qWaitForWindowExposed(form.get());
        }
    });
    report.check(name + ": the window's start-up", loaded && exposed);
    if (!loaded || !exposed)
        return std::nullopt;
    IniFile::write(in.fx.rptIniPath(), report::printKindOfProgram(program)->section, "Number",
                   "N500");
    QSignalSpy taken(&frame->session().poller(), &report::HandOffPoller::numberTaken);
    bench::Samples ticks;
    for (int i = 0; i < 101; ++i)
        ticks.add(bench::timed([&] { frame->session().poller().pollOnce(); }));
    s.poll = ticks.median();
    report.check(name + ": the poll takes the handed number",
                 taken.size() == 1 && taken.at(0).at(0).toString() == u"N500");
    form.reset();
    return s;
}

struct Ending {
    double end = 0, interval = 0;
};

// The program started on an empty company, its poll interval, and its end.
std::optional<Ending> measureEnd(bench::Report& report, const QString& program) {
    Installation in(program, 0);
    const std::string name = program.toStdString();
    report.check(name + ": the staged program copied in", in.copied);
    if (!in.start()) {
        report.check(name + ": the Running key names the process", false);
        return std::nullopt;
    }
    const std::optional<double> interval = in.pollInterval();
    report.check(name + ": the poll empties a handed WindowState key", interval.has_value());
    const std::optional<double> end = interval ? in.end() : std::nullopt;
    report.check(name + ": the program ends once its Running key is emptied", end.has_value());
    if (!interval || !end)
        return std::nullopt;
    report.check(name + ": exit code 0",
                 in.run.exitStatus() == QProcess::NormalExit && in.run.exitCode() == 0);
    report.check(name + ": its Running key stays empty", in.running().isEmpty());
    return Ending{*end, *interval};
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::Options options(argc, argv);
    const int documents = std::max(1000, options.count(1, 100000) / 10 * 10);
    // Failures would wait on their messages: a script logs them instead.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    bench::Report report;
    const auto ms = [](double s) { return bench::format("%8.1f ms", s * 1000); };
    const auto us = [](double s) { return bench::format("%8.1f us", s * 1e6); };
    // The references' names outlive the report's lines.
    const std::string tenthName = bench::format("tenth (%d documents)", documents / 10);
    const char* const intervalName = "poll interval";

    for (const char* p : {"soinvprint", "sopickprint", "poprint", "poinvprint"}) {
        const QString program = QString::fromLatin1(p);
        const std::string n = p;
        const std::optional<Startup> ref =
            measureStartup(report, program, documents / 10, n + " on the tenth");
        const std::optional<Startup> full = measureStartup(report, program, documents, n);
        if (ref && full) {
            const std::string on = bench::format(" on %d invoices and orders", documents);
            report.comparison(n + ": start to its Running key" + on, ms(full->start),
                              ms(ref->start), full->start / ref->start, "full", tenthName.c_str());
            report.within(3);
            report.comparison(n + ": the window's start-up" + on, ms(full->form), ms(ref->form),
                              full->form / ref->form, "full", tenthName.c_str());
            report.within(3);
            report.comparison(n + ": one hand-off poll" + on, us(full->poll), us(ref->poll),
                              full->poll / ref->poll, "full", tenthName.c_str());
            report.within(3);
        }
    }
    for (const char* p : {"soinvprint", "sopickprint", "poprint", "poinvprint", "checkprint"}) {
        const std::optional<Ending> e = measureEnd(report, QString::fromLatin1(p));
        if (!e)
            continue;
        report.comparison(std::string(p) + ": the end after its Running key is emptied", ms(e->end),
                          ms(e->interval), e->end / e->interval, "end", intervalName);
        report.within(3);
    }

    report.check("no message", script.messages().isEmpty(),
                 qPrintable(script.messages().join(QStringLiteral(" / ")).left(300)));
    return report.finish();
}
