/*
 * Prints the item list and the item detail report into a recording sink and compares texts, fonts
 * and page counts with fixed expectations. initTestCase stores four items chosen for their edge
 * values, freezes the clock and writes the report font to a temporary ini file. Each printing test
 * loads a prtitem form, sets its controls and calls printed(), which presses the button and hands
 * back the one recorded document. The two tests that need very long texts or very many items use
 * databases of their own, so the count of four holds elsewhere.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/Clock.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportBase.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/CriteriaPanel.h"
#include "reports/itemlist/ItemList.h"
#include "reports/itemlist/prtitem.h"
#include "tests/reports/CustomerRecords.h"
#include "tests/reports/PageGeometry.h"
#include "tests/reports/PagePicture.h"
#include "tests/support/TestDatabase.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"
#include "ui/page/PrinterCatalog.h"

namespace {

// The texts of every page below the top margin given, in reading order.
QStringList body(const page::Document& doc, int marginTop) {
    // Pages count from 1. A text exactly at the margin belongs to the body, so the margin passed
    // is the height of the first body row: 1700 in the list, 1900 in the detail.
    QStringList all;
    for (int p = 1; p <= doc.pageCount(); ++p)
        for (const page::TextRun& run : doc.textRuns(p))
            if (run.box.top() >= marginTop)
                all << run.text;
    return all;
}

}  // namespace

// The item list and the item detail report: their start, the lines and the money format, the
// type texts, Null cells, the header in Times New Roman whatever the report font, and a list of
// 40,000 items; on the database under test.
class TestItemList : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2024, 4, 2), QTime(14, 5)));
        // With one made-up printer in the catalogue, the tests do not depend on the printers of
        // the machine they run on.
        page::PrinterCatalog::setForTesting(QStringList{"P1"}, QStringLiteral("P1"));
        Connection& c = m_db.db();
        records::Item i;
        i.uid = "A100";
        i.uname = "Hammer";
        i.pline = "TOOLS";
        i.custom1 = "steel";
        i.custom2 = "red";
        i.price = 0;
        i.cost = 1234.5;
        records::item(c, i);
        // Back to the record's defaults, so nothing of the item before carries over. The default
        // price code shows as "A" in the detail of the items that set none.
        i = {};
        i.uid = "A200";
        i.uname = "Kit";
        i.itemtype = 1;
        i.price = 12;
        // A negative cost, which has to print as -12.00.
        i.cost = -12;
        i.pricecode = "B";
        records::item(c, i);
        i = {};
        i.uid = "A300";
        i.uname = "Shirt";
        i.itemtype = 2;
        i.price = 0.5;
        records::item(c, i);
        i = {};
        i.uid = "A400";
        i.uname = "Odd";
        // A Null type instead of the default one; the detail report leaves its cell empty.
        i.itemtype = QVariant();
        // Has a third decimal and needs two thousands separators: it prints as 1,234,567.89.
        i.price = 1234567.891;
        records::item(c, i);
        m_direct = std::make_unique<DirectTable>(m_db.connect());
        report::gReportUserId = QStringLiteral("ANN");
        report::gConfigPath = m_dir.filePath("veskacc.ini");
        // checkFonts expects this font and size in the body and a different font in the header.
        IniFile::write(report::gConfigPath, "Report Options", "RFont", "Arial");
        IniFile::write(report::gConfigPath, "Report Options", "RfontSize", "10");
    }
    void cleanupTestCase() {
        Clock::setForTesting(std::nullopt);
        page::PrinterCatalog::setForTesting(std::nullopt);
        // The ini file lies in m_dir, which is deleted together with the test object, so the
        // global path must not go on pointing there.
        report::gConfigPath.clear();
    }

    void startState() {
        prtitem form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Item Listing"));
        QCOMPARE(form.criteria().option(0)->text(), QStringLiteral("All Items"));
        QCOMPARE(form.criteria().option(1)->text(), QStringLiteral("Selected Item No"));
        QVERIFY(form.criteria().option(0)->isChecked());
        const QStringList fields{"Item No",    "Description", "Product Line", "Price Code",
                                 "Group Name", "Catagory1",   "Catagory2"};
        // Both filter rows offer the same seven fields in the same order.
        for (int row = 0; row < 2; ++row) {
            QStringList got;
            for (int k = 0; k < form.criteria().fieldList(row)->count(); ++k)
                got << form.criteria().fieldList(row)->itemText(k);
            QCOMPARE(got, fields);
        }
        QCOMPARE(form.sortList()->count(), 10);
        QCOMPARE(form.title()->text(), QStringLiteral("Item List"));
        QCOMPARE(form.detailBox()->text(), QStringLiteral("Detail Report"));
        QVERIFY(!form.detailBox()->isChecked());
    }

    // Enter moves on from "Detail Report" and leaves the focus in a condition list.
    void enterKeys() {
        prtitem form;
        form.Form_Load(m_direct.get());
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.criteria().option(2)->setChecked(true);
        // setChecked does not emit clicked, so the handler of the option is called by hand to open
        // the filter rows.
        form.criteria().Option_Click(2);
        QComboBox* conditions = form.criteria().conditionList(0);
        conditions->setFocus();
        QTest::keyClick(conditions, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), conditions);
        // From the field list Enter moves on to the condition list of the same row, where a
        // further Enter stays.
        form.criteria().fieldList(0)->setFocus();
        QTest::keyClick(form.criteria().fieldList(0), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), conditions);
        form.detailBox()->setFocus();
        QTest::keyClick(form.detailBox(), Qt::Key_Return);
        // button(0) is the one printed() presses to print, so Enter on the last box leads to
        // printing.
        QCOMPARE(QApplication::focusWidget(), form.button(0));
    }

    void itemTypeTexts() {
        QCOMPARE(itemlist::itemTypeText(0), QStringLiteral("Inventory Item"));
        QCOMPARE(itemlist::itemTypeText(1), QStringLiteral("Group Item"));
        QCOMPARE(itemlist::itemTypeText(2), QStringLiteral("Matrix Item"));
        // A number past the known types gets the same text as 2. A Null gives an empty text and is
        // not taken for type 0, although it would convert to 0.
        QCOMPARE(itemlist::itemTypeText(7), QStringLiteral("Matrix Item"));
        QCOMPARE(itemlist::itemTypeText(QVariant()), QString());
    }

    void list() {
        prtitem form;
        form.Form_Load(m_direct.get());
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 1);
        // The empty criteria line of "All Items" draws no text.
        const QStringList header{"Item List",   "Date :04/02/24 14:05  By:ANN",
                                 "Page: 1/1",   "Item No",
                                 "Description", "Price",
                                 "Cost"};
        QCOMPARE(doc.textLines(1).mid(0, header.size()), header);
        // Four texts per item in the order of the item numbers. An amount below one has no zero
        // before the point, so 0.5 prints as .50 and 0 as .00.
        const QStringList expected{"A100",
                                   "Hammer",
                                   ".00",
                                   "1,234.50",
                                   "A200",
                                   "Kit",
                                   "12.00",
                                   "-12.00",
                                   "A300",
                                   "Shirt",
                                   ".50",
                                   ".00",
                                   "A400",
                                   "Odd",
                                   "1,234,567.89",
                                   ".00",
                                   "Total No of Selected Record :  4"};
        QCOMPARE(body(doc, 1700), expected);
        checkFonts(doc, 1700, u"Item List");
        picture::savePage(doc, 1, "itemlist-page.png");
    }

    void detail() {
        prtitem form;
        form.Form_Load(m_direct.get());
        form.detailBox()->setChecked(true);
        form.title()->setText("Stock Detail");
        const page::Document doc = printed(form);
        QCOMPARE(doc.pageCount(), 1);
        const QStringList header{"Stock Detail", "Item No",    "Description", "Product Line",
                                 "Catagory 1",   "Catagory 2", "Item Type",   "Price Code",
                                 "Price",        "Cost"};
        QStringList lines = doc.textLines(1);
        // The same index twice: once the date line is gone, the page line has moved up into its
        // place.
        lines.removeAt(1);  // the date and page lines
        lines.removeAt(1);
        QCOMPARE(lines.mid(0, header.size()), header);
        // An empty cell draws no text, so the items differ in length: A100 fills all nine columns,
        // A200 has no product line or categories and gives six texts, and A400 lacks the type as
        // well and gives five.
        const QStringList expected{"A100",
                                   "Hammer",
                                   "TOOLS",
                                   "steel",
                                   "red",
                                   "Inventory Item",
                                   "A",
                                   ".00",
                                   "1,234.50",
                                   "A200",
                                   "Kit",
                                   "Group Item",
                                   "B",
                                   "12.00",
                                   "-12.00",
                                   "A300",
                                   "Shirt",
                                   "Matrix Item",
                                   "A",
                                   ".50",
                                   ".00",
                                   "A400",
                                   "Odd",
                                   "A",
                                   "1,234,567.89",
                                   ".00",
                                   " Total No of Selected Record :  4"};
        QCOMPARE(body(doc, 1900), expected);
        checkFonts(doc, 1900, u"Stock Detail");
        picture::savePage(doc, 1, "itemdetail-page.png");
        int rules = 0;
        // An operation counts as a rule when it holds a page::Line; texts and other operations are
        // passed over.
        for (const page::Op& op : doc.page(1).ops)
            if (std::holds_alternative<page::Line>(op.what))
                ++rules;
        QCOMPARE(rules, 4 + 2);
    }

    void criteriaLine() {
        prtitem form;
        form.Form_Load(m_direct.get());
        form.criteria().option(1)->setChecked(true);
        form.criteria().Option_Click(1);
        form.criteria().rangeBox(0)->setText("A100");
        // The end of the range need not be an existing number: A100 and A200 lie within it and
        // A300 does not, hence the count of 2.
        form.criteria().rangeBox(1)->setText("A250");
        QCOMPARE(form.criteriaLine(), QStringLiteral("Selected Item No :A100~A250"));
        const page::Document doc = printed(form);
        // The criteria line comes right after the title, at the index where the date line stands
        // when all items are printed.
        QCOMPARE(doc.textLines(1).value(1), QStringLiteral("Selected Item No :A100~A250"));
        QVERIFY(doc.contains(1, u"Total No of Selected Record :  2"));
    }

    // Every printed column as long as the item table holds it, prices and costs of
    // 9,999,999.99: a text longer than its column wraps inside it, and no text prints over
    // another or as marks.
    void fullSizeValuesStayInTheirColumns_data() {
        QTest::addColumn<bool>("detail");
        QTest::newRow("list") << false;
        QTest::newRow("detail") << true;
    }
    void fullSizeValuesStayInTheirColumns() {
        QFETCH(bool, detail);
        TestDatabase db;
        records::Item i;
        i.uid = QStringLiteral("HD-EXT-CORD-100FT-ORANGE-00001");
        i.uname = QStringLiteral("Heavy Duty Industrial Extension Cord 100ft Orange");
        i.pline = QStringLiteral("ELECTRICAL-SUPPLIES1");
        i.custom1 = QStringLiteral("OUTDOOR-CORDS-HEAVY1");
        i.custom2 = QStringLiteral("ORANGE-HIGH-VISIBLE1");
        i.pricecode = QStringLiteral("PRICECODE-WHOLESALE1");
        i.price = 9999999.99;
        i.cost = 9999999.99;
        records::item(db.db(), i);
        // Only number and name change, so the second item keeps the long texts and amounts of the
        // first.
        i.uid = QStringLiteral("WW-WIDE-ITEM-NUMBER-000000002X");
        i.uname = QString(50, u'W');
        records::item(db.db(), i);
        // Declared before the form that is given its address, so it is destroyed after the form.
        DirectTable direct(db.connect());
        prtitem form;
        form.Form_Load(&direct);
        form.detailBox()->setChecked(detail);
        const page::Document doc = printed(form);
        const QStringList defects = pagegeometry::defects(doc) + pagegeometry::figuresAsMarks(doc);
        QVERIFY2(defects.isEmpty(), qPrintable(defects.join(u'\n')));
    }

    void fortyThousandItems() {
        TestDatabase db;
        // The recursive query counts from 1 to 40000 and builds the numbers I100001 to I140000.
        // Adding 100000 gives them all the same length, so their text order is also their numeric
        // order.
        db.db().execute(
            "INSERT INTO itemcopy (uid, itemrow, itemcol, uname, pricecode, price, cost) "
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
            "SELECT 'I' || CAST(100000 + i AS VARCHAR(10)), '', '', 'Item', 'A', 1, 1 FROM n");
        DirectTable direct(db.connect());
        prtitem form;
        form.Form_Load(&direct);
        const page::Document doc = printed(form);
        // More than 500 pages for 40,000 items means fewer than 80 items to a page on average.
        QVERIFY(doc.pageCount() > 500);
        QVERIFY(doc.contains(doc.pageCount(), u"Total No of Selected Record :  40000"));
        // One arg() call replaces both places of %1, so the last page has to show its own number
        // as the total as well.
        QVERIFY(doc.textLines(doc.pageCount())
                    .contains(QStringLiteral("Page: %1/%1").arg(doc.pageCount())));
    }

private:
    // The header in Times New Roman 12 and 8 whatever the report font; the body in it.
    static void checkFonts(const page::Document& doc, int marginTop, QStringView title) {
        // A failing QCOMPARE returns from this helper only. The test is still marked as failed,
        // but its caller goes on.
        for (const page::TextRun& run : doc.textRuns(1)) {
            if (run.box.top() < marginTop) {
                QCOMPARE(run.font.name, QStringLiteral("Times New Roman"));
                // The title is recognised by its text and is the one header text in size 12.
                QCOMPARE(run.font.size, run.text == title ? 12.0 : 8.0);
            } else {
                QCOMPARE(run.font.name, QStringLiteral("Arial"));
                QCOMPARE(run.font.size, 10.0);
                // Bold has to match exactly: the total line is bold and no other body text is.
                QCOMPARE(run.font.bold, run.text.contains(u"Total"));
                // A point marks an amount in this test data, and amounts are set to the right.
                if (run.text.contains(u'.') && !run.text.contains(u"Total"))
                    QCOMPARE(run.align, page::HAlign::Right);
            }
        }
    }
    page::Document printed(prtitem& form) {
        // The sink is a member and keeps the jobs of earlier tests, which would spoil the check
        // for exactly one job below.
        m_sink.clear();
        fVantorPrint::instance().vsPrinter().setPrintSink(&m_sink);
        // No answer is queued, because no dialog is expected; one that appears is found in the
        // log.
        Dialogs::Script script;
        form.button(0)->click();
        // A dialog, no job or more than one job all give a default document back instead of a
        // printed one.
        if (!script.log().isEmpty() || m_sink.jobs().size() != 1)
            return {};
        return m_sink.jobs().front().document;
    }

    QTemporaryDir m_dir;
    TestDatabase m_db;
    // Declared after m_db and so destroyed before it, while the database still exists.
    std::unique_ptr<DirectTable> m_direct;
    // A member rather than a local of printed(), so it is still alive when the printer object
    // keeps pointing to it between two calls.
    page::RecordingPrintSink m_sink;
};

QTEST_MAIN(TestItemList)
#include "tst_itemlist.moc"
