/*
 * Checks the sales by salesperson listings from database to page: rows are inserted in a test
 * database, a listing is built into a paged document, and the text read back from its pages is
 * compared with literal rows. initTestCase fills one fixture that most tests share, so a changed
 * row there shifts the totals expected in several of them. build chooses between the plain path
 * and the grouped one, and listing reduces a plain document to its body rows. The page break test
 * fills a database of its own, the form tests drive ar_rptasp over the shared fixture, and the
 * large database test runs only when an environment variable names its source.
 */
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QTest>
#include <array>

#include "base/Clock.h"
#include "base/Money.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PeriodRange.h"
#include "reports/salesrep/SalespersonListings.h"
#include "reports/salesrep/ar_rptasp.h"
#include "tests/reports/ListingPages.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

using salesrep::SalespersonReport;

namespace {

// The period of the shared runs. Fixture documents are dated against it: S5, on April 1, falls one
// day after its end and must stay out of the listings.
const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);
// Runs of rows around the end of a page, where a break falls among the last rows and the
// closing lines, and one that runs well onto a second page.
constexpr std::array kLongRuns{46, 48, 49, 50, 51, 52, 60};

// The name and telephone are derived from the uid, so C1 becomes "Cust C1" and "555-C1". The city
// is the field that the filter and the grouping tests work on.
void customer(Connection& c, const QString& uid, const QVariant& city) {
    c.execute("INSERT INTO customer (uid, uname, tel, city) VALUES (?, ?, ?, ?)",
              {uid, QStringLiteral("Cust ") + uid, QStringLiteral("555-") + uid, city});
}

void employee(Connection& c, const QString& uid, const QString& name) {
    c.execute("INSERT INTO employee (uid, uname) VALUES (?, ?)", {uid, name});
}

// The balance starts equal to the total, so both amounts of a listed row agree. The due date is 30
// days after the invoice date: March 5 gives 04/04/24. The amount is in cents, so 10000 prints as
// 100.00.
void document(Connection& c, const QString& invno, const QString& salesman, const QString& custno,
              QDate date, const QString& type, qint64 cents) {
    const Money total = Money::fromCents(cents);
    c.execute(
        "INSERT INTO soinv (invno, salesman, custno, invdate, duedate, type, total, balance) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {invno, salesman, custno, date, date.addDays(30), type, QVariant::fromValue(total),
         QVariant::fromValue(total)});
}

// Numbers the detail rows across all databases of the run. It is never reset, so autonum stays
// unique within each of them, though it need not start at 1 there.
int gLine = 0;
// The item need not exist in the item table: its number then prints with "** Not Found **" as its
// name.
void line(Connection& c, const QString& invno, const QString& item, double qty, double extended) {
    c.execute(
        "INSERT INTO soinvdetail (autonum, invno, itemno, qshp, actualqty, extended) "
        "VALUES (?, ?, ?, ?, 1, ?)",
        {QString::number(++gLine), invno, item, qty, extended});
}

void item(Connection& c, const QString& uid, const QString& name) {
    c.execute("INSERT INTO item (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)", {uid, name});
}

// Group 0 is used for the plain listing, and 1 groups by the customer's city, as groupedByCity
// shows.
listing::ListingRun period(int group = 0) {
    listing::ListingRun run;
    run.from = kFrom;
    run.to = kTo;
    run.groupIndex = group;
    return run;
}

}  // namespace

// The sales by salesperson on a fixture of salespersons, customers and documents, on the
// database under test: by invoice plain and grouped by a customer field, and by item.
class TestSalesRep : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests. The clock is a global override, held at a fixed moment after the
    // period so that no result depends on the day of the run; cleanupTestCase lifts it.
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(9, 5)));
        Connection& c = m_db.db();
        employee(c, "E1", "Ann");
        employee(c, "E2", "Bob");
        customer(c, "C1", "Boston");
        // The same city as C1 but for its case: the filter must take both, while the grouping must
        // keep them apart.
        customer(c, "C2", "BOSTON");
        customer(c, "C3", "Albany");
        item(c, "I1", "Widget");
        item(c, "I2", "Bolt");
        item(c, "I3", "Nut");
        document(c, "S1", "E1", "C1", QDate(2024, 3, 5), "INV", 10000);
        document(c, "S2", "E1", "C2", QDate(2024, 3, 6), "C/M", -4000);
        // The service document is absent from the listing by invoice, but its line counts by item:
        // IX with 7.00.
        document(c, "S3", "E1", "C1", QDate(2024, 3, 7), "SRV", 700);
        // The deposit appears in neither listing. Its 900.00 line would show at once in the 79.00
        // total by item.
        document(c, "S4", "E1", "C1", QDate(2024, 3, 8), "DEP", 900);
        document(c, "S5", "E1", "C3", QDate(2024, 4, 1), "INV", 99900);
        // The next two documents cover the missing names: S6 has no salesperson, and S7 names a
        // salesperson and a customer that are in neither table.
        document(c, "S6", "", "C1", QDate(2024, 3, 9), "INV", 1000);
        document(c, "S7", "ZZ", "CX", QDate(2024, 3, 9), "INV", 500);
        document(c, "S8", "E2", "C3", QDate(2024, 3, 10), "INV", 2000);
        // A document of zero still gets its row, and prints 0.00, unlike the .00 of a salesperson
        // with nothing to add up.
        document(c, "S9", "E1", "C1", QDate(2024, 3, 11), "INV", 0);
        // 2.5 and 3.5 tell half to even from half up: they print as 2 and 4, where half up would
        // give 3 and 4.
        line(c, "S1", "I1", 2.5, 25);
        line(c, "S1", "I2", 3.5, 35);
        line(c, "S2", "I3", 0, 12);
        line(c, "S3", "IX", 1, 7);
        line(c, "S4", "I1", 9, 900);
        // The listings and the forms read through this table's connection, while the fixture is
        // written through m_db.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() {
        m_big.reset();
        Clock::setForTesting(std::nullopt);
    }

    // Salespersons come in order of their number, with the blank one first. Ann's total is 100.00
    // - 40.00 + 0.00 = 60.00, and the report total is 10.00 + 60.00 + 20.00 + 5.00 = 95.00.
    void byInvoice() {
        const QStringList expected{
            "** NO SALESPERSON NO|*** Salesperson not Specified",
            "S6|INV|03/09/24|04/08/24|10.00|10.00",
            " Total Sales for this Salesperson : 10.00     Total Balance : 10.00",
            "E1|Ann",
            "S1|INV|03/05/24|04/04/24|100.00|100.00",
            "S2|C/M|03/06/24|04/05/24|-40.00|-40.00",
            "S9|INV|03/11/24|04/10/24|0.00|0.00",
            " Total Sales for this Salesperson : 60.00     Total Balance : 60.00",
            "E2|Bob",
            "S8|INV|03/10/24|04/09/24|20.00|20.00",
            " Total Sales for this Salesperson : 20.00     Total Balance : 20.00",
            "ZZ|*** Not Found ***",
            "S7|INV|03/09/24|04/08/24|5.00|5.00",
            " Total Sales for this Salesperson : 5.00     Total Balance : 5.00",
            " Total Sales : 95.00     Total Balance : 95.00"};
        QCOMPARE(listing(SalespersonReport::ByInvoice, period()), expected);
    }

    // The filter narrows the documents: a salesperson whose documents all fail it keeps its
    // heading and .00; a document without its customer meets no filter.
    void filterNarrowsTheDocuments() {
        // The condition on the customer is already in rowWhere when the term is added, so this
        // also checks that appendTo extends the text and its parameters instead of replacing them.
        listing::ListingRun run = period();
        run.rowWhere = QStringLiteral(" AND customer.uid IS NOT NULL");
        // The value has blanks around it and is in lower case, yet it must match both "Boston" and
        // "BOSTON": Ann keeps S1, S2 and S9, so 60.00. Bob's only customer is in Albany, and ZZ's
        // document has no customer row, so both end at .00.
        const auto term = report::FilterTerm::of(
            salesrep::salespersonFilter(), {3, 0, QStringLiteral(" bos "), {}}, m_db.db().engine());
        QVERIFY(term);
        term->appendTo(run.rowWhere, run.rowParams);
        const QStringList body = listing(SalespersonReport::ByInvoice, run);
        QCOMPARE(body.filter(u"Total Sales for"),
                 (QStringList{" Total Sales for this Salesperson : 10.00     Total Balance : 10.00",
                              " Total Sales for this Salesperson : 60.00     Total Balance : 60.00",
                              " Total Sales for this Salesperson : .00     Total Balance : .00",
                              " Total Sales for this Salesperson : .00     Total Balance : .00"}));
        QVERIFY(body.contains(u"E2|Bob"_qs));
        QVERIFY(!body.contains(u"S8|INV|03/10/24|04/09/24|20.00|20.00"_qs));
        // The salesperson of the invoice.
        const auto own = report::FilterTerm::of(
            salesrep::salespersonFilter(), {7, 1, QStringLiteral("E2"), {}}, m_db.db().engine());
        QVERIFY(own && own->sql.startsWith(u"d.salesman"));
    }

    // Grouped by city: each salesperson after the first on a new page, "Boston" and "BOSTON"
    // two contiguous groups, a document without its customer under "Not Found".
    void groupedByCity() {
        // Four salespersons give four pages: the blank one, Ann, Bob and ZZ. Ann is therefore on
        // page 2 and ZZ on page 4.
        const auto doc = build(SalespersonReport::ByInvoice, period(1), true);
        QVERIFY(doc);
        QCOMPARE(doc->pageCount(), 4);
        // 1700 is the top margin that build sets for the grouped document; reading from there
        // leaves out the page header.
        QCOMPARE(listingpages::body(*doc, 1700).first(),
                 QStringLiteral("** NO SALESPERSON NO          *** Salesperson not Specified"));
        const QStringList ann = listingpages::rows(*doc, 2, 1700);
        const QStringList expected{" [ Salesperson No :E1          Name: Ann ]",
                                   " Group Field: BOSTON",
                                   "S2|C/M|03/06/24|04/05/24|-40.00|-40.00",
                                   " Group Total(BOSTON) : -40.00",
                                   " Group Field: Boston",
                                   "S1|INV|03/05/24|04/04/24|100.00|100.00",
                                   "S9|INV|03/11/24|04/10/24|0.00|0.00",
                                   " Group Total(Boston) : 100.00",
                                   " Total Sales for this Salesperson : 60.00"};
        QCOMPARE(ann, expected);
        const QStringList last = listingpages::rows(*doc, 4, 1700);
        QCOMPARE(last, (QStringList{
                           "ZZ          *** Not Found ***", " Group Field: Not Found",
                           "S7|INV|03/09/24|04/08/24|5.00|5.00", " Group Total(Not Found) : 5.00",
                           " Total Sales for this Salesperson : 5.00", " Total Sales : 95.00"}));
        // The salesperson line at 12 point, the groups at 10, the rows at 8.
        for (const page::TextRun& run : doc->textRuns(2)) {
            if (run.text.startsWith(u" [ "))
                QCOMPARE(run.font.size, 12.0);
            else if (run.text.startsWith(u" Group Field"))
                QCOMPARE(run.font.size, 10.0);
            else if (run.text == u"S1")
                QCOMPARE(run.font.size, 8.0);
        }
        // The grouped pages carry only the document titles as column headings; the salesperson's
        // own titles must not appear.
        QVERIFY(!doc->contains(2, u"Salesperson No|Name"));
    }

    // Item sums of every type but deposits, whole quantities half to even in the rows, two
    // decimals in the summary, .00 for the average of a zero quantity.
    void byItem() {
        // The summary is worked out from the exact sums, not from the printed rows: 2.5 + 3.5 + 0
        // + 1 = 7.00 and 25 + 35 + 12 + 7 = 79.00, so the average is 79 / 7 = 11.29. Bob and ZZ
        // have documents without lines, and still print a heading and a summary of .00.
        listing::ListingRun run = period();
        salesrep::onlyInvoiceSalespersons(run);
        const QStringList expected{"** NO Salesperson NO|*** Salesperson not Specified",
                                   " Summary for this Salesperson : |.00|.00|.00",
                                   "E1|Ann",
                                   "I1|Widget|2|10.00|25.00",
                                   "I2|Bolt|4|10.00|35.00",
                                   "I3|Nut|0|.00|12.00",
                                   "IX|** Not Found **|1|7.00|7.00",
                                   " Summary for this Salesperson : |7.00|11.29|79.00",
                                   "E2|Bob",
                                   " Summary for this Salesperson : |.00|.00|.00",
                                   "ZZ|*** Not Found ***",
                                   " Summary for this Salesperson : |.00|.00|.00",
                                   " Total Sales : 79.00"};
        QCOMPARE(listing(SalespersonReport::ByItem, run), expected);
    }

    // A salesperson whose items run over a page break: the page they run onto starts with the
    // salesperson's row again, and the summary and the report total never start a page
    // without the salesperson's last item.
    void longSalespersonKeepsItsHeading_data() {
        QTest::addColumn<int>("items");
        for (int items : kLongRuns)
            QTest::addRow("%d items", items) << items;
    }
    void longSalespersonKeepsItsHeading() {
        // Each row count gets a new database, so the lines of one run never add to the next.
        QFETCH(int, items);
        TestDatabase db;
        employee(db.db(), "E1", "Ann");
        // The date is the first day of the period, so the run also needs that day to be included.
        // The document's own total of 1.00 plays no part in the expected total, which comes from
        // the lines.
        document(db.db(), "S1", "E1", "C1", kFrom, "INV", 100);
        // Distinct items, padded to three digits as in I007, give one printed row each. With a
        // quantity and an amount of 1, 46 items must total 46.00.
        for (int i = 0; i < items; ++i)
            line(db.db(), "S1", QStringLiteral("I%1").arg(i, 3, 10, QChar(u'0')), 1, 1);
        listing::ListingRun run = period();
        salesrep::onlyInvoiceSalespersons(run);
        const listing::ListingDescriptor& d =
            salesrep::salespersonListing(SalespersonReport::ByItem);
        const auto doc = listingpages::build(db.db(), d, run);
        QVERIFY(doc);
        // Only the last and longest run is required to break. Without this check the page start
        // test below could pass on single pages alone; a new longest count belongs at the end of
        // kLongRuns.
        QVERIFY(items < kLongRuns.back() || doc->pageCount() >= 2);
        for (const listingpages::PageStart& start : listingpages::pageStarts(*doc, d.marginTop))
            QVERIFY2(start.row == u"E1|Ann" && start.bold,
                     qPrintable(QStringLiteral("page %1: %2").arg(start.page).arg(start.row)));
        // No item has a name in this database, so counting the "Not Found" rows counts the items:
        // a row lost or printed twice at the break changes the number.
        const QStringList body = listingpages::body(*doc, d.marginTop);
        QCOMPARE(body.filter(u"|** Not Found **|").size(), items);
        QCOMPARE(body.last(), QStringLiteral(" Total Sales : %1.00").arg(items));
    }

    void queriesReadByIndex() {
        if (m_db.db().engine() != Connection::Engine::Sqlite)
            QSKIP("query plans are read on SQLite");
        const QStringList plans{
            plan(listing::listingQuery(salesrep::salespersonListing(SalespersonReport::ByInvoice),
                                       period())),
            plan(salesrep::groupedQuery(period(1)))};
        // SQLite reports "SCAN" for a table it walks through and "SEARCH" where it looks rows up
        // by a key; d is the documents' alias in the query.
        for (const QString& text : plans)
            QVERIFY2(!text.contains(u"SCAN d"), qPrintable(text));
    }

    // The form's run: the period and the range in the header, the documents of the range.
    void formPrintsTheRange() {
        ar_rptasp form;
        form.Form_Load(m_direct.get());
        form.period().setDates(kFrom, kTo);
        form.criteria().option(1)->click();
        // Both ends of the range are included: Ann's 60.00 and Bob's 20.00 make the 80.00 below.
        // S6, with no salesperson, and S7, with ZZ, fall outside it.
        form.criteria().rangeBox(0)->setText(QStringLiteral("E1"));
        form.criteria().rangeBox(1)->setText(QStringLiteral("E2"));
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        QVERIFY(form.printSalespersons(0, false));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        // value() gives an empty string past the end of the list, so a page with too few rows
        // fails the comparison instead of reading out of bounds.
        const QStringList head = listingpages::rows(doc, 1).mid(0, 5);
        QCOMPARE(head.value(0), QStringLiteral("Sales Report By Salesperson"));
        QCOMPARE(head.value(1),
                 QStringLiteral("Selected Date :03/01/24~03/31/24 , Selected Salesman No :E1~E2"));
        QCOMPARE(head.value(3), QStringLiteral("Salesperson No|Name"));
        QCOMPARE(listingpages::body(doc, 1900).last(),
                 QStringLiteral(" Total Sales : 80.00     Total Balance : 80.00"));
    }

    // A filter row without a value is refused before anything is drawn.
    void blankFilterRowIsRefused() {
        ar_rptasp form;
        form.Form_Load(m_direct.get());
        // The window has to be on screen, since the last check asks the application which widget
        // has the focus.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.criteria().option(2)->click();
        // The answer is prepared before printing, because the message comes up inside
        // printSalespersons. Afterwards the script tells which messages were shown, and the focus
        // must be in the value box that was left blank.
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!form.printSalespersons(0, false));
        QCOMPARE(script.messages(), QStringList{report::CriteriaPanel::blankMessage()});
        QCOMPARE(QApplication::focusWidget(), form.criteria().valueBox(0));
    }

    // Saves one grouped and one plain page as images to be looked at; the test itself checks only
    // that both documents are built. Page 2 of the grouped one is Ann's, with two city groups.
    void renderPages() {
        const auto doc = build(SalespersonReport::ByInvoice, period(1), true);
        QVERIFY(doc);
        save(*doc, 2, "i77-salesrep-grouped.png");
        const auto plain = build(SalespersonReport::ByInvoice, period(), false);
        QVERIFY(plain);
        save(*plain, 1, "i77-salesrep-plain.png");
    }

    // By hand, on the report generator's database (LEDGER_BIG_COMPANY: its file, or with "DSN="
    // or "DRIVER=" its server database): the listings built, their lines read by their index.
    // Their times are measured by bench/reportcompanybench.
    void bigCompany_data() {
        // The number is cast to SalespersonReport in the test, so 0 and 1 have to agree with the
        // values of that enum.
        QTest::addColumn<int>("report");
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::newRow("by invoice, a month") << 0 << QDate(2024, 6, 1) << QDate(2024, 6, 30);
        QTest::newRow("by item, a year") << 1 << QDate(2024, 1, 1) << QDate(2024, 12, 31);
    }
    void bigCompany() {
        const QString source = qEnvironmentVariable("LEDGER_BIG_COMPANY");
        if (source.isEmpty())
            QSKIP("LEDGER_BIG_COMPANY is not set");
        QFETCH(int, report);
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        const bool server = source.startsWith(u"DSN=") || source.startsWith(u"DRIVER=");
        // The connection is opened by the first data row that gets here and kept for the next;
        // cleanupTestCase closes it.
        if (!m_big)
            m_big = server ? Connection::forDataSource(source) : Connection::sqliteFile(source);
        listing::ListingRun run;
        run.from = from;
        run.to = to;
        if (report == 1)
            salesrep::onlyInvoiceSalespersons(run);
        const listing::ListingDescriptor& d =
            salesrep::salespersonListing(SalespersonReport(report));
        const auto doc = listingpages::build(*m_big, d, run);
        QVERIFY(doc);
        // The plan is asked for in SQLite's own syntax, so a server database is only checked for
        // building the listing. Here the detail lines, l, must be looked up by key as well as the
        // documents.
        if (!server) {
            const QString text = plan(listing::listingQuery(d, run), m_big.get());
            QVERIFY2(!text.contains(u"SCAN d") && !text.contains(u"SCAN l"), qPrintable(text));
        }
    }

private:
    // Gives null when the report fails, so callers check the result first. The plain path lets the
    // descriptor lay out the page. The grouped path sets up the page itself and takes only the
    // document heading row from the descriptor; its body always comes from
    // writeGroupedBySalesperson, whatever report was asked for.
    std::shared_ptr<const page::Document> build(SalespersonReport r, const listing::ListingRun& run,
                                                bool grouped) {
        const listing::ListingDescriptor& d = salesrep::salespersonListing(r);
        if (!grouped)
            return listingpages::build(m_direct->connection(), d, run);
        page::PageWriter w;
        report::PagedReport paged(&w);
        report::PageSetup setup;
        setup.marginTop = 1700;
        report::PageHeader header;
        header.title = QStringLiteral("T");
        header.headingRows = {{d.documentFormat, d.documentTitles}};
        const bool ok = paged.run(setup, header, true, [&](page::PageWriter& writer) {
            report::ReportReader reader(m_direct->connection());
            salesrep::writeGroupedBySalesperson(writer, reader, run);
        });
        return ok ? w.document() : nullptr;
    }
    // A failed build comes back as the single row "failed", so the caller's comparison reports it
    // without a null check of its own.
    QStringList listing(SalespersonReport r, const listing::ListingRun& run) {
        const auto doc = build(r, run, false);
        return doc ? listingpages::body(*doc, 1900) : QStringList{QStringLiteral("failed")};
    }
    // Returns the steps of the query plan, one to a line, with the query's parameters bound as in
    // a real run. Without a connection it asks the test database.
    QString plan(const listing::ListingQuery& q, Connection* c = nullptr) {
        Connection& db = c ? *c : m_db.db();
        Recordset rs = db.query(u"EXPLAIN QUERY PLAN "_qs + q.sql, q.params);
        QStringList details;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            details << rs.value(u"detail").toString();
        return details.join(u'\n');
    }
    static void save(const page::Document& doc, int page, const char* name) {
        QImage image(850, 1100, QImage::Format_RGB32);
        // A new QImage holds undefined pixels, so the paper has to be filled before the page is
        // drawn.
        image.fill(Qt::white);
        QPainter painter(&image);
        page::paintPage(doc.page(page), painter, QRectF(0, 0, 850, 1100));
        // Painting must be finished before the image is written to its file.
        painter.end();
        image.save(renderPath(QString::fromLatin1(name)));
    }

    // Members are destroyed in reverse order, so the table reading from this database goes before
    // the database itself.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
    std::unique_ptr<Connection> m_big;
};

QTEST_MAIN(TestSalesRep)
#include "tst_salesrep.moc"
