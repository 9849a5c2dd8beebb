/*
 * Checks the purchase history by vendor in its three listings: the text each prints, how it breaks
 * over pages, and the form that prints it. The tests of layout hand a descriptor and a period to
 * listingpages::build and compare the rows read back from the finished document, while the tests
 * of the form press its buttons or call its print routine and look at what reaches a recording
 * sink. The small fixture of initTestCase serves layouts and groupedSpelling; tests with long or
 * oversized data fill a TestDatabase of their own. The clock set there holds for the whole run,
 * and the printed header depends on it.
 */
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <array>

#include "base/Clock.h"
#include "base/Money.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/PeriodRange.h"
#include "reports/purchvendor/PurchaseListings.h"
#include "reports/purchvendor/po_rptpo1.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

using purchvendor::PurchaseReport;

namespace {

// The period takes in its first day: several tests date their documents on kFrom itself and expect
// them listed.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);
// Runs of rows around the end of a page, where a break falls among the last rows and the
// closing lines, and one that runs well onto a second page.
constexpr std::array kLongRuns{46, 48, 49, 50, 51, 52, 60};

// The phone number is made from the vendor number, so V1 prints as V1|Vend One|555-V1. The state
// is what groupedSpelling groups by.
void vendor(Connection& c, const QString& uid, const QString& name, const QString& st) {
    c.execute("INSERT INTO vendor (uid, uname, tel, st) VALUES (?, ?, ?, ?)",
              {uid, name, QStringLiteral("555-") + uid, st});
}

// The due date is 30 days on, so a document of 03/05/24 prints 04/04/24, and the balance equals
// the total, which is why both amounts of an invoice row read alike. Amounts come in cents: 3000
// prints as 30.00.
void document(Connection& c, const QString& invno, const QString& vendor, QDate date,
              const QString& type, qint64 cents, int ordtype = 0) {
    const Money total = Money::fromCents(cents);
    c.execute(
        "INSERT INTO poinv (invno, custno, invdate, duedate, type, total, balance, ordtype) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {invno, vendor, date, date.addDays(30), type, QVariant::fromValue(total),
         QVariant::fromValue(total), ordtype});
}

// Runs on through all tests and databases, so no two detail lines share an autonum, whichever test
// adds them.
int gLine = 0;
// The price in the listings is in no column set here. It comes out as extended over quantity: 10 /
// 10 = 1.00 for IA and 20 / 1 = 20.00 for IB on P1.
void line(Connection& c, const QString& invno, const QString& item, double qty, double extended) {
    c.execute(
        "INSERT INTO poinvdetail (autonum, invno, itemno, qshp, actualqty, extended) "
        "VALUES (?, ?, ?, ?, 1, ?)",
        {QString::number(++gLine), invno, item, qty, extended});
}

// Group 0 leaves the listing ungrouped; groupedSpelling passes 2 to group the vendors by state.
listing::ListingRun period(int group = 0) {
    listing::ListingRun run;
    run.from = kFrom;
    run.to = kTo;
    run.groupIndex = group;
    return run;
}

}  // namespace

// The purchase history by vendor on a fixture of vendors and purchase documents, on the
// database under test, and its form.
class TestPurchVendor : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        vendor(c, "V1", "Vend One", "NY");
        vendor(c, "V2", "Vend Two", "CA");
        // Alpha and Beta can only print from this table, as the detail lines that line() adds
        // carry no description.
        c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES ('IA', '', '', 'Alpha')");
        c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES ('IB', '', '', 'Beta')");
        // The two lines of P1 add up to its total, 10 + 20 = 30.00. P2 takes 5.00 off and has no
        // lines, so V1 comes to 25.00 by invoice but stays at 30.00 by item.
        document(c, "P1", "V1", QDate(2024, 3, 5), "INV", 3000);
        line(c, "P1", "IA", 10, 10);
        line(c, "P1", "IB", 1, 20);
        document(c, "P2", "V1", QDate(2024, 3, 6), "D/M", -500);
        // With ordtype -1, P3 must appear in no listing, although its date is in the period and it
        // has a line: V2 totals 12.00, not 52.00.
        document(c, "P3", "V2", QDate(2024, 3, 7), "INV", 4000, -1);
        line(c, "P3", "IA", 5, 50);
        // P4 has no lines. By item, V2 still gets its row and a summary of .00, where a quantity
        // of 0 gives a price of .00.
        document(c, "P4", "V2", QDate(2024, 3, 8), "INV", 1200);
        // The listings read the rows through a connection of their own, not the one that wrote
        // them.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    // The report travels through the data table as an int and is cast back to PurchaseReport in
    // the test. The leading blanks of the total rows are part of the text and are compared too.
    void layouts_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("top");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("by invoice and item")
            << int(PurchaseReport::ByInvoiceAndItem) << 2100
            << QStringList{"V1|Vend One|555-V1",
                           "P1|INV|03/05/24|04/04/24|30.00|30.00",
                           "IA|Alpha|10|1.00|10.00",
                           "IB|Beta|1|20.00|20.00",
                           "P2|D/M|03/06/24|04/05/24|-5.00|-5.00",
                           " Total Purchase for this Vendor : 25.00",
                           "V2|Vend Two|555-V2",
                           "P4|INV|03/08/24|04/07/24|12.00|12.00",
                           " Total Purchase for this Vendor : 12.00",
                           " Total Purchase : 37.00"};
        QTest::newRow("by invoice") << int(PurchaseReport::ByInvoice) << 1900
                                    << QStringList{"V1|Vend One|555-V1",
                                                   "P1|INV|03/05/24|04/04/24|30.00|30.00",
                                                   "P2|D/M|03/06/24|04/05/24|-5.00|-5.00",
                                                   " Total Purchase for this Vendor : 25.00",
                                                   "V2|Vend Two|555-V2",
                                                   "P4|INV|03/08/24|04/07/24|12.00|12.00",
                                                   " Total Purchase for this Vendor : 12.00",
                                                   " Total Purchase : 37.00"};
        // The price in a summary is amount over quantity, not the mean of the item prices: V1 has
        // 10 + 1 = 11 pieces for 30.00, and 30 / 11 = 2.73.
        QTest::newRow("by item") << int(PurchaseReport::ByItem) << 1900
                                 << QStringList{"V1|Vend One|555-V1",
                                                "IA|Alpha|10|1.00|10.00",
                                                "IB|Beta|1|20.00|20.00",
                                                " Summary for this Vendor : |11.00|2.73|30.00",
                                                "V2|Vend Two|555-V2",
                                                " Summary for this Vendor : |.00|.00|.00",
                                                " Total Purchase : 30.00"};
    }
    void layouts() {
        QFETCH(int, report);
        QFETCH(int, top);
        QFETCH(QStringList, expected);
        const listing::ListingDescriptor& d = purchvendor::purchaseListing(PurchaseReport(report));
        QCOMPARE(d.marginTop, top);
        const auto doc = listingpages::build(m_direct->connection(), d, period());
        QVERIFY(doc);
        QCOMPARE(listingpages::body(*doc, top), expected);
        // Read without a top margin, rows() starts with the header, whose first line is T in this
        // document; body() above leaves the header out.
        QCOMPARE(listingpages::rows(*doc, 1).first(), QStringLiteral("T"));
        // Nothing of the body above the top margin.
        for (const page::TextRun& run : doc->textRuns(1)) {
            // body() gives texts only, so the position of the vendor row is checked here by
            // itself.
            if (run.text.startsWith(u"V1"))
                QCOMPARE(run.box.top(), top);
        }
    }

    // Vendor, invoice and item numbers, names and descriptions as long as their columns in the
    // tables, a quantity of 9,999,999 and amounts of 99,999,999.99: a text longer than its
    // column wraps inside it, and no text prints over another or as marks.
    void fullSizeValuesStayInTheirColumns_data() {
        QTest::addColumn<int>("report");
        QTest::newRow("by invoice and item") << int(PurchaseReport::ByInvoiceAndItem);
        QTest::newRow("by item") << int(PurchaseReport::ByItem);
    }
    void fullSizeValuesStayInTheirColumns() {
        QFETCH(int, report);
        TestDatabase db;
        Connection& c = db.db();
        const QString vendorNo = QStringLiteral("VEND-000000000000001");
        const QString invno = QStringLiteral("PINV-000000000000001");
        const QString uid = QStringLiteral("HD-EXT-CORD-100FT-ORANGE-00001");
        const QString name = QStringLiteral("Heavy Duty Industrial Extension Cord 100ft Orange");
        c.execute("INSERT INTO vendor (uid, uname, tel, st) VALUES (?, ?, '555-0100', 'CA')",
                  {vendorNo, QStringLiteral("Northwest Industrial Supply and Equipment Co Ltd.")});
        c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
                  {uid, name});
        // 9999999999 cents are 99,999,999.99.
        document(c, invno, vendorNo, QDate(2024, 3, 5), "INV", 9999999999);
        // Ten lines of one item come to 10 x 999,999.9 = 9,999,999 in quantity and 10 x
        // 9,999,999.99 = 99,999,999.90 in amount, so the widest figures arise as sums and not on
        // any single line.
        for (int i = 0; i < 10; ++i)
            line(c, invno, uid, 999999.9, 9999999.99);
        // line() leaves the description out, so it is filled in for all ten lines at once, which
        // has to come after they are inserted.
        c.execute("UPDATE poinvdetail SET description = ?", {name});
        const listing::ListingDescriptor& d = purchvendor::purchaseListing(PurchaseReport(report));
        const auto doc = listingpages::build(c, d, period());
        QVERIFY(doc);
        // Joining both lists lets a failure name everything found in one run.
        const QStringList defects =
            pagegeometry::defects(*doc) + pagegeometry::figuresAsMarks(*doc);
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join(u'\n')));
    }

    // Grouped by state, V2 in CA comes before V1 in NY although its number is higher. The rows of
    // the first group start with a blank and those of the second do not, and the test holds the
    // listing to exactly that.
    void groupedSpelling() {
        const auto doc =
            listingpages::build(m_direct->connection(),
                                purchvendor::purchaseListing(PurchaseReport::ByInvoice), period(2));
        QVERIFY(doc);
        const QStringList groups = listingpages::body(*doc, 1900).filter(u"Group");
        const QStringList expected{" Group Field: CA", " Group Total(CA) : 12.00",
                                   "Group Field: NY", "Group Total(NY) : 25.00"};
        QCOMPARE(groups, expected);
    }

    // Goes the whole way through the form: dates and report are set, the button is pressed, and
    // the document comes back from the sink. Ninety invoices of one vendor run past the first
    // page, so the header is also read on a page that goes on.
    void everyPageHasItsHeader() {
        TestDatabase db;
        vendor(db.db(), "V1", "Vend One", "NY");
        for (int i = 0; i < 90; ++i)
            document(db.db(), QStringLiteral("Q%1").arg(i, 3, 10, QChar(u'0')), "V1", kFrom, "INV",
                     100);
        DirectTable direct(db.connect());
        // One printer, also the default, is made known to the catalog, so the result does not hang
        // on the printers of the machine. The guard lifts this on each way out, including a failed
        // QVERIFY, which returns early.
        page::PrinterCatalog::setForTesting(QStringList{"P1"}, QStringLiteral("P1"));
        const auto restore = qScopeGuard([] { page::PrinterCatalog::setForTesting(std::nullopt); });
        po_rptpo1 form;
        form.Form_Load(&direct);
        form.period().setDates(kFrom, kTo);
        // Type 2 is by invoice and item, the listing whose top margin of 2100 the last check in
        // the loop relies on.
        form.reportType(2)->setChecked(true);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        // Has to exist before the click, so that a dialog coming up during the print would be
        // logged.
        Dialogs::Script script;
        form.btnprint_Click();
        QVERIFY(script.log().isEmpty());
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        // With a single page the loop would prove nothing about a header that repeats.
        QVERIFY(doc.pageCount() >= 2);
        for (int n = 1; n <= doc.pageCount(); ++n) {
            const QStringList rows = listingpages::rows(doc, n);
            QCOMPARE(rows.value(0), QStringLiteral("Purchase History Report By Vendor"));
            QCOMPARE(rows.value(1), QStringLiteral("Selected Date :03/01/24~03/31/24"));
            // The page count has to be that of the finished document on the first page too: two
            // pages read 1/2 and 2/2.
            QCOMPARE(rows.value(2), QStringLiteral("Date :04/02/24 09:05  By:%1|Page: %2/%3")
                                        .arg(report::gReportUserId)
                                        .arg(n)
                                        .arg(doc.pageCount()));
            QCOMPARE(rows.value(5),
                     QStringLiteral("Item No.|Description|Total Qty|Price|Total Purchase"));
            // Finds the highest body row by its text: the invoices run from Q000 to Q089 and so
            // start with Q0. INT_MAX lets the first match replace it.
            int top = INT_MAX;
            for (const page::TextRun& run : doc.textRuns(n)) {
                if (run.text.startsWith(u"Q0") || run.text.startsWith(u"V1|"))
                    top = qMin(top, run.box.top());
            }
            QVERIFY2(top >= 2100, qPrintable(QString::number(top)));
        }
        // 850 by 1100 dots make a letter page at 100 to the inch. The picture is for looking at;
        // nothing is compared with it.
        QImage image(850, 1100, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(doc.page(1), painter, QRectF(0, 0, 850, 1100));
        // The painter has to be done with the image before the image is saved.
        painter.end();
        image.save(renderPath(QStringLiteral("i68-purchvendor-page1.png")));
    }

    // A vendor whose rows run over a page break: the page it runs onto starts with its row
    // again (by invoice and item, followed by the invoice whose items go on), and its total
    // and the report's never start a page without the vendor's last row.
    void longVendorKeepsItsHeading_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<int>("rows");
        const struct {
            const char* name;
            PurchaseReport report;
        } reports[] = {{"by invoice", PurchaseReport::ByInvoice},
                       {"by item", PurchaseReport::ByItem},
                       {"by invoice and item", PurchaseReport::ByInvoiceAndItem}};
        // Three reports with seven run lengths give 21 cases. The name is a plain C string because
        // addRow formats like printf.
        for (const auto& r : reports)
            for (int rows : kLongRuns)
                QTest::addRow("%s, %d rows", r.name, rows) << int(r.report) << rows;
    }
    void longVendorKeepsItsHeading() {
        QFETCH(int, report);
        QFETCH(int, rows);
        TestDatabase db;
        vendor(db.db(), "V1", "Vend One", "NY");
        const bool byInvoice = PurchaseReport(report) == PurchaseReport::ByInvoice;
        // By invoice, each row is a document of its own. In the other two reports the rows are
        // items, all on the single document Q000, each with its own number so that none merge by
        // item. Padding to three digits keeps the numbers in order when sorted as text.
        for (int i = 0; i < (byInvoice ? rows : 1); ++i)
            document(db.db(), QStringLiteral("Q%1").arg(i, 3, 10, QChar(u'0')), "V1", kFrom, "INV",
                     100);
        if (!byInvoice)
            for (int i = 0; i < rows; ++i)
                line(db.db(), "Q000", QStringLiteral("I%1").arg(i, 3, 10, QChar(u'0')), 1, 1);
        const listing::ListingDescriptor& d = purchvendor::purchaseListing(PurchaseReport(report));
        const auto doc = listingpages::build(db.db(), d, period());
        QVERIFY(doc);
        // Only the longest run, 60 rows, has to reach a second page; the shorter ones may end
        // before the break or after it.
        QVERIFY(rows < kLongRuns.back() || doc->pageCount() >= 2);
        for (const listingpages::PageStart& start : listingpages::pageStarts(*doc, d.marginTop)) {
            // A total that started a page alone would fail here, since the row found would be the
            // total's and not the vendor's.
            QVERIFY2(start.row == u"V1|Vend One|555-V1" && start.bold,
                     qPrintable(QStringLiteral("page %1: %2").arg(start.page).arg(start.row)));
            // The invoice over its items again, marked so that it is counted once.
            if (PurchaseReport(report) == PurchaseReport::ByInvoiceAndItem)
                QVERIFY(listingpages::rows(*doc, start.page, d.marginTop)
                            .value(1)
                            .startsWith(u"Q000 (continued)|INV|"));
        }
        // Every row once, the repeated headings apart, and the totals last.
        const QStringList body = listingpages::body(*doc, d.marginTop);
        // Repeated vendor rows start with V and are not counted. By invoice and item the items are
        // counted, so Q000 and its continued row play no part.
        QCOMPARE(body.filter(QRegularExpression(byInvoice ? QStringLiteral("^Q\\d")
                                                          : QStringLiteral("^I\\d")))
                     .size(),
                 rows);
        QVERIFY(body.last().startsWith(u" Total Purchase : "));
        if (PurchaseReport(report) == PurchaseReport::ByInvoiceAndItem && rows == kLongRuns.back())
            picture::savePage(*doc, 2, QStringLiteral("purchvendor-invoice-continued.png"));
    }

    // By invoice and item, an invoice's row goes with its first item: no page ends with it,
    // and an invoice whose items go on over a page break stands on the next page again marked
    // "(continued)". Counted without the marked rows, every invoice prints once, and its items
    // all.
    void invoiceGoesWithItsFirstItem_data() {
        QTest::addColumn<int>("documents");
        for (int n = 16; n <= 40; n += 2)
            QTest::addRow("%d invoices", n) << n;
    }
    void invoiceGoesWithItsFirstItem() {
        QFETCH(int, documents);
        TestDatabase db;
        vendor(db.db(), "V1", "Vend One", "NY");
        // Invoices take 1, 2, 3 and 4 items in turn, so the breaks meet invoices of different
        // length. Each four have 10 items, and 16 invoices have 40.
        for (int i = 0; i < documents; ++i) {
            const QString no = QStringLiteral("Q%1").arg(i, 3, 10, QChar(u'0'));
            // The day wraps after 28, which keeps the dates inside the period: the fortieth
            // invoice has i = 39 and falls on 03/12.
            document(db.db(), no, "V1", kFrom.addDays(i % 28), "INV", 100);
            for (int k = 0; k < 1 + i % 4; ++k)
                line(db.db(), no, QStringLiteral("I%1").arg(k), 1, 1);
        }
        const listing::ListingDescriptor& d =
            purchvendor::purchaseListing(PurchaseReport::ByInvoiceAndItem);
        const auto doc = listingpages::build(db.db(), d, period());
        QVERIFY(doc);
        QVERIFY(doc->pageCount() >= 2);
        QStringList invoices;
        int items = 0;
        for (int p = 1; p <= doc->pageCount(); ++p) {
            const QStringList rows = listingpages::rows(*doc, p, d.marginTop);
            QVERIFY(!rows.isEmpty());
            // The last page closes with the report's total, so the rule is tested on the pages
            // before it.
            if (p < doc->pageCount())
                QVERIFY2(
                    !rows.last().startsWith(u'Q'),
                    qPrintable(QStringLiteral("page %1 ends with %2").arg(p).arg(rows.last())));
            for (const QString& row : rows) {
                // The mark belongs to the first field, as in Q000 (continued), so that field is
                // cut out before its end is tested.
                if (row.startsWith(u'Q') && !row.section(u'|', 0, 0).endsWith(u"(continued)"))
                    invoices << row.section(u'|', 0, 0);
                items += row.startsWith(u'I') ? 1 : 0;
            }
        }
        QCOMPARE(invoices.size(), documents);
        // Equal counts alone would pass if one invoice printed twice and another not at all; the
        // set drops duplicates and so catches it.
        QCOMPARE(QSet<QString>(invoices.begin(), invoices.end()).size(), documents);
        int want = 0;
        // For 18 invoices this gives 4 x 10 + 1 + 2 = 43.
        for (int i = 0; i < documents; ++i)
            want += 1 + i % 4;
        QCOMPARE(items, want);
        QCOMPARE(pagegeometry::defects(*doc), QStringList());
    }

    // The form is loaded while the connection still works, so that the failure falls in the build.
    // Afterwards printListing has to return false with one message shown, no job in the sink, no
    // wait cursor left and no preview open.
    void failureDiscardsTheDocument() {
        TestDatabase db;
        vendor(db.db(), "V1", "Vend One", "NY");
        document(db.db(), "P1", "V1", kFrom, "INV", 100);
        DirectTable direct(db.connect());
        po_rptpo1 form;
        form.Form_Load(&direct);
        form.period().setDates(kFrom, kTo);
        // The connection goes and cannot come back.
        direct.connection().close();
        // Opening again would now go to a source that cannot be opened. Which text does that
        // depends on the engine: a path for Sqlite, a driver string otherwise.
        direct.connection().setDataSource(
            direct.connection().engine() == Connection::Engine::Sqlite
                ? QStringLiteral("/nonexistent/folder/company.tdb")
                : QStringLiteral("DRIVER={No Such Driver};SERVER=nowhere"));
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        // The answer is queued beforehand, because the message comes up inside printListing.
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.printListing(0, false));
        QCOMPARE(script.calls(Dialogs::CallKind::Message).size(), 1);
        QVERIFY(sink.jobs().empty());
        QVERIFY(!QApplication::overrideCursor());
        QVERIFY(!fVantorPrint::isLoaded() || !fVantorPrint::instance().isVisible());
    }

    // Works without a database: Form_Load gets a null table, and a builder that only notes the
    // report number takes the place of the real one.
    void formDefaultsAndDispatch() {
        po_rptpo1 form;
        form.Form_Load(nullptr);
        QCOMPARE(form.title()->text(), QStringLiteral("Purchase History Report By Vendor"));
        QCOMPARE(form.criteria().option(0)->text(), QStringLiteral("All Vendors"));
        // Qt shows the doubled ampersand as one; a single one would mark a shortcut key.
        QCOMPARE(form.reportType(2)->text(), QStringLiteral("By Invoice && Item"));
        QCOMPARE(form.groupList()->count(), 6);
        QCOMPARE(form.criteria().fieldList(0)->count(), 11);
        QList<int> calls;
        form.setBuilder([&](int r, bool) { calls.append(r); });
        for (int i : {0, 1, 2}) {
            form.reportType(i)->setChecked(true);
            form.btnpreview_Click();
        }
        QCOMPARE(calls, (QList<int>{0, 1, 2}));
        // Compares addresses: the form has to use the very descriptors that the other tests check,
        // not copies of them.
        QVERIFY(&form.listingOf(1) == &purchvendor::purchaseListing(PurchaseReport::ByItem));
        QVERIFY(&form.listingOf(2) ==
                &purchvendor::purchaseListing(PurchaseReport::ByInvoiceAndItem));
        const auto term =
            report::FilterTerm::of(report::catalogue::purchaseVendors(),
                                   {8, 1, QStringLiteral("W"), {}}, Connection::Engine::Sqlite);
        // An empty term fails before it is read. The blank after pricelevel keeps out a column
        // whose name only starts the same way.
        QVERIFY(term && term->sql.startsWith(u"vendor.pricelevel "));
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.grab().save(renderPath(QStringLiteral("i68-po_rptpo1.png")));
    }

private:
    TestDatabase m_db;
    // Declared after m_db and so destroyed before it, while the database still stands.
    std::unique_ptr<DirectTable> m_direct;
};

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here; without it the program would not link.
QTEST_MAIN(TestPurchVendor)
#include "tst_purchvendor.moc"
