// Measures vendor check posting: checks of ten applied lines and two G/L lines against open
// purchase invoices through Update_ApPayment, each on the bank's next check number, beside the
// same statements run through the SQLite C API in the same run (closing rule, number draw,
// header, per line the invoice's balance read and written and the applied line, the G/L lines,
// the bank's next check number read and moved on, one transaction per check). Run by hand:
// build/bench/vendorcheckbench [--memory] [count]
// The C API binds every value it writes, as the library does, with the same types.
// The library and the C API take turns in blocks on one database, and the work of both sides is
// checked; --memory puts the database in /dev/shm.

#include <QCoreApplication>
#include <string>

#include "BenchHarness.h"
#include "CashBench.h"
#include "CompanyBench.h"
#include "RawSqlite.h"

namespace {

constexpr int kLines = 10;
constexpr int kAccounts = 2;
constexpr int kInvoices = 1000;
constexpr double kOpen = 1e9;

using namespace bench;

std::string checkNo(int i) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%06d", i);
    return buf;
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
    const Options options(argc, argv);
    const int n = options.count(1, 10000);
    ScratchCompany company(options);
    RawSqlite raw(company.path());
    raw.exec(
        "UPDATE no_setup SET nmethod = 1, nprefix = '', ndigit = 0, nnextno = '1' WHERE "
        "sourcename = 'no_appayment'");
    // The library writes its checks on BK1 and pays the A invoices, the raw side BK2 and B.
    raw.exec(
        "INSERT INTO glacct (uid, uname, accttype, nextno) VALUES ('BK1', 'Bank', 'Bank', "
        "'000001'), ('BK2', 'Bank', 'Bank', '000001')");
    openInvoices(raw, "poinv", "V1", 'A', kInvoices, kOpen);
    openInvoices(raw, "poinv", "V1", 'B', kInvoices, kOpen);
    SharedSource numbers(raw, "no_appayment");

    clsServer server;
    connectServer(server, company.path());

    sqlite3_stmt* closing = raw.prepare("SELECT closeddate, daystoclose FROM glinfo LIMIT 1");
    RawDraw draw(raw);
    sqlite3_stmt* header = raw.prepare(
        "INSERT INTO apcheck (transnum, type, custno, custname, paytype, paysubtype, bankid, "
        "cardno, cardholder, expdate, paymentdate, amount, memo, inputdate, inputtime, glck, "
        "bposted, userid) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* invoice = raw.prepare("SELECT balance FROM poinv WHERE invno = ?");
    sqlite3_stmt* settle = raw.prepare("UPDATE poinv SET balance = ?, payflag = ? WHERE invno = ?");
    sqlite3_stmt* line = raw.prepare(
        "INSERT INTO appay (transnum, transnumseq, paytype, paysubtype, cardno, invno, balance, "
        "amount, custno, dc, invdate, duedate, dcdate, terms, dcpercent, paydate, payflag, type) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* account = raw.prepare(
        "INSERT INTO glckdetail (invno, itemno, description, amount, autonum, invdate, linenum) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    sqlite3_stmt* bank = raw.prepare("SELECT nextno FROM glacct WHERE uid = ?");
    sqlite3_stmt* moveBank =
        raw.prepare("UPDATE glacct SET nextno = ? WHERE uid = ? AND nextno = ?");
    const auto rawCheck = [&](int i) {
        raw.exec("BEGIN IMMEDIATE");
        raw.run(closing);
        const std::string number = std::to_string(draw.draw("no_appayment").counter);
        const std::string checkNumber = checkNo(i + 1);
        bindAll(header, number, "PAY", "V1", "Bench vendor", "CHECK", nullptr, "BK2", checkNumber,
                nullptr, nullptr, "2025-06-10", 10.0, nullptr, "2025-06-10", "09:00:00", 0, 0,
                "BENCH");
        raw.run(header);
        for (int l = 0; l < kLines; ++l) {
            const std::string inv = invoiceNo('B', (i * kLines + l) % kInvoices);
            settleInvoice(raw, invoice, settle, inv, 1);
            bindAll(line, number, keyOf(number, l + 1, 5), "CHECK", nullptr, checkNumber, inv, 1.0,
                    1.0, "V1", 0.0, "2025-06-01", "2025-07-01", "2025-06-11", "NET30", 0.0,
                    "2025-06-10", 0, "PAY");
            raw.run(line);
        }
        for (int a = 0; a < kAccounts; ++a) {
            bindAll(account, number, "61" + std::to_string(a), "Expense", 5.0,
                    keyOf(number, a + 1, 4), "2025-06-10", a + 1);
            raw.run(account);
        }
        bindAll(bank, "BK2");
        raw.row(bank);
        const std::string nextno = columnText(bank, 0);
        sqlite3_reset(bank);
        if (nextno == checkNumber) {
            bindAll(moveBank, checkNo(std::stoi(nextno) + 1), "BK2", nextno);
            raw.run(moveBank);
        }
        raw.exec("COMMIT");
    };

    // Each check's record sets are made just before it is posted, outside the time: only the
    // posting is measured. The vendor payment header is the payment's with the bank after the
    // vendor's name.
    const auto turns = takeMadePostingTurns(
        n, numbers, "posting failed",
        [](int i) {
            const QString cardno = QString::fromStdString(checkNo(i + 1));
            return PaymentForm{
                paymentHeader(CashPosting::HeaderLayout::Refund, QStringLiteral("V1"),
                              QStringLiteral("Bench vendor"), cardno, QStringLiteral("BK1")),
                paymentLines(i, kLines, kInvoices, QStringLiteral("V1"), cardno), accountLines()};
        },
        [&](int, const PaymentForm& made) {
            QString number = QStringLiteral("Auto No.");
            int lastAcct = 0;
            return server.Update_ApPayment(number, 1, made.header, made.lines, made.accounts, 0,
                                           lastAcct);
        },
        [&](int begin, int end) { return timedEach(begin, end, rawCheck); });
    if (!turns)
        return 1;

    Report report;
    for (Side side : {Side::Library, Side::Raw}) {
        const std::string who = sideName(side);
        const bool ours = side == Side::Library;
        const std::string inRange = numbers.inRange(side, "transnum");
        report.equal(who + ": payment numbers drawn", numbers.drawn(side), n);
        report.equal(who + ": checks in its number blocks",
                     raw.count("SELECT COUNT(*) FROM apcheck WHERE " + inRange), n);
        report.equal(who + ": applied lines in its number blocks",
                     raw.count("SELECT COUNT(*) FROM appay WHERE " + inRange),
                     (long long)n * kLines);
        report.equal(
            who + ": G/L lines of its checks",
            raw.count("SELECT COUNT(*) FROM glckdetail WHERE " + numbers.inRange(side, "invno")),
            (long long)n * kAccounts);
        report.equal(who + ": its bank's next check number moved on by each check",
                     raw.count(std::string("SELECT nextno FROM glacct WHERE uid = '") +
                               (ours ? "BK1" : "BK2") + "'"),
                     n + 1);
        report.near(who + ": balance its invoices were lowered by",
                    raw.number(format("SELECT SUM(%f - balance) FROM poinv WHERE invno LIKE '%c%%'",
                                      kOpen, ours ? 'A' : 'B')),
                    double(n) * kLines);
    }
    report.rates(format("%d checks of %d applied and %d G/L lines:", n, kLines, kAccounts), n,
                 *turns, "checks");
    report.within(1.25);
    return report.finish();
}
