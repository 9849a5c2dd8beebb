/*
 * Works the tracking window as a user does, by typing, clicking and pressing keys in child widgets
 * found by name, and then reads back the grid, the boxes and the messages. Leaving the item box
 * loads the item; OK checks the dates and fills the grid and the totals. A Dialogs::Script is made
 * before the window, and answers or handlers for a dialog are set before the action that opens it.
 * The default dates and the print header rest on the fixed clock that init sets.
 */
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "base/Clock.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/in/inv_frmStockTracking.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/desktop/StockRecords.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SpreadGrid.h"

using namespace stockrecords;
using Form = inv_frmStockTracking;

// The inventory tracking inquiry: its opening state, loading an item with its rows and
// columns, the listing with the opening line, the movements and the totals, the item box's
// click, completion and lookups, browsing, the date boxes and the calendar, F12's print header.
class TestStockTracking : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void opened();
    void unknownItem();
    void rowsAndColumns_data();
    void rowsAndColumns();
    void trackingList();
    void aDayInTheOrderSaved();
    void openingLineIsTheDayBeforeTheStart();
    void emptyItemBox();
    void oneRowAndColumn();
    void clickIntoTheItemBoxClearsIt();
    void completion();
    void lookupKeyIsCutAtTheBar();
    void nothingPickedInTheLookup();
    void browsing();
    void dates_data();
    void dates();
    void calendar();
    void printHeader_data();
    void printHeader();
    void reachedByItsScreenName();
    void render();

private:
    Connection& db() { return m_fx->db(); }
    // The day the fixed clock shows. The window opens with the first of this month in the From box
    // and this day in the To box.
    static QDate today() { return QDate(2026, 3, 15); }
    static grid::SpreadGrid* gridOf(Form* f) { return child<grid::SpreadGrid>(f, "fGrid"); }
    static QComboBox* combo(Form* f, const char* name) { return child<QComboBox>(f, name); }
    // Reads the rows from 1 on, since row 0 holds the headings. Columns 1 and 2 have no width and
    // are left out, so a row has eight fields from the transaction number to "More Reference".
    static QStringList rows(Form* f) {
        QStringList out;
        const grid::SpreadGrid* g = gridOf(f);
        for (int r = 1; r <= g->maxRows(); ++r) {
            QStringList cells;
            for (int c = Form::colNumber; c <= Form::colCount; ++c)
                cells << g->getText(c, r);
            out << cells.join(u'|');
        }
        return out;
    }
    // Gives the boxes in the order of the expected lists: purchase, sales, adjustments up and
    // down, customer returns, vendor returns, damaged and, last, the ending balance.
    static QStringList totals(Form* f) {
        QStringList out;
        for (const char* box : {"txtPurchase", "txtSales", "txtAdjustPlus", "txtAdjustMinus",
                                "txtSoReturn", "txtPoReturn", "txtDamaged", "txtEndingBalance"})
            out << text(f, box);
        return out;
    }
    // Types the item number and leaves the box, as a user does.
    static void enterItem(Form* f, const QString& item) {
        // The item is loaded when the focus leaves the box, so the box has to have it first. The
        // events are run at the end so that whatever the leaving has queued is done before the
        // test looks.
        auto* box = child<QLineEdit>(f, "txtItemNo");
        box->setFocus();
        box->setText(item);
        child<QLineEdit>(f, "txtFromDate")->setFocus();
        QApplication::processEvents();
    }
    void matrixItem();

    // Made anew in init for each test and data row; db() goes through it and may not be called
    // outside that time.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip in initTestCase skips all the tests of the class, not just one.
void TestStockTracking::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The fixture comes first because the items are written through it. The row and column names end
// up as labels on the window and in the print header.
void TestStockTracking::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    Clock::setForTesting(QDateTime(today(), QTime(9, 0)));
    desk::gRowDesc = "Color";
    desk::gColDesc = "Size";
    desk::gMatrixItemSeparator = "-";
    // Numbers and descriptions rise together (A1 Anvil, B1 Bucket, C1 Chisel), so browsing by
    // either one passes the items in the same order.
    item(db(), "A1", "Anvil");
    item(db(), "B1", "Bucket");
    item(db(), "C1", "Chisel");
}

// The clock is not part of the fixture, so its fixed time has to be taken off separately.
void TestStockTracking::cleanup() {
    m_fx.reset();
    Clock::setForTesting(std::nullopt);
}

// Writes four cells, RED and BLUE each in S and M. RED and S are written first, while the lists
// are expected in alphabetical order, so the order of writing cannot pass for a sorted list.
void TestStockTracking::matrixItem() {
    for (const char* row : {"RED", "BLUE"})
        for (const char* col : {"S", "M"})
            item(db(), "M1", "Mitten", 2, row, col);
}

void TestStockTracking::opened() {
    Dialogs::Script script;
    auto form = openForm<Form>();
    QCOMPARE(form->windowTitle(), QString(" Inventory Tracking"));
    QCOMPARE(text(form.get(), "txtFromDate"), QString("03/01/2026"));
    QCOMPARE(text(form.get(), "txtToDate"), QString("03/15/2026"));
    // The row and column boxes stay hidden until an item that has rows or columns is loaded.
    for (const char* name : {"TxtRowText", "TxtColText"})
        QVERIFY(!combo(form.get(), name)->isVisible());
    for (const char* name : {"lblColor", "lblSize"})
        QVERIFY(!child<QLabel>(form.get(), name)->isVisible());
    QCOMPARE(child<QLabel>(form.get(), "lblColor")->text(), QString("Color"));
    grid::SpreadGrid* g = gridOf(form.get());
    QCOMPARE(g->maxCols(), 10);
    QCOMPARE(g->maxRows(), 0);
    // The first two columns are there but have no width, which is why the headings are read from
    // column 3 on.
    QCOMPARE(g->colWidthChars(1), 0.0);
    QCOMPARE(g->colWidthChars(2), 0.0);
    QStringList headers;
    for (int c = 3; c <= 10; ++c)
        headers << g->getText(c, 0);
    QCOMPARE(headers, (QStringList{"Trans. No.", "Transaction Type", "Trans. Date", "Stock In",
                                   "Stock Out", "Reference", "Stock On Hand", "More Reference "}));
    // Before the first OK the totals are empty, not "0"; a zero appears only after a listing has
    // been made.
    QCOMPARE(totals(form.get()), QStringList(8, QString()));
    QCOMPARE(child<QLabel>(form.get(), "lblBrowseBy")->text(), QString("Item No"));
}

void TestStockTracking::unknownItem() {
    Dialogs::Script script;
    auto form = openForm<Form>();
    // The message box opens while enterItem is still running, so its answer has to be ready
    // beforehand.
    script.answer(MsgAnswer::Ok);
    enterItem(form.get(), "ZZ");
    QCOMPARE(script.messages(), QStringList{"Item No : ' ZZ ' not found !"});
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    QVERIFY(!form->itemConfirmed());
    // enterItem moved the focus to the From date; after the message it has to be back in the
    // emptied item box.
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtItemNo"));
}

void TestStockTracking::rowsAndColumns_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QStringList>("rowList");
    QTest::addColumn<QStringList>("colList");
    QTest::addColumn<QString>("focus");
    // The lists of a plain item hold one empty entry each, so there is nothing to choose: both
    // boxes stay hidden and the focus stays on the date.
    QTest::newRow("plain item") << "A1" << QStringList{""} << QStringList{""} << "txtFromDate";
    QTest::newRow("matrix item") << "M1" << QStringList{"", "BLUE", "RED"}
                                 << QStringList{"", "M", "S"} << "TxtRowText";
    // With columns but no rows, the row box is passed over and the focus goes straight to the
    // column box.
    QTest::newRow("group item by column")
        << "G1" << QStringList{""} << QStringList{"", "L", "S"} << "TxtColText";
}

void TestStockTracking::rowsAndColumns() {
    QFETCH(QString, item);
    QFETCH(QStringList, rowList);
    QFETCH(QStringList, colList);
    QFETCH(QString, focus);
    matrixItem();
    // The fetched variable item hides the helper of the same name, so the call needs its
    // namespace.
    stockrecords::item(db(), "G1", "Gloves", 1, "", "S");
    stockrecords::item(db(), "G1", "Gloves", 1, "", "L");
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), item);
    QVERIFY(form->itemConfirmed());
    QCOMPARE(text(form.get(), "txtDescription").isEmpty(), false);
    const struct {
        const char* combo;
        const char* label;
        QStringList expected;
    } lists[] = {{"TxtRowText", "lblColor", rowList}, {"TxtColText", "lblSize", colList}};
    for (const auto& l : lists) {
        QComboBox* c = combo(form.get(), l.combo);
        QStringList entries;
        for (int i = 0; i < c->count(); ++i)
            entries << c->itemText(i);
        QCOMPARE(entries, l.expected);
        // The empty entry is always expected, so a box is shown only when at least one real value
        // joins it. The first real value is then preselected: BLUE and M for the matrix item.
        const bool shown = l.expected.size() >= 2;
        QCOMPARE(c->isVisible(), shown);
        QCOMPARE(child<QLabel>(form.get(), l.label)->isVisible(), shown);
        QCOMPARE(c->currentText(), shown ? l.expected[1] : QString());
    }
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
}

// Follows the documents of a period to the text in the cells. R9 and D9 are in the period but must
// leave no row, and C1, a damage memo, is listed with 2 in while the balance stays at 13.
void TestStockTracking::trackingList() {
    beginning(db(), "0000000001", QDate(2026, 2, 1), 10);
    const QDate d1(2026, 3, 1);
    adjustment(db(), "AJ1", d1, 2, "Count", "X7");
    invoice(db(), "I1", d1, 3);
    debitMemo(db(), "D1", d1, -1, "R0");
    receipt(db(), "R1", d1, 5);
    creditMemo(db(), "C1", QDate(2026, 3, 5), -2, 2);
    adjustment(db(), "AJ2", QDate(2026, 3, 6), -4, "Broken");
    invoice(db(), "I2", QDate(2026, 3, 7), 1);
    receipt(db(), "R9", QDate(2026, 3, 8), 9, {}, 1);
    debitMemo(db(), "D9", QDate(2026, 3, 8), -9, "");
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "A1");
    click(form.get(), "btnOk");
    QCOMPARE(rows(form.get()), (QStringList{
                                   "|||||Stock As Of : 02/28/2026|10|",
                                   "R1|Purchase|03/01/26|5|| Vendor R1|15| P.O # : PR1",
                                   "AJ1|Stock Adjustment|03/01/26|2|| Count(X7)|17|",
                                   "D1|Purchase Return|03/01/26|-1|| Vendor D1|16|",
                                   "I1|Sales Invoice|03/01/26||3| Customer I1|13|",
                                   "C1|Sales Return|03/05/26|2|| Customer C1|13|",
                                   "AJ2|Stock Adjustment|03/06/26||4| Broken|9|",
                                   "I2|Sales Invoice|03/07/26||1| Customer I2|8|",
                               }));
    // The figures agree with the rows: 10 + 5 - 4 + 2 - 4 + 0 - 1 = 8, with the 2 damaged left out
    // of the sum.
    QCOMPARE(totals(form.get()), (QStringList{"5", "4", "2", "4", "0", "-1", "2", "8"}));
    // Another OK starts afresh.
    click(form.get(), "btnOk");
    // The opening line and seven movements; had the second OK added to the list, there would be
    // 16.
    QCOMPARE(gridOf(form.get())->maxRows(), 8);
}

// One day's receipt, sales, adjustment and returns, saved in an order that neither their
// numbers nor their kinds follow: listed as saved, each balance one the stock had.
void TestStockTracking::aDayInTheOrderSaved() {
    beginning(db(), "0000000001", QDate(2026, 2, 1), 2);
    const QDate day(2026, 3, 2);
    invoice(db(), "I7", day, 2);
    saved(db(), "soinv", "I7", QDateTime(day, QTime(8, 5)));
    receipt(db(), "R3", day, 10);
    saved(db(), "poinv", "R3", QDateTime(day, QTime(9, 40)));
    invoice(db(), "I2", day, 4);
    saved(db(), "soinv", "I2", QDateTime(day, QTime(11, 15)));
    adjustment(db(), "AJ9", day, -1, "Broken");
    saved(db(), "itemaj", "AJ9", QDateTime(day, QTime(13, 0)));
    debitMemo(db(), "D4", day, -2, "R0");
    saved(db(), "poinv", "D4", QDateTime(day, QTime(15, 30)));
    creditMemo(db(), "C8", day, -1, 0);
    saved(db(), "soinv", "C8", QDateTime(day, QTime(16, 45)));
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "A1");
    QTest::mouseClick(child<QPushButton>(form.get(), "btnOk"), Qt::LeftButton);
    // From 2: I7 -2 is 0, R3 +10 is 10, I2 -4 is 6, AJ9 -1 is 5, D4 -2 is 3, C8 +1 is 4. With the
    // inflows listed first, the day would show 12 after R3, a stock it never had.
    QCOMPARE(rows(form.get()), (QStringList{
                                   "|||||Stock As Of : 02/28/2026|2|",
                                   "I7|Sales Invoice|03/02/26||2| Customer I7|0|",
                                   "R3|Purchase|03/02/26|10|| Vendor R3|10| P.O # : PR3",
                                   "I2|Sales Invoice|03/02/26||4| Customer I2|6|",
                                   "AJ9|Stock Adjustment|03/02/26||1| Broken|5|",
                                   "D4|Purchase Return|03/02/26|-2|| Vendor D4|3|",
                                   "C8|Sales Return|03/02/26|1|| Customer C8|4|",
                               }));
    QCOMPARE(totals(form.get()), (QStringList{"10", "6", "0", "1", "1", "-2", "0", "4"}));
    QVERIFY(script.messages().isEmpty());
}

void TestStockTracking::openingLineIsTheDayBeforeTheStart() {
    // With 03/05 as the From date these two fall on either side of it: R1 becomes the opening 5,
    // R2 of the start date itself is a row, and 5 + 7 gives the ending 12.
    receipt(db(), "R1", QDate(2026, 3, 4), 5);
    receipt(db(), "R2", QDate(2026, 3, 5), 7);
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "A1");
    setText(form.get(), "txtFromDate", "03/05/2026");
    click(form.get(), "btnOk");
    const QStringList r = rows(form.get());
    QCOMPARE(r.size(), 2);
    QCOMPARE(r[0], QString("|||||Stock As Of : 03/04/2026|5|"));
    QVERIFY(r[1].startsWith("R2|Purchase|03/05/26|7|"));
    QCOMPARE(text(form.get(), "txtEndingBalance"), QString("12"));
}

// OK without an item is no error: the opening line comes with 0 in spite of A1's receipt, and the
// totals change from empty to "0".
void TestStockTracking::emptyItemBox() {
    receipt(db(), "R1", QDate(2026, 3, 4), 5);
    Dialogs::Script script;
    auto form = openForm<Form>();
    click(form.get(), "btnOk");
    QCOMPARE(rows(form.get()), QStringList{"|||||Stock As Of : 02/28/2026|0|"});
    QCOMPARE(totals(form.get()), QStringList(8, "0"));
}

void TestStockTracking::oneRowAndColumn() {
    matrixItem();
    invoice(db(), "I1", QDate(2026, 3, 2), 1, Cell{"M1", "BLUE", "M"});
    invoice(db(), "I2", QDate(2026, 3, 3), 2, Cell{"M1", "RED", "M"});
    invoice(db(), "I3", QDate(2026, 3, 4), 4, Cell{"M1", "BLUE", "S"});
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "M1");
    // Loading M1 has preselected BLUE and M. Only the column is changed, so the listing is for
    // BLUE in S, which I3 alone matches.
    combo(form.get(), "TxtColText")->setCurrentText("S");
    click(form.get(), "btnOk");
    QCOMPARE(rows(form.get()).size(), 2);
    // Row 1 is the opening line, so the first movement stands in row 2.
    QCOMPARE(gridOf(form.get())->getText(Form::colNumber, 2), QString("I3"));
    QCOMPARE(text(form.get(), "txtSales"), QString("4"));
}

void TestStockTracking::clickIntoTheItemBoxClearsIt() {
    matrixItem();
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "M1");
    click(form.get(), "btnOk");
    QVERIFY(combo(form.get(), "TxtRowText")->isVisible());
    // A click into the box drops everything that belongs to the loaded item. The totals become
    // empty again as at the opening, whereas choosing an item in the lookup leaves them as they
    // were.
    QTest::mouseClick(child<QLineEdit>(form.get(), "txtItemNo"), Qt::LeftButton);
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    QCOMPARE(text(form.get(), "txtDescription"), QString());
    QVERIFY(!combo(form.get(), "TxtRowText")->isVisible());
    QVERIFY(!child<QLabel>(form.get(), "lblSize")->isVisible());
    QCOMPARE(gridOf(form.get())->maxRows(), 0);
    QCOMPARE(totals(form.get()), QStringList(8, QString()));
    QVERIFY(!form->itemConfirmed());
}

void TestStockTracking::completion() {
    desk::gAutoItemSearch = true;
    item(db(), "BX-7", "Box");
    Dialogs::Script script;
    auto form = openForm<Form>();
    auto* box = child<QLineEdit>(form.get(), "txtItemNo");
    box->setFocus();
    // B1 is offered before BX-7. The added "1" is selected, so the next key replaces it: X makes
    // "BX" of it, which then completes to BX-7.
    QTest::keyClick(box, Qt::Key_B);
    QCOMPARE(box->text(), QString("B1"));
    QCOMPARE(box->selectedText(), QString("1"));
    QTest::keyClick(box, Qt::Key_X);
    QCOMPARE(box->text(), QString("BX-7"));
    // A cell separator before the last character that completes nothing leaves that character.
    box->setText("ZZ-Q");
    // Puts the cursor behind the Q, the fourth character. The Right key types nothing itself, so
    // the change of text comes from the completion alone.
    box->setCursorPosition(4);
    QTest::keyClick(box, Qt::Key_Right);
    QCOMPARE(box->text(), QString("Q"));
    // After a deletion a whole number counts as loaded: leaving does not load it again.
    box->setText("A1X");
    box->setCursorPosition(3);
    // Deletes the X, which leaves the number of an existing item in the box.
    QTest::keyClick(box, Qt::Key_Backspace);
    QCOMPARE(box->text(), QString("A1"));
    QVERIFY(form->itemConfirmed());
    desk::gAutoItemSearch = false;
}

void TestStockTracking::lookupKeyIsCutAtTheBar() {
    matrixItem();
    // The lookup variant whose key joins item, row and column with "|".
    db().execute(
        "UPDATE set_lookup SET defaultflag = CASE WHEN uname = 'Item Lookup with Item "
        "Row & Col' THEN 1 ELSE 0 END WHERE uid = 'item_lookupbyitemno-001'");
    receipt(db(), "R1", QDate(2026, 3, 4), 5);
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "A1");
    click(form.get(), "btnOk");
    QCOMPARE(text(form.get(), "txtPurchase"), QString("5"));
    // Changes the number while the listing and the totals are still those of A1.
    setText(form.get(), "txtItemNo", "M1");
    QString shownItem = "unset";
    // The handler runs inside the click that opens the lookup, so it must be registered before it.
    // What it saw goes into shownItem and is compared after the click.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        shownItem = text(form.get(), "txtItemNo");
        l.Form_Activate();
        // The key in the grid is longer than an item number, "M1" followed by a bar and the rest;
        // only the part before the bar may reach the item box.
        QVERIFY(l.grid()->getText(1, 1).startsWith("M1|"));
        l.grid()->setActiveCell(1, 1);
        l.findChild<QPushButton*>("btnOK")->click();
    });
    click(form.get(), "btnBrowseItem(0)");
    QCOMPARE(shownItem, QString());  // the box is empty while the list is open
    QApplication::processEvents();
    QCOMPARE(text(form.get(), "txtItemNo"), QString("M1"));
    QCOMPARE(text(form.get(), "txtDescription"), QString("Mitten"));
    QVERIFY(combo(form.get(), "TxtRowText")->isVisible());
    // The list is emptied; the totals stay.
    QCOMPARE(gridOf(form.get())->maxRows(), 0);
    QCOMPARE(text(form.get(), "txtPurchase"), QString("5"));
}

void TestStockTracking::nothingPickedInTheLookup() {
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "A1");
    QString start;
    script.onForm("mm_lookup", [&](QDialog& d) {
        // The lookup opened from the description starts at the description now on the window.
        start = static_cast<lookup::mm_lookup&>(d).definition().argStartDesc;
        d.reject();
    });
    click(form.get(), "btnBrowseItem(1)");
    QCOMPARE(start, QString("Anvil"));
    // Leaving the lookup without a choice must bring number and description back unchanged, and
    // the focus goes to the box whose button was used.
    QCOMPARE(text(form.get(), "txtItemNo"), QString("A1"));
    QCOMPARE(text(form.get(), "txtDescription"), QString("Anvil"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtDescription"));
}

void TestStockTracking::browsing() {
    receipt(db(), "R1", QDate(2026, 3, 4), 5);
    Dialogs::Script script;
    auto form = openForm<Form>();
    enterItem(form.get(), "A1");
    click(form.get(), "btnOk");
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    QVERIFY(child<QWidget>(form.get(), "arwpanel")->isVisible());
    // This arrow goes to the next item. Moving on clears the rows and also the totals, since both
    // belonged to the item before.
    click(form.get(), "btnarrow2");
    QCOMPARE(text(form.get(), "txtItemNo"), QString("B1"));
    QCOMPARE(text(form.get(), "txtDescription"), QString("Bucket"));
    QCOMPARE(gridOf(form.get())->maxRows(), 0);
    QCOMPARE(text(form.get(), "txtPurchase"), QString());
    click(form.get(), "btnarrow3");
    QCOMPARE(text(form.get(), "txtItemNo"), QString("C1"));
    // C1 is the last item, so there is no next one and the window answers with a beep.
    click(form.get(), "btnarrow2");
    QCOMPARE(script.beeps(), 1);
    // By description: the previous name before "Chisel".
    script.onForm("mm_BrowseOption", [](QDialog& d) {
        desk::gDialogOK = true;
        desk::gDialogText = "Description";
        d.accept();
    });
    click(form.get(), "btnBrowseBy");
    QCOMPARE(child<QLabel>(form.get(), "lblBrowseBy")->text(), QString("Description"));
    // This arrow goes to the previous item, from Chisel to Bucket; the one after it goes to the
    // first.
    click(form.get(), "btnarrow1");
    QCOMPARE(text(form.get(), "txtItemNo"), QString("B1"));
    click(form.get(), "btnarrow0");
    QCOMPARE(text(form.get(), "txtItemNo"), QString("A1"));
}

// An empty or unreadable date becomes the fixed clock's today, 03/15/2026, even in the From box,
// which opened with 03/01/2026. So the box does not fall back to its former value. Only the
// unreadable ones bring a message.
void TestStockTracking::dates_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("short form") << "010598"
                                << "01/05/1998" << QStringList{};
    QTest::newRow("empty") << ""
                           << "03/15/2026" << QStringList{};
    QTest::newRow("no date")
        << "13/45/2026"
        << "03/15/2026"
        << QStringList{
               "Date or Date format is incorrect ! Correct Ex. For 01/05/1998 -> Enter "
               "010598 or 01/05/98 !"};
    QTest::newRow("text") << "abc"
                          << "03/15/2026"
                          << QStringList{
                                 "Date or Date format is incorrect ! Correct Ex. For "
                                 "01/05/1998 -> Enter 010598 or 01/05/98 !"};
}

// Each row is tried twice: in the From box, checked as the focus leaves it, and in the To box,
// checked by OK.
void TestStockTracking::dates() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QStringList, messages);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<Form>();
    auto* from = child<QLineEdit>(form.get(), "txtFromDate");
    from->setFocus();
    from->setText(typed);
    child<QLineEdit>(form.get(), "txtToDate")->setFocus();
    QApplication::processEvents();
    QCOMPARE(from->text(), shown);
    QCOMPARE(script.messages(), messages);
    // A date typed and not left yet is checked by OK before it is used.
    script.clearLog();
    // The log has just been emptied, so the messages compared below are those of OK alone.
    auto* to = child<QLineEdit>(form.get(), "txtToDate");
    to->setText(typed);
    click(form.get(), "btnOk");
    QCOMPARE(to->text(), shown);
    QCOMPARE(script.messages(), messages);
    // No item is entered, so the listing is the opening line alone. That it is there shows that OK
    // went on with the corrected date instead of stopping at the message.
    QCOMPARE(gridOf(form.get())->maxRows(), 1);
}

void TestStockTracking::calendar() {
    Dialogs::Script script;
    auto form = openForm<Form>();
    // Picks a day in February, so the date found in the box afterwards can be neither the From
    // date it opened with nor today.
    script.onForm("mm_frmcal", [](QDialog& d) {
        auto& cal = static_cast<mm_frmcal&>(d);
        cal.calendarWidget()->setSelectedDate(QDate(2026, 2, 10));
        cal.btnOK_Click();
    });
    click(form.get(), "btnCalFrom");
    QCOMPARE(text(form.get(), "txtFromDate"), QString("02/10/2026"));
}

void TestStockTracking::printHeader_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("itemLine");
    QTest::newRow("plain item") << "A1"
                                << "Item No : A1 Description : Anvil";
    // The expected text has the row and column names and their values run together with the item
    // number, "M1ColorBLUE  SizeM", with the values that loading preselected.
    QTest::newRow("matrix item") << "M1"
                                 << "Item No : M1ColorBLUE  SizeM Description : Mitten";
    QTest::newRow("no item") << ""
                             << "Item No :  Description : ";
}

void TestStockTracking::printHeader() {
    QFETCH(QString, item);
    QFETCH(QString, itemLine);
    matrixItem();
    Dialogs::Script script;
    auto form = openForm<Form>();
    if (!item.isEmpty())
        enterItem(form.get(), item);
    // The print settings are copied out of the preview, because the dialog may be used only while
    // the handler runs.
    grid::SheetPrintSettings seen;
    // Starts at a value no sheet can have, so the 0 compared below also proves that the preview
    // was opened.
    int rowsShown = -1;
    script.onForm("fS_spreadpreview", [&](QDialog& d) {
        auto& preview = static_cast<fS_spreadpreview&>(d);
        seen = preview.sourceSheet()->print;
        rowsShown = preview.sourceSheet()->maxRows();
    });
    QTest::keyClick(form.get(), Qt::Key_F12);
    QCOMPARE(rowsShown, 0);  // an empty list still opens the preview
    // The period, the print date and the 09:00 come from the fixed clock, which is what allows the
    // header to be compared as one exact text.
    QCOMPARE(seen.header,
             "/fz\"12\"/fb1/fi0/fu0/fk0/fs1/c/f1Inventory Tracking /n " + itemLine +
                 " /n From : 03/01/2026  To: 03/15/2026/n/fz\"8\"/fb0/fi0/fu0/fk0/fs2/l/f2 Print "
                 "Date 03/15/2026  09:00/r Page : /p // /pc /n/n");
    QVERIFY(seen.colHeaders);
    QVERIFY(!seen.rowHeaders);
    QVERIFY(!seen.border);
    QVERIFY(!seen.color);
    QVERIFY(!seen.grid);
    QVERIFY(seen.shadows);
    QVERIFY(seen.useDataMax);
    QCOMPARE(seen.marginTop, 360.0);
    QCOMPARE(seen.marginLeft, 360.0);
    // After the preview the sheet on the window must be back in, or still in, its single selection
    // mode.
    QCOMPARE(gridOf(form.get())->mode(), grid::SpreadGrid::Mode::SingleSelect);
}

// Whatever opens it, the screen asks for the edit right of form 22.
void TestStockTracking::reachedByItsScreenName() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // BOB's group gets a right for form 22, but not the edit right, so the first attempt opens
    // nothing and brings the refusal.
    m_fx->fx.addRight("CLERK", "22", "Inventory Tracking", 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    QVERIFY(!desk::showScreen("inv_frmStockTracking", nullptr));
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    // Grants the edit right in the table with no new login in between; the next call has to find
    // it there.
    db().execute("UPDATE userright SET edr = 1");
    QWidget* screen = desk::showScreen("inv_frmStockTracking", nullptr);
    QVERIFY(qobject_cast<Form*>(screen));
    screen->close();
}

void TestStockTracking::render() {
    matrixItem();
    // The documents are for BLUE in M, the cell that is preselected when M1 is loaded, so OK lists
    // them without a choice being made.
    receipt(db(), "R1", QDate(2026, 3, 4), 5, Cell{"M1", "BLUE", "M"});
    invoice(db(), "I1", QDate(2026, 3, 6), 2, Cell{"M1", "BLUE", "M"});
    adjustment(db(), "AJ1", QDate(2026, 3, 9), -1, "Shelf count", "", Cell{"M1", "BLUE", "M"});
    creditMemo(db(), "C1", QDate(2026, 3, 10), -1, 0, Cell{"M1", "BLUE", "M"});
    debitMemo(db(), "D1", QDate(2026, 3, 11), -1, "R1", Cell{"M1", "BLUE", "M"});
    Dialogs::Script script;
    auto form = openForm<Form>();
    // Pictures go to the folder named by the environment variable when it is set, to keep them for
    // viewing, and otherwise into the fixture's own folder. The test compares no pixels; it only
    // requires that both pictures can be saved.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QVERIFY(form->grab().save(dir + QStringLiteral("/inv_frmStockTracking-empty.png")));
    enterItem(form.get(), "M1");
    click(form.get(), "btnOk");
    // Opens the browse panel as well, so the second picture shows it together with the filled
    // list.
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    QVERIFY(form->grab().save(dir + QStringLiteral("/inv_frmStockTracking.png")));
}

QTEST_MAIN(TestStockTracking)
#include "tst_stocktracking.moc"
