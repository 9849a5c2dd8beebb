// Measures the radio terminal host's answer turn: from a record's arrival on the line to its
// reply frame queued (pacing excluded), over scripted answers of seven terminals entering,
// saving and voiding orders and checking prices, on a company of 100,000 items and 100,000
// customers, beside the same answers on a company of a tenth of the items and customers: an
// answer looks its rows up by key, so neither all answers together nor the slowest of each
// hundred may take more than three times as long on the larger tables. Checks that every
// answer had its reply and every saved order reached the queue.
// Run by hand: build/bench/radiolinkbench [--memory] [answers]; RADIOLINKBENCH_SLOW=1 lists the
// answers that took longer than 20 ms.

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

#include "BenchHarness.h"
#include "CompanyBench.h"
#include "RawSqlite.h"
#include "base/Clock.h"
#include "base/serial/FakeSerialLink.h"
#include "terminal/radio/PaceClock.h"
#include "terminal/radio/RadioFrame.h"
#include "terminal/radiolink/RadioHost.h"

namespace {

using namespace bench;

constexpr int kTerminals = 7;
// The answers of one order's script, the one of them that saves or voids it, and every how
// many orders one is voided.
constexpr int kScriptAnswers = 29;
constexpr int kSaveAnswer = 27;
constexpr int kVoidEvery = 4;

class NoPause : public PaceClock {
public:
    void pause(std::chrono::microseconds) override {}
    qint64 nowMs() override { return m_timer.elapsed(); }
    NoPause() { m_timer.start(); }

private:
    QElapsedTimer m_timer;
};

QByteArray record(int terminal, const QByteArray& body) {
    const int length = int(body.size()) | 0x80;
    return QByteArray::number(terminal) + char(0xA0) + char(length) + body +
           radio::checkByte(length & 0x7F, body) + "U\r";
}

// The answers of one order of terminal t: customer, ten items with quantities, a price check,
// the end key, yes or no, the notice.
QList<QByteArray> orderScript(int t, int order, int items, int customers) {
    QList<QByteArray> a;
    // The start menu's answer (after a notice: a customer number that finds nobody).
    a << QByteArray("1");
    a << QString(u'C' +
                 QString::number((qint64(order) * 7919 + t) % customers).rightJustified(7, u'0'))
             .toLatin1();
    for (int l = 0; l < 10; ++l) {
        const int i = int((qint64(order) * 10 + l) * 7919 % items);
        // Every other item by its UPC code.
        a << (l % 2 ? QByteArray("U") : QByteArray("I")) +
                 QByteArray::number(i).rightJustified(6, '0');
        a << QByteArray::number(1 + l % 4);
    }
    a << "PR#1" << QByteArray("I") + QByteArray::number(order % items).rightJustified(6, '0')
      << "PR#1" << QByteArray(1, '\0');
    a << QByteArray(1, '\x05')
      << (order % kVoidEvery == kVoidEvery - 1 ? QByteArray(".") : QByteArray(1, '\0'))
      << QByteArray(1, '\0');
    return a;
}

// The files the host queues for the answers given: two for each order whose save answer came,
// unless the order was voided.
int expectedQueuedFiles(int answers) {
    int files = 0;
    for (int t = 0; t < kTerminals; ++t) {
        const int given = answers / kTerminals + (t < answers % kTerminals ? 1 : 0);
        for (int o = 0; o * kScriptAnswers + kSaveAnswer < given; ++o)
            if (o % kVoidEvery != kVoidEvery - 1)
                files += 2;
    }
    return files;
}

struct Run {
    Samples turns;  // milliseconds
    double total = 0;
    int silent = 0;
    int queued = 0;
};

// answers on a company of so many items and customers, each timed from its record's arrival
// to its reply queued.
Run answerTurns(const Options& options, int items, int customers, int answers) {
    ScratchCompany company(options);
    {
        RawSqlite raw(company.path());
        raw.exec("BEGIN");
        sqlite3_stmt* item = raw.prepare(
            "INSERT INTO item (uid, itemrow, itemcol, uname, upcno, price, stock, m2, m3, m4) "
            "VALUES (?, '', '', ?, ?, ?, ?, 0, 0, 0)");
        for (int i = 0; i < items; ++i) {
            bindAll(item, format("I%06d", i), format("Item number %d", i), format("U%06d", i),
                    1.0 + i % 500 / 10.0, double(i % 50));
            raw.run(item);
        }
        raw.exec("COMMIT");
        insertCustomers(raw, customers, [](int i) { return QStringLiteral("Customer %1").arg(i); });
    }
    const QString program = company.filePath(QStringLiteral("host"));
    QDir().mkpath(program + QStringLiteral("/ordqueue"));
    QDir().mkpath(program + QStringLiteral("/ordvoid"));
    clsServer server;
    connectServer(server, company.path());
    auto owned = std::make_unique<FakeSerialLink>();
    FakeSerialLink* line = owned.get();
    RadioHost host(program, server, std::move(owned));
    NoPause clock;
    host.link().setPaceClock(&clock, std::chrono::microseconds(0));
    host.link().Initialize(8, 2);

    QList<QByteArray> scripts[kTerminals];
    int orders[kTerminals] = {};
    bool d[kTerminals];
    for (int t = 0; t < kTerminals; ++t) {
        d[t] = true;
        line->feed(record(t, "P#"));
    }
    Run run;
    QDateTime when(QDate(2024, 3, 15), QTime(8, 0, 0));
    QElapsedTimer timer;
    for (int n = 0; n < answers; ++n) {
        const int t = n % kTerminals;
        if (scripts[t].isEmpty())
            scripts[t] = orderScript(t, orders[t]++, items, customers);
        const QByteArray data = scripts[t].takeFirst();
        // A new stamp for every answer, so that two saves never share one.
        when = when.addSecs(1);
        Clock::setForTesting(when);
        const QByteArray rec = record(t, QByteArray(1, d[t] ? 'D' : 'E') +
                                             host.dialogue().slot(t).promptId.toLatin1() + data);
        d[t] = !d[t];
        const qsizetype before = line->written().size();
        timer.start();
        line->feed(rec);
        const double ms = double(timer.nsecsElapsed()) / 1e6;
        run.turns.add(ms);
        run.total += ms / 1000;
        if (ms > 20 && std::getenv("RADIOLINKBENCH_SLOW"))
            std::printf("slow %.1f ms: prompt %d answer %s\n", ms, int(rec.at(4)),
                        data.toHex().constData());
        if (line->written().size() == before)
            ++run.silent;
        line->clearWritten();
    }
    Clock::setForTesting(std::nullopt);
    run.queued = int(QDir(program + QStringLiteral("/ordqueue")).entryList(QDir::Files).size());
    std::printf(
        "answers %d on %d items and %d customers: median %.3f ms, 99%% %.3f ms, longest "
        "%.3f ms; answers without a reply: %d; queued files: %d\n",
        answers, items, customers, run.turns.median(), run.turns.p99(), run.turns.worst(),
        run.silent, run.queued);
    return run;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options(argc, argv);
    const int answers = options.count(1, 10000);
    constexpr int kItems = 100000;
    constexpr int kCustomers = 100000;
    // The tenth first: what a first run pays once falls on the reference.
    Run small = answerTurns(options, kItems / 10, kCustomers / 10, answers);
    Run full = answerTurns(options, kItems, kCustomers, answers);

    Report report;
    const int expected = expectedQueuedFiles(answers);
    for (const Run* run : {&full, &small}) {
        const std::string at = run == &full ? "" : " (a tenth of the tables)";
        report.equal("answers without a reply" + at, run->silent, 0);
        report.equal("files of the saved orders queued" + at, run->queued, expected);
    }
    const std::string what = format("%d answers:", answers);
    report.comparison(what, format("%.0f ms", full.total * 1000),
                      format("%.0f ms", small.total * 1000), full.total / small.total,
                      "100,000 items and customers", "a tenth of them");
    report.within(3);
    report.comparison("99th percentile of the answers:", format("%.3f ms", full.turns.p99()),
                      format("%.3f ms", small.turns.p99()), full.turns.p99() / small.turns.p99(),
                      "100,000 items and customers", "a tenth of them");
    report.within(3);
    return report.finish();
}
