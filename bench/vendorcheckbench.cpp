// Measures vendor check posting: checks of ten applied lines and two G/L lines against open
// purchase invoices through Update_ApPayment, each on the bank's next check number, beside the
// same statements run through the SQLite C API in the same run (closing rule, number draw,
// header, per line the invoice's balance read and written and the applied line, the G/L lines,
// the bank's next check number read and moved on, one transaction per check). Run by hand:
// build/bench/vendorcheckbench [count]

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
constexpr int kAccounts = 2;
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

std::string lineKey(const std::string& number, int line, int digits = 5) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digits, line);
    return number + buf;
}

std::string checkNo(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", i);
    return buf;
}

void openInvoices(Raw& raw, char prefix) {
    raw.exec("BEGIN");
    sqlite3_stmt* inv = raw.prepare(
        "INSERT INTO poinv (invno, type, custno, invdate, amount, total, balance, payflag) "
        "VALUES (?, 'INV', 'V1', '2025-06-01', ?, ?, ?, 0)");
    for (int i = 0; i < kInvoices; ++i) {
        bindText(inv, 1, invoiceNo(prefix, i));
        for (int v = 2; v <= 4; ++v)
            sqlite3_bind_double(inv, v, kOpen);
        raw.run(inv);
    }
    sqlite3_finalize(inv);
    raw.exec("COMMIT");
}

// The vendor payment header: the payment fields with the bank after the vendor's name.
Recordset paymentHeader(int payment) {
    Recordset h = CashPosting::paymentHeaderRecord(CashPosting::HeaderLayout::Refund);
    h.addNew();
    h.setValue(u"custno", QStringLiteral("V1"));
    h.setValue(u"custname", QStringLiteral("Bench vendor"));
    h.setValue(u"bankid", QStringLiteral("BK1"));
    h.setValue(u"PayType", QStringLiteral("CHECK"));
    h.setValue(u"cardno", QString::fromStdString(checkNo(payment + 1)));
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
        r.setValue(u"cardno", QString::fromStdString(checkNo(payment + 1)));
        r.setValue(u"invno",
                   QString::fromStdString(invoiceNo('A', (payment * kLines + l) % kInvoices)));
        r.setValue(u"balance", QVariant::fromValue(Money::fromCents(100)));
        r.setValue(u"amount", QVariant::fromValue(Money::fromCents(100)));
        r.setValue(u"dc", QVariant::fromValue(Money()));
        r.setValue(u"DcPercent", 0.0);
        r.setValue(u"custno", QStringLiteral("V1"));
        r.setValue(u"invdate", QDate(2025, 6, 1));
        r.setValue(u"duedate", QDate(2025, 7, 1));
        r.setValue(u"dcdate", QDate(2025, 6, 11));
        r.setValue(u"Terms", QStringLiteral("NET30"));
        r.setValue(u"Type", QStringLiteral("PAY"));
        r.update();
    }
    return r;
}

Recordset accountLines() {
    Recordset r = Recordset::inMemory({{QStringLiteral("invno"), FieldType::Text, 10},
                                       {QStringLiteral("acctno"), FieldType::Text, 25},
                                       {QStringLiteral("acctname"), FieldType::Text, 45},
                                       {QStringLiteral("amount"), FieldType::Currency, 0},
                                       {QStringLiteral("invdate"), FieldType::Date, 0},
                                       {QStringLiteral("linenum"), FieldType::Integer, 0},
                                       {QStringLiteral("autonum"), FieldType::Text, 14},
                                       {QStringLiteral("editflag"), FieldType::Text, 1}});
    for (int a = 0; a < kAccounts; ++a) {
        r.addNew();
        r.setValue(u"acctno", QStringLiteral("61%1").arg(a));
        r.setValue(u"acctname", QStringLiteral("Expense"));
        r.setValue(u"amount", QVariant::fromValue(Money::fromCents(500)));
        r.setValue(u"invdate", QDate(2025, 6, 10));
        r.setValue(u"linenum", a + 1);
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
        "sourcename = 'no_appayment'");
    raw.exec(
        "INSERT INTO glacct (uid, uname, accttype, nextno) VALUES ('BK1', 'Bank', 'Bank', "
        "'000001'), ('BK2', 'Bank', 'Bank', '000001')");
    openInvoices(raw, 'A');
    openInvoices(raw, 'B');

    // The form's record sets are built before the clock starts: only the posting is measured.
    std::vector<Recordset> headers, details, accounts;
    headers.reserve(n);
    details.reserve(n);
    accounts.reserve(n);
    for (int i = 0; i < n; ++i) {
        headers.push_back(paymentHeader(i));
        details.push_back(paymentLines(i));
        accounts.push_back(accountLines());
    }

    clsServer server;
    server.setDataSource(path);
    server.Get_ConnStatus(false);
    QElapsedTimer t;
    t.start();
    for (int i = 0; i < n; ++i) {
        QString number = QStringLiteral("Auto No.");
        int lastAcct = 0;
        const QString answer = server.Update_ApPayment(
            number, 1, headers[size_t(i)], details[size_t(i)], accounts[size_t(i)], 0, lastAcct);
        if (!answer.isEmpty()) {
            std::fprintf(stderr, "posting failed: %s\n", qPrintable(answer));
            return 1;
        }
    }
    const double ours = seconds(t);
    // Every check was written on the bank's next number, which moved on each time.
    sqlite3_stmt* moved = raw.prepare("SELECT nextno FROM glacct WHERE uid = 'BK1'");
    check(sqlite3_step(moved), raw.db);
    const std::string after = reinterpret_cast<const char*>(sqlite3_column_text(moved, 0));
    sqlite3_finalize(moved);
    if (after != checkNo(n + 1)) {
        std::fprintf(stderr, "next check number %s, expected %s\n", after.c_str(),
                     checkNo(n + 1).c_str());
        return 1;
    }

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    sqlite3_stmt* source = raw.prepare("SELECT * FROM no_setup WHERE sourcename = ?");
    sqlite3_stmt* draw =
        raw.prepare("UPDATE no_setup SET nnextno = ? WHERE sourcename = ? AND nnextno IS ?");
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO apcheck (transnum, type, custno, custname, paytype, paysubtype, bankid, "
        "cardno, cardholder, expdate, paymentdate, amount, memo, inputdate, inputtime, glck, "
        "bposted, userid) VALUES (?, 'PAY', 'V1', 'Bench vendor', 'CHECK', NULL, 'BK2', ?, NULL, "
        "NULL, '2025-06-10', 10, NULL, '2025-06-10', '09:00:00', 0, 0, 'BENCH')");
    sqlite3_stmt* invoice = raw.prepare("SELECT balance FROM poinv WHERE invno = ?");
    sqlite3_stmt* settle = raw.prepare("UPDATE poinv SET balance = ?, payflag = ? WHERE invno = ?");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO appay (transnum, transnumseq, paytype, paysubtype, cardno, invno, balance, "
        "amount, custno, dc, invdate, duedate, dcdate, terms, dcpercent, paydate, payflag, type) "
        "VALUES (?, ?, 'CHECK', NULL, ?, ?, 1, 1, 'V1', 0, '2025-06-01', '2025-07-01', "
        "'2025-06-11', 'NET30', 0, '2025-06-10', 0, 'PAY')");
    sqlite3_stmt* account = raw.prepare(
        "INSERT INTO glckdetail (invno, itemno, description, amount, autonum, invdate, linenum) "
        "VALUES (?, ?, 'Expense', 5, ?, '2025-06-10', ?)");
    sqlite3_stmt* bank = raw.prepare("SELECT nextno FROM glacct WHERE uid = 'BK2'");
    sqlite3_stmt* moveBank =
        raw.prepare("UPDATE glacct SET nextno = ? WHERE uid = 'BK2' AND nextno = ?");

    int next = 1000000;
    raw.exec("UPDATE no_setup SET nnextno = '1000000' WHERE sourcename = 'no_appayment'");
    t.restart();
    for (int i = 0; i < n; ++i) {
        raw.exec("BEGIN IMMEDIATE");
        raw.run(closing);
        bindText(source, 1, "no_appayment");
        raw.run(source);
        const std::string number = std::to_string(next);
        bindText(draw, 1, std::to_string(next + 1));
        bindText(draw, 2, "no_appayment");
        bindText(draw, 3, std::to_string(next));
        raw.run(draw);
        ++next;
        const std::string checkNumber = checkNo(i + 1);
        bindText(header, 1, number);
        bindText(header, 2, checkNumber);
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
            bindText(line, 3, checkNumber);
            bindText(line, 4, inv);
            raw.run(line);
        }
        for (int a = 0; a < kAccounts; ++a) {
            bindText(account, 1, number);
            bindText(account, 2, "61" + std::to_string(a));
            bindText(account, 3, lineKey(number, a + 1, 4));
            sqlite3_bind_int(account, 4, a + 1);
            raw.run(account);
        }
        check(sqlite3_step(bank), raw.db);
        const std::string nextno = reinterpret_cast<const char*>(sqlite3_column_text(bank, 0));
        sqlite3_reset(bank);
        if (nextno == checkNumber) {
            bindText(moveBank, 1, checkNo(std::stoi(nextno) + 1));
            bindText(moveBank, 2, nextno);
            raw.run(moveBank);
        }
        raw.exec("COMMIT");
    }
    const double rawTime = seconds(t);
    std::printf(
        "%d checks of %d applied and %d G/L lines: library %8.0f checks/s   raw SQLite %8.0f "
        "checks/s   ratio %.2fx\n",
        n, kLines, kAccounts, n / ours, n / rawTime, ours / rawTime);
    for (sqlite3_stmt* s :
         {closing, source, draw, header, invoice, settle, line, account, bank, moveBank})
        sqlite3_finalize(s);
    return 0;
}
