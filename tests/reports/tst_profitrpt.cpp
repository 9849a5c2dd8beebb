/*
 * Writes the sales profit report from a fixture whose sums can be worked out by hand and compares
 * the page texts line by line. The helper build() puts a ProfitRun through PagedReport,
 * ReportReader and writeProfit without a form, and the tests read the document's body below kTop.
 * One test goes through so_rptprof and expects the same grand total, which ties the form to the
 * directly built pages. The clock is fixed in initTestCase because the printed information line
 * holds the date and time.
 */
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <array>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportReader.h"
#include "reports/profitrpt/ProfitPages.h"
#include "reports/profitrpt/so_rptprof.h"
#include "tests/reports/PagePng.h"
#include "tests/reports/SalesAnalysisRecords.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

using namespace salesrecords;
using profit::ProfitRun;

namespace {

// Height on the page where the body begins. Text above it belongs to the title, criteria and
// column headings and is left out when body lines are compared.
constexpr int kTop = 1700;
// Runs of rows around the end of a page, where a break falls among the last rows and the
// closing lines, and one that runs well onto a second page.
constexpr std::array kLongRuns{46, 48, 49, 50, 51, 52, 60};

// March 2024 with the other choices left at ProfitRun's defaults. Tests take this run and change
// just the field they are about.
ProfitRun period() {
    ProfitRun run;
    run.from = QDate(2024, 3, 1);
    run.to = QDate(2024, 3, 31);
    return run;
}

// Gives back the finished document, or null when the report run reports failure. The shared
// pointer is taken from the writer before the writer goes out of scope, so the document outlives
// it.
std::shared_ptr<const page::Document> build(Connection& c, const ProfitRun& run) {
    page::PageWriter w;
    report::PagedReport paged(&w);
    report::PageHeader header;
    header.title = QStringLiteral("Sales Profit Report By Customer & Item");
    header.criteriaLines = {QStringLiteral("Selected Date :03/01/24~03/31/24")};
    // The header takes a function here, not a text. It holds its own copy of the run.
    header.dateText = [run] { return profit::informationLine(run, QStringLiteral("ANN")); };
    header.headingRows = profit::headingRows();
    Dialogs::Script script;
    // PagedReport calls this back to write the body once it has the header; the reader lives just
    // as long as that call.
    const bool ok = paged.run({}, header, true, [&](page::PageWriter& writer) {
        report::ReportReader reader(c);
        profit::writeProfit(writer, reader, run);
    });
    return ok ? w.document() : nullptr;
}

// Looks for a text run equal to the given text, leading blanks included, and answers for the first
// one found. False can mean either that the run is not bold or that there is none, so golden
// compares the lines before it asks.
bool boldLine(const page::Document& doc, const QString& start) {
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.text == start)
                return run.font.bold;
    return false;
}

}  // namespace

// The sales profit pages and form on a fixture, on the database under test.
class TestProfitRpt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The day and the 9:05 appear again in the information line that golden looks for.
        Clock::setForTesting(QDateTime(QDate(2024, 3, 20), QTime(9, 5)));
        Connection& c = m_db.db();
        // C2 has no phone, terms or salesman. These print as blanks after their labels, not as a
        // reason to leave the customer out.
        c.execute(
            "INSERT INTO customer (uid, uname, tel, terms, salesperson) VALUES ('C1', 'First', "
            "'555', 'N30', 'S1'), ('C2', 'Second', NULL, NULL, NULL)");
        item(c, "A1", "Widget", 0, 0, {}, {}, 0, {}, {}, 0, 2);
        item(c, "B2", "Bolt", 0, 0, {}, {}, 0, {}, {}, 0, 2);
        // The number before the salesman decides what choices counts as paid: N1 with 0 and N3
        // with -5 are paid, N2 with 10 is unpaid.
        soinv(c, "N1", "C1", QDate(2024, 3, 5), 0, 0, "S1");
        soinv(c, "N2", "c1", QDate(2024, 3, 6), 0, 10, "S2");
        soinv(c, "N3", "C2", QDate(2024, 3, 7), 0, -5, "S1");
        soinv(c, "N4", "C9", QDate(2024, 3, 8), 0);
        soinv(c, "N5", "C1", QDate(2024, 4, 1), 0);
        // Adds a line worth quantity times price and then stores its cost. Lines carry 5 March
        // whatever their invoice, so N5 drops out of the period by its invoice date of 1 April and
        // not by its line date.
        const auto sale = [&](const QString& invno, const QString& itemNo, double q, double unit,
                              double cost) {
            setLine(c, "soinvdetail",
                    line(c, "soinvdetail", invno, itemNo, QDate(2024, 3, 5), q, q * unit, unit),
                    "cost", cost);
        };
        sale("N1", "A1", 1, 4, 1.5);
        sale("N1", "A1", 1, 6, 1.5);
        sale("N2", "A1", 1, 6, 1.75);  // the same customer, its number in another case
        sale("N3", "B2", 0, 0, 2);
        sale("N4", "A1", 5, 1, 1);  // no such customer
        sale("N5", "A1", 9, 9, 1);  // after the period
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    // Compares a whole page. Lines with the same item, price and cost are merged, which is why the
    // sales at 6.00 from N1 and N2 form one row of quantity 2.
    void golden() {
        const auto doc = build(m_db.db(), period());
        QVERIFY(doc);
        savePagePng(*doc, 1, renderPath(QStringLiteral("profit-page.png")));
        QStringList lines = pageBody(*doc, kTop);
        QVERIFY(lines.first().startsWith("Customer : "));
        // N1 and N2 spell the customer's number differently, and either spelling may lead the
        // group. The two characters after "Customer : " are checked without regard to case, then
        // set to one form for the comparison.
        QCOMPARE(lines.first().mid(11, 2).toUpper(), QString("C1"));
        lines.first().replace(11, 2, "C1");
        // The item cost is 2, so two units at 6.00 give 12.00 less 4.00, a profit of 8.00, 4.00 a
        // unit and 66.67 percent. On total lines the unit profit is the plain average of the rows:
        // (2 + 4) / 2 = 3.00 for C1 and (2 + 4 - 2) / 3 = 1.33 overall. B2 has no sales, so its
        // percentage prints as .00. N4 is missing because its customer does not exist.
        QCOMPARE(lines,
                 (QStringList{"Customer : C1    ( First )   Tel : 555   Terms : N30   Rep # : S1",
                              "A1|1|4.00|4.00|2.00|2.00|2.00|2.00|50.00",
                              "A1|2|6.00|12.00|2.00|4.00|8.00|4.00|66.67",
                              "     Total|3|16.00|6.00|10.00|3.00|62.50",
                              "Customer : C2    ( Second )   Tel :    Terms :    Rep # : ",
                              "B2|0|.00|.00|2.00|.00|.00|-2.00|.00",
                              "     Total|0|.00|.00|.00|-2.00|.00",
                              "** Grand Total|3|16.00|6.00|10.00|1.33|62.50"}));
        QVERIFY(boldLine(*doc, "     Total"));
        QVERIFY(!boldLine(*doc, "** Grand Total"));
        QVERIFY(doc->textLines(1).join('|').contains(
            "Date : 03/20/24 09:05  By:ANN , Used Invoices:Paid+Unpaid , Used Cost:Item Cost"));
    }

    // With the cost taken from the sales lines, the two sales at 6.00 no longer match, one costing
    // 1.50 and the other 1.75, so they print as separate rows. The last gives 4.25 / 6.00 = 70.83
    // percent.
    void averageCostSplitsRows() {
        ProfitRun run = period();
        run.cost = profit::CostBasis::AverageCost;
        const QStringList lines = pageBody(*build(m_db.db(), run), kTop);
        QCOMPARE(lines.at(1), QString("A1|1|4.00|4.00|1.50|1.50|2.50|2.50|62.50"));
        QCOMPARE(lines.at(2), QString("A1|1|6.00|6.00|1.50|1.50|4.50|4.50|75.00"));
        QCOMPARE(lines.at(3), QString("A1|1|6.00|6.00|1.75|1.75|4.25|4.25|70.83"));
    }

    void choices_data() {
        QTest::addColumn<int>("invoices");
        QTest::addColumn<QString>("salesman");
        QTest::addColumn<QStringList>("firstColumn");
        // N1 gives two A1 rows, at 4.00 and 6.00, and N3 the row for B2, whose balance below zero
        // still counts as paid.
        QTest::newRow("paid includes negative balances")
            << int(profit::Invoices::Paid) << QString()
            << QStringList{"Customer", "A1", "A1",         "     Total",
                           "Customer", "B2", "     Total", "** Grand Total"};
        // N2 is the one invoice with something left to pay. It is also the one sold by S2, so the
        // salesman case below expects the same lines.
        QTest::newRow("unpaid") << int(profit::Invoices::Unpaid) << QString()
                                << QStringList{"Customer", "A1", "     Total", "** Grand Total"};
        QTest::newRow("salesman") << int(profit::Invoices::Both) << QString("S2")
                                  << QStringList{"Customer", "A1", "     Total", "** Grand Total"};
        // With nothing selected the body stays empty: not even a grand total is printed, though
        // the document still has its one page.
        QTest::newRow("nobody") << int(profit::Invoices::Both) << QString("S9") << QStringList{};
    }
    void choices() {
        QFETCH(int, invoices);
        QFETCH(QString, salesman);
        QFETCH(QStringList, firstColumn);
        ProfitRun run = period();
        run.invoices = profit::Invoices(invoices);
        run.salesman = salesman;
        const auto doc = build(m_db.db(), run);
        QStringList first;
        // Keeps just the first column, and cuts customer lines to one word so that the spelling of
        // the number plays no part here.
        for (const QString& line : pageBody(*doc, kTop))
            first << (line.startsWith("Customer : ") ? QString("Customer")
                                                     : line.section('|', 0, 0));
        QCOMPARE(first, firstColumn);
        QCOMPARE(doc->pageCount(), 1);
        // The salesman is named on the page exactly when one was chosen.
        QCOMPARE(doc->textLines(1).join('|').contains("Salesperson : "), !salesman.isEmpty());
    }

    // A customer whose rows run over a page break: the page they run onto starts with the
    // customer's line again, and the customer's total and the grand total never start a page
    // without the customer's last row.
    void longCustomerKeepsItsHeading_data() {
        QTest::addColumn<int>("items");
        for (int items : kLongRuns)
            QTest::addRow("%d items", items) << items;
    }
    // Sells one unit of each of many items to a single customer and checks the pages after the
    // first. The run lengths move the break across the last rows and the totals.
    void longCustomerKeepsItsHeading() {
        QFETCH(int, items);
        TestDatabase db;
        Connection& c = db.db();
        c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'First')");
        soinv(c, "N1", "C1", QDate(2024, 3, 5), 0);
        for (int i = 0; i < items; ++i) {
            // Padding to three digits, as in I007, keeps the text order of the items the same as
            // their number order.
            const QString uid = QStringLiteral("I%1").arg(i, 3, 10, QChar(u'0'));
            item(c, uid, uid, 0, 0, {}, {}, 0, {}, {}, 0, 1);
            line(c, "soinvdetail", "N1", uid, QDate(2024, 3, 5), 1, 2, 2);
        }
        const auto doc = build(c, period());
        QVERIFY(doc);
        // Just the longest run, 60 items, is required to reach a second page; the shorter ones may
        // end on the first.
        QVERIFY(items < kLongRuns.back() || doc->pageCount() >= 2);
        const QString heading =
            QStringLiteral("Customer : C1    ( First )   Tel :    Terms :    Rep # : ");
        for (int p = 2; p <= doc->pageCount(); ++p) {
            for (const page::TextRun& run : doc->textRuns(p)) {
                // Skips the repeated page headings. The first run below them is the one that must
                // be the bold customer line, and the loop stops after checking it.
                if (run.box.top() < kTop)
                    continue;
                QVERIFY2(run.text == heading && run.font.bold,
                         qPrintable(QStringLiteral("page %1: %2").arg(p).arg(run.text)));
                break;
            }
        }
        const QStringList lines = pageBody(*doc, kTop);
        // Each item must appear once over all the pages, so no row is lost or printed twice at a
        // break.
        QCOMPARE(lines.filter(QRegularExpression(QStringLiteral("^I\\d"))).size(), items);
        // One unit was sold of each item, so the grand total's quantity equals the number of
        // items.
        QCOMPARE(lines.last().section(u'|', 0, 1), QStringLiteral("** Grand Total|%1").arg(items));
    }

    // Goes through the real form: its defaults, the selection it makes from its controls, and a
    // print caught by a recording sink.
    void form() {
        so_rptprof f;
        f.Form_Load(m_direct.get());
        QCOMPARE(f.windowTitle(), QString(" Sales Profit Report By Customer & Item"));
        QVERIFY(f.invoices(2)->isChecked());
        QVERIFY(f.cost(0)->isChecked());
        QCOMPARE(f.title()->text(), QString("Sales Profit Report By Customer & Item"));
        f.show();
        f.grab().save(renderPath(QStringLiteral("profit-form.png")));
        // The form's own default dates follow the clock, so March is set in full to match the
        // period the expected figures are based on.
        f.period().setDates(QDate(2024, 3, 1), QDate(2024, 3, 31));
        // Blanks alone name no salesman.
        f.salesman()->setText("   ");
        QVERIFY(f.selection()->salesman.isEmpty());
        report::gReportUserId = QStringLiteral("ANN");
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        QVERIFY(f.printProfitReport(false));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QCOMPARE(int(sink.jobs().size()), 1);
        const QStringList page1 = sink.jobs().front().document.textLines(1);
        QVERIFY(page1.contains("Selected Date :03/01/24~03/31/24"));
        // The same line as in golden, so the form's choices must lead to the same figures as a run
        // filled in by hand.
        QVERIFY(pageBody(sink.jobs().front().document, kTop)
                    .contains("** Grand Total|3|16.00|6.00|10.00|1.33|62.50"));
    }

private:
    // Stands before m_direct so that the table is destroyed first, while its database still
    // exists.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

QTEST_MAIN(TestProfitRpt)
#include "tst_profitrpt.moc"
