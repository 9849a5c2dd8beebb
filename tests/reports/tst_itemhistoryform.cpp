/*
 * Drives the sales, purchase and adjustment by item forms the way a user would: a form is loaded
 * on a test database, its controls are set, Print is pressed, and the text of the recorded page is
 * compared row by row. Data rows carry a Program number, which makeForm turns into a form.
 * initTestCase freezes the clock and inserts three items with one line each per detail table, and
 * the printed totals in the expected rows rest on that data. The print sink hangs on the shared
 * fVantorPrint instance, so a test that sets a local sink has to take it off again before the sink
 * is destroyed.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PeriodRange.h"
#include "reports/adjustrpt/inv_rptinvaj.h"
#include "reports/purchitem/po_rptpoit.h"
#include "reports/salesitem/ar_rptarit.h"
#include "tests/common/ReportFixture.h"
#include "tests/reports/ListingPages.h"
#include "tests/reports/PageGeometry.h"
#include "tests/support/Refusals.h"
#include "tests/support/RenderPath.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PrintSink.h"

using itemhistory::ItemHistoryForm;

namespace {

// The clock is frozen on this day, so start dates, the range 06/01/24~06/10/24 and the printed
// date can be compared as fixed texts.
const QDate kToday(2024, 6, 10);

// The values travel through the test columns as int and also index names[] in renderForms, so the
// order there has to follow the order here.
enum Program { Sales, Purchases, Adjustments };

std::unique_ptr<ItemHistoryForm> makeForm(int program) {
    switch (Program(program)) {
        case Sales:
            return std::make_unique<ar_rptarit>();
        case Purchases:
            return std::make_unique<po_rptpoit>();
        case Adjustments:
            return std::make_unique<inv_rptinvaj>();
    }
    // Reached only with a number outside the enum. The tests dereference the result at once, so a
    // data row has to hold one of the three values.
    return nullptr;
}

// Price 3 and cost 1.5 are the same for each item, which is why the sales rows below show 3.00 and
// the purchase rows 1.50 after the name. The row goes into both tables with the same values,
// custom1 included.
void item(Connection& c, const QString& uid, const QString& name, const QString& custom1) {
    for (const char* table : {"item", "itemcopy"})
        c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                      QStringLiteral(" (uid, itemrow, itemcol, uname, price, cost, pline, style, "
                                     "custom1) VALUES (?, '', '', ?, 3, 1.5, 'X', 'S', ?)"),
                  {uid, name, custom1});
}

// Runs on across tables and databases for the whole process, so no two inserted lines share an
// autonum.
int gLine = 0;
// The quantity goes into qshp, while actualqty, cost and unit stay at 1, so the 2 printed for P2
// can be traced back to qshp.
void line(Connection& c, const char* table, const QString& invno, const QString& item, QDate date,
          double qty, double extended) {
    // The table name is joined in as text because a placeholder can stand for a value but not for
    // a table. The callers pass literals only.
    c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                  QStringLiteral(" (autonum, invno, itemno, itype, invdate, qshp, actualqty, "
                                 "extended, cost, unit) VALUES (?, ?, ?, 'I', ?, ?, 1, ?, 1, 1)"),
              {QString::number(++gLine), invno, item, date, qty, extended});
}

// setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user. It
// is emitted by hand so that whatever the form connects to it runs as well.
void choose(QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// The form's items under "Filter By" with row 1 as given.
void filterRow1(ItemHistoryForm& form, int field, int condition, const QString& value) {
    report::CriteriaPanel& items = form.criteria();
    items.option(2)->click();
    items.fieldList(0)->setCurrentIndex(field);
    items.conditionList(0)->setCurrentIndex(condition);
    // The condition was set from code, so the handler for row 1 is called directly, before the
    // value goes in.
    items.Combo2_Click(0);
    // Row 1 has its value in valueBox(0) and row 2 in valueBox(2), so the box index is not the row
    // index.
    items.valueBox(0)->setText(value);
}

struct Printed {
    QStringList header;
    QStringList body;
    QStringList messages;
    // Stays false when the sink received no job. The header and body are then empty, while
    // messages is filled in either case.
    bool printed = false;
};

// Print pressed: the rows of the one page, its header apart from its body.
Printed print(ItemHistoryForm& form, bool answerMessage = false) {
    Printed p;
    page::RecordingPrintSink sink;
    fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
    // Records the message boxes raised while it is alive. An answer is queued only when the caller
    // expects a message.
    Dialogs::Script script;
    if (answerMessage)
        script.answer(MsgAnswer::Ok);
    form.printButton()->click();
    // Taken off before either return, because the printer object lives on while the sink is local
    // to this function.
    fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
    p.messages = script.messages();
    if (sink.jobs().empty())
        return p;
    p.printed = true;
    // Refers into the local sink, so the rows are copied into the string lists before the function
    // ends.
    const page::Document& doc = sink.jobs().front().document;
    // The body starts lower in the detail, at 1900 rather than 1700, because that report has two
    // heading rows above it instead of one.
    const int top = form.reportType(1)->isChecked() ? 1900 : 1700;
    // The first three rows are the title, the selection line and the date with the page. mid gives
    // fewer when the page has fewer, and value() then yields an empty text instead of failing.
    p.header = listingpages::rows(doc, 1).mid(0, 3);
    p.body = listingpages::body(doc, top);
    return p;
}

}  // namespace

// The sales, purchase and adjustment by item forms over one table of their descriptors: start
// values, the report type interlock, the selection they hand the item history and its page
// header, on the database under test.
class TestItemHistoryForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(kToday, QTime(9, 5)));
        Connection& c = m_db.db();
        item(c, "P1", "Plain", QStringLiteral("K1A"));
        // The leading blank tells the two trims apart in catagoryTrim: a search for " K1" finds
        // this item, a search for "K1" finds P1.
        item(c, "P2", "Padded", QStringLiteral(" K1B"));
        item(c, "P3", "Other", QStringLiteral("Z"));
        c.execute(
            "INSERT INTO soinv (invno, custno, invdate, badressname) VALUES ('N1', 'C1', "
            "?, 'Cust')",
            {QDate(2024, 6, 5)});
        const QDate june(2024, 6, 5);
        // The three programs get equal lines, so their tests share the same sums: 10 + 20 + 30 =
        // 60 in amount and 1 + 2 + 3 = 6 in quantity.
        for (const char* table : {"soinvdetail", "poinvdetail", "itemajdetail"}) {
            line(c, table, "N1", "P1", june, 1, 10);
            line(c, table, "N1", "P2", june, 2, 20);
            line(c, table, "N1", "P3", june, 3, 30);
        }
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    void cleanupTestCase() { Clock::setForTesting(std::nullopt); }

    void defaults_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("groups");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QDate>("from");
        // The sales offer four fields, the other two programs add the two categories behind them.
        // Tests choose by index, so Catagory1 is field 4 and does not exist in the sales.
        const QStringList four{"Item No", "Item Name", "Product Line", "Group Name"};
        const QStringList six = four + QStringList{"Catagory1", "Catagory2"};
        const QStringList three{"NONE", "Product Line", "Group Name"};
        // The caption starts with a blank that the report title in the next column does not have.
        QTest::newRow("sales") << int(Sales) << "ar_rptarit"
                               << " Sales Report By Item"
                               << "Sales Report By Item" << three << four << kToday;
        // Only here does the group list carry the categories too, which puts Catagory1 at group
        // index 3.
        QTest::newRow("purchases")
            << int(Purchases) << "po_rptpoit"
            << " Purchase History Report By Item"
            << "Purchase History Report By Item" << three + QStringList{"Catagory1", "Catagory2"}
            << six << kToday;
        // The adjustments open with a range that starts on 1 June, while the other two start and
        // end on the frozen day.
        QTest::newRow("adjustments")
            << int(Adjustments) << "inv_rptinvaj"
            << " Inventory Adjustment Report"
            << "Inventory Adjustment Report" << three << six << QDate(2024, 6, 1);
    }
    void defaults() {
        QFETCH(int, program);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QString, title);
        QFETCH(QStringList, groups);
        QFETCH(QStringList, fields);
        QFETCH(QDate, from);
        auto form = makeForm(program);
        form->Form_Load(m_direct.get());
        QCOMPARE(form->objectName(), name);
        QCOMPARE(form->windowTitle(), caption);
        QCOMPARE(form->title()->text(), title);
        QCOMPARE(form->title()->maxLength(), 80);
        QVERIFY(form->criteria().option(0)->isChecked());
        QCOMPARE(form->criteria().option(0)->text(), QStringLiteral("All Items"));
        QVERIFY(form->reportType(0)->isChecked());
        QCOMPARE(form->reportType(0)->text(), QStringLiteral("Summary Report"));
        QVERIFY(form->matrixDetail()->isEnabled() && !form->matrixDetail()->isChecked());
        QCOMPARE(form->groupList()->currentText(), QStringLiteral("NONE"));
        QStringList groupEntries, fieldEntries;
        // The lists are collected whole, so an entry that is missing, added or out of order fails
        // the comparison.
        for (int i = 0; i < form->groupList()->count(); ++i)
            groupEntries << form->groupList()->itemText(i);
        QComboBox* row1 = form->criteria().fieldList(0);
        for (int i = 0; i < row1->count(); ++i)
            fieldEntries << row1->itemText(i);
        QCOMPARE(groupEntries, groups);
        QCOMPARE(fieldEntries, fields);
        QCOMPARE(row1->currentText(), QStringLiteral("Item No"));
        // Row 2 opens with no field chosen, unlike row 1, so a test that uses row 2 has to choose
        // its field first.
        QCOMPARE(form->criteria().fieldList(1)->currentIndex(), -1);
        QCOMPARE(form->criteria().conditionList(0)->currentText(), QStringLiteral("Begin With"));
        QCOMPARE(form->period().from(), from);
        QCOMPARE(form->period().to(), kToday);
    }

    // Ticked, then "Detail Report", then "Summary Report": enabled again and clear. The report
    // type leaves the items and the group as they were.
    void matrixDetailInterlock_data() {
        QTest::addColumn<int>("program");
        QTest::newRow("sales") << int(Sales);
        QTest::newRow("purchases") << int(Purchases);
        QTest::newRow("adjustments") << int(Adjustments);
    }
    void matrixDetailInterlock() {
        QFETCH(int, program);
        auto form = makeForm(program);
        form->Form_Load(m_direct.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        // Filter and group are set before the report type changes, so the checks after the change
        // can show that both survive it.
        filterRow1(*form, 0, 0, QStringLiteral("P"));
        choose(form->groupList(), 2);
        form->matrixDetail()->click();
        QVERIFY(form->matrixDetail()->isChecked());
        QVERIFY(form->selection()->matrixCells);
        form->reportType(1)->click();
        QVERIFY(!form->matrixDetail()->isEnabled() && !form->matrixDetail()->isChecked());
        // Taken while "Detail Report" is on. The box was ticked before, so matrixCells being false
        // shows that the change itself cleared it. Group index 2 is "Group Name" in all three
        // programs.
        const auto detail = form->selection();
        QVERIFY(detail && detail->detail && !detail->matrixCells);
        QCOMPARE(detail->groupIndex, 2);
        QVERIFY(form->criteria().option(2)->isChecked());
        form->reportType(0)->click();
        QVERIFY(form->matrixDetail()->isEnabled() && !form->matrixDetail()->isChecked());
        QVERIFY(!form->selection()->matrixCells);
    }

    // "Catagory1" keeps a leading blank of the typed value in the purchases, and drops it with
    // the trailing ones in the adjustments.
    void catagoryTrim_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("purchases: trailing blanks only")
            << int(Purchases)
            << QStringList{"P2|Padded|1.50|2|10.00|20.00", " Total Purchase : 20.00",
                           " Total Quantity : 2"};
        QTest::newRow("adjustments: both ends")
            << int(Adjustments) << QStringList{"P1|Plain|1|10.00", " Total Adjustments : 10.00"};
    }
    void catagoryTrim() {
        QFETCH(int, program);
        QFETCH(QStringList, expected);
        auto form = makeForm(program);
        form->Form_Load(m_direct.get());
        // The stored lines are dated 5 June. The purchases open on 10 June alone and would not
        // find them without the wider range.
        form->period().setDates(QDate(2024, 6, 1), kToday);
        // Field 4 is Catagory1 and condition 0 "Begin With". From " K1  " the purchases search "
        // K1" and find " K1B" of P2; the adjustments search "K1" and find "K1A" of P1.
        filterRow1(*form, 4, 0, QStringLiteral(" K1  "));
        const Printed p = print(*form);
        QVERIFY(p.printed);
        QCOMPARE(p.body, expected);
        // The selection line shows the value as typed, not as searched: one separating blank and
        // the typed one before K1, then the two typed ones and a closing one after it.
        QCOMPARE(p.header.value(1),
                 QStringLiteral("Selected Date :06/01/24~06/10/24 , Catagory1 Begin With  K1   "));
    }

    // "Catagory1" in the purchases' group list groups by itemcopy.custom1.
    void purchasesGroupedByCatagory1() {
        po_rptpoit form;
        form.Form_Load(m_direct.get());
        form.period().setDates(QDate(2024, 6, 1), kToday);
        // Index 3 follows NONE, Product Line and Group Name, and exists in the purchases' list
        // only.
        choose(form.groupList(), 3);
        QCOMPARE(form.selection()->groupIndex, 3);
        const Printed p = print(form);
        QVERIFY(p.printed);
        // The groups come in the order of the stored text, and a blank sorts before a letter: "
        // K1B", "K1A", "Z". The blank is also kept in the printed group name. The group totals 20,
        // 10 and 30 add up to 60, the quantities 2, 1 and 3 to 6.
        QCOMPARE(p.body, (QStringList{" Group Field:  K1B", "P2|Padded|1.50|2|10.00|20.00",
                                      " Group Total( K1B) : 20.00", " Group Qty  ( K1B) : 2",
                                      " Group Field: K1A", "P1|Plain|1.50|1|10.00|10.00",
                                      " Group Total(K1A) : 10.00", " Group Qty  (K1A) : 1",
                                      " Group Field: Z", "P3|Other|1.50|3|10.00|30.00",
                                      " Group Total(Z) : 30.00", " Group Qty  (Z) : 3",
                                      " Total Purchase : 60.00", " Total Quantity : 6"}));
    }

    // The header: the title without its blanks, the selection line with the range or the rows
    // (row 2 only when it has a value), the date and page.
    void header_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<int>("mode");  // 1 range, 2 both rows, 3 row 2 without its value
        QTest::addColumn<QString>("selection");
        QTest::addColumn<QStringList>("body");
        const QString dates = QStringLiteral("Selected Date :06/01/24~06/10/24");
        // The words before the range differ by program: "Selected Item" in the sales, "Selected
        // Item No" in the adjustments. Both ends belong to the range, so P1~P2 prints two items
        // and leaves out P3.
        QTest::newRow("sales range")
            << int(Sales) << 1 << dates + " , Selected Item :P1~P2"
            << QStringList{"P1|Plain|3.00|1|10.00|1.00", "P2|Padded|3.00|2|20.00|2.00",
                           " Total Sales : 30.00"};
        QTest::newRow("adjustments range")
            << int(Adjustments) << 1 << dates + " , Selected Item No :P1~P2"
            << QStringList{"P1|Plain|1|10.00", "P2|Padded|2|20.00", " Total Adjustments : 30.00"};
        // An item has to meet both rows: all three numbers begin with P, but only P3 is named
        // Other.
        QTest::newRow("sales, both rows")
            << int(Sales) << 2 << dates + " , Item No Begin With P  , Item Name Equals Other "
            << QStringList{"P3|Other|3.00|3|30.00|3.00", " Total Sales : 30.00"};
        // Row 2 has a field and a condition but no value, so it drops out of the selection line
        // and of the search, and all three items print. An empty row 1 is refused instead, see
        // blankFilterRowIsRefused.
        QTest::newRow("sales, row 2 without its value")
            << int(Sales) << 3 << dates + " , Item No Begin With P "
            << QStringList{"P1|Plain|3.00|1|10.00|1.00", "P2|Padded|3.00|2|20.00|2.00",
                           "P3|Other|3.00|3|30.00|3.00", " Total Sales : 60.00"};
    }
    void header() {
        QFETCH(int, program);
        QFETCH(int, mode);
        QFETCH(QString, selection);
        QFETCH(QStringList, body);
        auto form = makeForm(program);
        form->Form_Load(m_direct.get());
        form->period().setDates(QDate(2024, 6, 1), kToday);
        form->title()->setText(QStringLiteral("  Items in June  "));
        report::CriteriaPanel& items = form->criteria();
        if (mode == 1) {
            items.option(1)->click();
            items.rangeBox(0)->setText(QStringLiteral("P1"));
            items.rangeBox(1)->setText(QStringLiteral("P2"));
        } else {
            filterRow1(*form, 0, 0, QStringLiteral("P"));
            // Field 1 is "Item Name" and condition 1, set next, is "Equals".
            choose(items.fieldList(1), 1);
            items.conditionList(1)->setCurrentIndex(1);
            items.Combo2_Click(1);
            if (mode == 2)
                items.valueBox(2)->setText(QStringLiteral("Other"));
        }
        const Printed p = print(*form);
        QVERIFY(p.printed);
        QCOMPARE(p.header.value(0), QStringLiteral("Items in June"));
        QCOMPARE(p.header.value(1), selection);
        // The time comes from the frozen clock. The bar separates two texts that stand in the same
        // row of the page.
        QCOMPARE(p.header.value(2), QStringLiteral("Date :06/10/24 09:05  By:|Page: 1/1"));
        QCOMPARE(p.body, body);
    }

    // The detail's two heading rows where the page header puts them: a line under its rule,
    // raised by 100 twips, the item heading's titles and right under them the line titles,
    // each title over the column whose cells it heads.
    void detailHeadingsStandOverTheirColumns_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<QString>("firstTitle");
        QTest::newRow("sales") << int(Sales) << QStringLiteral("Item No");
        QTest::newRow("purchases") << int(Purchases) << QStringLiteral("Item No");
        QTest::newRow("adjustments") << int(Adjustments) << QStringLiteral("Item No.");
    }
    void detailHeadingsStandOverTheirColumns() {
        QFETCH(int, program);
        QFETCH(QString, firstTitle);
        auto form = makeForm(program);
        form->Form_Load(m_direct.get());
        form->period().setDates(QDate(2024, 6, 1), kToday);
        form->reportType(1)->click();
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        // A failing QCOMPARE or QVERIFY returns from the function, so the sink is taken off by a
        // guard instead of a last line. The guard is declared after the sink and therefore runs
        // before the sink is destroyed.
        const auto restore =
            qScopeGuard([] { fVantorPrint::instance().vsPrinter().setPrintSink(nullptr); });
        form->printButton()->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const std::vector<page::TextRun> runs = doc.textRuns(1);
        // The formats come from the form's own descriptor, so the test measures against the
        // columns the report is set to print with.
        const itemhistory::ItemHistoryKind& k = *form->descriptor().kind;
        // The column of a format, as a table in the run's font lays it out (the code columns
        // widened), that a run stands in; -1 across or outside the columns.
        const auto columnOf = [](const QString& format, const page::TextRun& run) {
            const std::vector<std::pair<int, int>> cells =
                pagegeometry::formatCells(format, 480, run.font);
            // A run has to lie wholly inside: in a column from 100 to 500, a run at 120 with width
            // 380 fits, and one with width 381 gives -1.
            for (std::size_t i = 0; i < cells.size(); ++i)
                if (run.box.left() >= cells[i].first &&
                    run.box.left() + run.box.width() <= cells[i].second)
                    return int(i);
            return -1;
        };
        // The runs of the row at a height.
        const auto rowAt = [&runs](int top) {
            std::vector<page::TextRun> row;
            for (const page::TextRun& run : runs)
                if (run.box.top() == top)
                    row.push_back(run);
            return row;
        };
        // Keeps the height of the first run with this title, so a later run with the same text
        // does not move it.
        int first = -1;
        for (const page::TextRun& run : runs)
            if (run.text == firstTitle && first < 0)
                first = run.box.top();
        // Has to come before rowAt(first).front(), which needs a row with at least one run in it.
        QVERIFY(first > 0);
        const int lineHeight = rowAt(first).front().box.height();
        // With a line height of 230, for example, the titles would stand at 1150 + 230 - 100 =
        // 1280.
        QCOMPARE(first, 1150 + lineHeight - 100);
        // Pairs each format with its title row and the first body row printed in it. The item
        // heading's cells stand at 1900, where the detail's body starts, and the cells of the
        // first line one text height below.
        const struct {
            QString format;
            std::vector<page::TextRun> titles;
            std::vector<page::TextRun> cells;
        } rows[] = {{k.headingFormat, rowAt(first), rowAt(1900)},
                    {k.lineFormat, rowAt(first + lineHeight),
                     rowAt(1900 + rowAt(1900).front().box.height())}};
        // Works in two steps: each title has to fall into a column, and each cell into a column
        // that some title was found in. A title with no cell under it is accepted.
        for (const auto& row : rows) {
            QSet<int> headed;
            for (const page::TextRun& title : row.titles) {
                const int column = columnOf(row.format, title);
                QVERIFY2(column >= 0, qPrintable(title.text));
                headed.insert(column);
            }
            // Without this check an empty row would pass the loop below with nothing compared.
            QVERIFY(!row.cells.empty());
            for (const page::TextRun& cell : row.cells)
                QVERIFY2(headed.contains(columnOf(row.format, cell)), qPrintable(cell.text));
        }
    }

    // The detail of the purchases from the form: its lines and quantity totals.
    void purchaseDetail() {
        po_rptpoit form;
        form.Form_Load(m_direct.get());
        form.period().setDates(QDate(2024, 6, 1), kToday);
        // The same number at both ends of the range narrows the report to one item.
        form.criteria().option(1)->click();
        form.criteria().rangeBox(0)->setText(QStringLiteral("P2"));
        form.criteria().rangeBox(1)->setText(QStringLiteral("P2"));
        form.reportType(1)->click();
        const Printed p = print(form);
        QVERIFY(p.printed);
        // The item's heading row comes first, then its invoice line, then the totals. With one
        // item and one line, the totals of the item and of the whole report are equal.
        QCOMPARE(p.body, (QStringList{"P2|Padded|1.50", "N1|06/05/24| 2|1.00|20.00",
                                      " Total Purchase for this Item : 20.00",
                                      " Total Quantity for this Item : 2",
                                      " Total Purchase : 20.00", " Total Quantity : 2"}));
    }

    // Item numbers, descriptions and invoice numbers as long as their columns in the tables,
    // quantities of 9,999,999 and amounts of 9,999,999.90: a text longer than its column wraps
    // inside it, and no text prints over another or as marks.
    void fullSizeValuesStayInTheirColumns_data() {
        QTest::addColumn<bool>("detail");
        QTest::newRow("summary") << false;
        QTest::newRow("detail") << true;
    }
    void fullSizeValuesStayInTheirColumns() {
        QFETCH(bool, detail);
        // A database of its own keeps these lines out of the totals the other tests expect.
        TestDatabase db;
        Connection& c = db.db();
        const QStringList uids{QStringLiteral("HD-EXT-CORD-100FT-ORANGE-00001"),
                               QStringLiteral("WW-WIDE-ITEM-NUMBER-000000002X")};
        item(c, uids[0], QStringLiteral("Heavy Duty Industrial Extension Cord 100ft Orange"), "K");
        // Fifty of the widest capital letter, with no blank to break at, is the hardest name to
        // fit into a column.
        item(c, uids[1], QString(50, u'W'), "K");
        // Ten lines per item reach the full sizes: 10 x 999,999.9 = 9,999,999 in quantity and 10 x
        // 999,999.99 = 9,999,999.90 in amount.
        for (int i = 0; i < 10; ++i)
            for (const QString& uid : uids)
                line(c, "poinvdetail", QStringLiteral("PI-00000000000000001"), uid,
                     QDate(2024, 6, 5), 999999.9, 999999.99);
        // Declared before the form that is given its address, so it is destroyed after the form.
        DirectTable direct(db.connect());
        po_rptpoit form;
        form.Form_Load(&direct);
        form.period().setDates(QDate(2024, 6, 1), kToday);
        if (detail)
            form.reportType(1)->click();
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        const auto restore =
            qScopeGuard([] { fVantorPrint::instance().vsPrinter().setPrintSink(nullptr); });
        form.printButton()->click();
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        // Both lists are joined so that one failure message names all that was found on the pages.
        const QStringList defects = pagegeometry::defects(doc) + pagegeometry::figuresAsMarks(doc);
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join(u'\n')));
    }

    void blankFilterRowIsRefused() {
        ar_rptarit form;
        form.Form_Load(m_direct.get());
        // The form is shown and waited for because focusWidget() reports a widget of the active
        // window only, and the last check needs it.
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        filterRow1(form, 0, 0, QString());
        const Printed p = print(form, true);
        QVERIFY(!p.printed);
        QCOMPARE(p.messages, QStringList{report::CriteriaPanel::blankMessage()});
        // After the message the cursor stands in the empty box, ready for the value.
        QCOMPARE(QApplication::focusWidget(), form.criteria().valueBox(0));
    }

    // A failing report shows its description (under the adjustments' own program title) and
    // prints nothing.
    void failureIsShown_data() {
        QTest::addColumn<int>("program");
        QTest::addColumn<bool>("ownTitle");
        QTest::newRow("sales") << int(Sales) << false;
        QTest::newRow("adjustments") << int(Adjustments) << true;
    }
    void failureIsShown() {
        QFETCH(int, program);
        QFETCH(bool, ownTitle);
        auto form = makeForm(program);
        // Loaded without a table object, the form has nothing to read from, and that is what makes
        // the report fail.
        form->Form_Load(nullptr);
        page::RecordingPrintSink sink;
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        // Calls the print method directly instead of pressing the button, so that its return value
        // can be checked too.
        QVERIFY(!form->printItemHistory(false));
        fVantorPrint::instance().vsPrinter().setPrintSink(nullptr);
        QVERIFY(sink.jobs().empty());
        // The recorded calls are used instead of messages() because the title of the box is
        // checked as well as its text.
        const auto boxes = script.calls(Dialogs::CallKind::Message);
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes.front().text, QStringLiteral("The database is not open."));
        QCOMPARE(boxes.front().title,
                 ownTitle ? QCoreApplication::applicationName() : QStringLiteral("Tovan"));
    }

    // Each program checks its own right: the right of the sales by item opens no other.
    void eachProgramChecksItsOwnRight() {
        if (TestDatabase::onServer())
            QSKIP("the report programs' rights are read through the company database file");
        ReportFixture fx;
        fx.logIn("JANE", "CLERK");
        // The group gets a right for the sales program alone, while the hand-off file in the next
        // step names both programs.
        fx.addRight("CLERK", "salesitem", 1, 0);
        fx.writeHandOffFile({"salesitem", "purchitem"});
        // These are globals of the report code, so they are reset even when a check fails and do
        // not reach the tests that follow.
        const auto restore = qScopeGuard([] {
            report::gReportServer.reset();
            report::gProgramFile.clear();
        });
        report::gProgramFile = QStringLiteral("salesitem");
        QVERIFY(report::initReportProgram(fx.reportsFolder));
        // The program name is the one thing that changes between the two calls. User, group and
        // folder stay the same, so the refusal comes from the missing right.
        report::gProgramFile = QStringLiteral("purchitem");
        Dialogs::Script script;
        script.answer(MsgAnswer::Ok);
        QVERIFY(!report::initReportProgram(fx.reportsFolder));
        QCOMPARE(refusalsCut(script.messages()),
                 QStringList{QStringLiteral("Access Denied! Need Permission!")});
    }

    // Looked at by hand: each form as it opens, with its range and with its filter rows.
    void renderForms() {
        // Indexed by Program, and used as the first part of the picture file names.
        const char* names[] = {"ar_rptarit", "po_rptpoit", "inv_rptinvaj"};
        for (int program : {Sales, Purchases, Adjustments}) {
            auto form = makeForm(program);
            // The pictures need no data, so the form is loaded without a table object.
            form->Form_Load(nullptr);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            const QString base = renderPath(QString::fromLatin1(names[program]));
            QVERIFY(form->grab().save(base + QStringLiteral(".png")));
            // The three pictures of a form build on each other: as opened, then with the range,
            // then with the filter rows. The test checks that each file is saved, not what it
            // shows.
            form->criteria().option(1)->click();
            QVERIFY(form->grab().save(base + QStringLiteral("-range.png")));
            filterRow1(*form, 0, 2, QStringLiteral("A"));
            choose(form->criteria().fieldList(1), 1);
            form->criteria().conditionList(1)->setCurrentIndex(2);
            form->criteria().Combo2_Click(1);
            QVERIFY(form->grab().save(base + QStringLiteral("-filter.png")));
        }
    }

private:
    TestDatabase m_db;
    // Declared after m_db and therefore destroyed before it, so the database is still there when
    // this object goes.
    std::unique_ptr<DirectTable> m_direct;
};

// Supplies main() with a QApplication, which the widgets need. The class with Q_OBJECT is defined
// in a .cpp, so its moc output has to be included below.
QTEST_MAIN(TestItemHistoryForm)
#include "tst_itemhistoryform.moc"
