// Measures customer payment posting: payments of ten lines against open invoices through
// Update_Payment, beside the same statements run through the SQLite C API in the same run
// (closing rule, number draw, header, per line the invoice's balance read and written and the
// applied line, one transaction per payment). Run by hand: build/bench/paymentbench [count]

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <string>
#include <vector>

#include "RawSqlite.h"
#include "base/Connection.h"
#include "server/CashPosting.h"
#include "server/clsServer.h"
#include "server/schema/Schema.h"

namespace {

constexpr int kLines = 10;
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
    char buf[8];
    std::snprintf(buf, sizeof buf, "%05d", line);
    return number + buf;
}

void openInvoices(Raw& raw, char prefix) {
    raw.exec("BEGIN");
    sqlite3_stmt* inv = raw.prepare(
        "INSERT INTO soinv (invno, type, custno, invdate, amount, total, balance, payflag) "
        "VALUES (?, 'INV', 'C1', '2025-06-01', ?, ?, ?, 0)");
    for (int i = 0; i < kInvoices; ++i) {
        bindText(inv, 1, invoiceNo(prefix, i));
        for (int v = 2; v <= 4; ++v)
            sqlite3_bind_double(inv, v, kOpen);
        raw.run(inv);
    }
    sqlite3_finalize(inv);
    raw.exec("COMMIT");
}

Recordset paymentHeader() {
    Recordset h = CashPosting::paymentHeaderRecord(CashPosting::HeaderLayout::Payment);
    h.addNew();
    h.setValue(u"custno", QStringLiteral("C1"));
    h.setValue(u"custname", QStringLiteral("Bench customer"));
    h.setValue(u"PayType", QStringLiteral("CHECK"));
    h.setValue(u"cardno", QStringLiteral("1001"));
    h.setValue(u"paymentdate", QDate(2025, 6, 10));
    h.setValue(u"amount", QVariant::fromValue(Money::fromCents(1000)));
    h.setValue(u"Type", QStringLiteral("PAY"));
    h.setValue(u"inputdate", QDate(2025, 6, 10));
    h.setValue(u"inputtime", QTime(9, 0));
    h.setValue(u"userid", QStringLiteral("BENCH"));
    h.update();
    return h;
}

Recordset paymentLines(int payment) {
    Recordset r = CashPosting::paymentLineRecord(CashPosting::LineLayout::Payment);
    for (int l = 0; l < kLines; ++l) {
        r.addNew();
        r.setValue(u"transnumseq", QString::number(l + 1));
        r.setValue(u"PayType", QStringLiteral("CHECK"));
        r.setValue(u"cardno", QStringLiteral("1001"));
        r.setValue(u"invno",
                   QString::fromStdString(invoiceNo('A', (payment * kLines + l) % kInvoices)));
        r.setValue(u"balance", QVariant::fromValue(Money::fromCents(100)));
        r.setValue(u"amount", QVariant::fromValue(Money::fromCents(100)));
        r.setValue(u"dc", QVariant::fromValue(Money()));
        r.setValue(u"DcPercent", 0.0);
        r.setValue(u"custno", QStringLiteral("C1"));
        r.setValue(u"invdate", QDate(2025, 6, 1));
        r.setValue(u"duedate", QDate(2025, 7, 1));
        r.setValue(u"dcdate", QDate(2025, 6, 11));
        r.setValue(u"Terms", QStringLiteral("NET30"));
        r.setValue(u"Type", QStringLiteral("PAY"));
        r.update();
    }
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int n = argc > 1 ? std::atoi(argv[1]) : 10000;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.tdb"));
    schema::createCompanyDatabase(path);
    Raw raw(path);
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' WHERE "
        "sourcename = 'no_payment'");
    openInvoices(raw, 'A');
    openInvoices(raw, 'B');

    // The form's record sets are built before the clock starts: only the posting is measured.
    std::vector<Recordset> headers, details;
    headers.reserve(n);
    details.reserve(n);
    for (int i = 0; i < n; ++i) {
        headers.push_back(paymentHeader());
        details.push_back(paymentLines(i));
    }

    clsServer server;
    server.setDataSource(path);
    server.Get_ConnStatus(false);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        QString number = QStringLiteral("Auto No.");
        const QString answer =
            server.Update_Payment(number, 1, headers[size_t(i)], details[size_t(i)], 0);
        if (!answer.isEmpty()) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(answer));
            return 1;
        }
    }
    const double ours = seconds(t);

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    sqlite3_stmt* source = raw.prepare("SELECT * FROM no_setup WHERE sourcename = ?");
    sqlite3_stmt* draw =
        raw.prepare("UPDATE no_setup SET nnextno = ? WHERE sourcename = ? AND nnextno IS ?");
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO arpayheader (transnum, type, custno, custname, paytype, paysubtype, cardno, "
        "cardholder, expdate, paymentdate, amount, memo, inputdate, inputtime, userid) VALUES "
        "(?, 'PAY', 'C1', 'Bench customer', 'CHECK', NULL, '1001', NULL, NULL, '2025-06-10', 10, "
        "NULL, '2025-06-10', '09:00:00', 'BENCH')");
    sqlite3_stmt* invoice = raw.prepare("SELECT balance FROM soinv WHERE invno = ?");
    sqlite3_stmt* settle = raw.prepare("UPDATE soinv SET balance = ?, payflag = ? WHERE invno = ?");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO arpay (transnum, transnumseq, paytype, paysubtype, cardno, invno, balance, "
        "amount, custno, dc, invdate, duedate, dcdate, terms, dcpercent, paydate, payflag, type) "
        "VALUES (?, ?, 'CHECK', NULL, '1001', ?, 1, 1, 'C1', 0, '2025-06-01', '2025-07-01', "
        "'2025-06-11', 'NET30', 0, '2025-06-10', 0, 'PAY')");

    int next = 1000000;
    raw.exec("UPDATE no_setup SET nnextno = '1000000' WHERE sourcename = 'no_payment'");
    t.restart();
    for (int i = 0; i < n; ++i) {
        raw.exec("BEGIN IMMEDIATE");
        raw.run(closing);
        bindText(source, 1, "no_payment");
        raw.run(source);
        const std::string number = std::to_string(next);
        bindText(draw, 1, std::to_string(next + 1));
        bindText(draw, 2, "no_payment");
        bindText(draw, 3, std::to_string(next));
        raw.run(draw);
        ++next;
        bindText(header, 1, number);
        raw.run(header);
        for (int l = 0; l < kLines; ++l) {
            const std::string inv = invoiceNo('B', (i * kLines + l) % kInvoices);
            bindText(invoice, 1, inv);
            check(sqlite3_step(invoice), raw.db);
            const double open = sqlite3_column_double(invoice, 0) - 1;
            sqlite3_reset(invoice);
            sqlite3_bind_double(settle, 1, open);
            sqlite3_bind_int(settle, 2, open == 0 ? 3 : 0);
            bindText(settle, 3, inv);
            raw.run(settle);
            bindText(line, 1, number);
            bindText(line, 2, lineKey(number, l + 1));
            bindText(line, 3, inv);
            raw.run(line);
        }
        raw.exec("COMMIT");
    }
    const double rawTime = seconds(t);
    std::printf(
        "%d payments of %d lines: library %8.0f payments/s   raw SQLite %8.0f "
        "payments/s   ratio %.2fx\n",
        n, kLines, n / ours, n / rawTime, ours / rawTime);
    for (sqlite3_stmt* s : {closing, source, draw, header, invoice, settle, line})
        sqlite3_finalize(s);
    return 0;
}
