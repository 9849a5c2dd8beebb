// Measures the radio terminal host's answer turn: from a record's arrival on the line to its
// reply frame queued (pacing excluded), over scripted answers of seven terminals entering,
// saving and voiding orders and checking prices, on a company of 100,000 items and 100,000
// customers.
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

constexpr int kItems = 100000;
constexpr int kCustomers = 100000;
constexpr int kTerminals = 7;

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
QList<QByteArray> orderScript(int t, int order) {
    QList<QByteArray> a;
    // The start menu's answer (after a notice: a customer number that finds nobody).
    a << QByteArray("1");
    a << QString(u'C' + QString::number((order * 7919 + t) % kCustomers).rightJustified(7, u'0'))
             .toLatin1();
    for (int l = 0; l < 10; ++l) {
        const int i = (order * 10 + l) * 7919 % kItems;
        // Every other item by its UPC code.
        a << (l % 2 ? QByteArray("U") : QByteArray("I")) +
                 QByteArray::number(i).rightJustified(6, '0');
        a << QByteArray::number(1 + l % 4);
    }
    a << "PR#1" << QByteArray("I") + QByteArray::number(order % kItems).rightJustified(6, '0')
      << "PR#1" << QByteArray(1, '\0');
    a << QByteArray(1, '\x05') << (order % 4 == 3 ? QByteArray(".") : QByteArray(1, '\0'))
      << QByteArray(1, '\0');
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options options(argc, argv);
    const int answers = options.count(1, 10000);
    ScratchCompany company(options);
    {
        RawSqlite raw(company.path());
        raw.exec("BEGIN");
        sqlite3_stmt* item = raw.prepare(
            "INSERT INTO item (uid, itemrow, itemcol, uname, upcno, price, stock, m2, m3, m4) "
            "VALUES (?, '', '', ?, ?, ?, ?, 0, 0, 0)");
        for (int i = 0; i < kItems; ++i) {
            bindAll(item, format("I%06d", i), format("Item number %d", i), format("U%06d", i),
                    1.0 + i % 500 / 10.0, double(i % 50));
            raw.run(item);
        }
        raw.exec("COMMIT");
        insertCustomers(raw, kCustomers,
                        [](int i) { return QStringLiteral("Customer %1").arg(i); });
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
    std::vector<double> turns;
    turns.reserve(size_t(answers));
    int silent = 0;
    QDateTime when(QDate(2024, 3, 15), QTime(8, 0, 0));
    QElapsedTimer timer;
    for (int n = 0; n < answers; ++n) {
        const int t = n % kTerminals;
        if (scripts[t].isEmpty())
            scripts[t] = orderScript(t, orders[t]++);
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
        turns.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (turns.back() > 20 && std::getenv("RADIOLINKBENCH_SLOW"))
            std::printf("slow %.1f ms: prompt %d answer %s\n", turns.back(), int(rec.at(4)),
                        data.toHex().constData());
        if (line->written().size() == before)
            ++silent;
        line->clearWritten();
    }
    std::sort(turns.begin(), turns.end());
    const auto at = [&turns](double q) { return turns[size_t(q * double(turns.size() - 1))]; };
    const int over =
        int(std::count_if(turns.begin(), turns.end(), [](double v) { return v > 20; }));
    const int queued =
        int(QDir(program + QStringLiteral("/ordqueue")).entryList(QDir::Files).size());
    std::printf(
        "answers %d on %d items and %d customers: median %.3f ms, 99%% %.3f ms, longest "
        "%.3f ms, over 20 ms: %d; answers without a reply: %d; queued files: %d\n",
        answers, kItems, kCustomers, at(0.5), at(0.99), turns.back(), over, silent, queued);
    Clock::setForTesting(std::nullopt);
    return over == 0 ? 0 : 1;
}
