// Measures the conversion of post-dated checks into payments: one Update_PostdateCheckConvert
// call over 1,000 checks of five lines, beside the same statements run through the SQLite C API
// in the same run (per check the header read, the number draw, the closing rule, the lock
// release, the header renamed, its lines read and per line the invoice read and written and the
// line renamed; one transaction for all). Run by hand: build/bench/pdcbench [checks] [rounds]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "RawSqlite.h"
#include "base/Connection.h"
#include "server/PostdatedChecks.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"

namespace {

constexpr int kLines = 5;
constexpr int kInvoices = 1000;
constexpr double kOpen = 1e9;

using bench::check;
using Raw = bench::RawSqlite;

void bindText(sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.c_str(), int(v.size()), SQLITE_TRANSIENT);
}

double seconds(const QElapsedTimer& t) {
    return double(t.nsecsElapsed()) / 1e9;
}

std::string invoiceNo(char prefix, int i) {
    return std::string(1, prefix) + std::to_string(i);
}

std::string lineKey(const std::string& number, int line) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%05d", line);
    return number + buf;
}

void openInvoices(Raw& raw, char prefix) {
    raw.exec("BEGIN");
    sqlite3_stmt* inv = raw.prepare(
        "INSERT INTO soinv (invno, type, custno, invdate, amount, total, balance, cm, payflag) "
        "VALUES (?, 'INV', 'C1', '2025-06-01', ?, ?, ?, ?, 0)");
    for (int i = 0; i < kInvoices; ++i) {
        bindText(inv, 1, invoiceNo(prefix, i));
        for (int v = 2; v <= 5; ++v)
            sqlite3_bind_double(inv, v, kOpen);
        raw.run(inv);
    }
    sqlite3_finalize(inv);
    raw.exec("COMMIT");
}

// Stored post-dated checks "<prefix><round>-<i>" of five lines on the invoices of the prefix.
std::vector<std::string> storeChecks(Raw& raw, char prefix, int round, int n) {
    std::vector<std::string> numbers;
    raw.exec("BEGIN");
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, cardno, paymentdate, "
        "amount, memo, inputdate, inputtime, userid) VALUES (?, 'PDC', 'C1', 'Bench customer', "
        "'CHECK', '1001', '2025-07-01', 5, 'memo', '2025-06-10', '09:00:00', 'BENCH')");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, type, paytype, cardno, invno, balance, amount, "
        "custno, dc, invdate, duedate, dcdate, terms, dcpercent, paydate, payflag) VALUES (?, ?, "
        "'PDC', 'CHECK', '1001', ?, 1, 1, 'C1', 0, '2025-06-01', '2025-07-01', '2025-06-11', "
        "'NET30', 0, '2025-07-01', 0)");
    for (int i = 0; i < n; ++i) {
        const std::string number =
            std::string(1, prefix) + std::to_string(round) + "-" + std::to_string(i);
        numbers.push_back(number);
        bindText(header, 1, number);
        raw.run(header);
        for (int l = 0; l < kLines; ++l) {
            bindText(line, 1, number);
            bindText(line, 2, lineKey(number, l + 1));
            bindText(line, 3, invoiceNo(prefix, (i * kLines + l) % kInvoices));
            raw.run(line);
        }
    }
    sqlite3_finalize(header);
    sqlite3_finalize(line);
    raw.exec("COMMIT");
    return numbers;
}

Recordset conversionRecord(const std::vector<std::string>& numbers) {
    Recordset r = PostdatedChecks::pdcConvertRecord();
    for (const std::string& n : numbers) {
        r.addNew();
        r.setValue(u"transnum", QString::fromStdString(n));
        r.setValue(u"Paymentdate", QDate(2025, 7, 15));
        r.setValue(u"inputdate", QDate(2025, 7, 15));
        r.setValue(u"inputtime", QTime(16, 0));
        r.setValue(u"userid", QStringLiteral("BENCH"));
        r.update();
    }
    return r;
}

struct RawConversion {
    Raw& raw;
    sqlite3_stmt* header;
    sqlite3_stmt* source;
    sqlite3_stmt* draw;
    sqlite3_stmt* closing;
    sqlite3_stmt* locks;
    sqlite3_stmt* rename;
    sqlite3_stmt* lines;
    sqlite3_stmt* invoice;
    sqlite3_stmt* pay;
    sqlite3_stmt* renameLine;

    explicit RawConversion(Raw& r)
        : raw(r),
          header(r.prepare("SELECT transnum FROM arpayheader WHERE transnum = ? AND type = 'PDC'")),
          source(r.prepare("SELECT nnextno FROM no_setup WHERE sourcename = ?")),
          draw(r.prepare("UPDATE no_setup SET nnextno = ? WHERE sourcename = ? AND nnextno IS ?")),
          closing(r.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1")),
          locks(r.prepare("SELECT * FROM locktable WHERE tablename = ? AND uidvalue = ?")),
          rename(r.prepare("UPDATE arpayheader SET transnum = ?, paymentdate = '2025-07-15', "
                           "inputdate = '2025-07-15', inputtime = '16:00:00', type = 'PAY', "
                           "userid = 'BENCH' WHERE transnum = ? AND type = 'PDC'")),
          lines(r.prepare("SELECT transnumseq, invno, amount, dc FROM arpay WHERE transnum = ? "
                          "AND type = 'PDC' ORDER BY transnumseq")),
          invoice(r.prepare("SELECT balance, cm FROM soinv WHERE invno = ?")),
          pay(r.prepare("UPDATE soinv SET balance = ?, cm = ?, payflag = ? WHERE invno = ?")),
          renameLine(r.prepare("UPDATE arpay SET transnum = ?, transnumseq = ?, paydate = "
                               "'2025-07-15', payflag = 0, type = 'PAY' WHERE transnum = ? AND "
                               "transnumseq = ? AND type = 'PDC'")) {}
    ~RawConversion() {
        for (sqlite3_stmt* s :
             {header, source, draw, closing, locks, rename, lines, invoice, pay, renameLine})
            sqlite3_finalize(s);
    }

    void run(const std::vector<std::string>& checks) {
        raw.exec("BEGIN IMMEDIATE");
        for (const std::string& c : checks) {
            bindText(header, 1, c);
            raw.run(header);
            bindText(source, 1, "no_payment");
            check(sqlite3_step(source), raw.db);
            const std::string stored =
                reinterpret_cast<const char*>(sqlite3_column_text(source, 0));
            sqlite3_reset(source);
            const long next = std::stol(stored);
            const std::string number = std::to_string(next);
            bindText(draw, 1, std::to_string(next + 1));
            bindText(draw, 2, "no_payment");
            bindText(draw, 3, stored);
            raw.run(draw);
            raw.run(closing);
            bindText(locks, 1, "arpay");
            bindText(locks, 2, c);
            raw.run(locks);
            bindText(rename, 1, number);
            bindText(rename, 2, c);
            raw.run(rename);
            struct Line {
                std::string key, invno;
                double applied;
            };
            std::vector<Line> ls;
            bindText(lines, 1, c);
            while (sqlite3_step(lines) == SQLITE_ROW)
                ls.push_back({reinterpret_cast<const char*>(sqlite3_column_text(lines, 0)),
                              reinterpret_cast<const char*>(sqlite3_column_text(lines, 1)),
                              sqlite3_column_double(lines, 2) + sqlite3_column_double(lines, 3)});
            sqlite3_reset(lines);
            int position = 0;
            for (const Line& l : ls) {
                bindText(invoice, 1, l.invno);
                check(sqlite3_step(invoice), raw.db);
                const double balance = sqlite3_column_double(invoice, 0) - l.applied;
                const double cm = sqlite3_column_double(invoice, 1) - l.applied;
                sqlite3_reset(invoice);
                sqlite3_bind_double(pay, 1, balance);
                sqlite3_bind_double(pay, 2, cm);
                sqlite3_bind_int(pay, 3, balance == 0 ? 3 : 0);
                bindText(pay, 4, l.invno);
                raw.run(pay);
                bindText(renameLine, 1, number);
                bindText(renameLine, 2, lineKey(number, ++position));
                bindText(renameLine, 3, c);
                bindText(renameLine, 4, l.key);
                raw.run(renameLine);
            }
        }
        raw.exec("COMMIT");
    }
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 5;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tdb"));
    schema::createCompanyDatabase(path);
    Raw raw(path);
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' WHERE "
        "sourcename = 'no_payment'");
    openInvoices(raw, 'A');
    openInvoices(raw, 'B');

    clsServer server;
    server.setDataSource(path);
    server.Get_ConnStatus(false);
    RawConversion rawConversion(raw);
    std::vector<double> ours, bare;
    for (int round = 0; round < rounds; ++round) {
        // The checks and the form's record set are made before the clock starts.
        const Recordset record = conversionRecord(storeChecks(raw, 'A', round, n));
        const std::vector<std::string> rawChecks = storeChecks(raw, 'B', round, n);
        QElapsedTimer t;
        t.start();
        const QString answer = server.Update_PostdateCheckConvert(record);
        ours.push_back(seconds(t));
        if (!answer.isEmpty()) {
            std::fprintf(stderr, "conversion failed: %s\n", qPrintable(answer));
            return 1;
        }
        t.restart();
        rawConversion.run(rawChecks);
        bare.push_back(seconds(t));
    }
    std::sort(ours.begin(), ours.end());
    std::sort(bare.begin(), bare.end());
    const double libraryTime = ours[ours.size() / 2];
    const double rawTime = bare[bare.size() / 2];
    std::printf(
        "%d post-dated checks of %d lines in one conversion (median of %d): library %.3f s   raw "
        "SQLite %.3f s   ratio %.2fx\n",
        n, kLines, rounds, libraryTime, rawTime, libraryTime / rawTime);
    return 0;
}
