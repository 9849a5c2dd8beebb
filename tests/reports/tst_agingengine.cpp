/*
 * Builds one fixture of customers, documents and payments, then compares what the aging code makes
 * of it with expected rows. initTestCase() fixes the clock at T, fills the database and loads the
 * lists last; the tests share all three, and those that change the shared database put it back. A
 * test typically turns criteria into a request and the request into a model, then draws it through
 * detail() or landscape() or writes it through exported(). The tests about page breaks and exact
 * customer numbers fill a database of their own.
 */
#include <QRegularExpression>
#include <QTest>
#include <algorithm>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AgingModel.h"
#include "reports/aging/AgingPageHeader.h"
#include "reports/aging/AgingText.h"
#include "reports/aging/DetailPages.h"
#include "reports/aging/ExportFile.h"
#include "reports/aging/SummaryPages.h"
#include "tests/reports/AgingRecords.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/TestDatabase.h"
#include "ui/page/PageWriter.h"

using namespace aging;
using namespace agingrecords;

namespace {

// The day a request ages on unless a test sets another, and the date of the test clock. Most
// fixture dates are counted back from it, and the others are fixed days close to it, so moving it
// changes the expected columns and printed dates.
const QDate T(2004, 3, 20);

// A negative count gives a later day: back(40) is 2004-02-09 and back(-2) is 2004-03-22.
QDate back(int days) {
    return T.addDays(-days);
}

// Both ends belong to the range, so range("AG", "AG") selects the single customer AG.
AgingCriteria range(const QString& from, const QString& to) {
    AgingCriteria c;
    c.choice = CustomerChoice::Range;
    c.from = from;
    c.to = to;
    return c;
}

// One filter row, in the order field, operator, first value, second value. Field 0 is the customer
// number and operator 0 is "begin with", as the text "Customer No Begin With A" in
// selectionLines() shows; the second value stays empty because this operator needs one.
AgingCriteria beginWith(const QString& prefix) {
    AgingCriteria c;
    c.choice = CustomerChoice::Filter;
    c.rows = {{0, 0, prefix, {}}};
    return c;
}

// What a drawn run gives: the table rows as the table operation got them, and the document.
struct Drawn {
    // One string for each row, its cells joined by "|". The cells are taken as they were handed to
    // the table, so a text that is cut on the page is still whole here.
    QStringList rows;
    std::shared_ptr<const page::Document> doc;
    QStringList lines() const {
        QStringList all;
        // Pages count from 1. The lines of all pages run together, so a text found here says
        // nothing about the page it stands on.
        for (int p = 1; p <= doc->pageCount(); ++p)
            all += doc->textLines(p);
        return all;
    }
};

}  // namespace

// The aging engine on a fixture of customers and open documents, on the database under test:
// the aging of each document, the selection, the detail and summary pages and the export.
class TestAgingEngine : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test and cleanupTestCase() once after the last. A
    // slot named like a test with _data added supplies the rows for that test, which then runs
    // once for each row.
    void initTestCase();
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void agingTable_data();
    void agingTable();
    void agingOnTheDatabase();
    void sumsOfTheDatabaseAreTheDocuments_data();
    void sumsOfTheDatabaseAreTheDocuments();
    void documentTails_data();
    void documentTails();
    void overNinetyOnlyDropsTheCustomer();
    void rangeWithAnApostrophe();
    void emptyRangeSelectsEmptyNumbers();
    void sortKeys_data();
    void sortKeys();
    void registerDateFilter();
    void badRegisterDateEndsTheRun();
    void amounts();
    void amountsAsTheMasksGiveThem_data();
    void amountsAsTheMasksGiveThem();
    void datesAsTheMaskGivesThem();
    void detailRows_data();
    void detailRows();
    void summaryOnlyHasTheSameSums();
    void sections();
    void sectionsStayWithTheirCustomer_data();
    void sectionsStayWithTheirCustomer();
    void groupsByStateAndCity();
    void caseDifferentGroups();
    void noCustomer();
    void pageHeader();
    void selectionLines();
    void landscapeRows();
    void exportGolden();
    void exportGroupedDeposits();
    void notFoundAfterTheListsWereRead();
    void customersFoundByTheirExactNumber();
    void sixColumns();
    void memoPrintsOnOneLine_data();
    void memoPrintsOnOneLine();
    void queriesSeekTheirIndexes_data();
    void queriesSeekTheirIndexes();
    void continuedHeadingsInsideTheirCells_data();
    void continuedHeadingsInsideTheirCells();

private:
    // Documents come from the database at the time of the call, but customer names come from
    // m_lists as loaded by initTestCase(). A customer inserted later is therefore selected and
    // aged, yet has no entry in the lists; notFoundAfterTheListsWereRead() relies on this.
    AgingModel model(AgingRequest r) {
        report::ReportReader reader(m_db.db());
        return AgingModel::build(reader, m_lists, r);
    }
    AgingRequest request(const AgingCriteria& c) {
        AgingRequest r;
        r.criteria = c;
        r.today = T;
        return r;
    }
    // Draws the portrait report and gives back both what went into the tables and what came out on
    // the pages. With summaryOnly the document rows are left out of the drawing, although the
    // request may still have read them.
    Drawn detail(const AgingRequest& r, bool summaryOnly = false,
                 const AgingVariant& v = AgingVariant::fiveColumns()) {
        const AgingModel m = model(r);
        Drawn d;
        page::PageWriter w;
        w.setMarginTop(1900);
        w.startDoc();
        // The recorder is set for the drawing functions as a whole, not for this writer, and holds
        // a pointer to the local d. It must be taken off again before d leaves this function, or
        // later drawing would add rows through a stale pointer.
        recordTableRows(&d.rows);
        drawDetailPages(w, m, m_lists, {&v, summaryOnly, 8});
        recordTableRows(nullptr);
        w.endDoc();
        d.doc = w.document();
        return d;
    }
    // Draws the landscape summary. Whatever the caller's request says, it ages by due date,
    // applies no aging period and reads sums instead of documents; the criteria's selection, kind
    // and grouping still count.
    Drawn landscape(const AgingRequest& r, const AgingVariant& v = AgingVariant::fiveColumns()) {
        AgingRequest s = r;
        s.basis = AgingBasis::DueDate;
        s.applyPeriod = false;
        s.documentLines = false;
        const AgingModel m = model(s);
        Drawn d;
        page::PageWriter w;
        w.startDoc();
        recordTableRows(&d.rows);
        drawSummaryPages(w, m, m_lists, {&v, 8});
        recordTableRows(nullptr);
        w.endDoc();
        d.doc = w.document();
        return d;
    }
    // Takes the request by value because it overrides the same three settings as landscape(). A
    // test may thus pass one request to exported() several times, or to detail() afterwards,
    // without finding it changed.
    QStringList exported(AgingRequest r) {
        r.basis = AgingBasis::DueDate;
        r.applyPeriod = false;
        r.documentLines = false;
        return agingExportLines(model(r), m_lists);
    }

    // Shared by all tests. A test that changes it has to undo the change even when it fails, which
    // is why the tests below do so with scope guards or a destructor.
    TestDatabase m_db;
    // A snapshot taken at the end of initTestCase() and not refreshed by later inserts.
    AgingLists m_lists;
};

void TestAgingEngine::initTestCase() {
    // The time matters as well as the day: the page header prints it, and pageHeader() expects
    // "03/20/04 09:05".
    Clock::setForTesting(QDateTime(T, QTime(9, 5)));
    Connection& c = m_db.db();
    const auto cust = [&](const QString& uid, const QString& name, const QVariant& city = {},
                          const QVariant& st = {}) {
        Customer k;
        k.uid = uid;
        k.uname = name;
        k.city = city;
        k.st = st;
        customer(c, k);
    };
    // The aging of each kind of document.
    cust("AG", "Aging");
    // Each document is worth 1.00, so a column's sum is also the count of documents in it. The
    // numbers in most names are the days past due, placed on both sides of the column edges 15/16,
    // 30/31, 60/61 and 90/91. The last three have different invoice and due dates, or no due date,
    // to tell the two bases apart.
    const struct {
        const char* invno;
        const char* type;
        int invBack;
        int dueBack;  // -1: no due date
    } ages[] = {{"AG00", "INV", 0, 0},  {"AG01", "INV", 0, 1},    {"AG15", "INV", 0, 15},
                {"AG16", "INV", 0, 16}, {"AG30", "INV", 0, 30},   {"AG31", "INV", 0, 31},
                {"AG60", "INV", 0, 60}, {"AG61", "INV", 0, 61},   {"AG90", "INV", 0, 90},
                {"AG91", "INV", 0, 91}, {"AGNULL", "INV", 0, -1}, {"AGDEP", "DEP", 5, 45},
                {"AGCM", "C/M", 0, -1}, {"AGLOW", "inv", 100, 0}};
    for (const auto& a : ages) {
        Document d;
        d.invno = a.invno;
        d.custno = "AG";
        d.type = a.type;
        d.invdate = back(a.invBack);
        // An empty QVariant is stored for a missing due date, so that AGNULL and AGCM reach the
        // engine without one.
        d.duedate = a.dueBack < 0 ? QVariant() : QVariant(back(a.dueBack));
        d.total = d.balance = money(1);
        document(c, d);
    }
    // The nine tails.
    cust("T1", "Tails");
    // Eight documents serve the nine combinations of document kind and house or factor in
    // documentTails_data(). t5 and t6 belong to neither house nor factor, t7 has nothing left to
    // pay, and t8 is a credit with a negative balance.
    const struct {
        const char* invno;
        const char* type;
        QVariant hf;
        double balance;
    } tails[] = {{"t1", "INV", "H", 1}, {"t2", "INV", "F", 1}, {"t3", "DEP", "H", 1},
                 {"t4", "DEP", "F", 1}, {"t5", "INV", {}, 1},  {"t6", "DEP", {}, 1},
                 {"t7", "INV", "H", 0}, {"t8", "C/M", "H", -3}};
    for (const auto& t : tails) {
        Document d;
        d.invno = t.invno;
        d.custno = "T1";
        d.type = t.type;
        d.invdate = d.duedate = T;
        d.housefactor = t.hf;
        d.total = d.balance = money(t.balance);
        document(c, d);
    }
    // The rows of the detail.
    Customer r1;
    r1.uid = "R1";
    r1.uname = "Row Customer";
    r1.tel = "555-0001";
    customer(c, r1);
    memo(c, "R1", "good payer");
    {
        // Due ten days before T, so it stands in the 1-30 column; by its invoice date it would be
        // nineteen days old and land in the same column. detailRows() therefore moves today to
        // tell the two dates apart for a credit memo.
        Document d;
        d.invno = "A1001";
        d.custno = "R1";
        d.invdate = QDate(2004, 3, 1);
        d.duedate = QDate(2004, 3, 10);
        d.total = d.balance = money(150);
        d.memo = "rush order";
        d.terms = "NET 30";
        document(c, d);
    }
    // Old and young: only one has anything over 90 days.
    cust("OV1", "Old");
    cust("OV2", "Young");
    {
        // The two customers sit on either side of the last edge: 91 days is over 90, 90 days is
        // not. The struct is reused, so the second document keeps the 7.00 of the first.
        Document d;
        d.invno = "OV1-1";
        d.custno = "OV1";
        d.invdate = d.duedate = back(91);
        d.total = d.balance = money(7);
        document(c, d);
        d.invno = "OV2-1";
        d.custno = "OV2";
        d.invdate = d.duedate = back(90);
        document(c, d);
    }
    cust("O'NEIL", "O'Neil Supply");
    cust("", "Nobody");
    for (const char* no : {"O'NEIL", ""}) {
        Document d;
        d.invno = QStringLiteral("N-") + no;
        d.custno = no;
        d.invdate = d.duedate = T;
        d.total = d.balance = money(-12.5);
        document(c, d);
    }
    // The sort keys: six customers of varied columns, some empty.
    const QStringList names{"delta", "Alpha", "charlie", "Bravo", "alpha", "echo"};
    const QStringList values{"b", "A", "", "a", "c", "B"};
    for (int i = 0; i < 6; ++i) {
        Customer k;
        // Numbers run against the insert order, S6 down to S1, so rows that merely come back as
        // inserted do not pass for sorted.
        k.uid = QStringLiteral("S%1").arg(6 - i);
        k.uname = names[i];
        // Rotates the six values by shift, so each column orders the customers differently. One
        // customer has NULL in the column, and the pairs "b"/"B" and "A"/"a" tie when case is
        // ignored. The digit is the same for a whole column and does not affect its order: with
        // shift 1, S6 gets "A1", S5 NULL and S4 "a1".
        const auto v = [&](int shift) -> QVariant {
            const QString s = values[(i + shift) % 6];
            return s.isEmpty() ? QVariant() : QVariant(s + QString::number(shift % 2));
        };
        k.tel = v(0);
        k.city = v(1);
        k.st = v(2);
        k.zip = v(3);
        k.contact = v(4);
        k.salesperson = v(5);
        k.terms = v(1);
        k.pricelevel = v(2);
        k.custom5 = v(3);
        k.custom1 = v(4);
        k.custom2 = v(5);
        k.custom3 = v(0);
        k.custom4 = v(2);
        // Gives S6 January, S5 June, S3 April, S2 September and S1 February of 2003, each on the
        // 3rd, and S4 no date. registerDateFilter() depends on these days.
        k.since = i == 2 ? QVariant() : QVariant(QDate(2003, 1 + (i * 5) % 12, 3));
        customer(c, k);
        Document d;
        d.invno = QStringLiteral("SD%1").arg(i);
        d.custno = k.uid;
        d.invdate = d.duedate = T;
        d.total = d.balance = money(1);
        document(c, d);
    }
    // Prepayments and post-dated checks.
    cust("P1", "Prepaid");
    cust("P2", "Prepaid Only");
    {
        // P1 has 100.00 at 40 days and 30.00 due today. P2 has 10.00 due today and nothing
        // overdue, as the dates of P1-2 carry over to P2-1.
        Document d;
        d.invno = "P1-1";
        d.custno = "P1";
        d.invdate = d.duedate = back(40);
        d.total = d.balance = money(100);
        document(c, d);
        d.invno = "P1-2";
        d.invdate = d.duedate = T;
        d.total = d.balance = money(30);
        document(c, d);
        d.invno = "P2-1";
        d.custno = "P2";
        d.total = d.balance = money(10);
        document(c, d);
    }
    // Of each prepayment the first amount is what was paid and the second what is still unapplied.
    // X2 is used up and X3 is negative, the two edges for whether a prepayment is listed;
    // sections() expects X3 but not X2.
    payment(c, "X1", "PRE", "P1", QDate(2004, 3, 5), money(100), money(40), {}, "1111");
    payment(c, "X2", "PRE", "P1", QDate(2004, 3, 6), money(20), money(0));
    payment(c, "X3", "PRE", "P1", QDate(2004, 3, 7), money(10), money(-5), "CHECK");
    payment(c, "X4", "PRE", "P2", QDate(2004, 3, 8), money(50), money(50));
    payment(c, "K1", "PDC", "P1", QDate(2004, 3, 25), money(25), money(0), {}, "7001");
    payment(c, "K2", "PDC", "P1", QDate(2004, 3, 26), money(0), money(0), {}, "7002");
    // Groups.
    cust("G1", "G one", "Oakland", "CA");
    // The five customers combine one city in two spellings, a missing city and three states. All
    // their documents are ten days old and worth 2.00, so a group's sum in the 1-30 column is
    // twice the number of its customers.
    cust("G2", "G two", "OAKLAND", "WA");
    cust("G3", "G three", "Oakland", "CA");
    cust("G4", "G four", {}, "NY");
    cust("G5", "G five", "OAKLAND", "CA");
    for (const char* no : {"G1", "G2", "G3", "G4", "G5"}) {
        Document d;
        d.invno = QStringLiteral("GD-") + no;
        d.custno = no;
        d.invdate = d.duedate = back(10);
        d.total = d.balance = money(2);
        document(c, d);
    }
    // The landscape and export rows.
    Customer h;
    h.uid = "C100";
    h.uname = "Harbor Foods";
    h.tel = "555-0100";
    h.terms = "NET 30";
    h.st = "CA";
    customer(c, h);
    {
        // C2 is partly paid, 50.50 of 60.00, which keeps the invoice total apart from the balance.
        // C3 is a deposit without a due date: aged by due date it falls in the last column.
        Document d;
        d.invno = "C1";
        d.custno = "C100";
        d.invdate = d.duedate = T;
        d.total = d.balance = money(100);
        document(c, d);
        d.invno = "C2";
        d.invdate = d.duedate = back(39);
        d.total = money(60);
        d.balance = money(50.5);
        document(c, d);
        d.invno = "C3";
        d.type = "DEP";
        d.invdate = back(100);
        d.duedate = QVariant();
        d.total = d.balance = money(20);
        document(c, d);
    }
    // Has to come after the last customer is inserted, as the tests find names and comments in
    // this copy. A customer missing from it prints as "*** Not Found ***".
    m_lists = AgingLists::load(c, true);
}

void TestAgingEngine::agingTable_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("basis");
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("invBack");
    QTest::addColumn<int>("dueBack");  // -1: none
    QTest::addColumn<int>("bucket");
    // The enum values go through int columns, so the test casts them back to BucketSet and
    // AgingBasis.
    const int five = int(BucketSet::Five), six = int(BucketSet::Six);
    const int inv = int(AgingBasis::InvoiceDueDate), due = int(AgingBasis::DueDate);
    QTest::newRow("due today") << five << inv << "INV" << 0 << 0 << 0;
    // Two days ahead of T, since -1 in this column already stands for no due date.
    QTest::newRow("due tomorrow") << five << inv << "INV" << 0 << -2 << 0;
    QTest::newRow("T-1") << five << inv << "INV" << 0 << 1 << 1;
    QTest::newRow("T-30") << five << inv << "INV" << 0 << 30 << 1;
    QTest::newRow("T-31") << five << inv << "INV" << 0 << 31 << 2;
    QTest::newRow("T-60") << five << inv << "INV" << 0 << 60 << 2;
    QTest::newRow("T-61") << five << inv << "INV" << 0 << 61 << 3;
    QTest::newRow("T-90") << five << inv << "INV" << 0 << 90 << 3;
    QTest::newRow("T-91") << five << inv << "INV" << 0 << 91 << 4;
    // A missing due date counts as the oldest, not as current: column 4 of five.
    QTest::newRow("no due date") << five << inv << "INV" << 0 << -1 << 4;
    // Under the invoice due date basis the type decides which date counts. "INV" goes by its due
    // date and the other types here by their invoice date, so this deposit is 5 days old and not
    // 45. "inv" in small letters is not "INV" and goes by its invoice date too.
    QTest::newRow("DEP by its date") << five << inv << "DEP" << 5 << 45 << 1;
    QTest::newRow("C/M by its date") << five << inv << "C/M" << 0 << 100 << 0;
    QTest::newRow("inv by its date") << five << inv << "inv" << 100 << 0 << 4;
    QTest::newRow("DEP by due") << five << due << "DEP" << 5 << 45 << 2;
    QTest::newRow("C/M no due") << five << due << "C/M" << 0 << -1 << 4;
    QTest::newRow("inv by due") << five << due << "inv" << 100 << 0 << 0;
    // Six columns split the 1-30 column at 15/16. The later columns move up by one, so 31 days is
    // 3 instead of 2 and over 90 is 5 instead of 4.
    QTest::newRow("six T-15") << six << inv << "INV" << 0 << 15 << 1;
    QTest::newRow("six T-16") << six << inv << "INV" << 0 << 16 << 2;
    QTest::newRow("six T-30") << six << inv << "INV" << 0 << 30 << 2;
    QTest::newRow("six T-31") << six << inv << "INV" << 0 << 31 << 3;
    QTest::newRow("six T-91") << six << inv << "INV" << 0 << 91 << 5;
}

void TestAgingEngine::agingTable() {
    QFETCH(int, set);
    QFETCH(int, basis);
    QFETCH(QString, type);
    QFETCH(int, invBack);
    QFETCH(int, dueBack);
    QFETCH(int, bucket);
    // No database is involved: agingDate() picks the date for the basis and type, and bucketOf()
    // counts its distance from T.
    const AgingRules rules(BucketSet(set), T);
    const QDate due = dueBack == -1 ? QDate() : back(dueBack);
    QCOMPARE(rules.bucketOf(AgingRules::agingDate(AgingBasis(basis), type, due, back(invBack))),
             bucket);
}

// The same table through the database: the dates and the missing due dates as each engine
// gives them back.
void TestAgingEngine::agingOnTheDatabase() {
    // Runs the customer AG with one column set and basis and maps each document number to its
    // column. If no customer were selected, value(0) would give an empty one, and the comparison
    // would fail on an empty map instead of reading past the list.
    const auto buckets = [&](BucketSet set, AgingBasis basis) {
        AgingRequest r = request(range("AG", "AG"));
        r.buckets = set;
        r.basis = basis;
        const AgingModel m = model(r);
        QMap<QString, int> byInvno;
        for (const AgingDocument& d : m.customers.value(0).documents)
            byInvno.insert(d.invno(), d.bucket);
        return byInvno;
    };
    const QMap<QString, int> detail = buckets(BucketSet::Five, AgingBasis::InvoiceDueDate);
    const QMap<QString, int> expected{{"AG00", 0}, {"AG01", 1}, {"AG15", 1},   {"AG16", 1},
                                      {"AG30", 1}, {"AG31", 2}, {"AG60", 2},   {"AG61", 3},
                                      {"AG90", 3}, {"AG91", 4}, {"AGNULL", 4}, {"AGDEP", 1},
                                      {"AGCM", 0}, {"AGLOW", 4}};
    QCOMPARE(detail, expected);
    // Going by due date changes three documents. AGDEP is 45 days past due instead of 5 days old,
    // AGCM has no due date and goes last, and AGLOW is due today although its invoice is 100 days
    // old.
    QMap<QString, int> byDue = expected;
    byDue["AGDEP"] = 2;
    byDue["AGCM"] = 4;
    byDue["AGLOW"] = 0;
    QCOMPARE(buckets(BucketSet::Five, AgingBasis::DueDate), byDue);
    const QMap<QString, int> six = buckets(BucketSet::Six, AgingBasis::InvoiceDueDate);
    QCOMPARE(six.value("AG15"), 1);
    QCOMPARE(six.value("AG16"), 2);
    QCOMPARE(six.value("AG30"), 2);
    QCOMPARE(six.value("AG31"), 3);
    QCOMPARE(six.value("AGNULL"), 5);
    // The export keeps five columns: T-15, T-16 and T-30 in its 30 Days.
    AgingRequest r = request(range("AG", "AG"));
    const QStringList lines = exported(r);
    QCOMPARE(lines.value(1), QStringLiteral("AG|Aging||2.00|4.00|3.00|2.00|3.00||14.00"));
}

void TestAgingEngine::sumsOfTheDatabaseAreTheDocuments_data() {
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("basis");
    QTest::addColumn<int>("period");
    for (int set = 0; set < 2; ++set)
        for (int basis = 0; basis < 2; ++basis)
            for (int period = 0; period < 5; ++period)
                QTest::addRow("set %d basis %d period %d", set, basis, period)
                    << set << basis << period;
}

// The sums the database adds up, as the summaries and the export read them without any
// document, are those of the documents the detail ages, column by column, with the same
// customers left out by the aging period: the edges of each column, the missing due dates and
// the type in other letters included.
void TestAgingEngine::sumsOfTheDatabaseAreTheDocuments() {
    QFETCH(int, set);
    QFETCH(int, basis);
    QFETCH(int, period);
    // The criteria stay otherwise at their defaults, which select all customers, so every customer
    // of the fixture with open documents goes through both ways of summing.
    AgingCriteria c;
    c.period = period;
    AgingRequest r = request(c);
    r.buckets = BucketSet(set);
    r.basis = AgingBasis(basis);
    const AgingModel detail = model(r);
    // The one setting that differs between the two models: without document lines the sums come
    // from the database's own addition.
    r.documentLines = false;
    const AgingModel sums = model(r);
    QCOMPARE(sums.customers.size(), detail.customers.size());
    QVERIFY(!detail.customers.isEmpty());
    Sums total(detail.bucketCount());
    for (int i = 0; i < detail.customers.size(); ++i) {
        const AgingCustomer& d = detail.customers.at(i);
        const AgingCustomer& s = sums.customers.at(i);
        QCOMPARE(s.custno, d.custno);
        QCOMPARE(s.skipped, d.skipped);
        QVERIFY(s.documents.isEmpty());
        // A customer without documents in the chosen period stays in the list and is marked
        // skipped, so both models can be compared by index. Without a period no customer is
        // skipped.
        QCOMPARE(d.skipped, period > 0 && d.documents.isEmpty());
        // Adds up the detail's documents afresh here, so the database's sums are checked against
        // the documents themselves and not merely against the sums of the other model.
        Sums expected(detail.bucketCount());
        for (const AgingDocument& doc : d.documents) {
            expected.buckets[doc.bucket] += doc.balance;
            expected.balance += doc.balance;
            expected.total += doc.total;
        }
        QCOMPARE(s.sums.buckets, expected.buckets);
        QCOMPARE(s.sums.balance, expected.balance);
        QCOMPARE(s.sums.total, expected.total);
        QCOMPARE(d.sums.buckets, expected.buckets);
        // Skipped customers take no part in the report totals.
        if (!d.skipped)
            total.add(expected);
    }
    QCOMPARE(sums.totals.buckets, total.buckets);
    QCOMPARE(sums.totals.balance, total.balance);
    QCOMPARE(sums.totals.total, total.total);
}

void TestAgingEngine::documentTails_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("arType");
    QTest::addColumn<QStringList>("invnos");
    // Kinds are 0 for invoices, 1 for deposits and 2 for both; AR types are 0 for house, 1 for
    // factor and 2 for both. A credit memo counts among the invoices, so t8 is here. t7 appears in
    // none of the rows because its balance is zero.
    QTest::newRow("invoices house") << 0 << 0 << QStringList{"t1", "t8"};
    QTest::newRow("invoices factor") << 0 << 1 << QStringList{"t2"};
    // "Both" is more than house and factor together: it also takes t5, which has no mark at all.
    QTest::newRow("invoices both") << 0 << 2 << QStringList{"t1", "t2", "t5", "t8"};
    QTest::newRow("deposits house") << 1 << 0 << QStringList{"t3"};
    QTest::newRow("deposits factor") << 1 << 1 << QStringList{"t4"};
    QTest::newRow("deposits both") << 1 << 2 << QStringList{"t3", "t4", "t6"};
    QTest::newRow("all house") << 2 << 0 << QStringList{"t1", "t3", "t8"};
    QTest::newRow("all factor") << 2 << 1 << QStringList{"t2", "t4"};
    QTest::newRow("all both") << 2 << 2 << QStringList{"t1", "t2", "t3", "t4", "t5", "t6", "t8"};
}

void TestAgingEngine::documentTails() {
    QFETCH(int, kind);
    QFETCH(int, arType);
    QFETCH(QStringList, invnos);
    AgingCriteria c = range("T1", "T1");
    c.documentKind = kind;
    c.arType = arType;
    const AgingModel m = model(request(c));
    QCOMPARE(m.customers.size(), 1);
    QStringList got;
    for (const AgingDocument& d : m.customers.first().documents)
        got << d.invno();
    // Compared as a list, so the documents also have to come in the order of their numbers.
    QCOMPARE(got, invnos);
}

void TestAgingEngine::overNinetyOnlyDropsTheCustomer() {
    AgingCriteria c = range("OV1", "OV2");
    // Period 4 is "Over 90 Days Only". OV2 is exactly 90 days old and has to disappear along with
    // its customer line, and its 7.00 must be missing from the totals as well.
    c.period = 4;
    const Drawn d = detail(request(c));
    QVERIFY(d.lines().contains(u"OV1"_qs));
    QVERIFY(!d.lines().contains(u"OV2"_qs));
    QVERIFY(d.rows.contains(u"Total Summary:|.00|.00|.00|.00|7.00|7.00;"_qs));
    // "ALL" keeps both.
    c.period = 0;
    QVERIFY(detail(request(c)).rows.contains(u"Total Summary:|.00|.00|.00|7.00|7.00|14.00;"_qs));
}

void TestAgingEngine::rangeWithAnApostrophe() {
    // The quote in the number must reach the database as data; put into the statement's text as it
    // stands, it would end the SQL string early.
    const AgingModel m = model(request(range("O'NEIL", "O'NEIL")));
    QCOMPARE(m.customers.size(), 1);
    QCOMPARE(m.customers.first().custno, QStringLiteral("O'NEIL"));
    QCOMPARE(m.customers.first().documents.size(), 1);
}

void TestAgingEngine::emptyRangeSelectsEmptyNumbers() {
    const AgingModel m = model(request(range("", "")));
    QCOMPARE(m.customers.size(), 1);
    QCOMPARE(m.customers.first().custno, QString());
    const Drawn d = detail(request(range("", "")));
    QCOMPARE(d.rows.value(0), QStringLiteral("|Nobody||"));
}

void TestAgingEngine::sortKeys_data() {
    QTest::addColumn<int>("sort");
    for (int i = 0; i < 16; ++i)
        QTest::newRow(qPrintable(sortCaptions().at(i))) << i;
}

void TestAgingEngine::sortKeys() {
    QFETCH(int, sort);
    // Selects exactly the six customers S1 to S6 made for the sort keys.
    AgingCriteria c = beginWith("S");
    c.sort = sort;
    const AgingModel m = model(request(c));
    QStringList got;
    for (const AgingCustomer& k : m.customers)
        got << k.custno;
    // The expected order from the rows themselves: the key (an empty one first, letter case
    // ignored), then the name for all but three keys, then the number.
    static const char* const columns[] = {
        "uid",   "uname",      "tel",     "city",    "st",      "zip",     "contact", "salesperson",
        "terms", "pricelevel", "custom5", "custom1", "custom2", "custom3", "custom4", "since"};
    // The query has no ORDER BY; the expected order is worked out below without help from the
    // database's own rules for case and NULL.
    Recordset rs = m_db.db().query(
        QStringLiteral("SELECT uid, uname, %1 AS k FROM customer WHERE uid LIKE 'S%'")
            .arg(QLatin1String(columns[sort])));
    struct Row {
        QString uid, uname;
        QVariant key;
    };
    QList<Row> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows.append({rs.text(u"uid"), rs.text(u"uname"), rs.value(u"k")});
    // Sorting by number, name or contact has no name step. By contact, S1 ("a") and S3 ("A") tie
    // and follow their numbers, though by name Bravo (S3) would come before echo (S1).
    const bool byName = sort != 0 && sort != 1 && sort != 6;
    // Traced for the city: S5 is NULL and comes first; S6 "A1" and S4 "a1" tie, and charlie (S4)
    // goes before delta (S6); S2 "B1" and S1 "b1" tie, and alpha goes before echo; S3 "c1" is
    // last. The result is S5, S4, S6, S2, S1, S3.
    std::sort(rows.begin(), rows.end(), [&](const Row& a, const Row& b) {
        const bool an = a.key.isNull(), bn = b.key.isNull();
        if (an != bn)
            return an;
        if (!an) {
            int k = 0;
            // Dates are compared as dates. The second comparison gives 1 or 0, so k is -1, 1 or 0
            // like the result of a string comparison.
            if (sort == 15)
                k = a.key.toDate() < b.key.toDate() ? -1 : (b.key.toDate() < a.key.toDate());
            else
                k = a.key.toString().compare(b.key.toString(), Qt::CaseInsensitive);
            if (k)
                return k < 0;
        }
        if (byName) {
            if (const int k = a.uname.compare(b.uname, Qt::CaseInsensitive))
                return k < 0;
        }
        return a.uid.compare(b.uid, Qt::CaseInsensitive) < 0;
    });
    QStringList expected;
    for (const Row& r : rows)
        expected << r.uid;
    QCOMPARE(got, expected);
}

void TestAgingEngine::registerDateFilter() {
    AgingCriteria c;
    c.choice = CustomerChoice::Filter;
    // Field 15 is the register date and operator 2 is "between", with both values as
    // month/day/year. S4 has no date and is not selected.
    c.rows = {{15, 2, "01/01/2003", "04/30/2003"}};
    QStringList got;
    for (const AgingCustomer& k : model(request(c)).customers)
        got << k.custno;
    // Registered on 2003-02-03 (S1), 2003-04-03 (S3) and 2003-01-03 (S6).
    QCOMPARE(got, (QStringList{"S1", "S3", "S6"}));
    // With operator 0 a single date selects that day, and it may be typed without leading zeros.
    c.rows = {{15, 0, "1/3/2003", {}}};
    got.clear();
    for (const AgingCustomer& k : model(request(c)).customers)
        got << k.custno;
    QCOMPARE(got, QStringList{"S6"});
}

void TestAgingEngine::badRegisterDateEndsTheRun() {
    AgingCriteria c;
    c.choice = CustomerChoice::Filter;
    c.rows = {{15, 2, "13/45/2003", "04/30/2003"}};
    // Month 13 cannot be read as a date. The error has to come out of building the model, rather
    // than the filter matching nothing and giving an empty report.
    QVERIFY_THROWS_EXCEPTION(report::FilterValueError, model(request(c)));
}

void TestAgingEngine::amounts() {
    // The two forms differ below one unit: documentTotal() keeps a zero before the point, amount()
    // does not. The sign stays in front of the bare point, as in "-.25".
    QCOMPARE(documentTotal(Money()), QStringLiteral("0.00"));
    QCOMPARE(amount(Money()), QStringLiteral(".00"));
    QCOMPARE(amount(money(0.5)), QStringLiteral(".50"));
    QCOMPARE(amount(money(-12.5)), QStringLiteral("-12.50"));
    QCOMPARE(amount(money(-0.25)), QStringLiteral("-.25"));
    QCOMPARE(amount(money(1234567.891)), QStringLiteral("1234567.89"));
}

// The aging's own forms of its masks give what the general formatter gives, at the rounding
// and sign edges too.
void TestAgingEngine::amountsAsTheMasksGiveThem_data() {
    QTest::addColumn<qint64>("raw");  // ten-thousandths
    // The values surround the places where rounding changes the text. 49 is 0.0049 and 50 is
    // exactly half a cent; 9949 is 0.9949 and 9950 is 0.9950, where rounding up carries into the
    // units. The last value tests a number with many digits.
    for (const qint64 raw :
         {qint64(0), qint64(1), qint64(49), qint64(50), qint64(99), qint64(100), qint64(4999),
          qint64(5000), qint64(9949), qint64(9950), qint64(10000), qint64(123456789),
          qint64(999999949), qint64(999999950), Q_INT64_C(922337203685477580)}) {
        QTest::addRow("%lld", raw) << raw;
        // The minus sign in the name keeps the two rows apart. Small negative amounts matter most,
        // since they may round to zero and the sign then has to match the formatter's.
        QTest::addRow("-%lld", raw) << -raw;
    }
}

void TestAgingEngine::amountsAsTheMasksGiveThem() {
    QFETCH(qint64, raw);
    const Money value = Money::fromRaw(raw);
    QCOMPARE(amount(value), NumberFormat::format(value, u"######.00"));
    QCOMPARE(documentTotal(value), NumberFormat::format(value, u"#####0.00"));
}

void TestAgingEngine::datesAsTheMaskGivesThem() {
    // Beyond ordinary dates the list has a one-digit year, a five-digit year, a negative year and
    // an invalid date, so the short form has to follow the general formatter at those ends too.
    for (const QDate d : {QDate(2004, 3, 1), QDate(1999, 12, 31), QDate(2000, 1, 9), QDate(1, 1, 1),
                          QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 6, 7), QDate()})
        QCOMPARE(shortDate(d), NumberFormat::formatDate(d, u"mm/dd/yy"));
}

void TestAgingEngine::detailRows_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("row");
    // Due on March 10 and seen on March 20, it is ten days late: total 150.00, Current empty,
    // 150.00 in the next column.
    QTest::newRow("INV in 1-30") << "INV" << T
                                 << "A1001|03/01/04|rush order|150.00||150.00||||NET 30";
    // A credit memo ages by its invoice date. Seen on that very day it is zero days old and stands
    // in Current, and its row has no terms.
    QTest::newRow("C/M in Current")
        << "C/M" << QDate(2004, 3, 1) << "A1001|03/01/04|rush order|150.00|150.00||||;";
}

void TestAgingEngine::detailRows() {
    QFETCH(QString, type);
    QFETCH(QDate, today);
    QFETCH(QString, row);
    m_db.db().execute("UPDATE soinv SET type = ? WHERE invno = 'A1001'", {type});
    // A failing QCOMPARE returns from the function at once, so the type is put back by a guard.
    // Left at C/M, the document would change the rows that sixColumns() expects.
    const auto restore = qScopeGuard(
        [&] { m_db.db().execute("UPDATE soinv SET type = 'INV' WHERE invno = 'A1001'"); });
    AgingRequest r = request(range("R1", "R1"));
    r.today = today;
    const Drawn d = detail(r);
    QCOMPARE(d.rows.value(0), QStringLiteral("R1|Row Customer|555-0001|good payer"));
    QCOMPARE(d.rows.value(1), row);
    const QString sums = type == u"INV" ? u"||Summary:||.00|150.00|.00|.00|.00|150.00;"_qs
                                        : u"||Summary:||150.00|.00|.00|.00|.00|150.00;"_qs;
    QCOMPARE(d.rows.value(2), sums);
}

void TestAgingEngine::summaryOnlyHasTheSameSums() {
    const AgingCriteria c = beginWith("P");
    // The same request drawn twice: the model holds the documents both times, and the drawing
    // alone decides whether they are printed.
    const Drawn full = detail(request(c));
    const Drawn summary = detail(request(c), true);
    QVERIFY(!summary.rows.contains(u"P1-1"_qs) && !summary.lines().contains(u"P1-1"_qs));
    QVERIFY(full.lines().contains(u"P1-1"_qs));
    // The customer's sums are the same as in the detail, but four empty cells stand where the
    // detail prints "Summary:".
    QVERIFY(summary.rows.contains(u"||||30.00|.00|100.00|.00|.00|130.00;"_qs));
    QVERIFY(full.rows.contains(u"||Summary:||30.00|.00|100.00|.00|.00|130.00;"_qs));
    QCOMPARE(full.rows.filter(u"Total Summary:"_qs), summary.rows.filter(u"Total Summary:"_qs));
    // Without the document lines read, as the form asks under "Summary Only": the same rows.
    AgingRequest sumsOnly = request(c);
    sumsOnly.documentLines = false;
    QCOMPARE(detail(sumsOnly, true).rows, summary.rows);
}

void TestAgingEngine::sections() {
    AgingRequest r = request(beginWith("P"));
    r.prepayments = true;
    const Drawn pre = detail(r);
    // X1 has 40.00 unapplied and X3 -5.00, which makes 35.00; X2 has nothing left and is not
    // listed. The overdue amount leaves out the 30.00 that is current, so 100.00 - 35.00 = 65.00
    // is to be collected.
    const QStringList expected{
        "*** Prepayment (Deposit) ***|Register No|Type|Date|Prepay Amt|Unapplied Amt|",
        "|X1||03/05/04|100.00|40.00|", "|X3|CHECK|03/07/04|10.00|-5.00|",
        "Total Prepay/Deposit Amount :||35.00|",
        "( Total A/R Amount except Current - Total Prepay Amt) Over Due A/R to Collect :||65.00|"};
    const qsizetype at = pre.rows.indexOf(expected.first());
    QVERIFY(at > 0);
    QCOMPARE(pre.rows.mid(at, expected.size()), expected);
    // No overdue balance: a negative amount to collect.
    QVERIFY(pre.rows.contains(
        u"( Total A/R Amount except Current - Total Prepay Amt) Over Due A/R to Collect :||-50.00|"_qs));
    const QString pdcLabel =
        u"( Total A/R Amount except Current - Total Postdate Check Amt) Over Due A/R to Collect :||"_qs;
    // Both: the check line nets both totals; checks alone net the checks.
    r.checks = true;
    // With both sections the check line gives 100.00 - 35.00 - 25.00 = 40.00. A check of 0.00,
    // here 7002, is still listed, unlike a prepayment with nothing unapplied.
    const Drawn both = detail(r);
    QVERIFY(both.rows.contains(u"*** Postdated Check ***|PDC No||PDC Date||PDC Amount|"_qs));
    QVERIFY(both.rows.contains(u"|7001||03/25/04||25.00|"_qs));
    QVERIFY(both.rows.contains(u"|7002||03/26/04||.00|"_qs));
    QVERIFY(both.rows.contains(u"Total PDC Amount :||25.00|"_qs));
    QVERIFY(both.rows.contains(pdcLabel + u"40.00|"_qs));
    QVERIFY(both.lines().contains(u" Postdate Check Total :25.00"_qs));
    r.prepayments = false;
    const Drawn checks = detail(r);
    // Without the prepayments section their 35.00 is not taken off: 100.00 - 25.00 = 75.00.
    QVERIFY(checks.rows.contains(pdcLabel + u"75.00|"_qs));
    QVERIFY(checks.rows.filter(u"Prepayment"_qs).isEmpty());
}

void TestAgingEngine::sectionsStayWithTheirCustomer_data() {
    QTest::addColumn<int>("layout");
    QTest::newRow("detail") << 0;
    QTest::newRow("summary only") << 1;
    QTest::newRow("landscape summary") << 2;
}

// Wherever the page breaks, a customer's prepayments and post-dated checks print on the page
// of its customer line: with ever more customers before it, its block comes to reach past the
// bottom margin.
void TestAgingEngine::sectionsStayWithTheirCustomer() {
    QFETCH(int, layout);
    // A database of its own, so that 60 more customers do not enter the totals of the shared
    // fixture.
    TestDatabase db;
    Connection& c = db.db();
    const auto add = [&](const QString& uid) {
        Customer k;
        k.uid = uid;
        k.uname = u"Kestrel "_qs + uid;
        customer(c, k);
        Document d;
        d.invno = u"I"_qs + uid;
        d.custno = uid;
        d.invdate = d.duedate = back(45);
        d.total = d.balance = money(10);
        document(c, d);
    };
    // Two digits with a leading zero make the text order of the numbers the same as their count,
    // which the range below depends on.
    for (int i = 1; i <= 60; ++i)
        add(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')));
    // The customer under test sorts after all the others and is the one with payments, so each
    // section heading can belong to no one else.
    add(u"K99"_qs);
    payment(c, "X9", "PRE", "K99", back(3), money(80), money(30), "CHECK");
    payment(c, "Q9", "PDC", "K99", T.addDays(5), money(25), money(0), {}, "8001");
    const AgingLists lists = AgingLists::load(c, true);
    const QStringList section{u"*** Prepayment (Deposit) ***"_qs,
                              u"Total Prepay/Deposit Amount :"_qs, u"*** Postdated Check ***"_qs,
                              u"Total PDC Amount :"_qs};
    // Customers before it, and blank lines above the first, as a group heading would stand.
    for (int run = 0; run < 3 * 61; ++run) {
        const int before = run / 3, lead = run % 3;
        // The range starts `before` customers ahead of the end: 0 gives K61, which does not exist,
        // so K99 stands alone; 3 gives K58 to K60 and K99; 60 starts at K01.
        AgingRequest r = request(
            range(QStringLiteral("K%1").arg(61 - before, 2, 10, QLatin1Char('0')), u"K99"_qs));
        r.prepayments = r.checks = true;
        if (layout == 2) {
            r.basis = AgingBasis::DueDate;
            r.applyPeriod = false;
        }
        // Document lines are read for the full detail alone; the two summaries work from sums, as
        // they do in the helpers above.
        r.documentLines = layout == 0;
        page::PageWriter w;
        w.setMarginTop(1900);
        if (layout == 2)
            w.setOrientation(QPageLayout::Landscape);
        w.startDoc();
        for (int i = 0; i < lead; ++i)
            w.paragraph();
        {
            report::ReportReader reader(c);
            const AgingModel m = AgingModel::build(reader, lists, r);
            if (layout == 2)
                drawSummaryPages(w, m, lists, {});
            else
                drawDetailPages(w, m, lists, {&AgingVariant::fiveColumns(), layout == 1, 8});
        }
        w.endDoc();
        const std::shared_ptr<const page::Document> doc = w.document();
        int customerPage = 0;
        QList<int> sectionPages;
        for (int p = 1; p <= doc->pageCount(); ++p) {
            const std::vector<page::TextRun> runs = doc->textRuns(p);
            // "Summary Only": no page starts with the sums of a customer whose line is on the
            // page before.
            static const QRegularExpression sums(u"^-?[0-9]*\\.[0-9][0-9]$"_qs);
            if (layout == 1 && p > 1 && !runs.empty())
                QVERIFY2(!sums.match(runs.front().text).hasMatch(),
                         qPrintable(u"%1 before, %2 lead: page %3 starts with %4"_qs.arg(before)
                                        .arg(lead)
                                        .arg(p)
                                        .arg(runs.front().text)));
            for (const page::TextRun& run : runs) {
                // Compared with the whole text of a run, so the name "Kestrel K99" and the
                // document "IK99" are not taken for the customer number.
                if (run.text == u"K99")
                    customerPage = p;
                if (section.contains(run.text))
                    sectionPages << p;
            }
        }
        // Each of the four headings has to be found exactly once; a section that was not printed,
        // or was printed twice, fails here before the pages are compared.
        QCOMPARE(sectionPages.size(), section.size());
        for (int p : sectionPages)
            QVERIFY2(p == customerPage,
                     qPrintable(u"%1 before, %2 lead: customer on page %3, a section on page %4"_qs
                                    .arg(before)
                                    .arg(lead)
                                    .arg(customerPage)
                                    .arg(p)));
    }
}

void TestAgingEngine::groupsByStateAndCity() {
    AgingCriteria c = beginWith("G");
    // Group 7 is state and city together. The city's spelling separates groups, so CA has two: G5
    // alone with 2.00, and G1 and G3 with 4.00.
    c.group = 7;
    const Drawn d = detail(request(c));
    const QStringList lines = d.lines();
    const QStringList headers = lines.filter(u"Group Field: "_qs);
    // The first heading comes without the leading blank that the following ones have. NY has an
    // empty city and still makes a group.
    QCOMPARE(headers, (QStringList{"Group Field: CA ( OAKLAND )", " Group Field: CA ( Oakland )",
                                   " Group Field: NY (  )", " Group Field: WA ( OAKLAND )"}));
    QCOMPARE(d.rows.filter(u" Group Summary:"_qs),
             (QStringList{" Group Summary:|.00|2.00|.00|.00|.00|2.00;",
                          " Group Summary:|.00|4.00|.00|.00|.00|4.00;",
                          " Group Summary:|.00|2.00|.00|.00|.00|2.00;",
                          " Group Summary:|.00|2.00|.00|.00|.00|2.00;"}));
    QVERIFY(d.rows.contains(u"Total Summary:|.00|10.00|.00|.00|.00|10.00;"_qs));
    QVERIFY(lines.contains(u" Invoice Total :10.00"_qs));
    QVERIFY(lines.contains(u" Total Balance:10.00"_qs));
}

void TestAgingEngine::caseDifferentGroups() {
    AgingCriteria c = beginWith("G");
    // Group 1 is the city alone. The missing city comes first, and the two spellings stay apart:
    // G2 and G5 are "OAKLAND", G1 and G3 "Oakland". The export has to follow the same three
    // groups.
    c.group = 1;
    AgingRequest r = request(c);
    const AgingModel m = model(r);
    QStringList values;
    for (const AgingGroup& g : m.groups)
        values << g.value;
    QCOMPARE(values, (QStringList{"", "OAKLAND", "Oakland"}));
    QCOMPARE(m.groups.at(1).customers.size(), 2);
    QCOMPARE(m.groups.at(2).customers.size(), 2);
    const QStringList lines = exported(r);
    QCOMPARE(lines.filter(u"Group Field:"_qs),
             (QStringList{"Group Field:", "Group Field:OAKLAND", "Group Field:Oakland"}));
    QCOMPARE(lines.filter(u"Group Summary:"_qs).size(), 3);
}

void TestAgingEngine::noCustomer() {
    const Drawn d = detail(request(range("ZZZ", "ZZZ")));
    // An empty selection still gives a page with a zero total row, rather than no document.
    QCOMPARE(d.rows, QStringList{"Total Summary:|.00|.00|.00|.00|.00|.00;"});
    QVERIFY(d.lines().contains(u" Invoice Total  :.00"_qs));
    QVERIFY(d.lines().contains(u" Total Balance :.00"_qs));
    QCOMPARE(d.doc->pageCount(), 1);
    // With a group chosen but no customers, no group heading may appear. The totals then follow
    // the grouped layout, which has one blank before the colon where the plain one has two.
    AgingRequest grouped = request(range("ZZZ", "ZZZ"));
    grouped.criteria.group = 2;
    const Drawn g = detail(grouped);
    QVERIFY(g.lines().filter(u"Group"_qs).isEmpty());
    QVERIFY(g.lines().contains(u" Invoice Total :.00"_qs));
}

void TestAgingEngine::pageHeader() {
    AgingCriteria c;
    page::PageWriter w;
    report::PagedReport paged(&w);
    report::PageSetup setup;
    setup.marginTop = 1900;
    paged.start(setup);
    const AgingModel m = model(request(c));
    // Draws the same model six times to get past one page, so that the header is tested on more
    // than the first.
    for (int i = 0; i < 6; ++i)
        drawDetailPages(w, m, m_lists, {});
    w.endDoc();
    HeaderInput in;
    in.title = QStringLiteral("Aged Invoice Report (A/R)");
    in.criteria = c;
    in.userId = QStringLiteral("ANN");
    // Headers are drawn after the body has ended, because "Page: 1/n" needs the final number of
    // pages. The top margin of 1900 set before keeps their place free.
    paged.drawHeaders(detailHeader(in, AgingVariant::fiveColumns()));
    const int pages = w.pageCount();
    QVERIFY(pages >= 2);
    for (int n = 1; n <= pages; ++n) {
        const QStringList lines = w.document()->textLines(n);
        QCOMPARE(lines.value(0), in.title);
        QCOMPARE(lines.value(1),
                 QStringLiteral(" All Customers  , Aging Period: ALL , Sort By: Customer No"));
        QCOMPARE(lines.value(2), QStringLiteral("Date :03/20/04 09:05  By:ANN"));
        QCOMPARE(lines.value(3), QStringLiteral("Page: %1/%2").arg(n).arg(pages));
        // The column titles are part of the header: first those of the customer line, then those
        // of the document line starting with "Invoice No.".
        QCOMPARE(lines.mid(4, 5), (QStringList{"Cust No", "Name", "Telephone", "Comment", "Term"}));
        QCOMPARE(lines.value(9), QStringLiteral("Invoice No."));
    }
}

void TestAgingEngine::selectionLines() {
    AgingCriteria c = range("1000", "1999");
    QCOMPARE(
        detailSelectionLine(c),
        QStringLiteral("Selected Cust No :1000~1999 , Aging Period: ALL , Sort By: Customer No"));
    // Names no aging period, in step with landscape(), whose requests do not apply one. It names
    // the house and factor selection instead.
    QCOMPARE(landscapeSelectionLine(AgingCriteria()),
             QStringLiteral("Selected AR :House AR+Factor AR , Sort By: Customer No"));
    c = beginWith("A");
    // Field 3 with operator 2 reads "City Between". The sort list numbers its keys the same way
    // here, as sort 3 below is the city too.
    c.rows.append({3, 2, "B", "C"});
    c.period = 4;
    c.sort = 3;
    QCOMPARE(detailSelectionLine(c),
             QStringLiteral("Customer No Begin With A  , City Between B C , Aging Period: Over 90 "
                            "Days Only , Sort By: City"));
}

void TestAgingEngine::landscapeRows() {
    AgingCriteria c = range("C100", "C100");
    c.documentKind = InvoiceOnly;
    // Were the period applied, C100 would be missing, since neither of its invoices is over 90
    // days old.
    c.period = 4;  // no part in the summary
    const Drawn d = landscape(request(c));
    QCOMPARE(d.rows.value(0),
             QStringLiteral("C100|Harbor Foods|555-0100|100.00|.00|50.50|.00|.00|NET 30|150.50;"));
    QCOMPARE(d.rows.value(1), QStringLiteral("Total Summary:|100.00|.00|50.50|.00|.00||150.50;"));
    // The invoice total adds the original amounts, 100.00 + 60.00, while the balance adds what is
    // still open, 100.00 + 50.50.
    QVERIFY(d.lines().contains(u"Invoice Total  : 160.00"_qs));
    QVERIFY(d.lines().contains(u"Total Balance : 150.50"_qs));
    c.documentKind = DepositOnly;
    const Drawn dep = landscape(request(c));
    // For deposits alone the row has no terms cell, which makes nine cells instead of ten. The
    // 20.00 has no due date and so stands in the last money column.
    QCOMPARE(dep.rows.value(0),
             QStringLiteral("C100|Harbor Foods|555-0100|.00|.00|.00|.00|20.00|20.00;"));
    QCOMPARE(dep.rows.value(0).split(u'|').size(), 9);
}

void TestAgingEngine::exportGolden() {
    const QStringList lines = exported(request(range("C100", "C100")));
    // C1 is current, C2 is 39 days old, and the deposit C3 without a due date counts as over 90.
    // The totals after the end mark are 100.00 + 60.00 + 20.00 = 180.00 and an open balance of
    // 170.50.
    const QStringList expected{
        "CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|TERMS|Total",
        "C100|Harbor Foods|555-0100|100.00|.00|50.50|.00|20.00|NET 30|170.50",
        "||Total Summary:|100.00|.00|50.50|.00|20.00||170.50",
        "<End Of Data>",
        "||Invoice Total:|180.00",
        "||Total Balance:|170.50"};
    QCOMPARE(lines, expected);
    // Written as CR LF lines of single bytes.
    QTemporaryDir dir;
    const QString path = dir.filePath("aging.txt");
    QString error;
    // One letter and one sign outside ASCII show the encoding: the euro sign becomes the single
    // byte 0x80, as in Windows-1252, which Latin-1 has no place for.
    QVERIFY(writeAgingExportFile(path, {"a\u00e9\u20ac|b", "<End Of Data>"}, &error));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("a\xe9\x80|b\r\n<End Of Data>\r\n"));
}

void TestAgingEngine::exportGroupedDeposits() {
    AgingCriteria c = range("C100", "G5");
    // Of the customers from C100 to G5 only C100 has a deposit, so the states of G2 and G4 give no
    // group. As in the landscape summary, the terms column is dropped for deposits.
    c.documentKind = DepositOnly;
    c.group = 2;
    const QStringList lines = exported(request(c));
    const QStringList expected{
        "CustNo|Name|Telephone|Cur Bal|30 Days|60 Days|90 Days|Over 90|Total",
        "Group Field:CA",
        "C100|Harbor Foods|555-0100|.00|.00|.00|.00|20.00|20.00",
        "||Group Summary:|.00|.00|.00|.00|20.00|20.00",
        "||Total Summary:|.00|.00|.00|.00|20.00|20.00",
        "<End Of Data>",
        "||Deposit Total:|20.00",
        "||Total Balance:|20.00"};
    QCOMPARE(lines, expected);
}

void TestAgingEngine::notFoundAfterTheListsWereRead() {
    Connection& c = m_db.db();
    // Inserted after m_lists was loaded, so the documents are found but the customer's entry is
    // not. The amounts have to be reported all the same.
    Customer k;
    k.uid = "LATE";
    customer(c, k);
    Document d;
    d.invno = "LATE1";
    d.custno = "LATE";
    d.invdate = d.duedate = T;
    d.total = d.balance = money(3);
    document(c, d);
    // Runs on a failed comparison too, so the extra customer does not stay behind in the shared
    // database.
    const auto cleanup = qScopeGuard([&] {
        c.execute("DELETE FROM soinv WHERE invno = 'LATE1'");
        c.execute("DELETE FROM customer WHERE uid = 'LATE'");
    });
    QCOMPARE(detail(request(range("LATE", "LATE"))).rows.value(0),
             QStringLiteral("LATE|*** Not Found ***|"));
    AgingRequest r = request(range("LATE", "LATE"));
    QCOMPARE(exported(r).value(1),
             QStringLiteral("LATE|*** Not Found ***||3.00|.00|.00|.00|.00||3.00"));
    // Without a list entry there is no city to group by, and the customer goes under "Not Found"
    // instead of the empty group.
    r.criteria.group = 1;
    QCOMPARE(exported(r).value(1), QStringLiteral("Group Field:Not Found"));
}

// The list is read in the database's order, letter case aside ("a2" before "B1"); each
// customer is still found by its number exactly as stored, and by no other spelling.
void TestAgingEngine::customersFoundByTheirExactNumber() {
    TestDatabase db;
    Connection& c = db.db();
    const QStringList numbers{u"B1"_qs, u"a2"_qs, u"c0"_qs, u"C5"_qs, u"10"_qs, u"b3"_qs};
    for (const QString& uid : numbers) {
        Customer k;
        k.uid = uid;
        k.uname = u"Name of "_qs + uid;
        customer(c, k);
    }
    const AgingLists lists = AgingLists::load(c, false);
    for (const QString& uid : numbers) {
        const CustomerEntry* found = lists.customer(uid);
        QVERIFY2(found, qPrintable(uid));
        QCOMPARE(found->uid, uid);
        QCOMPARE(found->uname, u"Name of "_qs + uid);
    }
    // Most of these differ from a stored number in letter case alone. "1" is the beginning of
    // "10", and the empty text and "D1" sort before and after the whole list, the two ends a
    // search could run past.
    for (const char* other : {"A2", "b1", "C0", "c5", "B3", "", "1", "D1"})
        QVERIFY2(!lists.customer(QString::fromLatin1(other)), other);
}

// A memo or comment longer than its column prints on one line, cut after its last whole word
// that fits and ended with "...": the rows keep one line each and the figures beside it stay
// clear; the row as handed over keeps the whole text.
void TestAgingEngine::memoPrintsOnOneLine_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<int>("column");
    const QString memo = QStringLiteral("Beginning Balance Invoice of the books taken over");
    const AgingVariant& today = AgingVariant::fiveColumns();
    const AgingVariant& asOf = AgingVariant::asOfDate();
    // The last value is the index of the long text among the cells: 2 here, 8 for the as-of-date
    // layout, which puts the memo last, and 3 for the customer's comment.
    QTest::newRow("memo of a document, as of today")
        << today.invoiceFormat
        << QStringList{"INV000059", "01/22/26", memo, "216.06", "185.86", "", "", "", "", ""} << 2;
    QTest::newRow("memo of a document, as of a date")
        << asOf.invoiceFormat
        << QStringList{"INV000059", "01/22/26", "216.06", "185.86", "", "", "", "", memo} << 8;
    QTest::newRow("comment of a customer")
        << today.customerFormat
        << QStringList{"C00032", "Driftwood Gift Shop", "503-555-2341", memo} << 3;
}

void TestAgingEngine::memoPrintsOnOneLine() {
    QFETCH(QString, format);
    QFETCH(QStringList, cells);
    QFETCH(int, column);
    // In the report font as the installation's options give it.
    page::PageWriter w;
    w.setMarginLeft(480);
    w.setFontSize(8);
    w.startDoc();
    QStringList rows;
    recordTableRows(&rows);
    tableRow(w, format, cells);
    recordTableRows(nullptr);
    // The row has to move the writer down by exactly one line of text. A memo that wrapped would
    // move it by more.
    const int top = w.marginTop();
    QCOMPARE(w.currentY() - top, w.textHeight(QString()));
    QCOMPARE(rows, QStringList{report::tableRowText(cells) + u';'});
    // The column's inner edges: its padding of 50 twips on either side, as the table lays the
    // format out (its code columns widened).
    const QList<int> widths = w.columnWidths(format);
    // Adds the widths of the columns before the memo to the left margin of 480, which gives the
    // left edge of its cell.
    int left = 480;
    for (int i = 0; i < column; ++i)
        left += widths.at(i);
    const int width = widths.at(column);
    w.endDoc();
    const std::vector<page::TextRun> runs = w.document()->textRuns(1);
    // Finds the memo by its place and not by its text, since the text on the page is shortened.
    const auto memo = std::find_if(runs.begin(), runs.end(), [&](const page::TextRun& r) {
        return r.box.left() >= left && r.box.left() < left + width;
    });
    QVERIFY(memo != runs.end());
    // Whole words and the mark: the text before "..." ends where a word of the memo ends.
    QVERIFY2(memo->text.endsWith(u"..."), qPrintable(memo->text));
    // Without the three points the rest must be followed by a blank in the full text; a cut inside
    // a word would have a letter there.
    const QString kept = memo->text.chopped(3);
    QVERIFY2(!kept.isEmpty() && cells.at(column).startsWith(kept + u' '), qPrintable(memo->text));
    QVERIFY(memo->box.left() >= left + 50 && memo->box.right() <= left + width - 50);
    for (const page::TextRun& r : runs)
        QCOMPARE(r.box.top(), top);
}

void TestAgingEngine::sixColumns() {
    AgingRequest r = request(range("R1", "R1"));
    // The rules and the layout are chosen separately: the request sets how documents are aged, the
    // variant how they are printed, and both have to be six.
    r.buckets = BucketSet::Six;
    const Drawn d = detail(r, false, AgingVariant::sixColumns());
    // This layout prints neither the customer's comment nor the document's memo. At ten days late,
    // the 150.00 stands in the first overdue column, 1-15.
    QCOMPARE(d.rows.value(0), QStringLiteral("R1|Row Customer|555-0001"));
    QCOMPARE(d.rows.value(1), QStringLiteral("A1001|03/01/04|150.00||150.00|||||NET 30"));
    QCOMPARE(d.rows.value(2), QStringLiteral("||Summary:|.00|150.00|.00|.00|.00|.00|150.00;"));
    QCOMPARE(d.rows.value(3), QStringLiteral("Total Summary:|.00|150.00|.00|.00|.00|.00|150.00;"));
}

void TestAgingEngine::queriesSeekTheirIndexes_data() {
    QTest::addColumn<int>("choice");
    QTest::addColumn<bool>("statistics");
    for (const bool statistics : {false, true}) {
        const char* const state = statistics ? "with statistics" : "without statistics";
        QTest::addRow("all customers, %s", state) << int(CustomerChoice::All) << statistics;
        QTest::addRow("range, %s", state) << int(CustomerChoice::Range) << statistics;
    }
}

// Every statement of a run seeks the open documents and the payments of each customer by its
// number, but the company file's summary pass, which walks the open documents' index whole; none
// reads through a document table.
void TestAgingEngine::queriesSeekTheirIndexes() {
    // QSKIP leaves the function, so nothing below runs on another engine.
    if (m_db.db().engine() != Connection::Engine::Sqlite)
        QSKIP("query plans are read on SQLite");
    QFETCH(int, choice);
    QFETCH(bool, statistics);
    // The plans hold on a file that was analysed too; its statistics are gone again afterwards.
    struct Statistics {
        // Declared before ANALYZE runs, so its destructor also removes the statistics when a check
        // below returns early. They influence which index SQLite picks and would otherwise carry
        // over into the rows without statistics.
        Connection& c;
        bool on;
        ~Statistics() {
            if (on)
                c.execute("DROP TABLE IF EXISTS sqlite_stat1");
        }
    } analysed{m_db.db(), statistics};
    if (statistics)
        m_db.db().execute("ANALYZE");
    AgingCriteria c = range("A", "B");
    // Replaces the choice that range() set, so the same criteria serve both rows of the data.
    c.choice = CustomerChoice(choice);
    c.period = 2;
    const Connection::Engine e = Connection::Engine::Sqlite;
    // Pairs each statement with a text its plan must contain. "COVERING INDEX" in a SQLite plan
    // means that the columns needed are all in the index and the table itself is not read.
    const QList<QPair<Statement, QString>> statements{
        // Any index that seeks a customer's documents by number serves the existence test.
        {customerQuery(c, e), "(custno=?)"},
        // The sums come from the open documents' index alone, grouped as the customers come.
        {customerSumsQuery(c, e, AgingRules(BucketSet::Five, T), AgingBasis::InvoiceDueDate, T),
         "COVERING INDEX soinv_openidx"},
        // The document rows come from the open documents' index alone.
        {documentQuery(c, e, T), "COVERING INDEX soinv_openidx"},
        {documentQuery(c, e, std::nullopt), "COVERING INDEX soinv_openidx"},
        // The company file's summary pass walks the open documents' index alone.
        {openDocumentSumRows(c), "COVERING INDEX soinv_openidx"},
        {openDocumentSumRows(c, AgingBasis::DueDate), "COVERING INDEX soinv_openidx"},
        // The memos come down their own partial index, each document seeking its customer.
        {documentMemoQuery(c, e, T), "INDEX soinv_openmemoidx"},
        {prepaymentQuery(c, e), "custtypedateidx"},
        {postdatedCheckQuery(c, e), "custtypedateidx"}};
    for (const auto& [s, index] : statements) {
        // SQLite returns one row for each step of the plan without running the statement. The
        // expected text may stand in any step, so the steps are joined for that check and then
        // looked at one by one.
        Recordset plan = m_db.db().query(QStringLiteral("EXPLAIN QUERY PLAN ") + s.sql, s.params);
        QStringList details;
        for (plan.moveFirst(); !plan.eof(); plan.moveNext())
            details << plan.value(u"detail").toString();
        const QString text = details.join(u'\n');
        QVERIFY2(text.contains(index), qPrintable(text));
        // A walk of the index that holds only the open documents reads no settled one.
        for (const QString& step : details)
            QVERIFY2((!step.startsWith(u"SCAN soinv") || step.contains(u"soinv_open")) &&
                         !step.startsWith(u"SCAN arpayheader"),
                     qPrintable(text));
    }
}

// Defines the program's main(). It needs just the class declaration, so test functions can still
// be defined after it.
QTEST_MAIN(TestAgingEngine)
// A customer's line drawn again on the pages its documents run onto stands inside the cells of
// its own format, on a code of ten W, a name of 50 letters without a blank, a long comment and
// documents for several pages, in each font size the report options offer: the code whole on
// one line, the name giving up the room.
void TestAgingEngine::continuedHeadingsInsideTheirCells_data() {
    QTest::addColumn<bool>("sixColumns");
    QTest::addColumn<int>("fontSize");
    for (int size : {8, 10, 12, 14}) {
        QTest::addRow("five columns, %d pt", size) << false << size;
        QTest::addRow("six columns, %d pt", size) << true << size;
    }
}

void TestAgingEngine::continuedHeadingsInsideTheirCells() {
    QFETCH(bool, sixColumns);
    QFETCH(int, fontSize);
    TestDatabase db;
    Connection& c = db.db();
    // W is a wide letter in proportional fonts, which makes the ten-letter code and the
    // fifty-letter name hard to fit.
    const QString uid(10, u'W');
    // One transaction for all the inserts, which spares a commit for each of the 150 documents.
    c.begin();
    Customer k;
    k.uid = uid;
    k.uname = QString(50, u'W');
    k.tel = u"555-0100"_qs;
    customer(c, k);
    memo(c, uid, u"Prefers deliveries on Tuesdays and calls ahead of every one of them"_qs);
    for (int i = 1; i <= 150; ++i) {
        Document d;
        d.invno = u"WWWWWWW"_qs + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
        d.custno = uid;
        // Ages run from 0 to 119 days, so amounts appear in all the aging columns and not just in
        // one.
        d.invdate = d.duedate = back(i % 120);
        d.total = d.balance = money(10);
        d.memo = QString(40, u'W');
        d.terms = u"NET 30"_qs;
        document(c, d);
    }
    c.commit();
    const AgingLists lists = AgingLists::load(c, true);
    report::ReportReader reader(c);
    const AgingModel m = AgingModel::build(reader, lists, request(AgingCriteria{}));
    const AgingVariant& v = sixColumns ? AgingVariant::sixColumns() : AgingVariant::fiveColumns();
    page::PageWriter w;
    w.setMarginTop(1900);
    w.setMarginLeft(480);
    w.setFontSize(fontSize);
    w.startDoc();
    drawDetailPages(w, m, lists, {&v, false, fontSize});
    w.endDoc();
    const page::Document& doc = *w.document();
    // Makes sure there are at least two pages with a repeated heading; with a single page the loop
    // below would check nothing.
    QVERIFY(doc.pageCount() > 2);
    // No page header is drawn here, so the first text of a following page has to be the customer's
    // code, whole and not broken over two lines.
    for (int p = 2; p <= doc.pageCount(); ++p)
        QVERIFY2(doc.textLines(p).value(0) == uid, qPrintable(doc.textLines(p).value(0)));
    page::Font bold;
    bold.size = fontSize;
    bold.bold = true;
    // Gets the format, the left and top margins and the bold font of the drawing above; the
    // numbers 480 and 1900 have to change together with the writer's settings.
    const QStringList outside =
        pagegeometry::repeatedTextsOutsideTheirCells(doc, v.customerFormat, 480, 1900, bold);
    QVERIFY2(outside.isEmpty(), qPrintable(outside.mid(0, 8).join(u'\n')));
    // Looks at the whole document, not just at the repeated headings, since a heading that takes
    // more height could push other text over its neighbours or past the bottom.
    const QStringList defects = pagegeometry::overlappingTexts(doc) +
                                pagegeometry::textsWiderThanTheirBox(doc) +
                                pagegeometry::textsBelowTheBody(doc);
    QVERIFY2(defects.isEmpty(), qPrintable(defects.mid(0, 8).join(u'\n')));
    // Reached when all the checks have passed. The name carries the number of columns and the font
    // size, so the eight rows do not overwrite each other's picture.
    picture::savePage(
        doc, 2, QStringLiteral("aging-continued-%1-%2.png").arg(sixColumns ? 6 : 5).arg(fontSize));
}

#include "tst_agingengine.moc"
