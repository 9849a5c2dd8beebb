/*
 * Runs the payable history listing over a few March 2024 documents and compares its text line by
 * line with what the fixture should give. Most tests fill a run description with dates, grouping
 * and conditions, let the page builder turn it into a document and read the body back; one goes
 * through the form and a recording print sink instead. Others check that the SQL reaches its rows
 * through an index or save pictures. The fixture is written once and then only read, so the totals
 * 195.00 and 180.00 in several tests depend on each of its rows.
 */
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "base/Money.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PeriodRange.h"
#include "reports/aphistory/PayableListings.h"
#include "reports/aphistory/ap_rptap1.h"
#include "tests/reports/ListingPages.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

namespace {

// The period of the fixture; all its invoice dates lie inside it, so what is left out of a listing
// is left out for another reason.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

void vendor(Connection& c, const QString& uid, const QString& st) {
    c.execute("INSERT INTO vendor (uid, uname, tel, st) VALUES (?, ?, ?, ?)",
              {uid, QStringLiteral("Vendor ") + uid, QStringLiteral("555-") + uid, st});
}

// Inserts one document dated in March and due on the same day of April. April has 30 days, so a
// day of 31 would give an invalid due date. Total and balance are equal, and the vendor's own
// invoice number is the entry number with VI- before it.
void payable(Connection& c, const QString& invno, const QString& custno, const QString& type,
             int day, qint64 cents, int apinvflag = 1) {
    const Money total = Money::fromCents(cents);
    c.execute(
        "INSERT INTO poinv (invno, custno, custpo, type, apinvflag, ordtype, invdate, duedate, "
        "total, balance) VALUES (?, ?, ?, ?, ?, -1, ?, ?, ?, ?)",
        {invno, custno, QStringLiteral("VI-") + invno, type, apinvflag, QDate(2024, 3, day),
         QDate(2024, 4, day), QVariant::fromValue(total), QVariant::fromValue(total)});
}

// The run most tests start from. The row condition depends on whether the listing is grouped, so a
// test that wants groups passes the index here; setting groupIndex afterwards would leave the
// ungrouped condition in place.
listing::ListingRun period(int group = 0) {
    listing::ListingRun run;
    run.from = kFrom;
    run.to = kTo;
    run.groupIndex = group;
    run.rowWhere = aphistory::invoiceRows(group > 0);
    return run;
}

}  // namespace

// The payable history by vendor on a fixture of vendors and payables documents, on the database
// under test, and its form.
class TestApHistory : public QObject {
    Q_OBJECT

private slots:
    // Each row has a part to play. P1 goes in before P2 but is dated later, which shows the
    // sorting by date. D1 is a debit memo, P4 names a vendor that has no record, P5 prints under
    // NO VENDOR NO, and P6 has the flag 0, so its 999.00 must not show up anywhere.
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        vendor(c, "V1", "CA");
        vendor(c, "V2", "NY");
        vendor(c, "V3", "CA");
        payable(c, "P1", "V1", "INV", 5, 10000);
        payable(c, "P2", "V1", "INV", 3, 5000);
        payable(c, "D1", "V3", "D/M", 4, -2000);
        payable(c, "P3", "V2", "INV", 6, 3000);
        payable(c, "P4", "VX", "INV", 7, 1000);
        payable(c, "P5", "", "INV", 8, 500);
        payable(c, "P6", "V1", "INV", 9, 99900, 0);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        m_big.reset();
        Clock::setForTesting(std::nullopt);
    }

    // The all-vendors mode keeps documents whose vendor is not on file. V3 has just the debit
    // memo, so it gets a heading and a total of .00 but no row. The report total is 5 + 150 + 30 +
    // 0 + 10 = 195.00.
    void allVendors() {
        const QStringList expected{"** NO VENDOR NO|*** vendor not Specified",
                                   "VI-P5|P5|INV|03/08/24|04/08/24|5.00|5.00",
                                   " Total Invoice for this Vendor : 5.00",
                                   "V1|Vendor V1|555-V1",
                                   "VI-P2|P2|INV|03/03/24|04/03/24|50.00|50.00",
                                   "VI-P1|P1|INV|03/05/24|04/05/24|100.00|100.00",
                                   " Total Invoice for this Vendor : 150.00",
                                   "V2|Vendor V2|555-V2",
                                   "VI-P3|P3|INV|03/06/24|04/06/24|30.00|30.00",
                                   " Total Invoice for this Vendor : 30.00",
                                   "V3|Vendor V3|555-V3",
                                   " Total Invoice for this Vendor : .00",
                                   "VX|*** Not Found ***",
                                   "VI-P4|P4|INV|03/07/24|04/07/24|10.00|10.00",
                                   " Total Invoice for this Vendor : 10.00",
                                   " Total Invoice : 195.00"};
        QCOMPARE(listing(true, period()), expected);
    }

    // The joined modes take only vendors on file.
    void rangeDropsUnknownVendors() {
        listing::ListingRun run = period();
        // The two placeholders are filled from masterParams in order. The range still takes in V1,
        // V2 and V3, so what disappears does so through the join: 195.00 less P4's 10.00 and P5's
        // 5.00 leaves 180.00.
        run.masterWhere = QStringLiteral(" AND vendor.uid BETWEEN ? AND ?");
        run.masterParams = {QStringLiteral(""), QStringLiteral("ZZ")};
        const QStringList body = listing(false, run);
        // Each vendor on file prints its telephone once, in its heading, so this counts the
        // headings.
        QCOMPARE(body.filter(u"555-").size(), 3);
        QVERIFY(!body.join(u'\n').contains(u"NO VENDOR"));
        QVERIFY(!body.join(u'\n').contains(u"Not Found"));
        QCOMPARE(body.last(), QStringLiteral(" Total Invoice : 180.00"));
    }

    // Group index 2 groups by state. P4 and P5 have no vendor record to take a state from and
    // share the group Not Found, 10 + 5 = 15.00, which is sorted between CA and NY.
    void groupedByState() {
        const QStringList body = listing(true, period(2));
        // The texts are compared exactly, and they are not uniform: the first heading starts with
        // a space, the last total has a space before its bracket, and Vendor has a capital in the
        // line checked below but not in the ungrouped listing.
        const QStringList expected{" Group Field: CA",       " Group Total(CA) : 150.00",
                                   "Group Field: Not Found", " Group Total(Not Found) : 15.00",
                                   "Group Field: NY",        " Group Total (NY) : 30.00"};
        QCOMPARE(body.filter(u"Group"), expected);
        QVERIFY(body.contains(u"NO VENDOR NO|*** Vendor not Specified"_qs));
        QCOMPARE(body.last(), QStringLiteral(" Total Invoice : 195.00"));
    }

    // A reversed period is not an error: the document is still built, with no rows and a total of
    // .00.
    void fromAfterTo() {
        listing::ListingRun run = period();
        run.from = kTo;
        run.to = kFrom;
        QCOMPARE(listing(true, run), QStringList{" Total Invoice : .00"});
    }

    // SQLite's plan says SCAN where it walks through a whole table and SEARCH where it looks rows
    // up by a key. The plan text is SQLite's own, so other engines skip this test.
    void queryReadsByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        const listing::ListingQuery q =
            listing::listingQuery(aphistory::payableListing(true), period(2));
        // Explains the very statement and parameters the report would run, here in the grouped
        // form.
        Recordset rs = m_db.db().query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
        QStringList details;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            details << rs.value(u"detail").toString();
        QVERIFY2(!details.join(u'\n').contains(u"SCAN d"), qPrintable(details.join(u'\n')));
    }

    // Checks what the form shows on loading, then prints V1 to V2 and reads the header back.
    void formDefaultsAndHeader() {
        ap_rptap1 form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Payable History Report By Vendor"));
        QCOMPARE(form.criteria().option(0)->text(), QStringLiteral("All Vendors"));
        QCOMPARE(form.criteria().fieldList(0)->count(), 11);
        QCOMPARE(form.groupList()->count(), 6);
        QCOMPARE(form.groupList()->currentText(), QStringLiteral("NONE"));
        QCOMPARE(form.title()->text(), QStringLiteral("Payable History Report By Vendor"));
        form.period().setDates(kFrom, kTo);
        form.criteria().option(1)->click();
        form.criteria().rangeBox(0)->setText(QStringLiteral("V1"));
        form.criteria().rangeBox(1)->setText(QStringLiteral("V2"));
        // The sink is a local while the preview it is set on is shared, so it is taken off again
        // before the test ends.
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        QVERIFY(form.printPayableHistory(false));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        // The first five rows of the page hold the header; the two lines of column titles are the
        // last of them.
        const QStringList head = listingpages::rows(doc, 1).mid(0, 5);
        QCOMPARE(head.value(1),
                 QStringLiteral("Selected Date:03/01/24~03/31/24 , Selected Vendor No:V1~V2"));
        QCOMPARE(head.value(3), QStringLiteral("Vendor No|Name|Telephone"));
        QCOMPARE(head.value(4),
                 QStringLiteral("Invoice No.|Entry No|Type|Inv Date|Due Date|Total|Balance"));
        // V1 has 150.00 and V2 has 30.00, which makes 180.00.
        QCOMPARE(listingpages::body(doc, 1900).last(), QStringLiteral(" Total Invoice : 180.00"));
    }

    // Saves one picture of the form and one of a listing page. The form is loaded without a table
    // here and still has to show itself.
    void render() {
        ap_rptap1 form;
        form.Form_Load(nullptr);
        form.criteria().option(2)->click();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.grab().save(renderPath(QStringLiteral("i77-ap_rptap1.png"))));
        const auto doc =
            listingpages::build(m_direct->connection(), aphistory::payableListing(true), period(2));
        QVERIFY(doc);
        // 850 by 1100 pixels is a Letter page at 100 pixels to an inch; the target rectangle below
        // has the same size, so the page fills the image.
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(doc->page(1), painter, QRectF(0, 0, 850, 1100));
        painter.end();
        image.save(renderPath(QStringLiteral("i77-aphistory.png")));
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY): a year built, its lines
    // read by their dates' index. Its time is measured by bench/reportcompanybench.
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        // A text that starts with DSN= or DRIVER= is an ODBC connection string; anything else is
        // taken as the path of an SQLite file.
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        listing::ListingRun run = period();
        run.from = QDate(2024, 1, 1);
        run.to = QDate(2024, 12, 31);
        const listing::ListingDescriptor& d = aphistory::payableListing(true);
        const auto doc = listingpages::build(*m_big, d, run);
        QVERIFY(doc);
        if (!server) {
            const listing::ListingQuery q = listing::listingQuery(d, run);
            Recordset rs = m_big->query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
            QStringList details;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                details << rs.value(u"detail").toString();
            QVERIFY2(!details.join(u'\n').contains(u"SCAN d"), qPrintable(details.join(u'\n')));
        }
    }

private:
    // Builds the listing and returns its body rows. A failed build comes back as the single row
    // "failed", so the comparison reports it and no null document is read. The name is also that
    // of a namespace, but before :: the compiler considers only namespaces and types, so
    // listing::ListingRun still resolves.
    QStringList listing(bool all, const listing::ListingRun& run) {
        const auto doc =
            listingpages::build(m_direct->connection(), aphistory::payableListing(all), run);
        return doc ? listingpages::body(*doc, 1900) : QStringList{QStringLiteral("failed")};
    }

    TestDatabase m_db;
    // This connection is opened from m_db once the fixture is written, and as a later member it is
    // destroyed before it.
    std::unique_ptr<DirectTable> m_direct;
    std::unique_ptr<Connection> m_big;
};

QTEST_MAIN(TestApHistory)
#include "tst_aphistory.moc"
