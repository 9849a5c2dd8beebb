/*
 * Runs the open sales order form by customer and item against a small fixture and compares the
 * sheet it fills cell by cell. initTestCase writes customers, items and orders once, and the tests
 * share them through m_direct, so each expected number can be traced to those inserts. A test
 * loads a form of its own, sets the criteria widgets, then calls buildSheet or the print handler
 * and reads the sheet back as text. Printing goes to a recording sink, so pages can be checked
 * without a printer. The clock and the sink are global and have to be put back after use.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTest>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "reports/common/OpenOrders/CustomerSheets.h"
#include "reports/common/OpenOrders/MatrixBands.h"
#include "reports/soopencust/so_soStatuscust.h"
#include "tests/reports/SampleCompany.h"
#include "tests/reports/SheetPageChecks.h"
#include "tests/support/TestDatabase.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/PaintPage.h"
#include "ui/page/PrintSink.h"

using namespace openorders;

namespace {

// Last autonum handed out. It is never set back, so each detail line gets its own number whichever
// order it belongs to.
int gLine = 0;

// Contact and telephone are the same for each customer, which is why "Ann" and "555-1234" return
// in the expected heading rows. The name is bound as a parameter, so the apostrophe of O'Neil
// needs no escaping.
void customer(Connection& c, const QString& uid, const QString& name, QDate since) {
    c.execute(
        "INSERT INTO customer (uid, uname, contact, tel, since) VALUES (?, ?, 'Ann', '555-1234', "
        "?)",
        {uid, name, since});
}

// custpo is a QVariant so that a test can pass a Null purchase order, which the sheet shows as an
// empty place between two commas: (2/9/2026,31052,,6).
void order(Connection& c, const QString& no, const QString& cust, QDate date,
           const QVariant& custpo, const QString& rep = QStringLiteral("S1")) {
    c.execute(
        "INSERT INTO so (invno, custno, orddate, custpo, salesman, payflag) VALUES (?, ?, ?, ?, "
        "?, 0)",
        {no, cust, date, custpo, rep});
}

// qremain is stored as qord - qshp and has to agree with the two. The fixture ships nothing, so
// the open quantity equals the ordered one throughout. Row and column texts stay empty except for
// the matrix item.
void line(Connection& c, const QString& no, const QString& item, double qord, double qshp,
          double unit = 1, const QString& row = QString(), const QString& col = QString()) {
    c.execute(
        "INSERT INTO sodetail (autonum, invno, itemno, rowtext, coltext, qord, qshp, qremain, "
        "unit) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {QString::number(++gLine), no, item, row, col, qord, qshp, qord - qshp, unit});
}

// Gives the filled cells of a row as "column:text" joined by blanks, so one comparison also proves
// that the columns not named are empty. Column 0 is not read.
QString rowOf(const grid::SheetModel& s, int row) {
    QStringList cells;
    for (int c = 1; c <= s.maxCols(); ++c)
        if (!s.text(c, row).isEmpty())
            cells << QStringLiteral("%1:%2").arg(c).arg(s.text(c, row));
    return cells.join(u' ');
}

}  // namespace

// The open sales orders by customer and item on the database under test: the criteria, the
// plain and the matrix sheet, and the print command's texts.
class TestSoOpenCust : public QObject {
    Q_OBJECT

private slots:
    // Later tests depend on these exact rows and do not change them. A new order here shifts the
    // row numbers and totals expected in plainSheet and matrixSheet.
    void initTestCase() {
        Clock::setForTesting(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        Connection& c = m_db.db();
        customer(c, "C1", "O'Neil Deli", QDate(2003, 5, 1));
        customer(c, "C2", "Cafe Bleu", QDate(2004, 1, 10));
        customer(c, "C3", "Zed Market", QDate(2003, 12, 31));
        for (const char* item : {"I1", "I2"})
            c.execute("INSERT INTO itemcopy (uid, itemrow, itemcol, uname) VALUES (?, '', '', ?)",
                      {item, item});
        // The matrix test expects the sizes as S, M, L, which is the order of colnum 1 to 3 and
        // not that of the alphabet.
        const QStringList sizes{"S", "M", "L"};
        for (const char* row : {"RED", "BLUE"})
            for (int k = 0; k < sizes.size(); ++k)
                c.execute(
                    "INSERT INTO item (uid, itemrow, itemcol, uname, colnum) VALUES ('M1', ?, ?, "
                    "'M', ?)",
                    {row, sizes.at(k), k + 1});
        // The matrix item's one copy row, keyed like its first cell.
        c.execute(
            "INSERT INTO itemcopy (uid, itemrow, itemcol, uname) VALUES ('M1', 'RED', 'S', "
            "'M')");
        order(c, "31047", "C1", QDate(2026, 2, 3), QStringLiteral("PO77"));
        line(c, "31047", "I1", 12, 0, 2);
        order(c, "31052", "C1", QDate(2026, 2, 9), QVariant());
        line(c, "31052", "I1", 6, 0, 2);
        // Three lines of one item, one more than a sheet row takes, so that I2 needs a second row.
        line(c, "31052", "I2", 1, 0, 1);
        line(c, "31052", "I2", 2, 0, 1);
        line(c, "31052", "I2", 3, 0, 1);
        // The one order dated after 03/31/2026, so the shipping date criterion drops C2 and keeps
        // the other two customers.
        order(c, "31060", "C2", QDate(2026, 4, 15), QStringLiteral("X"), QStringLiteral("S2"));
        line(c, "31060", "I1", 40, 0, 1.5);
        order(c, "31070", "C3", QDate(2026, 3, 1), QVariant());
        // 2.5 and 3.5 lie halfway between whole numbers: rounding to even gives 2 and 4, where
        // rounding up would give 3 and 4.
        line(c, "31070", "M1", 2.5, 0, 1, "RED", "S");
        line(c, "31070", "M1", 3.5, 0, 1, "RED", "M");
        line(c, "31070", "M1", 30, 0, 1, "BLUE", "L");
        // Opened on a connection of its own once the fixture is written; the forms under test read
        // through it.
        m_direct = std::make_unique<DirectTable>(m_db.connect());
    }
    // The table is released while m_db still exists, and the clock returns to real time.
    void cleanupTestCase() {
        m_direct.reset();
        Clock::setForTesting(std::nullopt);
    }

    void formOpens() {
        so_soStatuscust form;
        form.Form_Load(m_direct.get());
        QCOMPARE(form.windowTitle(), QStringLiteral(" Open Sales Order Report By Customer & Item"));
        QCOMPARE(form.criteria().title()->text(),
                 QStringLiteral("Open Sales Order Report By Customer & Item"));
        report::CriteriaPanel* cust = form.criteria().customers();
        QVERIFY(cust && cust->option(0)->isChecked());
        QCOMPARE(cust->fieldList(0)->count(), 16);
        // The criteria test picks Register Date by this index, so a field inserted before it has
        // to change both places.
        QCOMPARE(cust->fieldList(0)->itemText(15), QStringLiteral("Register Date"));
        QCOMPARE(cust->conditionList(0)->count(), 3);
        QCOMPARE(form.criteria().items().conditionList(0)->count(), 4);
        QVERIFY(form.findChild<QCheckBox*>("Check1") && form.findChild<QCheckBox*>("Check2"));
        // The form is never shown here, so isVisible would be false for each child. isHidden tells
        // whether the widget itself is set to be hidden.
        QVERIFY(form.criteria().detail()->isHidden());
        QVERIFY(!form.matrixBox()->isHidden() && !form.matrixBox()->isChecked());
        QCOMPARE(form.button(1)->text(), QStringLiteral("P&rint Preview"));
    }

    // Two lines on one row, three on two with the totals on the row of the last; customer
    // total and grand total rows; the sheet six rows beyond the grand total or 40.
    void plainSheet() {
        so_soStatuscust form;
        form.Form_Load(m_direct.get());
        QVERIFY(form.buildSheet());
        const grid::SheetModel& s = form.report().sheet();
        QCOMPARE(s.maxCols(), 10);
        QCOMPARE(rowOf(s, 1), QStringLiteral("1:C1 2:O'Neil Deli 4:Ann 5:555-1234"));
        // Column 10 of the heading row is empty, so this shows that the bold runs across the whole
        // row and not just over the filled cells.
        QVERIFY(s.bold(10, 1));
        // I1 was ordered as 12 and 6 at 2.00: 18 units, 18 / 12 = 1.5 shown as 2 dozens, and
        // 36.00.
        QCOMPARE(rowOf(s, 2), QStringLiteral("1:I1 2:(2/3/2026,31047,PO77,12)(2/9/2026,31052,,6) "
                                             "8:18 9:2 10:36.00"));
        QCOMPARE(rowOf(s, 3), QStringLiteral("1:I2 2:(2/9/2026,31052,,1)(2/9/2026,31052,,2)"));
        QCOMPARE(rowOf(s, 4), QStringLiteral("2:(2/9/2026,31052,,3) 8:6 9:1 10:6.00"));
        // The dozens of a total come from its units, not from the rows above: 24 / 12 = 2, while
        // the items show 2 and 1.
        QCOMPARE(rowOf(s, 5), QStringLiteral("1:") + CustomerOrderSheet::customerTotalText() +
                                  QStringLiteral(" 8:24 9:2 10:42.00"));
        QCOMPARE(CustomerOrderSheet::customerTotalText().size(), 204);
        QVERIFY(s.bold(1, 5) && s.bold(10, 5));
        QCOMPARE(s.kind(1, 5), grid::CellKind::Static);
        QCOMPARE(rowOf(s, 6), QStringLiteral("1:C2 2:Cafe Bleu 4:Ann 5:555-1234"));
        QCOMPARE(rowOf(s, 7), QStringLiteral("1:I1 2:(4/15/2026,31060,X,40) 8:40 9:3 10:60.00"));
        // Row 8 is C2's total, row 9 C3's heading, rows 10 and 11 the three lines of M1, row 12
        // C3's total, which puts the grand total on row 13.
        const int grand = 8 + 1 + 3 + 1;  // C2's total, C3's header, item, total
        QCOMPARE(s.text(1, grand), CustomerOrderSheet::grandTotalText());
        QCOMPARE(CustomerOrderSheet::grandTotalText().size(), 178);
        // The long label is cut off so that the figures alone are compared: 24 + 40 + 36 = 100
        // units, 100 / 12 shown as 8 dozens, and 42 + 60 + 36 = 138.00.
        QCOMPARE(rowOf(s, grand).mid(rowOf(s, grand).indexOf(u" 8:")),
                 QStringLiteral(" 8:100 9:8 10:138.00"));
        // Six rows beyond row 13 would be 19, so the minimum of 40 applies.
        QCOMPARE(s.maxRows(), 40);
        // Row 39 lies far below the data: the alignment belongs to the blank rows too.
        QCOMPARE(s.align(8, 39), grid::CellAlign::Right);
        QCOMPARE(s.colWidth(1), 15.0);
        QCOMPARE(s.colWidth(5), 2.0);
        // Printed, a customer's heading stays with its first item, its total and the grand
        // total with the rows they add up.
        QCOMPARE(s.rowKeep(1), grid::RowKeep::WithNext);
        QCOMPARE(s.rowKeep(2), grid::RowKeep::Free);
        QCOMPARE(s.rowKeep(4), grid::RowKeep::Free);
        QCOMPARE(s.rowKeep(5), grid::RowKeep::WithPrevious);
        QCOMPARE(s.rowKeep(6), grid::RowKeep::WithNext);
        QCOMPARE(s.rowKeep(grand), grid::RowKeep::WithPrevious);
    }

    // The plain and the matrix sheet printed over the sample company on 03/31/2026: no page
    // ends with a customer's or a band's heading, none starts with a total or the grand total,
    // every page leads its rows with their customer or item number, and every row prints.
    void samplePagesKeepCustomersWhole_data() {
        QTest::addColumn<bool>("matrix");
        QTest::newRow("plain") << false;
        QTest::newRow("matrix") << true;
    }
    void samplePagesKeepCustomersWhole() {
        QFETCH(bool, matrix);
        const SampleCompany sample;
        if (!sample.table())
            QSKIP("no staged sample company");
        Clock::setForTesting(QDateTime(QDate(2026, 3, 31), QTime(9, 5)));
        // A failed check returns from the function at once, so the sink and the fixture's clock
        // are put back by a guard. Without it the tests that follow would run on 03/31/2026.
        const auto restore = qScopeGuard([] {
            grid::setSheetPrintSink(nullptr);
            Clock::setForTesting(QDateTime(QDate(2026, 4, 2), QTime(9, 30)));
        });
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        so_soStatuscust form;
        form.Form_Load(sample.table());
        if (matrix)
            QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
        // Printing fills the sheet itself; no buildSheet call is needed before it, and the sheet
        // read below is the one that was printed.
        form.btnprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        const page::Document& doc = sink.jobs().front().document;
        const grid::SheetModel& s = form.report().sheet();
        const int first = s.frozenRows() + 1;
        // The headings of customers (and of a matrix item's bands): the bold rows that are no
        // total; the totals start with "*".
        int headings = 0;
        for (int r = first; r <= s.lastDataRow(); ++r)
            headings += s.bold(1, r) && !s.text(1, r).startsWith(u'*') ? 1 : 0;
        // Keeps the page checks from passing on a nearly empty sheet. The plain sheet must also
        // run over more than one page, or no page break would be tested.
        QVERIFY(headings > (matrix ? 5 : 10));
        QVERIFY(matrix || doc.pageCount() > 1);
        // An item's further order lines and a band's sizes are no row of their own.
        const auto keyless = sheetpages::rowsLike(s, first, [&s](int r) {
            return s.text(1, r).isEmpty() && (s.text(2, r).startsWith(u'(') || s.bold(3, r));
        });
        const QList<sheetpages::Page> pages = sheetpages::readPages(doc, sheetpages::belowRules());
        // A page that goes on with a customer (or a band) names it at its top.
        const QStringList found =
            sheetpages::groupFlowBreaks(doc, s, sheetpages::belowRules()) +
            sheetpages::pagesWithoutKeys(pages, {s.text(1, 2)},
                                         sheetpages::keyTexts(s, s.print.keyCols, first), keyless);
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        // Counts the rows with at least one filled cell, leaving the inner loop at the first so
        // that a row counts once. Blank rows are not expected among the printed lines.
        int rows = 0;
        for (int r = first; r <= s.lastDataRow(); ++r)
            for (int c = 1; c <= s.lastDataCol(); ++c)
                if (!s.text(c, r).isEmpty()) {
                    ++rows;
                    break;
                }
        QCOMPARE(sheetpages::bodyLineCount(pages), qsizetype(rows));
        sheetpages::saveFirstMiddleLast(
            doc, matrix ? u"soopencust-sample-matrix"_qs : u"soopencust-sample"_qs);
    }

    void criteria_data() {
        QTest::addColumn<int>("field");  // -1: a customer range ZZZ
        QTest::addColumn<int>("condition");
        QTest::addColumn<QString>("value1");
        QTest::addColumn<QString>("value2");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QStringList>("customers");
        // No customer lies in the range ZZZ to ZZZ, which tests the sheet of an empty selection.
        QTest::newRow("no line") << -1 << 0 << ""
                                 << "" << false << QStringList{};
        QTest::newRow("Begin With O'N") << 1 << 0 << "O'N"
                                        << "" << false << QStringList{"C1"};
        // C3 registered on 12/31/2003, the upper bound itself, so the range includes its ends; C2
        // of 01/10/2004 falls outside.
        QTest::newRow("Register Date in 2003") << 15 << 2 << "01/01/2003"
                                               << "12/31/2003" << false << QStringList{"C1", "C3"};
        // Field -2 matches neither branch of the test, so the customers stay unrestricted and the
        // date alone selects.
        QTest::newRow("shipping date <= 3/31/2026") << -2 << 0 << ""
                                                    << "" << true << QStringList{"C1", "C3"};
    }
    void criteria() {
        QFETCH(int, field);
        QFETCH(int, condition);
        QFETCH(QString, value1);
        QFETCH(QString, value2);
        QFETCH(bool, dated);
        QFETCH(QStringList, customers);
        so_soStatuscust form;
        form.Form_Load(m_direct.get());
        report::CriteriaPanel& cust = *form.criteria().customers();
        if (field == -1) {
            QTest::mouseClick(cust.option(1), Qt::LeftButton);
            cust.rangeBox(0)->setText("ZZZ");
            cust.rangeBox(1)->setText("ZZZ");
        } else if (field >= 0) {
            QTest::mouseClick(cust.option(2), Qt::LeftButton);
            cust.fieldList(0)->setCurrentIndex(field);
            cust.conditionList(0)->setCurrentIndex(condition);
            // setCurrentIndex does not emit activated as a user's choice would, so the handler is
            // called directly, after both lists are set and before the values are entered.
            cust.Combo2_Click(0);
            cust.valueBox(0)->setText(value1);
            cust.valueBox(1)->setText(value2);
        }
        if (dated) {
            form.criteria().dateOperator()->setCurrentIndex(1);
            form.criteria().dateBox()->setText("03/31/2026");
        }
        Dialogs::Script script;
        QVERIFY(form.buildSheet());
        // An empty log means that the criteria were accepted without a message.
        QVERIFY(script.log().isEmpty());
        const grid::SheetModel& s = form.report().sheet();
        QStringList got;
        // Customer headings and totals are both bold in column 1, so the leading "***" is what
        // tells the totals apart.
        for (int r = 1; r <= s.maxRows(); ++r)
            if (s.bold(1, r) && !s.text(1, r).startsWith(u"***"))
                got << s.text(1, r);
        QCOMPARE(got, customers);
        if (customers.isEmpty()) {
            QCOMPARE(s.text(1, 1), CustomerOrderSheet::grandTotalText());
            // With nothing selected the grand total still stands, on row 1, and its figures read 0
            // instead of staying blank.
            QCOMPARE(s.text(8, 1), QStringLiteral("0"));
            QCOMPARE(s.text(9, 1), QStringLiteral("0"));
        }
    }

    void blankFilterRowRefused() {
        so_soStatuscust form;
        form.Form_Load(m_direct.get());
        // Option 2 opens the filter row, which is left empty: buildSheet has to give one message
        // and return false.
        QTest::mouseClick(form.criteria().customers()->option(2), Qt::LeftButton);
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        QVERIFY(!form.buildSheet());
        QCOMPARE(script.messages(), QStringList{"Blank not allowded here"});
    }

    // The matrix sheet by customer: C3's item in bands of 3 with its halves to the even
    // number and 30 units as 3 dozens; its heading of C + 5 entries.
    void matrixSheet() {
        so_soStatuscust form;
        form.Form_Load(m_direct.get());
        QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
        QVERIFY(form.buildSheet());
        QCOMPARE(form.bandWidth(), 3);
        const grid::SheetModel& s = form.report().sheet();
        // Two leading columns, the band of 3 sizes, then quantity, dozens and amount: 2 + 3 + 3 =
        // 8.
        QCOMPARE(s.maxCols(), 8);
        // C3 comes first because C1 and C2 ordered just I1 and I2, which have no color or size and
        // do not appear here.
        QCOMPARE(rowOf(s, 1), QStringLiteral("1:C3 2:Zed Market"));
        QCOMPARE(rowOf(s, 2), QStringLiteral("1:M1 3:S 4:M 5:L"));
        QCOMPARE(rowOf(s, 3), QStringLiteral("2:BLUE 5:30 6:30 7:3 8:30.00"));
        // The halves of the cells go to the even number, those of the dozens go up: 6 / 12 = 0.5
        // shows as 1, and BLUE's 30 / 12 = 2.5 as 3.
        QCOMPARE(rowOf(s, 4), QStringLiteral("2:RED 3:2 4:4 6:6 7:1 8:6.00"));
        QCOMPARE(rowOf(s, 5), QStringLiteral("2:** Ord Tot 3:2 4:4 5:30 6:36 7:3 8:36.00"));
        QCOMPARE(s.text(1, 6), MatrixBands::customerTotalText(true));
        QCOMPARE(s.text(1, 8), MatrixBands::grandTotalText());
        const QString list = form.columnList();
        QVERIFY(list.startsWith(QStringLiteral("0Cust No\rItem No|0Cust Name\rColor|1\rSize|")));
        QCOMPARE(list.count(u'|'), 3 + 5);
        QVERIFY(list.endsWith(QStringLiteral("|1Qty|1Dz|1Amount|")));
    }

    // The criteria line: the order range on a second line only when items, customers, date and
    // salesperson are all restricted.
    void criteriaText() {
        so_soStatuscust form;
        form.Form_Load(m_direct.get());
        const QString codes = QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2");
        // With no criterion set the line holds the codes and the closing /n alone.
        QCOMPARE(form.headerText(), codes + QStringLiteral("/n"));
        OpenOrderCriteria& c = form.criteria();
        QTest::mouseClick(c.orderOption(1), Qt::LeftButton);
        c.orderBox(0)->setText("1");
        c.orderBox(1)->setText("9");
        QTest::mouseClick(c.items().option(1), Qt::LeftButton);
        c.items().rangeBox(0)->setText("A");
        c.items().rangeBox(1)->setText("B");
        QTest::mouseClick(c.customers()->option(1), Qt::LeftButton);
        c.customers()->rangeBox(0)->setText("C1");
        c.customers()->rangeBox(1)->setText("C2");
        c.dateOperator()->setCurrentIndex(1);
        c.dateBox()->setText("03/31/2026");
        // Four restrictions without a salesperson still fit on one line. Adding S1 below is the
        // single change that moves the order range behind a /n.
        QCOMPARE(form.headerText(), codes +
                                        " Selected Item :A~B  Selected Customer :C1~C2 Shipping "
                                        "Date <=  03/31/2026 Selected Ord No :1~9 /n");
        c.salesperson()->setText("S1");
        QCOMPARE(form.headerText(), codes +
                                        " Selected Item :A~B  Selected Customer :C1~C2 Shipping "
                                        "Date <=  03/31/2026  Salesperson :S1/n Selected Ord No "
                                        ":1~9 /n");
    }

    // Print and Preview of one selection fill the same sheet.
    void printAndPreview() {
        page::RecordingPrintSink sink;
        grid::setSheetPrintSink(&sink);
        // Declared after the sink, so it runs first and the global pointer is cleared before the
        // sink is destroyed.
        const auto restore = qScopeGuard([] { grid::setSheetPrintSink(nullptr); });
        so_soStatuscust form;
        form.Form_Load(m_direct.get());
        Dialogs::Script script;
        form.btnprint_Click(0);
        QCOMPARE(int(sink.jobs().size()), 1);
        const grid::SheetModel& printed = form.report().sheet();
        // A printed sheet carries its column headings in rows 2 and 3, whereas buildSheet alone
        // starts the data at row 1.
        QCOMPARE(printed.text(1, 2), QStringLiteral("Cust No"));
        QCOMPARE(printed.text(1, 3), QStringLiteral("Item No"));
        QCOMPARE(printed.text(8, 2), QStringLiteral("Qty"));
        // The rows are kept as text because printed refers to the form's own sheet, which the
        // preview click may fill again.
        QStringList first;
        for (int r = 1; r <= printed.maxRows(); ++r)
            first << rowOf(printed, r);
        form.btnprint_Click(1);
        fS_spreadpreview* preview = form.report().previewWindow();
        QVERIFY(preview);
        QStringList second;
        for (int r = 1; r <= preview->sourceSheet()->maxRows(); ++r)
            second << rowOf(*preview->sourceSheet(), r);
        QCOMPARE(second, first);
        const QString prefix = qEnvironmentVariable("LEDGER_PRINT_PNG");
        // Images are written just when the variable gives a path prefix; a normal run skips this
        // block.
        if (!prefix.isEmpty()) {
            const page::Page& p = sink.jobs().front().document.page(1);
            // A twip is 1/1440 inch, so dividing by 12 draws 120 pixels to the inch: a width of
            // 12240 twips becomes 1020 pixels.
            QImage image(p.sizeTwips / 12, QImage::Format_RGB32);
            // A new QImage holds undefined pixels, so the paper has to be filled before painting.
            image.fill(Qt::white);
            QPainter painter(&image);
            page::paintPage(p, painter, QRectF(QPointF(0, 0), QSizeF(image.size())));
            painter.end();
            image.save(prefix + "-cust-page.png");
            QTest::mouseClick(form.matrixBox(), Qt::LeftButton);
            form.btnprint_Click(0);
            // The second print added a job to the same sink, so the matrix page is in the last job
            // and the plain one in the first.
            const page::Page& m = sink.jobs().back().document.page(1);
            QImage matrix(m.sizeTwips / 12, QImage::Format_RGB32);
            matrix.fill(Qt::white);
            QPainter mp(&matrix);
            page::paintPage(m, mp, QRectF(QPointF(0, 0), QSizeF(matrix.size())));
            mp.end();
            matrix.save(prefix + "-cust-matrix.png");
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            QTest::mouseClick(form.criteria().customers()->option(2), Qt::LeftButton);
            form.grab().save(prefix + "-cust-form.png");
        }
        delete preview;
    }

private:
    // Declared before m_direct and so destroyed after it, which keeps the database alive as long
    // as the table that reads it.
    TestDatabase m_db;
    std::unique_ptr<DirectTable> m_direct;
};

// Supplies main with a QApplication, which the widgets need. The moc output is included below
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(TestSoOpenCust)
#include "tst_soopencust.moc"
