/*
 * Checks the sales listings by customer against page rows worked out from a small set of
 * customers, documents and lines, and checks the form that picks among those listings.
 * initTestCase fills m_db once and opens m_direct on it; the listing tests share these rows
 * without changing them, so a row added there can alter the expected sums of many tests. Many go
 * through listing(), which builds the whole document and returns its body as text, cells joined by
 * a bar. Bulk data gets a database of its own, and the big company tests run only when an
 * environment variable names one.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>

#include "base/Clock.h"
#include "base/Money.h"
#include "common/DirectTable.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/PeriodRange.h"
#include "reports/purchvendor/PurchaseListings.h"
#include "reports/salescust/SalesListings.h"
#include "reports/salescust/ar_rptar1.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrinterCatalog.h"

using salescust::SalesReport;

namespace {

// The fixture's documents lie in this month except N6, dated 2 April: its 999.00 would show up in
// the sums if the period were not applied.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// The telephone is made from the key, C1 giving 555-C1, so customer headings can be counted by
// looking for "555-". City and state are variants because a customer may have Null there, as C4
// does.
void customer(Connection& c, const QString& uid, const QString& name, const QVariant& city,
              const QVariant& st) {
    c.execute("INSERT INTO customer (uid, uname, tel, city, st) VALUES (?, ?, ?, ?, ?)",
              {uid, name, QStringLiteral("555-") + uid, city, st});
}

// The due date is 30 days after the invoice date, so 03/02/24 goes with 04/01/24. Credit memos are
// passed with positive amounts. A document with arinvflag 1 is left out by some listings: A1 shows
// by invoice, but not under invoices only.
void document(Connection& c, const QString& invno, const QString& custno, QDate date,
              const QString& type, Money total, Money balance, int arinvflag = 0) {
    c.execute(
        "INSERT INTO soinv (invno, custno, invdate, duedate, type, total, balance, "
        "arinvflag, memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {invno, custno, date, date.addDays(30), type, QVariant::fromValue(total),
         QVariant::fromValue(balance), arinvflag, QStringLiteral("memo ") + invno});
}

// Never set back, not even for the databases that continuedHeadingsInsideTheirCells makes, so each
// line gets an autonum of its own.
int gLine = 0;
// The amount is that of the whole line and not a price: 2 pieces with 20 mean an average price of
// 10.00.
void line(Connection& c, const QString& invno, const QString& item, double qty, double extended) {
    c.execute(
        "INSERT INTO soinvdetail (autonum, invno, itemno, qshp, actualqty, extended) "
        "VALUES (?, ?, ?, ?, 1, ?)",
        {QString::number(++gLine), invno, item, qty, extended});
}

// itemrow and itemcol are stored as empty text, not left Null.
void item(Connection& c, const QString& uid, const QString& name) {
    c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)", {uid, name});
}

// Grouping and criteria keep the defaults of ListingRun; a caller sets them on the copy it gets.
listing::ListingRun period(QDate from = kFrom, QDate to = kTo) {
    listing::ListingRun run;
    run.from = from;
    run.to = to;
    return run;
}

// Amounts are given in whole cents, so m(5050) is exactly 50.50.
Money m(qint64 cents) {
    return Money::fromCents(cents);
}

}  // namespace

// The sales listings by customer on a fixture of customers and documents, on the database
// under test, and the report form.
class TestSalesCust : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // Set before any form is made: formDefaults expects this day at both ends of the period.
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        // The grouping tests depend on these cities and states: Boston and BOSTON differ only in
        // case, and C4 has Null in both columns. C5 has no document and C6 only a deposit, and
        // neither appears in an expected listing.
        customer(c, "C1", "Acme", "Boston", "NY");
        customer(c, "C2", "Beta", "BOSTON", "MA");
        customer(c, "C3", "Gamma", "Boston", "NY");
        customer(c, "C4", "Delta", QVariant(), QVariant());
        customer(c, "C5", "No Documents", "Boston", "NY");
        customer(c, "C6", "Deposits Only", "Boston", "NY");
        item(c, "I1", "Widget");
        item(c, "I2", "Bolt");
        item(c, "I3", "Nut");
        item(c, "I9", "Return");
        // C1's sales by invoice are 100.00 + 50.50 + 100.00 = 250.50, the credit memo being added
        // and not subtracted. N2 is entered after N1 but dated earlier, so the expected order
        // shows sorting by date and not by entry.
        document(c, "N1", "C1", QDate(2024, 3, 5), "INV", m(10000), m(0));
        document(c, "N2", "C1", QDate(2024, 3, 2), "INV", m(5050), m(5050));
        document(c, "CM1", "C1", QDate(2024, 3, 10), "C/M", m(10000), m(4000));
        document(c, "N6", "C1", QDate(2024, 4, 2), "INV", m(99900), m(0));
        // N3 and A1 share customer and date, and A1 is expected first although entered second, so
        // the number decides within a day. N3's zero total still keeps C2 in the invoices-only
        // listing, with sums of .00.
        document(c, "N3", "C2", QDate(2024, 3, 3), "INV", m(0), m(0));
        document(c, "A1", "C2", QDate(2024, 3, 3), "INV", m(700), m(700), 1);
        document(c, "N4", "C3", QDate(2024, 3, 7), "INV", m(2000), m(2000));
        // With arinvflag 1 this memo counts in both listings by invoice that show memos, and its
        // line counts in the plain listing by item. By item with credit memos only, C3 keeps its
        // heading but sums to .00.
        document(c, "CM2", "C3", QDate(2024, 3, 9), "C/M", m(3000), m(3000), 1);
        document(c, "N5", "C4", QDate(2024, 3, 8), "INV", m(1000), m(1000));
        document(c, "D1", "C6", QDate(2024, 3, 4), "DEP", m(7500), m(7500));
        // I1 is sold on two documents, which must make one row for C1: 2 + 3 = 5 pieces for 50.00,
        // on average 10.00.
        line(c, "N1", "I1", 2, 20);
        line(c, "N2", "I1", 3, 30);
        // IX has no row in item, so it prints as "** Not Found **", while its 5.00 still counts in
        // the sums.
        line(c, "N2", "IX", 1, 5);
        // 0.10 has no exact binary form, so adding it three times does not give exactly 0.3. The
        // row must still print .30, with an average of .10.
        for (int i = 0; i < 3; ++i)
            line(c, "N4", "I2", 1, 0.10);
        // An amount without a quantity: an average would divide 12.00 by zero, and the listings
        // are expected to print .00 for it.
        line(c, "N5", "I3", 0, 12);
        // Quantity and amount are both negative on this return, so the average price stays
        // positive: -100.00 / -1 = 100.00.
        line(c, "CM1", "I9", -1, -100);
        line(c, "CM2", "I1", 1, 30);
        line(c, "D1", "I1", 9, 900);
        // The listings are built over this connection, opened once the rows are in, and not over
        // the one that wrote them.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        // Null when the big company tests were skipped; the reset then does nothing.
        m_big.reset();
        Clock::setForTesting(std::nullopt);
    }

    // The customers' sums 250.50, 7.00, 50.00 and 10.00 make the 317.50 at the end. Comparing the
    // complete body also fixes the order of customers and documents and shows that no other row
    // came in.
    void byInvoice() {
        const QStringList body = listing(SalesReport::ByInvoice);
        const QStringList expected{"C1|Acme|555-C1",
                                   "N2|INV|03/02/24|04/01/24|50.50|50.50",
                                   "N1|INV|03/05/24|04/04/24|100.00|0.00",
                                   "CM1|C/M|03/10/24|04/09/24|100.00|40.00",
                                   " Total Sales for this Customer : 250.50",
                                   "C2|Beta|555-C2",
                                   "A1|INV|03/03/24|04/02/24|7.00|7.00",
                                   "N3|INV|03/03/24|04/02/24|0.00|0.00",
                                   " Total Sales for this Customer : 7.00",
                                   "C3|Gamma|555-C3",
                                   "N4|INV|03/07/24|04/06/24|20.00|20.00",
                                   "CM2|C/M|03/09/24|04/08/24|30.00|30.00",
                                   " Total Sales for this Customer : 50.00",
                                   "C4|Delta|555-C4",
                                   "N5|INV|03/08/24|04/07/24|10.00|10.00",
                                   " Total Sales for this Customer : 10.00",
                                   " Total Sales : 317.50"};
        QCOMPARE(body, expected);
    }

    // A period without documents still gives one page with the grand total and no customer
    // heading. The sum prints as .00, while a zero amount in a document's own row prints as 0.00.
    void emptyPeriodIsOnePage() {
        listing::ListingRun run = period(QDate(2020, 1, 1), QDate(2020, 1, 31));
        const auto doc = listingpages::build(m_direct->connection(),
                                             salescust::salesListing(SalesReport::ByInvoice), run);
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 1);
        QVERIFY(doc->contains(1, u"Page: 1/1"));
        QCOMPARE(listingpages::body(*doc, 1900), QStringList{" Total Sales : .00"});
    }

    // Each data row holds the complete body of its listing, so a customer too many fails just as a
    // wrong sum does.
    void variantsOfTheDocuments_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<QStringList>("expected");
        // The sales are 150.50 + .00 + 20.00 + 10.00 = 180.50 and the balances 50.50 + .00 + 20.00
        // + 10.00 = 80.50. A1 is left out, so C2 stands here with N3 alone.
        QTest::newRow("invoices only")
            << int(SalesReport::ByInvoiceInvOnly)
            << QStringList{"C1|Acme|555-C1",
                           "N2|03/02/24|memo N2|50.50|50.50",
                           "N1|03/05/24|memo N1|100.00|0.00",
                           "Total Sales :|150.50|Balance Remained :|50.50",
                           "C2|Beta|555-C2",
                           "N3|03/03/24|memo N3|0.00|0.00",
                           "Total Sales :|.00|Balance Remained :|.00",
                           "C3|Gamma|555-C3",
                           "N4|03/07/24|memo N4|20.00|20.00",
                           "Total Sales :|20.00|Balance Remained :|20.00",
                           "C4|Delta|555-C4",
                           "N5|03/08/24|memo N5|10.00|10.00",
                           "Total Sales :|10.00|Balance Remained :|10.00",
                           " Total Sales Amount (ALL)     : 180.50",
                           " Total Balance Remained (ALL) : 80.50"};
        // Both memos count: 100.00 + 30.00 applied and 40.00 + 30.00 remained. C2 and C4 have no
        // memo and so get no heading.
        QTest::newRow("credit memos only")
            << int(SalesReport::ByInvoiceCmOnly)
            << QStringList{"C1|Acme|555-C1",
                           "CM1|03/10/24|memo CM1|100.00|40.00",
                           "Credit Applied :|100.00|Credit Remained :|40.00",
                           "C3|Gamma|555-C3",
                           "CM2|03/09/24|memo CM2|30.00|30.00",
                           "Credit Applied :|30.00|Credit Remained :|30.00",
                           " Total Credit Applied (ALL)     : 130.00",
                           " Total Credit Remained (ALL) : 70.00"};
        // A summary divides the summed amount by the summed quantity and does not average the
        // rows' prices. C1 has 5 - 1 + 1 = 5 pieces and 50.00 - 100.00 + 5.00 = -45.00, which
        // gives -9.00; C3 has 30.30 over 4 pieces, 7.575, printed as 7.58. C2 has documents
        // without lines and keeps its heading with zero sums.
        QTest::newRow("by item") << int(SalesReport::ByItem)
                                 << QStringList{"C1|Acme|555-C1",
                                                "I1|Widget|5|10.00|50.00",
                                                "I9|Return|-1|100.00|-100.00",
                                                "IX|** Not Found **|1|5.00|5.00",
                                                " Summary for this Customer : |5.00|-9.00|-45.00",
                                                "C2|Beta|555-C2",
                                                " Summary for this Customer : |.00|.00|.00",
                                                "C3|Gamma|555-C3",
                                                "I1|Widget|1|30.00|30.00",
                                                "I2|Bolt|3|.10|.30",
                                                " Summary for this Customer : |4.00|7.58|30.30",
                                                "C4|Delta|555-C4",
                                                "I3|Nut|0|.00|12.00",
                                                " Summary for this Customer : |.00|.00|12.00",
                                                " Total Sales : -2.70"};
        // A receivables memo lists its customer with nothing summed.
        QTest::newRow("by item, credit memos only")
            << int(SalesReport::ByItemCmOnly)
            << QStringList{"C1|Acme|555-C1",
                           "I9|Return|-1|100.00|-100.00",
                           " Summary for this Customer : |-1.00|100.00|-100.00",
                           "C3|Gamma|555-C3",
                           " Summary for this Customer : |.00|.00|.00",
                           " Total Credit (ALL)     : -100.00"};
        // Without the memos C1 has 55.00 over 6 pieces, 9.1667, printed as 9.17. The total is
        // 55.00 + .30 + 12.00 = 67.30.
        QTest::newRow("by item, invoices only")
            << int(SalesReport::ByItemInvOnly)
            << QStringList{"C1|Acme|555-C1",
                           "I1|Widget|5|10.00|50.00",
                           "IX|** Not Found **|1|5.00|5.00",
                           " Summary for this Customer : |6.00|9.17|55.00",
                           "C2|Beta|555-C2",
                           " Summary for this Customer : |.00|.00|.00",
                           "C3|Gamma|555-C3",
                           "I2|Bolt|3|.10|.30",
                           " Summary for this Customer : |3.00|.10|.30",
                           "C4|Delta|555-C4",
                           "I3|Nut|0|.00|12.00",
                           " Summary for this Customer : |.00|.00|12.00",
                           " Total Sales Amount (ALL)     : 67.30"};
    }
    void variantsOfTheDocuments() {
        QFETCH(int, report);
        QFETCH(QStringList, expected);
        QCOMPARE(listing(SalesReport(report)), expected);
    }

    // Group index 2 is the state. C4's Null state makes a group with an empty name, which comes
    // first. NY adds C1's 250.50 and C3's 50.00 to 300.50, and the grand total stays what it is
    // without groups.
    void groupedByState() {
        const QStringList body = listing(SalesReport::ByInvoice, 2);
        const QStringList heads = body.filter(u"Group");
        const QStringList expected{" Group Field: ",   " Group Total() : 10.00",
                                   " Group Field: MA", " Group Total(MA) : 7.00",
                                   " Group Field: NY", " Group Total(NY) : 300.50"};
        QCOMPARE(heads, expected);
        QCOMPARE(body.last(), QStringLiteral(" Total Sales : 317.50"));
        // C2 lies between C1 and C3 by key but belongs to MA, so rows left in plain key order
        // would split NY in two. Both NY customers must follow the one NY heading, still in the
        // order of their keys.
        const qsizetype ny = body.indexOf(u" Group Field: NY"_qs);
        QVERIFY(body.indexOf(u"C1|Acme|555-C1"_qs) > ny);
        QVERIFY(body.indexOf(u"C3|Gamma|555-C3"_qs) > body.indexOf(u"C1|Acme|555-C1"_qs));
    }

    // Group headings at 10 point, the body after them at 8, a heavy rule under each group.
    void groupedLook() {
        listing::ListingRun run = period();
        run.groupIndex = 2;
        const auto doc = listingpages::build(m_direct->connection(),
                                             salescust::salesListing(SalesReport::ByInvoice), run);
        QVERIFY(doc);
        // One rule each for the blank state, MA and NY. Only lines from 1900 down count, the
        // height from which listing() takes the body too; the page header above has lines of its
        // own to keep out.
        int heavy = 0;
        for (const page::Op& op : doc->page(1).ops) {
            if (const auto* line = std::get_if<page::Line>(&op.what)) {
                if (line->from.y() >= 1900 && line->widthTwips == 20)
                    ++heavy;
            }
        }
        QCOMPARE(heavy, 3);
        for (const page::TextRun& run : doc->textRuns(1)) {
            if (run.box.top() < 1900)
                continue;
            if (run.text.startsWith(u" Group Field: "))
                QCOMPARE(run.font.size, 10.0);
            else if (run.text == u"N1")
                QCOMPARE(run.font.size, 8.0);
        }
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(doc->page(1), painter, QRectF(0, 0, 850, 1100));
        // The painter has to finish before the image it draws on is saved. The picture is for
        // looking at and is compared with nothing.
        painter.end();
        image.save(renderPath(QStringLiteral("i68-salescust-grouped.png")));
    }

    // A customer's heading drawn again on the pages its rows run onto stands inside the cells
    // of its own line, on a code of ten W, a name of 50 letters without a blank and rows for
    // several pages: by invoice and by item, in each font size the report options offer; the
    // code stands whole on one line, the name giving up the room.
    void continuedHeadingsInsideTheirCells_data() {
        // Two listings at four sizes make eight rows. Size and report number also go into the name
        // of the saved picture, so the rows do not overwrite each other's.
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("fontSize");
        for (int size : {8, 10, 12, 14}) {
            QTest::addRow("by invoice, %d pt", size) << int(SalesReport::ByInvoice) << size;
            QTest::addRow("by item, %d pt", size) << int(SalesReport::ByItem) << size;
        }
    }
    void continuedHeadingsInsideTheirCells() {
        QFETCH(int, report);
        QFETCH(int, fontSize);
        // A separate database keeps these 150 documents out of the sums that the other tests
        // expect.
        TestDatabase db;
        Connection& c = db.db();
        const QString uid(10, u'W');
        // One transaction holds all 451 inserts. The commit has to come before the listing is
        // built, because DirectTable reads over another connection, which does not see uncommitted
        // rows.
        c.begin();
        customer(c, uid, QString(50, u'W'), "Boston", "MA");
        for (int i = 1; i <= 150; ++i) {
            // Three digits with leading zeros, 001 to 150, keep the codes equally wide and sorted
            // as counted. The document number is 10 characters long and the item number 30, nearly
            // all of them the wide W.
            const QString invno = u"WWWWWWW"_qs + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
            const QString itemno =
                QString(27, u'W') + QStringLiteral("%1").arg(i, 3, 10, QChar(u'0'));
            // The remainder keeps the dates from 1 to 28 March, inside period(), so that no
            // document drops out.
            document(c, invno, uid, kFrom.addDays(i % 28), "INV", m(1000), m(1000));
            item(c, itemno, QString(50, u'W'));
            line(c, invno, itemno, 1, 10);
        }
        c.commit();
        DirectTable direct(db.connect());
        const listing::ListingDescriptor& d = salescust::salesListing(SalesReport(report));
        const auto doc =
            listingpages::build(direct.connection(), d, period(), QStringLiteral("T"), fontSize);
        QVERIFY(doc);
        // The checks below need pages that a heading is continued on, and page 2 is drawn at the
        // end.
        QVERIFY(doc->pageCount() > 2);
        // The code whole on every page, the first and those it goes on to.
        for (int p = 1; p <= doc->pageCount(); ++p) {
            // A code that was cut or broken over two lines leaves no single run equal to it, so
            // only a whole bold one counts.
            bool whole = false;
            for (const page::TextRun& run : doc->textRuns(p))
                whole = whole || (run.text == uid && run.font.bold);
            QVERIFY2(whole, qPrintable(QStringLiteral("page %1").arg(p)));
        }
        // Counts the texts marked as drawn again after the first page. At least two for each such
        // page are required in total, so 8 for a document of 5 pages.
        int repeated = 0;
        for (int p = 2; p <= doc->pageCount(); ++p)
            for (const page::Op& op : doc->page(p).ops)
                repeated += op.repeat && std::holds_alternative<page::TextRun>(op.what);
        QVERIFY(repeated >= 2 * (doc->pageCount() - 1));
        // The bold face at this row's size, handed to the geometry check together with the cells
        // of the heading's format.
        page::Font bold;
        bold.size = fontSize;
        bold.bold = true;
        const QStringList outside = pagegeometry::repeatedTextsOutsideTheirCells(
            *doc, d.masterFormat, 480, d.marginTop, bold);
        QVERIFY2(outside.isEmpty(), qPrintable(outside.mid(0, 8).join(u'\n')));
        // The findings of three checks go into one list; a failure prints at most the first eight.
        const QStringList defects = pagegeometry::overlappingTexts(*doc) +
                                    pagegeometry::textsWiderThanTheirBox(*doc) +
                                    pagegeometry::textsBelowTheBody(*doc);
        QVERIFY2(defects.isEmpty(), qPrintable(defects.mid(0, 8).join(u'\n')));
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        // Page 2 is the first one that can show a continued heading.
        page::paintPage(doc->page(2), painter, QRectF(0, 0, 850, 1100));
        painter.end();
        image.save(
            renderPath(QStringLiteral("salescust-continued-%1-%2.png").arg(report).arg(fontSize)));
    }

    // Values equal but for case each form one contiguous group.
    void groupedByCity() {
        // Group index 1 is the city. The three headings are C4's Null city, BOSTON and Boston.
        const QStringList body = listing(SalesReport::ByInvoice, 1);
        QCOMPARE(body.filter(u"Group Field").size(), 3);
        // count() compares whole rows with regard to case, so each spelling is counted by itself.
        // A second heading of either would mean that its customers did not stand together.
        QCOMPARE(body.count(u" Group Field: Boston"_qs), 1);
        QCOMPARE(body.count(u" Group Field: BOSTON"_qs), 1);
        const qsizetype boston = body.indexOf(u" Group Field: Boston"_qs);
        QVERIFY(body.indexOf(u"C1|Acme|555-C1"_qs) > boston);
        QVERIFY(body.indexOf(u"C3|Gamma|555-C3"_qs) > boston);
        // C2 belongs to the BOSTON group, which is expected before Boston although C1 has the
        // lower key.
        QVERIFY(body.indexOf(u"C2|Beta|555-C2"_qs) < boston);
    }

    void groupedTotalsOfTheVariants() {
        // Both memos belong to NY: 100.00 + 30.00 applied and 40.00 + 30.00 remained. With groups
        // the closing lines no longer carry the "(ALL)" of the ungrouped listing.
        QStringList body = listing(SalesReport::ByInvoiceCmOnly, 2);
        QVERIFY(
            body.contains(u"Credit Applied (Group) :|130.00|Credit Remained (Group):|70.00"_qs));
        QCOMPARE(body.mid(body.size() - 2), (QStringList{" Total Credit Applied     : 130.00",
                                                         " Total Credit Remained : 70.00"}));
        // NY without memos is C1's 55.00 and C3's .30.
        body = listing(SalesReport::ByItemInvOnly, 2);
        QVERIFY(body.contains(u"Total Sales (Group) :|55.30"_qs));
        QCOMPARE(body.last(), QStringLiteral(" Total Sales Amount     : 67.30"));
        // NY with memos is C1's -45.00 and C3's 30.30, so -14.70.
        body = listing(SalesReport::ByItem, 2);
        QVERIFY(body.contains(u" Group Total(NY) : -14.70"_qs));
    }

    void criteriaOnTheCustomers() {
        listing::ListingRun run = period();
        // The term is added to an existing WHERE clause and so starts with AND; the parameters
        // follow the order of its marks. C2 and C3 remain, with 7.00 + 50.00 = 57.00.
        run.masterWhere = QStringLiteral(" AND customer.uid BETWEEN ? AND ?");
        run.masterParams = {QStringLiteral("C2"), QStringLiteral("C3")};
        QStringList body = listing(SalesReport::ByInvoice, run);
        QCOMPARE(body.filter(u"555-").size(), 2);
        QCOMPARE(body.last(), QStringLiteral(" Total Sales : 57.00"));
        // "Begin With" takes the typed text literally: a "_" matches only itself.
        const auto term =
            report::FilterTerm::of(report::catalogue::salesCustomers(),
                                   {1, 0, QStringLiteral(" A_me "), {}}, m_db.db().engine());
        QVERIFY(term);
        // Starts from a new run, so that the range above does not decide the result. As a LIKE
        // wildcard the underscore would let A_me match Acme.
        run = period();
        term->appendTo(run.masterWhere, run.masterParams);
        QCOMPARE(listing(SalesReport::ByInvoice, run), QStringList{" Total Sales : .00"});
    }

    void pageHeader() {
        const auto doc = listingpages::build(m_direct->connection(),
                                             salescust::salesListing(SalesReport::ByItem), period(),
                                             QStringLiteral("Sales Report By Customer"));
        QVERIFY(doc);
        const QStringList head = listingpages::rows(*doc, 1).mid(0, 5);
        // value() gives empty text for a row that is not there, so a header with too few rows
        // fails in the comparison and does not abort the program.
        QCOMPARE(head.value(0), QStringLiteral("Sales Report By Customer"));
        QCOMPARE(head.value(3), QStringLiteral("Cust No|Name|Telephone"));
        QCOMPARE(head.value(4),
                 QStringLiteral("Item No|Description|Total Qty|Avg Price|Total Sales"));
    }

    void queryReadsByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        for (const SalesReport r : {SalesReport::ByInvoice, SalesReport::ByItem}) {
            // Each listing is planned with and without a range of one customer, since the extra
            // term can lead SQLite to another plan.
            for (const bool one : {false, true}) {
                listing::ListingRun run = period();
                if (one) {
                    run.masterWhere = QStringLiteral(" AND customer.uid BETWEEN ? AND ?");
                    run.masterParams = {QStringLiteral("C1"), QStringLiteral("C1")};
                }
                const listing::ListingQuery q =
                    listing::listingQuery(salescust::salesListing(r), run);
                Recordset plan = m_db.db().query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
                QStringList details;
                for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                    details << plan.value(u"detail").toString();
                const QString text = details.join(u'\n');
                // SQLite writes SCAN where it passes through a whole table or index and SEARCH
                // where it looks up by key.
                QVERIFY2(!text.contains(u"SCAN d") && !text.contains(u"SCAN l"), qPrintable(text));
            }
        }
    }

    void formDefaults() {
        // The defaults need no database, so Form_Load gets null. Both ends of the period are the
        // day set in initTestCase.
        ar_rptar1 form;
        form.Form_Load(nullptr);
        QCOMPARE(form.period().from(), QDate(2024, 4, 2));
        QCOMPARE(form.period().to(), QDate(2024, 4, 2));
        QVERIFY(form.criteria().option(0)->isChecked());
        QCOMPARE(form.criteria().option(0)->text(), QStringLiteral("All Customers"));
        QVERIFY(form.reportType(0)->isChecked());
        QCOMPARE(form.reportType(0)->text(), QStringLiteral("By Invoice"));
        QCOMPARE(form.groupList()->currentText(), QStringLiteral("NONE"));
        QCOMPARE(form.groupList()->count(), 8);
        QCOMPARE(form.criteria().fieldList(0)->count(), 13);
        QCOMPARE(form.title()->text(), QStringLiteral("Sales Report By Customer"));
        QCOMPARE(form.windowTitle(), QStringLiteral(" Sales Report By Customer"));
    }

    // Box 0 is for credit memos and box 1 for invoices. Ticking one clears the other, and a second
    // click on the same box leaves neither ticked, which brings the plain title back.
    void checkBoxesAreExclusive() {
        ar_rptar1 form;
        form.Form_Load(nullptr);
        form.check(1)->click();
        QCOMPARE(form.title()->text(), QStringLiteral("Sales Report By Customer (Invoice Only)"));
        form.check(0)->click();
        QVERIFY(!form.check(1)->isChecked());
        QCOMPARE(form.title()->text(), QStringLiteral("Credit Report By Customer"));
        form.check(0)->click();
        QCOMPARE(form.title()->text(), QStringLiteral("Sales Report By Customer"));
    }

    void dispatch_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("check");  // -1 none, 0 credit memos, 1 invoices
        QTest::addColumn<int>("report");
        QTest::newRow("by invoice") << 0 << -1 << int(SalesReport::ByInvoice);
        QTest::newRow("invoices only") << 0 << 1 << int(SalesReport::ByInvoiceInvOnly);
        QTest::newRow("credit memos only") << 0 << 0 << int(SalesReport::ByInvoiceCmOnly);
        QTest::newRow("by item") << 1 << -1 << int(SalesReport::ByItem);
        QTest::newRow("by item, invoices only") << 1 << 1 << int(SalesReport::ByItemInvOnly);
        QTest::newRow("by item, credit memos only") << 1 << 0 << int(SalesReport::ByItemCmOnly);
    }
    void dispatch() {
        QFETCH(int, type);
        QFETCH(int, check);
        QFETCH(int, report);
        ar_rptar1 form;
        form.Form_Load(nullptr);
        form.reportType(type)->setChecked(true);
        if (check >= 0)
            form.check(check)->click();
        QList<std::pair<int, bool>> calls;
        // This builder only records its arguments, so neither button prints or shows anything.
        // Both must ask for the same report and differ in the preview flag alone.
        form.setBuilder([&](int r, bool preview) { calls.append({r, preview}); });
        form.btnprint_Click();
        form.btnpreview_Click();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls.at(0).second, false);
        QCOMPARE(calls.at(1).second, true);
        QCOMPARE(calls.at(1).first, calls.at(0).first);
        // Compares addresses and not contents: the form must hand out the very descriptor that
        // salesListing returns.
        QVERIFY(&form.listingOf(calls.at(0).first) ==
                &salescust::salesListing(SalesReport(report)));
    }

    // The term names its field by position, here 10, so a field put in or moved ahead of it in the
    // catalogue would point the term at another column and fail here.
    void customerTypeFiltersPriceLevel() {
        const auto term =
            report::FilterTerm::of(report::catalogue::salesCustomers(),
                                   {10, 1, QStringLiteral("W"), {}}, Connection::Engine::Sqlite);
        QVERIFY(term);
        QVERIFY(term->sql.startsWith(u"customer.pricelevel "));
    }

    void invalidStartDate() {
        ar_rptar1 form;
        form.Form_Load(m_direct.get());
        // A window that is not shown gets no keyboard focus, and the last check needs the focus
        // back in the start date's box.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.period().box(0)->setText(QStringLiteral("13/45/99"));
        // In place before the click, because the message comes up inside btnprint_Click. Month 13
        // and day 45 make no valid date.
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        form.btnprint_Click();
        QCOMPARE(script.messages(), QStringList{report::PeriodRange::invalidDateMessage()});
        QCOMPARE(QApplication::focusWidget(), form.period().box(0));
    }

    // By hand, on the report generator's database: LEDGER_BIG_COMPANY names its file (or, with
    // "DSN=" or "DRIVER=", its server database). Whole listings built, pages and all, their lines
    // read by their index. Their times are measured by bench/reportcompanybench.
    void bigCompany_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QString>("key");
        const QDate june(2024, 6, 1), year(2024, 1, 1), end(2024, 12, 31);
        const int inv = int(SalesReport::ByInvoice), item = int(SalesReport::ByItem);
        // Numbers from 100 up stand for purchase listings and lower ones for sales listings;
        // bigCompany takes the 100 off again. Both kinds fit one column only while the sales
        // reports stay below 100.
        const int purchase = 100 + int(purchvendor::PurchaseReport::ByInvoiceAndItem);
        QTest::newRow("by invoice, a month") << inv << june << QDate(2024, 6, 30) << QString();
        QTest::newRow("by item, a month") << item << june << QDate(2024, 6, 30) << QString();
        QTest::newRow("by invoice, a year") << inv << year << end << QString();
        QTest::newRow("by item, a year") << item << year << end << QString();
        QTest::newRow("purchases, a year") << purchase << year << end << QString();
        QTest::newRow("one customer's year") << inv << year << end << "C000123";
        QTest::newRow("one customer's items") << item << year << end << "C000123";
        QTest::newRow("one vendor's year") << purchase << year << end << "V00123";
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(int, report);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QString, key);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // The first row opens the database and the later ones use it again, until cleanupTestCase
        // closes it.
        std::unique_ptr<Connection>& big = m_big;
        if (!big)
            big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        const listing::ListingDescriptor& d =
            report >= 100 ? purchvendor::purchaseListing(purchvendor::PurchaseReport(report - 100))
                          : salescust::salesListing(SalesReport(report));
        listing::ListingRun run = period(from, to);
        // The same key at both ends picks a single customer or vendor. The table's name comes from
        // the descriptor, so one term fits both kinds of listing.
        if (!key.isEmpty()) {
            run.masterWhere = u" AND "_qs + d.master.table + u".uid BETWEEN ? AND ?"_qs;
            run.masterParams = {key, key};
        }
        const auto doc = listingpages::build(*big, d, run);
        QVERIFY(doc);
        // The plan is read only on a SQLite file, as a server does not know EXPLAIN QUERY PLAN.
        if (!server) {
            const listing::ListingQuery q = listing::listingQuery(d, run);
            Recordset plan = big->query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
            QStringList details;
            for (plan.moveFirst(); !plan.eof(); plan.moveNext())
                details << plan.value(u"detail").toString();
            const QString text = details.join(u'\n');
            QVERIFY2(!text.contains(u"SCAN d") && !text.contains(u"SCAN l"), qPrintable(text));
        }
    }

    void renderForm() {
        ar_rptar1 form;
        form.Form_Load(nullptr);
        // Puts the criteria panel under "Filter By" for the picture, which is saved but compared
        // with nothing.
        form.criteria().option(2)->click();
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.grab().save(renderPath(QStringLiteral("i68-ar_rptar1.png")));
    }

private:
    // The group is an index into the form's list of groupings, where 0 is NONE.
    QStringList listing(SalesReport r, int group = 0) {
        listing::ListingRun run = period();
        run.groupIndex = group;
        return listing(r, run);
    }
    QStringList listing(SalesReport r, const listing::ListingRun& run) {
        const auto doc =
            listingpages::build(m_direct->connection(), salescust::salesListing(r), run);
        // A failed build becomes a row of its own, so the caller's comparison reports it and no
        // null document is read.
        if (!doc)
            return {QStringLiteral("failed")};
        // Rows above this height are the page header, which pageHeader checks separately.
        return listingpages::body(*doc, 1900);
    }

    // Declared first and so destroyed last: m_direct goes before the database it is connected to.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    // The benchmarks' database, closed before the application ends.
    std::unique_ptr<Connection> m_big;
};

QTEST_MAIN(TestSalesCust)
#include "tst_salescust.moc"
