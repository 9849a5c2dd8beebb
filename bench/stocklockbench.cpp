// Measures the stock update lock between workstations saving stock documents on the server
// database: 1, 2 and 4 workstations, each a process of this benchmark ("child <data source>
// <workstation> <seconds> <entry ms>") that saves direct sales invoices of ten lines through the
// desktop's save under the stock update lock (stocklock::postUnderStockLock, its wait box and
// all, the box owned by a screen as the posting screens own it), one after the other for the same
// time, all of them on the same items. Around each save a workstation reads what the invoice form
// reads while the invoice is entered (the customer, each line's item, price rule and stock) and,
// after it, the saved invoice, as the form shows it again; given entry ms, it also spends that long
// entering each invoice (an operator's pace). All of that is outside the lock. Prints per count of
// workstations the invoices saved in all and per second, the growth against one workstation and how
// much of the time the postings filled the lock, and per workstation its invoices, its time posting
// and in the rest of the save, the part of that waiting for the lock ("Initializing .."), its
// waits, and the saves that went on without the lock after a whole second. Checks that every
// invoice took its stock, that the total of 2 and of 4 workstations is above one's, and that the
// workstations of a run share the lock fairly (none saves less than half of the one that saves
// most). Prints as well the share of the lock's time spent handing it over (no posting under way
// while a workstation waits for the lock, against the time postings fill it plus that), and the
// failed takes the server logged meanwhile (its log read from LEDGER_PG_DIR/server.log, as
// scripts/test-server keeps it), which it checks are none; the share and the failed takes make a
// row per count of workstations at the end, the row of four over its limit (a tenth) when the
// hand-over takes more. At full speed the postings, one after
// another under the lock, fill it from two workstations on: the total then grows no further, and a
// workstation waits as long as the others' postings take. Run by hand against the test server
// (scripts/test-server start), on one line:
//   ODBCINI=$(scripts/test-server odbcini) QT_QPA_PLATFORM=offscreen build/bench/stocklockbench
//       "$(scripts/test-server odbc)" [seconds] [entry ms]

#include <unistd.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QWidget>
#include <algorithm>
#include <array>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchHarness.h"
#include "base/Connection.h"
#include "base/Money.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/StockUpdateLock.h"
#include "server/clsServer.h"
#include "server/forms/SalesForms.h"

namespace {

using namespace bench;

constexpr int kLines = 10;
constexpr int kItems = 200;
constexpr double kStock = 1e7;

QString itemNo(int i) {
    return QStringLiteral("ITEM%1").arg(i, 4, 10, QLatin1Char('0'));
}
int itemOf(int invoice, int line) {
    return (invoice * 7 + line * 13) % kItems;
}
double quantityOf(int line) {
    return 1 + line % 3;
}

// Every field of a record set's row set to a value of its type, as the forms leave them.
void setDefaults(Recordset& rs) {
    for (const FieldDef& f : rs.fields()) {
        switch (f.type) {
            case FieldType::Text:
            case FieldType::LongText:
                rs.setValue(f.name, QString());
                break;
            case FieldType::Currency:
                rs.setValue(f.name, QVariant::fromValue(Money()));
                break;
            case FieldType::Double:
                rs.setValue(f.name, 0.0);
                break;
            case FieldType::Integer:
                rs.setValue(f.name, 0);
                break;
            case FieldType::Boolean:
                rs.setValue(f.name, false);
                break;
            case FieldType::Date:
            case FieldType::DateTime:
                rs.setValue(f.name, QDate(2025, 6, 2));
                break;
            case FieldType::Time:
                rs.setValue(f.name, QTime(9, 5, 0));
                break;
        }
    }
}

// A direct invoice of customer C1, its lines on the items read (uid, price) for it.
Recordset invoiceHeader(const QString& workstation, double amount) {
    Recordset h = Recordset::inMemory(forms::invoiceHeaderFields());
    h.addNew();
    setDefaults(h);
    const Money total = Money::fromCents(qRound64(amount * 100));
    h.setValue(u"custno", QStringLiteral("C1"));
    h.setValue(u"badressname", QStringLiteral("Harbor Supply"));
    h.setValue(u"dcamtentered", QStringLiteral("N"));
    h.setValue(u"userid", workstation);
    h.setValue(u"duedate", QDate(2025, 7, 2));
    h.setValue(u"amount", QVariant::fromValue(total));
    h.setValue(u"total", QVariant::fromValue(total));
    h.setValue(u"balance", QVariant::fromValue(total));
    h.update();
    return h;
}

Recordset invoiceLines(const QList<QPair<QString, double>>& items) {
    Recordset rs = Recordset::inMemory(forms::invoiceLineFields());
    for (int l = 0; l < items.size(); ++l) {
        rs.addNew();
        setDefaults(rs);
        const double q = quantityOf(l);
        rs.setValue(u"itemno", items[l].first);
        rs.setValue(u"description", QStringLiteral("Stainless hinge, 3 inch"));
        rs.setValue(u"um", QStringLiteral("EA"));
        rs.setValue(u"itype", QStringLiteral("nm"));
        rs.setValue(u"qord", q);
        rs.setValue(u"qshp", q);
        rs.setValue(u"unit", items[l].second);
        rs.setValue(u"extended", items[l].second * q);
        rs.setValue(u"applytax", QStringLiteral("0"));
        rs.setValue(u"commission", QStringLiteral("0"));
        rs.setValue(u"dcamtentered", QStringLiteral("N"));
        rs.setValue(u"actualqty", 1.0);
        rs.setValue(u"scalefactor", 1.0);
        rs.setValue(u"linenum", l + 1);
        rs.update();
    }
    return rs;
}

// The waits of this workstation's saves for the lock: the wait box's "Initializing .." from
// its showing until it hides or, the box staying up into the save, paints "Saving ..".
class WaitWatch : public QObject {
public:
    int waits = 0;
    int wholeSeconds = 0;  // waits that ended at the second, the save going on without the lock
    double waitedMs = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && shown_.isValid() &&
            watched->objectName() == QStringLiteral("lblStatus")) {
            auto* box = qobject_cast<mm_wait*>(watched->parent());
            if (box && box->status() == QStringLiteral("Saving .."))
                ended();
            return false;
        }
        if (event->type() != QEvent::Show && event->type() != QEvent::Hide)
            return false;
        auto* box = qobject_cast<mm_wait*>(watched);
        if (!box || box->status() != QStringLiteral("Initializing .."))
            return false;
        if (event->type() == QEvent::Show)
            shown_.start();
        else if (shown_.isValid())
            ended();
        return false;
    }

private:
    void ended() {
        const double ms = double(shown_.nsecsElapsed()) / 1e6;
        shown_.invalidate();
        ++waits;
        waitedMs += ms;
        if (ms >= mm_wait::kPauseMs - 5)
            ++wholeSeconds;
    }

    QElapsedTimer shown_;
};

// One workstation: signs on as workstation, says "ready", and on a line of stdin saves
// invoices for the seconds given, each entered in entryMs besides its reads; then "done
// <invoices> <waits> <ms waited> <whole seconds> <failures> <ms posting> <ms saving>".
int child(const QString& dataSource, const QString& workstation, int seconds, int entryMs) {
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(dataSource);
    desk::gServer->setIdentity(workstation, QStringLiteral("ANN"));
    const QString status = desk::gServer->Get_ConnStatus(false);
    if (!status.isEmpty()) {
        std::printf("failed %s\n", qPrintable(status));
        return 1;
    }
    desk::gWorkstation = workstation;
    desk::gUserId = QStringLiteral("ANN");
    Connection& db = desk::gServer->connection();
    WaitWatch watch;
    qApp->installEventFilter(&watch);
    const Recordset noBoxes = Recordset::inMemory(forms::freightBoxFields());
    // The invoice screen, which owns the wait box as every posting screen does.
    QWidget screen;
    screen.show();
    std::printf("ready\n");
    std::fflush(stdout);
    char go[8];
    if (!std::fgets(go, sizeof go, stdin))
        return 1;
    int saved = 0, failures = 0;
    double postingMs = 0, saveMs = 0;
    // Per save, on the steady clock all processes of the computer share (microseconds): when it
    // asked for the lock, when its posting began and when it ended.
    std::vector<std::array<long long, 3>> turns;
    const auto now = [] {
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    const int first = int(workstation.mid(2).toInt()) * 1000;
    const QDeadlineTimer deadline{std::chrono::seconds(seconds)};
    for (int i = first; !deadline.hasExpired(); ++i) {
        // What the form reads as the invoice is entered, outside the lock: the customer, and
        // per line the item, its price rule and its stock.
        db.query(QStringLiteral("SELECT uid, uname, taxrate, pricelevel FROM customer WHERE uid "
                                "= ?"),
                 {QStringLiteral("C1")});
        QList<QPair<QString, double>> items;
        double amount = 0;
        for (int l = 0; l < kLines; ++l) {
            const QString uid = itemNo(itemOf(i, l));
            const Recordset item = db.query(
                QStringLiteral("SELECT uid, uname, price, pricecode, taxable, salesum FROM item "
                               "WHERE uid = ?"),
                {uid});
            db.query(QStringLiteral("SELECT * FROM pricecode WHERE uid IN (' All Items', ?, ?) AND "
                                    "uname IN (' All Customers', ?, ?) ORDER BY priority, "
                                    "transnum"),
                     {uid, item.text(u"pricecode"), QStringLiteral("C1"), QString()});
            db.query(QStringLiteral("SELECT stock, onso, onpo FROM item WHERE uid = ?"), {uid});
            items.append({item.text(u"uid"), item.toDouble(u"price")});
            amount += item.toDouble(u"price") * quantityOf(l);
        }
        // The operator's own time, when given.
        if (entryMs > 0)
            QThread::msleep(ulong(entryMs));
        const Recordset header = invoiceHeader(workstation, amount);
        const Recordset lines = invoiceLines(items);
        QElapsedTimer save;
        save.start();
        QString number = QStringLiteral("Auto No.");
        std::array<long long, 3> turn{now(), 0, 0};
        const QString answer = stocklock::postUnderStockLock(&screen, false, false, [&] {
            QElapsedTimer post;
            post.start();
            turn[1] = now();
            const QString posted =
                desk::gServer->Update_SalesInvoice(number, 1, header, lines, noBoxes, 0);
            turn[2] = now();
            postingMs += double(post.nsecsElapsed()) / 1e6;
            return posted;
        });
        if (turn[2] > 0)
            turns.push_back(turn);
        saveMs += double(save.nsecsElapsed()) / 1e6;
        // The saved invoice shown again.
        db.query(QStringLiteral("SELECT * FROM soinv WHERE invno = ?"), {number});
        db.query(QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? ORDER BY linenum"),
                 {number});
        if (answer.isEmpty())
            ++saved;
        else if (++failures == 1)
            std::fprintf(stderr, "%s: %s\n", qPrintable(workstation), qPrintable(answer));
    }
    for (const auto& t : turns)
        std::printf("turn %lld %lld %lld\n", t[0], t[1], t[2]);
    std::printf("done %d %d %.0f %d %d %.0f %.0f\n", saved, watch.waits, watch.waitedMs,
                watch.wholeSeconds, failures, postingMs, saveMs);
    std::fflush(stdout);
    desk::gServer.reset();
    return 0;
}

struct Workstation {
    int saved = 0, waits = 0, wholeSeconds = 0, failures = 0;
    double waitedMs = 0;
    double postingMs = 0;  // in the posting call
    double saveMs = 0;  // in the save under the lock: taking it, waiting, posting, giving it back
    std::vector<std::array<long long, 3>> turns;  // asked, posting began, posting ended (us)
};

// Of the time the lock was wanted: the microseconds postings ran (one or more), and those
// when none ran while a workstation waited for the lock (the hand-over: its release, the next
// take and the wait between).
struct LockTime {
    double postingUs = 0;
    double handOverUs = 0;
    double handOverShare() const {
        return postingUs + handOverUs > 0 ? handOverUs / (postingUs + handOverUs) : 0;
    }
};

LockTime lockTime(const std::vector<Workstation>& run) {
    // +1/-1 of the wanting and of the posting workstations at each moment.
    std::vector<std::array<long long, 3>> steps;  // time, change of wanting, change of posting
    for (const Workstation& w : run)
        for (const auto& t : w.turns) {
            steps.push_back({t[0], 1, 0});
            steps.push_back({t[1], -1, 1});
            steps.push_back({t[2], 0, -1});
        }
    std::sort(steps.begin(), steps.end());
    LockTime out;
    long long wanting = 0, posting = 0;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        wanting += steps[i][1];
        posting += steps[i][2];
        if (i + 1 == steps.size())
            break;
        const double span = double(steps[i + 1][0] - steps[i][0]);
        if (posting > 0)
            out.postingUs += span;
        else if (wanting > 0)
            out.handOverUs += span;
    }
    return out;
}

// The server's log as scripts/test-server keeps it, and what it logged after a position in it.
QString serverLogPath() {
    return qEnvironmentVariable("LEDGER_PG_DIR",
                                QStringLiteral("/tmp/ledger-pg-%1").arg(::getuid())) +
           QStringLiteral("/server.log");
}
std::optional<qint64> logSize() {
    QFile f(serverLogPath());
    if (!f.exists())
        return std::nullopt;
    return f.size();
}
struct Logged {
    int duplicateKeys = 0;  // failed takes: an insert that lost a race for a free lock
    int errors = 0;         // every error the server logged
};
Logged loggedSince(qint64 from) {
    Logged out;
    QFile f(serverLogPath());
    if (!f.open(QIODevice::ReadOnly) || !f.seek(from))
        return out;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.contains("ERROR:"))
            ++out.errors;
        if (line.contains("duplicate key value"))
            ++out.duplicateKeys;
    }
    return out;
}

// Runs count workstations together for seconds; nullopt when one of them failed to run.
std::optional<std::vector<Workstation>> runTogether(const QString& dataSource, int count,
                                                    int seconds, int entryMs) {
    std::vector<std::unique_ptr<QProcess>> children;
    for (int w = 1; w <= count; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("child"), dataSource, QStringLiteral("PC%1").arg(w),
                  QString::number(seconds), QString::number(entryMs)});
        children.push_back(std::move(p));
    }
    for (auto& p : children) {
        if (!p->waitForStarted() || !p->waitForReadyRead(60000)) {
            std::fprintf(stderr, "a workstation did not start: %s\n", qPrintable(p->errorString()));
            return std::nullopt;
        }
        const QByteArray said = p->readLine();
        if (!said.startsWith("ready")) {
            std::fprintf(stderr, "a workstation said: %s\n", said.constData());
            return std::nullopt;
        }
    }
    // Handed over at once to each, so that they all begin together.
    for (auto& p : children)
        p->write("go\n");
    for (auto& p : children)
        if (!p->waitForBytesWritten(60000))
            return std::nullopt;
    std::vector<Workstation> out;
    for (auto& p : children) {
        if (!p->waitForFinished((seconds + 120) * 1000) || p->exitCode() != 0) {
            std::fprintf(stderr, "a workstation did not end well (%s): %s\n",
                         qPrintable(p->errorString()), p->readAll().constData());
            return std::nullopt;
        }
        Workstation w;
        QByteArray line;
        while (p->canReadLine()) {
            line = p->readLine().trimmed();
            std::array<long long, 3> t{};
            if (std::sscanf(line.constData(), "turn %lld %lld %lld", &t[0], &t[1], &t[2]) == 3)
                w.turns.push_back(t);
            else
                break;
        }
        if (std::sscanf(line.constData(), "done %d %d %lf %d %d %lf %lf", &w.saved, &w.waits,
                        &w.waitedMs, &w.wholeSeconds, &w.failures, &w.postingMs, &w.saveMs) != 7) {
            std::fprintf(stderr, "a workstation said: %s\n", line.constData());
            return std::nullopt;
        }
        out.push_back(std::move(w));
    }
    return out;
}

// At four workstations, the most of the lock's time its hand-over may take.
constexpr double kMostHandOverShare = 0.10;

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::strcmp(argv[1], "child") == 0) {
        QApplication app(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                     std::atoi(argv[4]), std::atoi(argv[5]));
    }
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: stocklockbench <odbc text> [seconds] [entry ms]\n");
        return 2;
    }
    const QString odbc = QString::fromLocal8Bit(argv[1]);
    const int seconds = std::max(1, argument(argc, argv, 2, 20));
    const int entryMs = std::max(0, argument(argc, argv, 3, 0));
    const QString database =
        QStringLiteral("ledger_stockbench_%1").arg(QCoreApplication::applicationPid());
    const QString dataSource = odbc + QStringLiteral(";Database=") + database;
    Report report;
    try {
        const auto admin = Connection::forDataSource(odbc + QStringLiteral(";Database=postgres"));
        admin->execute(QStringLiteral("DROP DATABASE IF EXISTS %1").arg(database));
        admin->execute(QStringLiteral("CREATE DATABASE %1 TEMPLATE ledger_template").arg(database));
        // Dropped however the run ends, after every connection to it has closed.
        struct Dropped {
            Connection& admin;
            const QString& name;
            ~Dropped() {
                try {
                    admin.execute(
                        QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
                } catch (const std::exception& e) {
                    std::fprintf(stderr, "%s\n", e.what());
                }
            }
        } dropped{*admin, database};
        {
            const auto company = Connection::forDataSource(dataSource);
            company->execute(QStringLiteral(
                "INSERT INTO customer (uid, uname, taxrate, pricelevel) VALUES ('C1', 'Harbor "
                "Supply', 0, '')"));
            for (int i = 0; i < kItems; ++i)
                company->execute(
                    QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, uname, price, cost, "
                                   "stock, onso) VALUES (?, '', '', ?, 2.5, 1, ?, 0)"),
                    {itemNo(i), QStringLiteral("Hinge ") + itemNo(i), kStock});
            company->execute(QStringLiteral(
                "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' "
                "WHERE sourcename = 'no_salesinvoice1'"));
            // The workstations post as ANN, an administrator.
            company->execute(QStringLiteral(
                "INSERT INTO userinfo (uid, uname, slevel) VALUES ('ANN', 'ANN', 'ADMIN')"));
            // Analysed as the server's autovacuum leaves a fresh load like this soon after.
            company->execute(QStringLiteral("ANALYZE"));
        }

        std::vector<int> totals;
        int invoices = 0;
        if (entryMs > 0)
            std::printf("each invoice entered in %d ms besides its reads\n", entryMs);
        for (int count : {1, 2, 4}) {
            const std::optional<qint64> logFrom = logSize();
            const auto run = runTogether(dataSource, count, seconds, entryMs);
            if (!report.check(format("%d workstations ran", count), run.has_value()))
                return report.finish();
            int total = 0, least = INT_MAX, most = 0;
            double posting = 0;
            for (std::size_t w = 0; w < run->size(); ++w) {
                const Workstation& s = (*run)[w];
                total += s.saved;
                least = std::min(least, s.saved);
                most = std::max(most, s.saved);
                posting += s.postingMs;
                const double all = seconds * 1000.0;
                std::printf(
                    "  %d workstations, PC%zu: %6d invoices; of its time %4.1f%% posting, "
                    "%4.1f%% in the rest of the save, %4.1f%% of that waiting for the lock "
                    "(%d waits, %d went on without it after a second); %d refused\n",
                    count, w + 1, s.saved, 100.0 * s.postingMs / all,
                    100.0 * (s.saveMs - s.postingMs) / all, 100.0 * s.waitedMs / all, s.waits,
                    s.wholeSeconds, s.failures);
                report.equal(format("%d workstations, PC%zu: no save refused", count, w + 1),
                             s.failures, 0);
            }
            totals.push_back(total);
            invoices += total;
            // One posting after another under the lock: how much of the time they filled it.
            std::printf(
                "%d workstations: %6d invoices in %d s, %7.1f a second, x%.2f of one; "
                "postings under the lock %4.1f%% of the time\n",
                count, total, seconds, double(total) / seconds,
                double(total) / double(totals.front()), posting / (seconds * 10.0));
            const LockTime held = lockTime(*run);
            std::printf(
                "%d workstations: of the lock's time %4.1f%% handing it over (%.0f ms "
                "between postings while one waited, %.0f ms of postings)\n",
                count, 100.0 * held.handOverShare(), held.handOverUs / 1000.0,
                held.postingUs / 1000.0);
            std::string failedTakes = "failed takes not counted";
            if (logFrom) {
                const Logged logged = loggedSince(*logFrom);
                std::printf(
                    "%d workstations: the server logged %d failed takes (duplicate "
                    "keys), %d errors in all\n",
                    count, logged.duplicateKeys, logged.errors);
                report.equal(format("%d workstations: no failed take in the server log", count),
                             logged.duplicateKeys, 0);
                failedTakes = format("%d failed takes", logged.duplicateKeys);
            } else {
                std::printf("%d workstations: no server log at %s, failed takes not counted\n",
                            count, qPrintable(serverLogPath()));
            }
            // The row of the hand-over: its share of the lock's time, which at four workstations
            // must stay under a tenth.
            report.comparison(format("%d workstations: the lock handed over", count),
                              format("%8.0f ms, %s", held.handOverUs / 1000.0, failedTakes.c_str()),
                              format("%8.0f ms", (held.postingUs + held.handOverUs) / 1000.0),
                              held.handOverShare(), "in", "of the lock's time");
            if (count == 4)
                report.within(kMostHandOverShare);
            if (count > 1)
                report.check(format("%d workstations: each saved at least half as many as the "
                                    "one that saved most",
                                    count),
                             2 * least >= most, format("%d against %d", least, most));
        }
        const auto company = Connection::forDataSource(dataSource);
        report.equal("invoices stored",
                     company->queryValue(QStringLiteral("SELECT COUNT(*) FROM soinv"))->toInt(),
                     invoices);
        const double stockTaken =
            company->queryValue(QStringLiteral("SELECT SUM(qshp) FROM soinvdetail"))->toDouble();
        report.near("stock of the items: what the invoices shipped came off",
                    company->queryValue(QStringLiteral("SELECT SUM(stock) FROM item"))->toDouble(),
                    kItems * kStock - stockTaken);
        report.check("the total grows from 1 to 2 workstations", totals[1] > totals[0],
                     format("%d against %d", totals[1], totals[0]));
        report.check("the total of 4 workstations above 1's", totals[2] > totals[0],
                     format("%d against %d", totals[2], totals[0]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return report.finish();
}
