/*
 * Runs the account views against a database built anew for each test and compares grid cells,
 * label texts and returned figures with literal values. A test inserts its documents, payments and
 * orders through db(), then calls a view or summary function, which takes no connection and relies
 * on the global desk::gServer that init points at the same database. The grid and the six labels
 * belong to the test object and outlive a single test, so init puts them into a known state. Dates
 * are counted back from one fixed day, to which the clock is also pinned, so the aging results do
 * not depend on the day of the run.
 */
#include <QApplication>
#include <QLabel>
#include <QTest>
#include <memory>

#include "base/Clock.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/AccountHistory.h"
#include "desktop/ar/AccountSummary.h"
#include "desktop/ar/MonthlyFigures.h"
#include "desktop/ar/OrderList.h"
#include "server/clsServer.h"
#include "tests/desktop/AccountRecords.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

using namespace accountrecords;
using accounts::Host;

// The account views on each engine: the histories by number and by date with their aging, the
// account summary, the order lists and the monthly figures, read from the documents and
// payments of one customer or vendor.
class TestAccountViews : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds these two by name and runs them around every test function, and around every
    // data row of a data-driven one.
    void init();
    void cleanup();

    void invoiceWithTwoPayments();
    void prepaymentAndItsBouncedCheck();
    void documentKeysAndOtherRows();
    void bounceFeeCountsInTheAging();
    // Qt Test pairs this with agingBuckets through the _data suffix, so the two must be renamed
    // together.
    void agingBuckets_data();
    void agingBuckets();
    void creditMemoAgesByDateInTheHistoryByDueInTheSummary();
    void customerWithoutDocuments();
    void ledgerByDate();
    void openingBalanceByDate();
    void bothViewsAgeAlike();
    void vendorLedger();
    void vendorByNumber();
    void apostropheInTheNumber();
    void summaryFigures();
    void summaryLastEntries();
    void summaryOfACustomerWithoutItems();
    void ordersOfTheMasters();
    void ordersOfAYear();
    void monthlyFigures();
    void monthlyBounds();

private:
    Connection& db() { return m_db->db(); }
    // Must stay the day init gives to the clock: the tests date documents from it and also pass it
    // to readAccountSummary.
    static QDate today() { return QDate(2026, 3, 15); }
    // A negative count gives a future day: daysAgo(-1) is 16 March 2026.
    static QDate daysAgo(int n) { return today().addDays(-n); }
    // The grid's rows as "col1|col2|...", columns given.
    static QStringList rows(const grid::SpreadGrid& g, const QList<int>& cols) {
        QStringList out;
        // Data rows run from 1 to maxRows inclusive; row 0 holds the headings. An empty cell still
        // gets its place, so five empty cells read as four bars.
        for (int r = 1; r <= g.maxRows(); ++r) {
            QStringList cells;
            for (int c : cols)
                cells << g.getText(c, r);
            out << cells.join(u'|');
        }
        return out;
    }
    // Texts in aging order: total, not yet due, 1 to 30, 31 to 60, 61 to 90 and over 90 days.
    QStringList labels() const {
        QStringList out;
        for (QLabel* l : m_labels)
            out << l->text();
        return out;
    }
    // C1 is the customer or vendor under whom the tests expect to find documents inserted without
    // a custno of their own.
    void byNumber(Host host = Host::Customer, const QString& number = "C1") {
        accounts::showHistoryByNo(host, number, m_grid, m_labels);
    }
    void byDate(Host host = Host::Customer, const QString& number = "C1") {
        accounts::showHistoryByDate(host, number, m_grid, m_labels);
    }

    std::unique_ptr<TestDatabase> m_db;
    // No box is expected: an error box fails the test at once.
    std::unique_ptr<Dialogs::Script> m_script;
    grid::SpreadGrid m_grid;
    // Widgets need a living QApplication. QTEST_MAIN creates it before the test object, so labels
    // can be plain members here.
    QLabel m_labelStore[6];
    QLabel* m_labels[6];
};

void TestAccountViews::init() {
    m_db = std::make_unique<TestDatabase>();
    m_script = std::make_unique<Dialogs::Script>();
    // The views reach the data through this global, so it must exist and have its data source
    // before a test calls one.
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(m_db->dataSource());
    // The expected texts depend on this format: zero reads as .00 without a leading digit.
    Module1::gAmountFormat = QStringLiteral("###,###.00");
    Clock::setForTesting(QDateTime(today(), QTime(9, 0)));
    for (int i = 0; i < 6; ++i) {
        m_labels[i] = &m_labelStore[i];
        // A label that a view fails to write keeps this text and shows up in the comparison.
        m_labels[i]->setText("old");
    }
    m_grid.setMaxRows(0);
}

// Also runs after a failed test. The server goes before the database it reads from, and the
// globals are reset so that no setting leaks into the next test.
void TestAccountViews::cleanup() {
    desk::gServer.reset();
    m_script.reset();
    m_db.reset();
    Module1::gAmountFormat.clear();
    Clock::setForTesting(std::nullopt);
}

// The invoice's own row carries the open balance in column 9; the payments follow it with columns
// 3 and 9 empty. Due today counts as not yet due, so the 40.00 appears in both the total and the
// second label.
void TestAccountViews::invoiceWithTwoPayments() {
    soinv(db(), "I100", "INV", daysAgo(5), 100, 40, {{"duedate", today()}});
    line(db(), "arpay", "P1", "1", "PAY", "I100", daysAgo(3), 35, {{"dc", 1.5}});
    line(db(), "arpay", "P2", "1", "PAY", "I100", daysAgo(2), 25, {{"dc", 0}});
    byNumber();
    QCOMPARE(rows(m_grid, {1, 2, 3, 4, 6, 7, 9}),
             QStringList({"I100|INV|I100|INV|100.00|.00|40.00", "P1|PAY||PAY|35.00|1.50|",
                          "P2|PAY||PAY|25.00|.00|"}));
    QCOMPARE(m_grid.getText(5, 2), Module1::formatDateText(daysAgo(3)));
    QCOMPARE(labels(), QStringList({"40.00", "40.00", ".00", ".00", ".00", ".00"}));
}

// Of the 500 prepaid, 200 went to I200, which leaves 300 open. That counts against the customer as
// -300.00, aged by the prepayment's date 10 days back. The bounced check adds a row but nothing to
// the aging.
void TestAccountViews::prepaymentAndItsBouncedCheck() {
    header(db(), "arpayheader", "R1", "PRE", daysAgo(10), 500, 300,
           {{"paysubtype", "CHECK"}, {"cardno", "1001"}});
    header(db(), "arpayheader", "N1", "NSF", daysAgo(8), 500, 0,
           {{"sono", "R1"}, {"cardno", "1001"}});
    soinv(db(), "I200", "INV", daysAgo(40), 200, 0);
    line(db(), "arpay", "R1", "1", "P/A", "I200", daysAgo(9), 200,
         {{"paysubtype", "CHECK"}, {"cardno", "1001"}});
    byNumber(Host::Customer);
    // The same payment row is worded by host: the customer view says REF. where the inquiry view
    // says CHECK.
    QCOMPARE(m_grid.getText(8, 2), QString("    REF.  : 1001  ( SRC. # : R1 )"));
    byNumber(Host::Inquiry);
    QCOMPARE(rows(m_grid, {1, 3, 4, 6, 8, 9}),
             QStringList({"I200|I200|INV|200.00||.00",
                          "R1||P/A|200.00|    CHECK : 1001  ( SRC. # : R1 )|",
                          "R1|R1|PRE|500.00|    CHECK : 1001|-300.00",
                          "N1||NSF|500.00|    BOUNCE CHECK # : 1001|"}));
    QCOMPARE(labels(), QStringList({"-300.00", ".00", "-300.00", ".00", ".00", ".00"}));
}

void TestAccountViews::documentKeysAndOtherRows() {
    soinv(db(), "A1", "INV", today(), 10, 10, {{"arinvflag", 1}});
    soinv(db(), "A2", "INV", today(), 10, 10,
          {{"sono", "S9"}, {"srcpickno", "K3"}, {"sadressname", "Dock 4"}});
    soinv(db(), "A3", "DEP", today(), 70, 70);
    byNumber();
    // The first expected row has six parts for five columns, so one cell's own text contains a
    // bar; this fits INV|AR as a single text in column 2. The DEP document still takes a row, but
    // these columns stay blank and its 70 is missing from the total: 10 + 10 = 20.00.
    QCOMPARE(rows(m_grid, {1, 2, 10, 11, 12}),
             QStringList({"A1|INV|AR|||", "A2|INV|S9|K3|Dock 4", "||||"}));
    QCOMPARE(m_grid.getText(4, 3), QString());
    QCOMPARE(labels().at(0), QString("20.00"));
}

void TestAccountViews::bounceFeeCountsInTheAging() {
    soinv(db(), "F1", "B/F", daysAgo(20), 25, 25, {{"memo", "1001"}});
    byNumber();
    QCOMPARE(rows(m_grid, {1, 3, 6, 8, 9}),
             QStringList({"F1|F1|25.00|    ( BOUNCE FEE ) 1001|25.00"}));
    QCOMPARE(labels(), QStringList({"25.00", ".00", "25.00", ".00", ".00", ".00"}));
}

// Both edges of each bucket are tried: day 30 still belongs to label 2 and day 31 opens label 3.
// The label column is an index into m_labels, where 0 is the total.
void TestAccountViews::agingBuckets_data() {
    QTest::addColumn<int>("daysPastDue");
    QTest::addColumn<int>("label");
    QTest::newRow("due today") << 0 << 1;
    QTest::newRow("due tomorrow") << -1 << 1;
    QTest::newRow("1 day") << 1 << 2;
    QTest::newRow("30 days") << 30 << 2;
    QTest::newRow("31 days") << 31 << 3;
    QTest::newRow("60 days") << 60 << 3;
    QTest::newRow("61 days") << 61 << 4;
    QTest::newRow("90 days") << 90 << 4;
    QTest::newRow("91 days") << 91 << 5;
}

void TestAccountViews::agingBuckets() {
    QFETCH(int, daysPastDue);
    QFETCH(int, label);
    // The invoice is dated 30 days before it falls due, so aging by the wrong date would show. An
    // invoice due today is dated 30 days back and would land in label 2 instead of 1.
    soinv(db(), "I1", "INV", daysAgo(daysPastDue + 30), 123.45, 123.45,
          {{"duedate", daysAgo(daysPastDue)}});
    byNumber();
    for (int i = 1; i < 6; ++i)
        QCOMPARE(m_labels[i]->text(), QString(i == label ? "123.45" : ".00"));
    QCOMPARE(m_labels[0]->text(), QString("123.45"));
    // The account summary: the same buckets for an invoice.
    const accounts::AccountSummary s = accounts::readAccountSummary("C1", today());
    // labels() lists the buckets in the same order as m_labels, so one index serves both checks.
    const QList<Money> f = s.aging.labels();
    QCOMPARE(f.at(label), Money::fromCents(12345));
}

// The memo is dated today but was due 40 days ago. The history therefore shows it as current,
// while the summary puts it under 31 to 60 days. Credits keep their negative sign in both.
void TestAccountViews::creditMemoAgesByDateInTheHistoryByDueInTheSummary() {
    soinv(db(), "M1", "C/M", today(), -50, -50, {{"duedate", daysAgo(40)}});
    byNumber();
    QCOMPARE(m_grid.getText(6, 1), QString("-50.00"));
    QCOMPARE(labels(), QStringList({"-50.00", "-50.00", ".00", ".00", ".00", ".00"}));
    const accounts::AccountSummary s = accounts::readAccountSummary("C1", today());
    QCOMPARE(s.aging.days31to60, Money::fromCents(-5000));
    QCOMPARE(s.aging.current, Money());
    QCOMPARE(s.openCredit, Money::fromCents(-5000));
}

void TestAccountViews::customerWithoutDocuments() {
    soinv(db(), "X1", "INV", today(), 10, 10, {{"custno", "C2"}});
    // Starts with stale rows, so that a count of 0 proves the view cleared the grid.
    m_grid.setMaxRows(3);
    byNumber();
    QCOMPARE(m_grid.maxRows(), 0);
    QCOMPARE(labels(), QStringList(6, ".00"));
    // An empty number changes nothing.
    m_labels[0]->setText("kept");
    byNumber(Host::Customer, QString());
    byDate(Host::Customer, QString());
    QCOMPARE(m_labels[0]->text(), QString("kept"));
}

// Column 9 is a running balance, not the stored one (I1 has only 10 open): 100, less 60 is 40,
// less 10 is 30, plus the bounced 60 is 90, plus the fee of 25 is 115. The postdated check shows
// its 30.00 but leaves the balance alone and its cell empty. The credit memo's -10 appears as a
// positive amount in the credit column.
void TestAccountViews::ledgerByDate() {
    soinv(db(), "I1", "INV", daysAgo(10), 100, 10, {{"duedate", today()}});
    header(db(), "arpayheader", "P1", "PAY", daysAgo(9), 60, 0,
           {{"paysubtype", "CHECK"}, {"cardno", "77"}});
    soinv(db(), "M1", "C/M", daysAgo(8), -10, 0);
    header(db(), "arpayheader", "D1", "PDC", daysAgo(7), 30, 0,
           {{"paysubtype", "CHECK"}, {"cardno", "78"}});
    header(db(), "arpayheader", "N1", "NSF", daysAgo(6), 60, 0, {{"cardno", "77"}});
    soinv(db(), "F1", "B/F", daysAgo(5), 25, 25, {{"memo", "77"}});
    byDate();
    QCOMPARE(
        rows(m_grid, {1, 3, 4, 6, 7, 9}),
        QStringList({"I1|I1|INV|100.00||100.00", "P1|P1|PAY||60.00|40.00", "M1|M1|C/M||10.00|30.00",
                     "D1|D1|PDC||30.00|", "N1|N1|NSF|60.00||90.00", "F1|F1|B/F|25.00||115.00"}));
    QCOMPARE(m_grid.getText(8, 4), QString("    ( POSTDATE CHECK ) CHECK : 78"));
    QCOMPARE(m_grid.getText(8, 5), QString("    BOUNCE CHECK #  : 77"));
    QCOMPARE(m_grid.getText(10, 2), QString(".00"));
}

// With arinvflag 2 the ledger enters the document at what is left, 1000 - 400 = 600, instead of
// its full total. At 100 days old it falls in the last label.
void TestAccountViews::openingBalanceByDate() {
    soinv(db(), "B1", "INV", daysAgo(100), 1000, 600, {{"arinvflag", 2}, {"amtpaid", 400}});
    byDate();
    QCOMPARE(rows(m_grid, {1, 2, 6, 9}), QStringList({"B1|INV|600.00|600.00"}));
    QCOMPARE(labels(), QStringList({"600.00", ".00", ".00", ".00", ".00", "600.00"}));
}

void TestAccountViews::bothViewsAgeAlike() {
    soinv(db(), "I1", "INV", daysAgo(50), 100, 80, {{"duedate", daysAgo(20)}});
    soinv(db(), "M1", "C/M", daysAgo(70), -30, -30);
    soinv(db(), "F1", "B/F", daysAgo(95), 25, 25);
    header(db(), "arpayheader", "R1", "PRE", daysAgo(2), 100, 40);
    byNumber();
    const QStringList first = labels();
    byDate();
    QCOMPARE(labels(), first);
    // Total: 80 - 30 + 25 - 40 = 35. The 1 to 30 label nets the invoice, 20 days past due, against
    // the open prepayment: 80 - 40 = 40.
    QCOMPARE(first, QStringList({"35.00", ".00", "40.00", ".00", "-30.00", "25.00"}));
}

void TestAccountViews::vendorLedger() {
    insert(db(), "poinv",
           {{"invno", "V1"},
            {"custno", "C1"},
            {"type", "INV"},
            {"invdate", daysAgo(5)},
            {"duedate", daysAgo(5)},
            {"total", 300.0},
            {"balance", 0.0},
            {"apinvflag", 1}});
    header(db(), "apcheck", "K1", "PAY", daysAgo(4), 300, 0);
    // Writes the headings, which depend on the host: for a vendor, column 6 is the credit side,
    // where purchases go.
    accounts::setUpByDateGrid(m_grid, Host::Vendor);
    QCOMPARE(m_grid.getText(6, 0), QString("Credit"));
    byDate(Host::Vendor);
    // Here too the first row has one part more than the columns asked for, because a cell contains
    // a bar itself.
    QCOMPARE(rows(m_grid, {1, 2, 6, 7, 9}),
             QStringList({"V1|INV|AR|300.00||300.00", "K1|PAY||300.00|.00"}));
}

void TestAccountViews::vendorByNumber() {
    insert(db(), "poinv",
           {{"invno", "V1"},
            {"custno", "C1"},
            {"type", "INV"},
            {"invdate", daysAgo(5)},
            {"duedate", daysAgo(5)},
            {"total", 300.0},
            {"balance", 100.0},
            {"custpo", "AB-7"},
            {"sono", "P9"},
            {"sadressname", "Dock"}});
    header(db(), "apcheck", "K1", "PAY", daysAgo(4), 200, 0,
           {{"paysubtype", "CHECK"}, {"cardno", "5005"}});
    // The line carries no check number. The 5005 expected in its row is stored on the apcheck
    // header alone, so the view has to fetch it from there.
    line(db(), "appay", "K1", "1", "PAY", "V1", daysAgo(4), 200);
    byNumber(Host::Vendor);
    QCOMPARE(
        rows(m_grid, {1, 3, 8, 9, 10, 11, 12}),
        QStringList({"V1|V1|    VENDOR INV # : AB-7|100.00|P9||Dock", "K1||    CHECK : 5005||||"}));
}

// An apostrophe pasted unescaped into SQL would end the string literal early, so the number has to
// reach the query intact in both views.
void TestAccountViews::apostropheInTheNumber() {
    soinv(db(), "I1", "INV", today(), 10, 10, {{"custno", "O'NEIL"}});
    byNumber(Host::Inquiry, "O'NEIL");
    QCOMPARE(m_grid.maxRows(), 1);
    byDate(Host::Inquiry, "O'NEIL");
    QCOMPARE(m_grid.maxRows(), 1);
}

// The open total is 1300 - 100 = 1200. Open orders count by their unshipped part, 500 + 300 = 800,
// not by their totals, and S3 with nothing left is not counted. A limit of 5000 thus leaves 5000 -
// 1200 - 800 = 3000. The postdated check is reported separately and does not lower the total.
void TestAccountViews::summaryFigures() {
    soinv(db(), "I1", "INV", daysAgo(10), 1300, 1300, {{"duedate", today()}});
    header(db(), "arpayheader", "R1", "PRE", daysAgo(3), 100, 100);
    order(db(), "so", "S1", daysAgo(3), 900, 500, {{"balance", 500.0}});
    order(db(), "so", "S2", daysAgo(2), 300, 300, {{"balance", 300.0}});
    order(db(), "so", "S3", daysAgo(1), 50, 0, {{"payflag", 3}});
    header(db(), "arpayheader", "D1", "PDC", daysAgo(1), 75, 0);
    const accounts::AccountSummary s = accounts::readAccountSummary("C1", today());
    QCOMPARE(s.aging.total, Money::fromCents(120000));
    QCOMPARE(s.aging.days1to30, Money::fromCents(-10000));
    QCOMPARE(s.openCredit, Money::fromCents(-10000));
    QCOMPARE(s.openOrderCount, 2);
    QCOMPARE(s.openOrderAmount, Money::fromCents(80000));
    QCOMPARE(s.creditRemain(Money::fromCents(500000)), std::optional(Money::fromCents(300000)));
    // A limit of zero yields no figure at all, rather than a negative remainder.
    QCOMPARE(s.creditRemain(Money()), std::optional<Money>());
    QCOMPARE(s.postDatedChecks, Money::fromCents(7500));
}

// Invoices with arinvflag 1 or 2 are passed over, so the oldest one is reported although two are
// newer. A postdated check does count as the last payment, and an order with payflag 4 as the last
// order.
void TestAccountViews::summaryLastEntries() {
    soinv(db(), "I1", "INV", daysAgo(10), 40, 0);
    soinv(db(), "I2", "INV", daysAgo(2), 70, 0, {{"arinvflag", 1}});
    soinv(db(), "I3", "INV", daysAgo(1), 90, 0, {{"arinvflag", 2}});
    header(db(), "arpayheader", "P1", "PAY", daysAgo(5), 40, 0);
    header(db(), "arpayheader", "D1", "PDC", daysAgo(1), 33, 0);
    order(db(), "so", "S1", daysAgo(4), 12, 0, {{"payflag", 4}});
    const accounts::AccountSummary s = accounts::readAccountSummary("C1", today());
    QVERIFY(s.lastInvoice);
    QCOMPARE(s.lastInvoice->date, daysAgo(10));
    QCOMPARE(s.lastInvoice->amount, Money::fromCents(4000));
    QVERIFY(s.lastPayment);
    QCOMPARE(s.lastPayment->date, daysAgo(1));
    QCOMPARE(s.lastPayment->amount, Money::fromCents(3300));
    QVERIFY(s.lastOrder);
    QCOMPARE(s.lastOrder->amount, Money::fromCents(1200));
}

void TestAccountViews::summaryOfACustomerWithoutItems() {
    const accounts::AccountSummary s = accounts::readAccountSummary("C9", today());
    QCOMPARE(s.aging.total, Money());
    QCOMPARE(s.openOrderCount, 0);
    QCOMPARE(s.openOrderAmount, Money());
    // Without entries the optionals are empty, so a caller must test them before reading a date or
    // amount.
    QVERIFY(!s.lastPayment && !s.lastOrder && !s.lastInvoice);
}

void TestAccountViews::ordersOfTheMasters() {
    order(db(), "so", "S1", daysAgo(3), 100, 60, {{"custpo", "PO-1"}, {"badressname", "Main"}});
    order(db(), "so", "S2", daysAgo(3), 100, 40, {{"ordtype", 1}});
    order(db(), "so", "S3", daysAgo(3), 100, 0);                     // shipped
    order(db(), "so", "S4", daysAgo(3), 100, 20, {{"payflag", 4}});  // cancelled
    order(db(), "so", "S5", daysAgo(3), 100, 10, {{"ordtype", 7}});
    order(db(), "po", "P1", daysAgo(3), 200, 50, {{"payflag", 3}});
    order(db(), "po", "P2", daysAgo(3), 200, 0);
    QLabel total, unshipped, count;
    accounts::setUpOrderGrid(m_grid, Host::Customer);
    // Year 0 asks for the open orders of whatever date. S3 and S4 drop out, leaving three orders
    // with 60 + 40 + 10 = 110 unshipped. An unknown order type such as 7 is still listed, as UNK.
    accounts::showOrders(Host::Customer, "C1", 0, m_grid, {&total, &unshipped, &count});
    QCOMPARE(rows(m_grid, {1, 2, 5, 6, 7, 8}),
             QStringList({"S1|S/O|100.00|60.00|PO-1|Main", "S2|B/O|100.00|40.00||",
                          "S5|UNK|100.00|10.00||"}));
    QCOMPARE(total.text(), QString("300.00"));
    QCOMPARE(unshipped.text(), QString("110.00"));
    QCOMPARE(count.text(), QString("3"));
    // On the vendor side payflag 3 does not keep P1 off the list.
    accounts::showOrders(Host::Vendor, "C1", 0, m_grid, {&total, &unshipped, &count});
    QCOMPARE(rows(m_grid, {1, 2}), QStringList({"P1|P/O"}));
    accounts::showOrders(Host::Customer, "C9", 0, m_grid, {&total, &unshipped, &count});
    QCOMPARE(m_grid.maxRows(), 0);
    QCOMPARE(total.text(), QString(".00"));
    QCOMPARE(count.text(), QString("0"));
}

// Both the first and the last day of the year belong to it; S1 and S4 lie one day outside 2002.
// Given a year, fully shipped orders are listed too, as Done, while S3 with 5 left is New.
void TestAccountViews::ordersOfAYear() {
    order(db(), "so", "S1", QDate(2001, 12, 31), 10, 10);
    order(db(), "so", "S2", QDate(2002, 1, 1), 20, 0);
    order(db(), "so", "S3", QDate(2002, 12, 31), 30, 5);
    order(db(), "so", "S4", QDate(2003, 1, 1), 40, 0);
    QLabel total, unshipped, count;
    accounts::showOrders(Host::Inquiry, "C1", 2002, m_grid, {&total, &unshipped, &count});
    QCOMPARE(rows(m_grid, {1, 2, 3}), QStringList({"S2|Done|01/01/2002", "S3|New|12/31/2002"}));
    accounts::showOrders(Host::Inquiry, "C1", 2003, m_grid, {&total, &unshipped, &count});
    QCOMPARE(rows(m_grid, {1, 2}), QStringList({"S4|Done"}));
}

void TestAccountViews::monthlyFigures() {
    soinv(db(), "I1", "INV", QDate(2026, 3, 2), 100, 0);
    soinv(db(), "I2", "C/M", QDate(2026, 3, 9), -20.5, 0);
    accounts::MonthlyLabels labels;
    QLabel store[42];
    // The store is laid out as 36 months over three years, then three yearly totals from 36 and
    // three year captions from 39.
    for (int i = 0; i < 36; ++i)
        labels.months[i] = &store[i];
    for (int i = 0; i < 3; ++i) {
        labels.totals[i] = &store[36 + i];
        labels.years[i] = &store[39 + i];
    }
    accounts::showMonthly(Host::Customer, "C1", labels);
    for (int i = 0; i < 26; ++i)
        QCOMPARE(store[i].text(), QString(".00 "));
    // March 2026 is index 2 * 12 + 2 = 26, and its figure is 100 - 20.50 = 79.50. The 26 months
    // before it read zero, the ones after it are blank.
    QCOMPARE(store[26].text(), QString(" 79.50"));
    QVERIFY(store[26].font().bold());
    QVERIFY(!store[25].font().bold());
    for (int i = 27; i < 36; ++i)
        QCOMPARE(store[i].text(), QString(" "));
    QCOMPARE(store[36].text(), QString(" .00"));
    QCOMPARE(store[38].text(), QString(" 79.50"));
    QCOMPARE(store[39].text(), QString("2024"));
    QCOMPARE(store[41].text(), QString("2026"));
    // A vendor without purchases: blank months, zero totals, the years still shown.
    accounts::showMonthly(Host::Vendor, "C1", labels);
    QCOMPARE(store[0].text(), QString(" "));
    QCOMPARE(store[38].text(), QString(" .00"));
    QVERIFY(store[38].font().bold());
}

// Both bounds are inclusive: the first day of 2024 and the last of 2026 are found, the day before
// is not. The amounts 1, 10 and 1000 differ so that a month's sum tells which invoices went into
// it. The rows come back by month although the later invoice was inserted first.
void TestAccountViews::monthlyBounds() {
    soinv(db(), "I1", "INV", QDate(2026, 12, 31), 10, 0);
    soinv(db(), "I2", "INV", QDate(2023, 12, 31), 1000, 0);
    soinv(db(), "I3", "INV", QDate(2024, 1, 1), 1, 0);
    // This local hides the rows() helper of the class within the test.
    Recordset rows = desk::gServer->Get_sqlResult(accounts::monthlySql(Host::Customer),
                                                  {"C1", QDate(2024, 1, 1), QDate(2026, 12, 31)});
    QStringList found;
    for (; !rows.eof(); rows.moveNext())
        found << rows.text(u"yearmonth") + "=" + QString::number(rows.toDouble(u"totalsales"));
    QCOMPARE(found, QStringList({"202401=1", "202612=10"}));
}

// Supplies main with the application object. The moc include below is needed because a Q_OBJECT
// class is defined in a source file rather than a header.
QTEST_MAIN(TestAccountViews)
#include "tst_accountviews.moc"
