/*
 * Opens the purchase order, receipt and debit memo forms on a database built anew for each test
 * row, works their widgets by object name and compares the texts, focus and messages that result.
 * Rows and ini keys that a form reads while opening are written before it is created. Dialogs are
 * answered through a script object, which must exist and hold its answer before the action that
 * raises the dialog, because that action does not return until the dialog is closed. Tests that
 * enter add mode leave it through the shared cancel helper, since a form refuses to close while a
 * transaction is being entered.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "base/IniFile.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/po/PurchaseHeaderEntry.h"
#include "desktop/po/po_frmpoinvHeader.h"
#include "tests/desktop/MasterFormFixture.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using purchase::Kind;
// QTest keeps the cells of a data table as QVariant, so Kind must be a known metatype before
// addColumn<Kind> and QFETCH can carry it.
Q_DECLARE_METATYPE(purchase::Kind)

// The purchase order, receipt and debit memo forms: what they read when they open, the side
// menu, modes and pages, the vendor and the code and date boxes of the header, the totals page.
class TestPurchaseForms : public QObject {
    Q_OBJECT

private slots:
    // QTest calls initTestCase once before everything else, then init before and cleanup after
    // each data row, not just once per test function.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the slot of the same name without the
    // ending. QTest pairs them by name, so both must be renamed together.
    void settings_data();
    void settings();
    void tabStops_data();
    void tabStops();
    void remarkTakesTheColumnsWidth();
    void gridColumns_data();
    void gridColumns();
    void sideMenuBesideTheForm();
    void closeMenuIsStored();
    void viewOnlyMemoLeavesItsKeys();
    void exitWhileEditing_data();
    void exitWhileEditing();
    void saveOnTheTotalsPageOnly_data();
    void saveOnTheTotalsPageOnly();
    void completeReceiptAskedOnEachVisit();
    void headerPageKeepsTheLine_data();
    void headerPageKeepsTheLine();
    void memoApplyOption_data();
    void memoApplyOption();
    void vendorTypeAhead_data();
    void vendorTypeAhead();
    void unknownVendor();
    void memoNameWithFixedVendor();
    void vendorLoaded_data();
    void vendorLoaded();
    void dropShipmentKeepsItsShipTo();
    void codes_data();
    void codes();
    void codeLookupByRightButton_data();
    void codeLookupByRightButton();
    void termsDate_data();
    void termsDate();
    void memoDateFromUnknownTerms();
    void dates_data();
    void dates();
    void backOrderCopiesTheOrder();
    void remarkLookup();
    void enterInTheRemark();
    void discountBoxes();
    void registeredScreens_data();
    void registeredScreens();
    void render_data();
    void render();

private:
    // Several tests compare QApplication::focusWidget(), which is null unless a window of the
    // application is active, so the form is activated and waited for here. Failing to become
    // active gives a warning and the test goes on. The caller owns the form.
    std::unique_ptr<PurchaseForm> open(Kind kind) {
        auto form = std::make_unique<PurchaseForm>(kind);
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // Opens a form and presses Add. The script has to be created before this call: for a receipt
    // the handler for the invoice dialog is registered on the active script ahead of the click
    // that opens it. Declared first, the script also outlives the form.
    std::unique_ptr<PurchaseForm> adding(Kind kind) {
        auto form = open(kind);
        // The receipt's Add asks the receiving case: invoice and items, without an order.
        if (kind == Kind::Receipt && Dialogs::Script::active())
            Dialogs::Script::active()->onForm("po_frmpoinvHeader", [](QDialog& d) {
                // The cast is unchecked and rests on the dialog name given to onForm. The OK
                // handler is then called directly instead of clicking the button.
                auto& h = static_cast<po_frmpoinvHeader&>(d);
                h.findChild<QLineEdit*>("txtInvoiceNo1")->setText("INV1");
                h.btnOK_Click();
            });
        click(form.get(), "btnAdd");
        // Mode 1 is add mode. A form that did not get there gives a warning here, and the later
        // checks of the calling test show the consequences.
        if (form->mode() != 1)
            qWarning("not in add mode");
        return form;
    }
    // Yes is queued before the click because the question comes up inside the click. Afterwards
    // the form is in view mode and may be closed.
    void cancel(PurchaseForm* form, Dialogs::Script& script) {
        script.answer(MsgAnswer::Yes);
        click(form, "btnCancel");
    }
    // Pages are numbered from 1 as the tests speak of them, tab indexes from 0, so page 3 is index
    // 2. QTabWidget signals a change only when the index differs, so asking for the page already
    // shown triggers none of the page checks.
    static void toPage(QWidget* form, int page) {
        child<QTabWidget>(form, "bkTab")->setCurrentIndex(page - 1);
    }
    // The number and name are bound, but the last argument is pasted into the UPDATE as its SET
    // list, for example "country = NULL, terms = NULL". The vendor refers to NET30 whether or not
    // addTerms has created that code.
    void addVendor(const QString& uid, const QString& name, const QString& more = {}) {
        m_fx->db().execute(
            "INSERT INTO vendor (uid, uname, address1, city, st, zip, country, terms) VALUES (?, "
            "?, '12 Mill Rd', 'Dover', 'DE', '19901', 'USA', 'NET30')",
            {uid, name});
        if (!more.isEmpty())
            m_fx->db().execute("UPDATE vendor SET " + more + " WHERE uid = ?", {uid});
    }
    // Due after 30 days, discount until 10 days: a document of 01/15/2024 falls due on 02/14/2024
    // with its discount date on 01/25/2024.
    void addTerms() {
        m_fx->db().execute(
            "INSERT INTO terms (uid, uname, tdays, ddays) VALUES ('NET30', 'Net 30', 30, 10)");
    }
    // Puts rows into the grid: kind, order, received, back order, unit cost, extended, factor.
    static void addLines(QWidget* form, const QList<QStringList>& rows) {
        // Writes straight into the cells, past the entry boxes of the line page. Rows are appended
        // below those already there, and the grid is enlarged before its new row is filled.
        auto* g = child<grid::SpreadGrid>(form, "fGrid");
        for (const QStringList& r : rows) {
            const int row = g->maxRows() + 1;
            g->setMaxRows(row);
            g->setText(1, row, "IT" + QString::number(row));
            // The position in the list selects the grid column: {"nm", "5", "0", "5", "2.00",
            // ".00", "1"} puts nm in column 18, 5 in 6, 0 in 7, 5 in 8, 2.00 in 10, .00 in 11 and
            // 1 in 19. Each row must bring all seven texts, since r[i] is not checked for its
            // length.
            const int cols[7] = {18, 6, 7, 8, 10, 11, 19};
            for (int i = 0; i < 7; ++i)
                g->setText(cols[i], row, r[i]);
        }
    }
    static void leave(QLineEdit* box, QWidget* next) {
        box->setFocus();
        QApplication::processEvents();
        next->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
    }
    // For tests that expect the same of all three forms. Their test function must fetch the column
    // under the name "kind".
    static void addKinds() {
        QTest::addColumn<Kind>("kind");
        QTest::newRow("order") << Kind::Order;
        QTest::newRow("receipt") << Kind::Receipt;
        QTest::newRow("debit memo") << Kind::DebitMemo;
    }
    // Holds the database for one data row: created in init and released in cleanup. Forms are
    // locals of the test functions, so they are destroyed before it.
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPurchaseForms::initTestCase() {
    // QSKIP inside initTestCase skips every test of the class, so init never builds a fixture
    // against a server database.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// The settings in Module1 and desk are globals that outlive a test, so they are put back to known
// values here. A test that needs another value sets it after this point and before it opens its
// form.
void TestPurchaseForms::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    for (const char* source : {"no_purchaseorder", "no_purchaseinvoice", "no_purchasedm"})
        m_fx->numbering(source, 0, "P", 6);
    Module1::gUnitCostFormat = QStringLiteral("###,###.00");
    desk::gAutoVendSearch = desk::gAutoCustSearch = false;
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

// Runs after a failed test too, where a failing QCOMPARE has left the function early, so a search
// switch turned on there does not reach the next test.
void TestPurchaseForms::cleanup() {
    desk::gAutoVendSearch = desk::gAutoCustSearch = false;
    m_fx.reset();
}

// --- opening ----------------------------------------------------------------------------------

void TestPurchaseForms::settings_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("setting");
    // The first four fields of the setting, in order, are the four switches. "1|0|1|1|3" gives on,
    // off, on, on; the fifth field has no counterpart in this list.
    QTest::addColumn<QList<bool>>("switches");  // inventory, group, matrix, group price
    QTest::addColumn<bool>("reported");
    for (Kind k : {Kind::Order, Kind::Receipt, Kind::DebitMemo}) {
        const QString name = purchase::policy(k).formName;
        QTest::newRow(qPrintable(name + " 1|0|1|1|3"))
            << k << "1|0|1|1|3" << QList<bool>{true, false, true, true} << false;
        QTest::newRow(qPrintable(name + " 0|0|0|0"))
            << k << "0|0|0|0" << QList<bool>{false, false, false, false} << false;
        // With two fields of four, the absent ones count as off and the form reports the setting
        // while opening.
        QTest::newRow(qPrintable(name + " 1|1"))
            << k << "1|1" << QList<bool>{true, true, false, false} << true;
    }
}

void TestPurchaseForms::settings() {
    QFETCH(Kind, kind);
    QFETCH(QString, setting);
    QFETCH(QList<bool>, switches);
    QFETCH(bool, reported);
    // An UPDATE creates nothing, so this relies on the fixture's database already holding the
    // podefault row.
    m_fx->db().execute("UPDATE set_default SET setting01 = ? WHERE form_name = 'podefault'",
                       {setting});
    // The row must exist before the form is opened. It gives three widths, one of them zero, to
    // show that a hidden column's zero is kept and not skipped.
    m_fx->db().execute(
        "INSERT INTO set_gridwidth (form_name, col_width01, col_width02, col_width03) VALUES "
        "('fgridgrouppo', 1500, 3000, 0)");
    Dialogs::Script script;
    // The message comes up during open(), so its answer has to be waiting. The two complete
    // settings queue none, and the count below checks that they stay silent.
    if (reported)
        script.answer(MsgAnswer::Ok);
    auto form = open(kind);
    const purchase::InputOptions& o = form->inputOptions();
    QCOMPARE(
        (QList<bool>{o.inventoryItemInput, o.groupItemInput, o.matrixItemInput, o.groupUnitPrice}),
        switches);
    QCOMPARE(script.messages().size(), reported ? 1 : 0);
    // The widths are joined with a bar before and after each value. Just the start is compared
    // because the other width columns were not given here.
    QVERIFY(form->groupGridWidths().startsWith("|1500|3000|0|"));
    // A reported setting does not keep the form from opening.
    QVERIFY(form->isVisible());
}

// Without a stored row the stops are item number and unit. The stored row gives 0, 1, 1 for
// columns 1, 2 and 10, which turns the item number off and the description and unit on.
void TestPurchaseForms::tabStops_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("row");
    QTest::addColumn<QStringList>("stops");
    for (Kind k : {Kind::Order, Kind::Receipt, Kind::DebitMemo}) {
        const QString name = purchase::policy(k).formName;
        QTest::newRow(qPrintable(name + " without a row"))
            << k << false << QStringList{"txtItemNo", "txtUnit"};
        QTest::newRow(qPrintable(name + " description instead of item"))
            << k << true << QStringList{"txtDescription", "txtUnit"};
    }
}

void TestPurchaseForms::tabStops() {
    QFETCH(Kind, kind);
    QFETCH(bool, row);
    QFETCH(QStringList, stops);
    // The name of the row comes from the policy of the form's kind. The second row, stored under
    // another name with the opposite first two values, would bring the item number back if a form
    // read the wrong one.
    if (row) {
        m_fx->db().execute(
            "INSERT INTO set_gridwidth (form_name, col_width01, col_width02, col_width10) "
            "VALUES (?, 0, 1, 1)",
            {purchase::policy(kind).tabStopRow});
        // The other forms' row is not theirs.
        m_fx->db().execute(
            "INSERT INTO set_gridwidth (form_name, col_width01, col_width02, col_width10) "
            "VALUES (?, 1, 0, 0)",
            {kind == Kind::DebitMemo ? "fgridtabpo" : "fgridtabpocrd"});
    }
    Dialogs::Script script;
    auto form = adding(kind);
    // Collected in the same order as the expected lists, so comparing the lists compares the set
    // of stops. The focus policy is tested as a bit mask because a box that also takes clicks has
    // more than the Tab bit set.
    QStringList found;
    for (const char* name : {"txtItemNo", "txtDescription", "txtUnit"})
        if (child<QWidget>(form.get(), name)->focusPolicy() & Qt::TabFocus)
            found << name;
    QCOMPARE(found, stops);
    // Escape on the line page clears the line and goes to the first Tab stop of the two.
    toPage(form.get(), 2);
    // The focus is put on the OK button first, so that finding it on the first stop afterwards
    // proves that Escape moved it.
    auto* description = child<QLineEdit>(form.get(), "txtDescription");
    description->setText("half typed");
    child<QWidget>(form.get(), "btnOK")->setFocus();
    QTest::keyClick(form.get(), Qt::Key_Escape);
    QCOMPARE(description->text(), QString());
    QCOMPARE(QApplication::focusWidget()->objectName(), stops.first());
    cancel(form.get(), script);
}

// Tries the limit from both sides: 2000 characters set at once are all kept, and one more typed at
// the end adds nothing.
void TestPurchaseForms::remarkTakesTheColumnsWidth() {
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    toPage(form.get(), 3);
    auto* remark = child<QPlainTextEdit>(form.get(), "txtRemark");
    // The purchase order's remark column: long text(2000), which every form keeps to.
    remark->setPlainText(QString(2000, 'a'));
    QCOMPARE(remark->toPlainText().size(), 2000);
    remark->moveCursor(QTextCursor::End);
    QTest::keyClicks(remark, "b");
    QCOMPARE(remark->toPlainText().size(), 2000);
    cancel(form.get(), script);
}

void TestPurchaseForms::gridColumns_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("col7");
    QTest::addColumn<QString>("col23");
    // The order has 21 columns, so its text for column 23 is empty and the test does not look at
    // it.
    QTest::newRow("order") << Kind::Order << 21 << "Rcvd"
                           << "";
    QTest::newRow("receipt") << Kind::Receipt << 23 << "Rcvd"
                             << "Org Po Trans";
    QTest::newRow("debit memo") << Kind::DebitMemo << 23 << "Debit Qty."
                                << "S/O No.";
}

// Row 0 of the grid holds the column headings, which is why the captions are read with
// getText(column, 0).
void TestPurchaseForms::gridColumns() {
    QFETCH(Kind, kind);
    QFETCH(int, columns);
    QFETCH(QString, col7);
    QFETCH(QString, col23);
    m_fx->db().execute("INSERT INTO set_gridwidth (form_name, col_width01) VALUES (?, 9000)",
                       {purchase::policy(kind).gridWidthRow});
    Dialogs::Script script;
    auto form = open(kind);
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    QCOMPARE(g->maxCols(), columns);
    QCOMPARE(g->getText(7, 0), col7);
    QCOMPARE(g->getText(10, 0), QString("Unit Cost"));
    if (columns == 23)
        QCOMPARE(g->getText(23, 0), col23);
    // A stored width of 9000 becomes 9.0 characters, a thousandth of the number. The result is a
    // floating-point value, hence the fuzzy comparison.
    QVERIFY(qFuzzyCompare(g->colWidthChars(1), 9.0));
    if (kind == Kind::DebitMemo)
        QCOMPARE(g->getText(22, 0), QString("Min. Price"));
}

// --- side menu, modes and pages ---------------------------------------------------------------

void TestPurchaseForms::sideMenuBesideTheForm() {
    using WindowPlacement::pixels;
    // Both keys are set before opening, since the menu's place and size are settled by the time
    // the form is shown.
    IniFile::write(desk::gIniPath, "Menu Bar", "PoMenu", "Y");
    IniFile::write(desk::gIniPath, "Menu Bar", "PoMenuIn", "Y");
    Dialogs::Script script;
    auto form = open(Kind::Order);
    auto* menu = child<QWidget>(form.get(), "menuTab");
    QVERIFY(menu->isVisible());
    // The form's surface takes the menu beside it; the window as much of it as the screen has.
    const int wide = pixels(purchase::kFormWidth) + pixels(1935);
    QCOMPARE(form->surface()->width(), wide);
    // frameGeometry minus width is the window frame, which also has to fit on the screen. With
    // 1280 pixels available and a frame of 16 the window gets at most 1264, while the surface
    // keeps its full width.
    QCOMPARE(form->width(), std::min(wide, form->screen()->availableGeometry().width() -
                                               (form->frameGeometry().width() - form->width())));
    QCOMPARE(menu->x(), pixels(purchase::kFormWidth - 1935 - 120) + pixels(1935));
    // isHidden asks whether the widget itself was hidden. It does not become true merely because a
    // parent is not shown, as a negated isVisible would.
    QVERIFY(child<QWidget>(form.get(), "ribbonMenu")->isHidden());
    QVERIFY(child<QWidget>(form.get(), "ribbonIn")->isHidden());
}

// The key starts as Y so that the N at the end must come from closing the menu. The inner block
// destroys the form before the key is read, so the test holds whether the click or the exit stores
// it.
void TestPurchaseForms::closeMenuIsStored() {
    IniFile::write(desk::gIniPath, "Menu Bar", "PoMenu", "Y");
    Dialogs::Script script;
    {
        auto form = open(Kind::Receipt);
        QVERIFY(child<QWidget>(form.get(), "menuTab")->isVisible());
        click(form.get(), "btnMenuClose");
        QVERIFY(!child<QWidget>(form.get(), "menuTab")->isVisible());
        // Exit goes through without a question here because the form was opened but never put into
        // add mode.
        click(form.get(), "btnExit");
        QVERIFY(!form->isVisible());
    }
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "PoMenu"), QString("N"));
}

// Runs the same steps twice. In view-only mode the closed menu must not be remembered; the second
// pass, without that mode, shows that these steps do store N, so the first result is not an
// accident.
void TestPurchaseForms::viewOnlyMemoLeavesItsKeys() {
    IniFile::write(desk::gIniPath, "Menu Bar", "PoDebMenu", "Y");
    Dialogs::Script script;
    {
        auto form = open(Kind::DebitMemo);
        form->setViewOnlyMode();
        click(form.get(), "btnMenuClose");
        QVERIFY(form->close());
    }
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "PoDebMenu"), QString("Y"));
    {
        // Because the first pass left Y in the key, this form opens under the same setting as the
        // one before.
        auto form = open(Kind::DebitMemo);
        click(form.get(), "btnMenuClose");
        QVERIFY(form->close());
    }
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "PoDebMenu"), QString("N"));
}

void TestPurchaseForms::exitWhileEditing_data() {
    addKinds();
}

// QWidget::close returns false when the form ignores the close event. The form stays in add mode
// with the focus on Cancel, the button that leads out of it.
void TestPurchaseForms::exitWhileEditing() {
    QFETCH(Kind, kind);
    Dialogs::Script script;
    auto form = adding(kind);
    script.answer(MsgAnswer::Ok);
    QVERIFY(!form->close());
    QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "btnCancel"));
    cancel(form.get(), script);
}

void TestPurchaseForms::saveOnTheTotalsPageOnly_data() {
    addKinds();
}

// Save follows the page: off on the header and line pages, on when the totals page is reached with
// lines that add up. An empty grid counts as valid and totals .00.
void TestPurchaseForms::saveOnTheTotalsPageOnly() {
    QFETCH(Kind, kind);
    Dialogs::Script script;
    auto form = adding(kind);
    auto* save = child<QWidget>(form.get(), "btnSave");
    QVERIFY(!save->isEnabled());
    toPage(form.get(), 2);
    QVERIFY(!save->isEnabled());
    toPage(form.get(), 3);
    QVERIFY(save->isEnabled());
    QCOMPARE(child<QLineEdit>(form.get(), "totTotAmt")->text(), QString(".00"));
    // A line whose quantity is no number: the line check, and Save stays off.
    toPage(form.get(), 2);
    addLines(form.get(), {{"nm", "1", "1", "0", "2.00", "2.00", "1"},
                          {"nm", "x", "x", "x", "2.00", "bad", "1"}});
    script.answer(MsgAnswer::Ok);
    toPage(form.get(), 3);
    // value(0) yields an empty text if no message was raised, so the comparison fails in the
    // ordinary way instead of reading past the end of the list.
    QCOMPARE(script.messages().value(0),
             QString("Number Error ! Line # : 2 Check the line in Line Items Tab then try again!"));
    QVERIFY(!save->isEnabled());
    // The frame holding the totals is disabled along with Save, although the tab itself has been
    // changed to page 3.
    QVERIFY(!child<QWidget>(form.get(), "bkFrame3")->isEnabled());
    cancel(form.get(), script);
}

// The question belongs to entering the line page while nothing has been received. A No leaves that
// condition true, so the next visit asks again; a Yes fills the received column and ends it.
void TestPurchaseForms::completeReceiptAskedOnEachVisit() {
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    // Both rows start with nothing received and everything on back order, the state in which the
    // form asks.
    addLines(form.get(), {{"nm", "5", "0", "5", "2.00", ".00", "1"},
                          {"nm", "2", "0", "2", "1.25", ".00", "1"}});
    script.answer(MsgAnswer::No);
    toPage(form.get(), 2);
    toPage(form.get(), 1);
    script.answer(MsgAnswer::Yes);
    toPage(form.get(), 2);
    const QString question =
        "Is this a complete receipt ? If Yes ,then received field will be filled with the "
        "quantity ordered. If not, received quantity will be defaulted to zero(0) quantity.";
    QCOMPARE(script.messages(), (QStringList{question, question}));
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    // Yes copies the ordered 5 to received, takes the back order from 5 to 0 and recalculates the
    // extended amount as 5 x 2.00 = 10.00. The second row gives 2 x 1.25 = 2.50.
    QCOMPARE((QStringList{g->getText(7, 1), g->getText(8, 1), g->getText(11, 1)}),
             (QStringList{"5", "0", "10.00"}));
    QCOMPARE(g->getText(11, 2), QString("2.50"));
    // Something received: no more question.
    toPage(form.get(), 1);
    toPage(form.get(), 2);
    // No answer is queued for this third visit; the count staying at two shows that none was
    // needed.
    QCOMPARE(script.messages().size(), 2);
    cancel(form.get(), script);
}

// Going back from the line page to the header keeps a half-entered line on the order and the
// receipt but clears it on the memo.
void TestPurchaseForms::headerPageKeepsTheLine_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<bool>("kept");
    QTest::newRow("order") << Kind::Order << true;
    QTest::newRow("receipt") << Kind::Receipt << true;
    QTest::newRow("debit memo") << Kind::DebitMemo << false;
}

void TestPurchaseForms::headerPageKeepsTheLine() {
    QFETCH(Kind, kind);
    QFETCH(bool, kept);
    Dialogs::Script script;
    auto form = adding(kind);
    toPage(form.get(), 2);
    auto* itemType = child<QLineEdit>(form.get(), "txtItemType");
    // The text stands for a line begun but not yet put into the grid. It has to be set again
    // before each change of page, because some of the changes clear it.
    itemType->setText("nm");
    toPage(form.get(), 1);
    QCOMPARE(itemType->text(), kept ? QString("nm") : QString());
    // The totals page drops the half-entered line on every form.
    toPage(form.get(), 2);
    itemType->setText("nm");
    toPage(form.get(), 3);
    QCOMPARE(itemType->text(), QString());
    cancel(form.get(), script);
    // View mode clears it on the header page too.
    itemType->setText("nm");
    // Going to page 2 first makes the return to page 1 a real change of page, whichever page the
    // form shows after the cancel.
    toPage(form.get(), 2);
    toPage(form.get(), 1);
    QCOMPARE(itemType->text(), QString());
}

// The memo built below totals 50.00. A source balance of 60 covers it and selects option 0. A
// balance of 10 does not: with another open invoice of 25 option 1 is selected, and with none
// option 2.
void TestPurchaseForms::memoApplyOption_data() {
    QTest::addColumn<QString>("sourceBalance");
    QTest::addColumn<double>("openInvoices");
    QTest::addColumn<int>("option");
    QTest::newRow("the source covers the memo") << "60" << 0.0 << 0;
    QTest::newRow("other open invoices") << "10" << 25.0 << 1;
    QTest::newRow("nothing open") << "10" << 0.0 << 2;
}

void TestPurchaseForms::memoApplyOption() {
    QFETCH(QString, sourceBalance);
    QFETCH(double, openInvoices);
    QFETCH(int, option);
    addVendor("V1", "Mill Supply");
    // Invoice R9 belongs to the same vendor but differs from the source R1 entered below, so it
    // counts as another open invoice.
    if (openInvoices > 0)
        m_fx->db().execute(
            "INSERT INTO poinv (invno, type, custno, balance) VALUES ('R9', 'INV', 'V1', ?)",
            {openInvoices});
    Dialogs::Script script;
    auto form = adding(Kind::DebitMemo);
    QVERIFY(form->headerEntry().loadVendor("V1"));
    child<QLineEdit>(form.get(), "txtSoNo")->setText("R1");
    child<QLineEdit>(form.get(), "txtSourceInvBalance")->setText(sourceBalance);
    // Ordered and back order stay empty. The memo's quantity stands in column 7, and 2 x 25.00
    // gives the 50.00 that the option is chosen by.
    addLines(form.get(), {{"nm", "", "2", "", "25.00", "50.00", "1"}});
    toPage(form.get(), 3);
    QCOMPARE(text(form.get(), "totTotAmt"), QString("50.00"));
    // The three radio buttons are named OptionApply(0) to OptionApply(2), so the expected number
    // is built into the object name.
    QVERIFY(child<QRadioButton>(form.get(), qPrintable(QString("OptionApply(%1)").arg(option)))
                ->isChecked());
    cancel(form.get(), script);
}

// --- vendor -----------------------------------------------------------------------------------

void TestPurchaseForms::vendorTypeAhead_data() {
    // The typed text is "ab" in each row and is upper-cased even when nothing matches. "number" is
    // the whole text of the box, and "selected" the part that the search added.
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("vendors");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("name");
    for (Kind k : {Kind::Order, Kind::DebitMemo}) {
        const QString name = purchase::policy(k).formName;
        QTest::newRow(qPrintable(name + " AB on file"))
            << k << QStringList{"AB", "AB1", "ABC"} << "AB"
            << ""
            << "Name of AB";
        // With AB1 and ABC on file and no AB, the first number that begins with the typed text is
        // taken. The box shows AB1 with just the 1 selected, so the next key typed replaces the
        // proposal.
        QTest::newRow(qPrintable(name + " AB1 next")) << k << QStringList{"AB1", "ABC"} << "AB1"
                                                      << "1"
                                                      << "Name of AB1";
        QTest::newRow(qPrintable(name + " nothing")) << k << QStringList{"C1"} << "AB"
                                                     << ""
                                                     << "";
    }
}

void TestPurchaseForms::vendorTypeAhead() {
    QFETCH(Kind, kind);
    QFETCH(QStringList, vendors);
    QFETCH(QString, number);
    QFETCH(QString, selected);
    QFETCH(QString, name);
    for (const QString& v : vendors)
        addVendor(v, "Name of " + v);
    // The order and receipt follow the vendor search switch, the memo the customer search's.
    (kind == Kind::DebitMemo ? desk::gAutoCustSearch : desk::gAutoVendSearch) = true;
    // The search switch is already on when the form is created. cleanup turns it off again.
    Dialogs::Script script;
    auto form = adding(kind);
    auto* box = child<QLineEdit>(form.get(), "txtVendNo");
    box->setFocus();
    // Sent as single key presses, since the search reacts to typing; setting the text would not go
    // through the key handling.
    QTest::keyClicks(box, "ab");
    QCOMPARE(box->text(), number);
    QCOMPARE(box->selectedText(), selected);
    QCOMPARE(text(form.get(), "txtVendName"), name);
    cancel(form.get(), script);
}

// The name box completes a vendor while the number box is enabled. The test disables the number
// box and its lookup button by hand instead of loading a source invoice.
void TestPurchaseForms::memoNameWithFixedVendor() {
    addVendor("AB1", "Abbot Supply");
    desk::gAutoCustSearch = true;
    Dialogs::Script script;
    auto form = adding(Kind::DebitMemo);
    auto* name = child<QLineEdit>(form.get(), "txtVendName");
    // Once the source invoice fixed the vendor, its name completes nothing.
    child<QLineEdit>(form.get(), "txtVendNo")->setEnabled(false);
    child<QWidget>(form.get(), "btnbrowseVend(1)")->setEnabled(false);
    name->setFocus();
    QTest::keyClicks(name, "Ab");
    QCOMPARE(name->text(), QString("Ab"));
    QCOMPARE(text(form.get(), "txtVendNo"), QString());
    // No handler is queued for a lookup, so one opened by F2 would have nobody to answer it and
    // the test would fail.
    QTest::keyClick(name, Qt::Key_F2);
    QCOMPARE(script.pending(), 0);
    // Enabling the number box alone is enough to bring the search back, though the lookup button
    // stays disabled. The next key makes the name "Abb", which matches Abbot Supply and fills in
    // AB1.
    child<QLineEdit>(form.get(), "txtVendNo")->setEnabled(true);
    QTest::keyClicks(name, "b");
    QCOMPARE(text(form.get(), "txtVendNo"), QString("AB1"));
    cancel(form.get(), script);
}

// numberLeft is called directly after setting the text, so the test does not depend on the order
// in which focus events arrive.
void TestPurchaseForms::unknownVendor() {
    addVendor("V1", "Mill Supply");
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    auto* box = child<QLineEdit>(form.get(), "txtVendNo");
    box->setFocus();
    QApplication::processEvents();
    box->setText("V1");
    form->headerEntry().numberLeft();
    QCOMPARE(text(form.get(), "txtVendName"), QString("Mill Supply"));
    // The number of entry reloads nothing: a changed code stays.
    child<QLineEdit>(form.get(), "txtTerms")->setText("COD");
    form->headerEntry().numberLeft();
    QCOMPARE(text(form.get(), "txtTerms"), QString("COD"));

    // The test moves to the line page first, so that ending on tab index 0 proves the form went
    // back to the header to show the number refused.
    toPage(form.get(), 2);
    box->setText("XQ");
    script.answer(MsgAnswer::Ok);
    form->headerEntry().numberLeft();
    // Compares the complete list, which also shows that the two earlier calls for V1 raised no
    // message.
    QCOMPARE(script.messages(), QStringList{"Vendor No : XQ not found!"});
    // An unknown number empties the number box and also what the previous vendor had filled in,
    // including the terms code changed by hand.
    for (const char* name : {"txtVendNo", "txtVendName", "txtBillToCity", "txtTerms"})
        QCOMPARE(text(form.get(), name), QString());
    QCOMPARE(child<QTabWidget>(form.get(), "bkTab")->currentIndex(), 0);
    cancel(form.get(), script);
}

void TestPurchaseForms::vendorLoaded_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("shipCountry");
    QTest::newRow("order: same as bill to leaves the ship-to empty") << Kind::Order << "";
    QTest::newRow("receipt likewise") << Kind::Receipt << "";
    QTest::newRow("memo copies the address") << Kind::DebitMemo << "USA";
}

// Loads two vendors in turn. V1 has a NULL sales person and ship via, which must read as empty
// text. V2 has a NULL country and terms, which must wipe the USA and NET30 left by V1.
void TestPurchaseForms::vendorLoaded() {
    QFETCH(Kind, kind);
    QFETCH(QString, shipCountry);
    addVendor("V1", "Mill Supply", "salesperson = NULL, ShipVia = NULL");
    addVendor("V2", "Null Works", "country = NULL, terms = NULL");
    Dialogs::Script script;
    auto form = adding(kind);
    QVERIFY(form->headerEntry().loadVendor("V1"));
    QCOMPARE(text(form.get(), "txtBillToCountry"), QString("USA"));
    QCOMPARE(text(form.get(), "txtTerms"), QString("NET30"));
    QCOMPARE(text(form.get(), "txtSalesRep"), QString());
    // The entry's text begins with a space, which belongs to it and must be kept in comparisons.
    QCOMPARE(child<QComboBox>(form.get(), "cmbShipTo")->currentText(), QString(" Same As Bill To"));
    QCOMPARE(text(form.get(), "txtShipToCountry"), shipCountry);
    QCOMPARE(text(form.get(), "txtShipToCity"),
             shipCountry.isEmpty() ? QString() : QString("Dover"));
    QVERIFY(form->headerEntry().loadVendor("V2"));
    QCOMPARE(text(form.get(), "txtBillToCountry"), QString());
    QCOMPARE(text(form.get(), "txtTerms"), QString());
    QCOMPARE(form->headerEntry().lastVendNo(), QString("V2"));
    cancel(form.get(), script);
}

// A drop shipment goes to a customer's address, so choosing another vendor afterwards must not
// overwrite the ship-to boxes.
void TestPurchaseForms::dropShipmentKeepsItsShipTo() {
    addVendor("V1", "Mill Supply");
    addVendor("V2", "Saw Works");
    m_fx->db().execute(
        "INSERT INTO customer (uid, uname, address1, city, st, zip, country) VALUES ('C1', "
        "'Harbor Tools', '9 Pier St', 'Lewes', 'DE', '19958', 'USA')");
    m_fx->db().execute(
        "INSERT INTO shipto (uid, custno, shiptoname, address1, city, State, zip, country) VALUES "
        "('S1', 'C1', 'Harbor North', '1 North Rd', 'Milford', 'DE', '19963', 'USA')");
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    QVERIFY(form->headerEntry().loadVendor("V1"));
    // Ticking the box opens the customer lookup inside the click, so the handler comes first. A
    // QCOMPARE failing in the lambda leaves just the lambda, without a pick, and the test function
    // runs on to its own checks.
    script.onForm("mm_lookup", [](QDialog& d) {
        const auto& def = static_cast<lookup::mm_lookup&>(d).definition();
        QCOMPARE(def.argTableName, QString("customer"));
        static_cast<lookup::mm_lookup&>(d).takePick("C1");
    });
    child<QCheckBox>(form.get(), "CkDropShip")->click();
    auto* shipTo = child<QComboBox>(form.get(), "cmbShipTo");
    QCOMPARE(shipTo->currentText(), QString("Harbor Tools"));
    QCOMPARE(text(form.get(), "txtShipToCity"), QString("Lewes"));
    // The customer's stored ship-to address joins the list and stands at index 2, the last of
    // three entries.
    QCOMPARE(shipTo->count(), 3);
    QCOMPARE(shipTo->itemText(2), QString("Harbor North"));
    QVERIFY(form->headerEntry().loadVendor("V2"));
    QCOMPARE(shipTo->currentText(), QString("Harbor Tools"));
    QCOMPARE(text(form.get(), "txtShipToCity"), QString("Lewes"));
    // The address is found by the name shown in the list, not by its key S1. Calling this directly
    // stands for the user choosing the entry.
    form->headerEntry().shipToChosen("Harbor North");
    QCOMPARE(text(form.get(), "txtShipToCity"), QString("Milford"));
    cancel(form.get(), script);
}

// --- codes and dates --------------------------------------------------------------------------

void TestPurchaseForms::codes_data() {
    // "which" is 0 for terms, 1 for the purchaser and 2 for ship via. The same number is passed to
    // codeLeft and picks the box.
    QTest::addColumn<int>("which");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<QString>("message");
    QTest::newRow("terms upper-cased") << 0 << "net30"
                                       << "NET30"
                                       << "";
    // The message quotes X9 for a typed x9, so the code is upper-cased before it is looked up. The
    // box is emptied afterwards.
    QTest::newRow("unknown terms") << 0 << "x9"
                                   << ""
                                   << "Term Code : ' X9 ' Not Found !";
    QTest::newRow("purchaser") << 1 << "p1"
                               << "P1"
                               << "";
    QTest::newRow("unknown ship via") << 2 << "zz"
                                      << ""
                                      << "Shipping Code : ' ZZ ' Not Found !";
}

void TestPurchaseForms::codes() {
    QFETCH(int, which);
    QFETCH(QString, typed);
    QFETCH(QString, kept);
    QFETCH(QString, message);
    // A terms code and an employee are created here but no shipping code, which leaves ZZ unknown.
    addTerms();
    m_fx->db().execute("INSERT INTO employee (uid, uname) VALUES ('P1', 'Pat Buyer')");
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    const char* const boxes[3] = {"txtTerms", "txtSalesRep", "txtShipVia"};
    auto* box = child<QLineEdit>(form.get(), boxes[which]);
    box->setText(typed);
    box->setFocus();
    if (!message.isEmpty())
        script.answer(MsgAnswer::Ok);
    form->headerEntry().codeLeft(which);
    QCOMPARE(box->text(), kept);
    // A known code must raise nothing, so the list is compared with an empty one in that case.
    QCOMPARE(script.messages(), message.isEmpty() ? QStringList{} : QStringList{message});
    if (!message.isEmpty())
        QCOMPARE(QApplication::focusWidget(), box);
    // The purchaser is the one code whose name is checked beside its box, here Pat Buyer for P1.
    if (which == 1)
        QCOMPARE(child<QLabel>(form.get(), "lblSalesRepName")->text(), QString("Pat Buyer"));
    cancel(form.get(), script);
}

// Nine rows, three codes on three forms. The right button opens the ship via lookup on each form,
// but terms and purchaser on the memo alone, so five rows open a lookup and four do not.
void TestPurchaseForms::codeLookupByRightButton_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("which");
    QTest::addColumn<bool>("opens");
    const char* const names[3] = {"terms", "purchaser", "ship via"};
    for (Kind kind : {Kind::Order, Kind::Receipt, Kind::DebitMemo})
        for (int which = 0; which < 3; ++which)
            QTest::addRow("%s %s",
                          kind == Kind::Order     ? "order"
                          : kind == Kind::Receipt ? "receipt"
                                                  : "memo",
                          names[which])
                << kind << which << (which == 2 || kind == Kind::DebitMemo);
}

void TestPurchaseForms::codeLookupByRightButton() {
    QFETCH(Kind, kind);
    QFETCH(int, which);
    QFETCH(bool, opens);
    Dialogs::Script script;
    auto form = adding(kind);
    toPage(form.get(), 1);
    // This list and the table list below run in the same order as "which" and must be changed
    // together.
    const char* const buttons[3] = {"btnbrowseTerms", "btnbrowseSalesRep", "btnbrowseShipVia"};
    auto* button = child<QPushButton>(form.get(), buttons[which]);
    // A disabled button swallows the click, and the rows that expect no lookup would then pass for
    // the wrong reason.
    QVERIFY(button->isVisible() && button->isEnabled());
    QString opened;
    // A lookup nobody answers fails the test: one that must not open has no answer.
    if (opens)
        script.onForm("mm_lookup", [&](QDialog& d) {
            // Notes which table the lookup was opened on and closes it without a pick. Capturing
            // by reference works because the handler runs during the click below, while these
            // locals still exist.
            auto& dlg = static_cast<lookup::mm_lookup&>(d);
            opened = dlg.definition().argTableName;
            dlg.reject();
        });
    QTest::mouseClick(button, Qt::RightButton);
    const char* const tables[3] = {"terms", "employee", "shipvia"};
    // Where no lookup is expected the text must still be empty; otherwise the table must belong to
    // the button clicked.
    QCOMPARE(opened, opens ? QString::fromLatin1(tables[which]) : QString());
    // The vendor lookup ignores the right button on every form.
    QTest::mouseClick(child<QPushButton>(form.get(), "btnbrowseVend(0)"), Qt::RightButton);
    cancel(form.get(), script);
}

// "due" is the index of the due date box, with the discount date in the box after it: 1 and 2 on
// the receipt, 2 and 3 on the memo. For the memo, 03/01/2024 plus 30 days is 03/31/2024 and plus
// 10 days 03/11/2024.
void TestPurchaseForms::termsDate_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("due");
    QTest::addColumn<QString>("dueDate");
    QTest::addColumn<QString>("discountDate");
    QTest::newRow("receipt") << Kind::Receipt << "01/15/2024" << 1 << "02/14/2024"
                             << "01/25/2024";
    QTest::newRow("memo") << Kind::DebitMemo << "03/01/2024" << 2 << "03/31/2024"
                          << "03/11/2024";
    // On the order the boxes 1 and 2 are watched as well and must stay empty, since a terms code
    // sets no dates there.
    QTest::newRow("order: no dates change") << Kind::Order << "01/15/2024" << 1 << ""
                                            << "";
}

void TestPurchaseForms::termsDate() {
    QFETCH(Kind, kind);
    QFETCH(QString, date);
    QFETCH(int, due);
    QFETCH(QString, dueDate);
    QFETCH(QString, discountDate);
    addTerms();
    Dialogs::Script script;
    auto form = adding(kind);
    auto* d0 = child<QLineEdit>(form.get(), "meinvdate(0)");
    auto* dueBox = child<QLineEdit>(form.get(), qPrintable(QString("meinvdate(%1)").arg(due)));
    auto* discountBox =
        child<QLineEdit>(form.get(), qPrintable(QString("meinvdate(%1)").arg(due + 1)));
    d0->setText(date);
    // Both boxes are emptied, so that any date found later was put there by codeLeft.
    dueBox->clear();
    discountBox->clear();
    child<QLineEdit>(form.get(), "txtTerms")->setText("NET30");
    form->headerEntry().codeLeft(0);
    QCOMPARE(dueBox->text(), dueDate);
    QCOMPARE(discountBox->text(), discountDate);
    if (kind == Kind::DebitMemo) {
        // Leaving the memo's date dates it again.
        dueBox->clear();
        form->headerEntry().dateLeft(0);
        QCOMPARE(dueBox->text(), dueDate);
    }
    cancel(form.get(), script);
}

// No terms row is created, so X is unknown when the memo's date is left. The due date then becomes
// today's date and is not counted from the 03/01/2024 entered.
void TestPurchaseForms::memoDateFromUnknownTerms() {
    Dialogs::Script script;
    auto form = adding(Kind::DebitMemo);
    child<QLineEdit>(form.get(), "meinvdate(0)")->setText("03/01/2024");
    child<QLineEdit>(form.get(), "meinvdate(2)")->clear();
    child<QLineEdit>(form.get(), "txtTerms")->setText("X");
    script.answer(MsgAnswer::Ok);
    form->headerEntry().dateLeft(0);
    QCOMPARE(script.messages(),
             QStringList{"Term Code : X not found! Due date and Discount date will be defaulted "
                         "to Today!"});
    QCOMPARE(text(form.get(), "meinvdate(2)"), Module1::formatDateText(QDate::currentDate()));
    cancel(form.get(), script);
}

// Covers how the text of a date box is read and what an empty box turns into. The last column
// holds the word "today" because the current date cannot be written into a table as a fixed text.
void TestPurchaseForms::dates_data() {
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("invoiceReceived");
    QTest::addColumn<QString>("shown");  // "today" for today's date
    // Six digits are read as month, day and year: 010598 is 01, 05 and 98, shown as 01/05/1998.
    QTest::newRow("digits") << Kind::Order << 0 << "010598" << false << "01/05/1998";
    QTest::newRow("two-digit year") << Kind::Order << 2 << "01/05/98" << false << "01/05/1998";
    QTest::newRow("empty cancel date") << Kind::Order << 2 << "" << false << "today";
    // The receipt's box 3 depends on the invoice checkbox. Left empty it stays empty instead of
    // taking today's date, and without the tick a typed date is removed.
    QTest::newRow("empty ETA stays") << Kind::Receipt << 3 << "" << true << "";
    QTest::newRow("ETA without the invoice") << Kind::Receipt << 3 << "02/01/2024" << false << "";
    QTest::newRow("ETA with the invoice") << Kind::Receipt << 3 << "020124" << true << "02/01/2024";
}

void TestPurchaseForms::dates() {
    QFETCH(Kind, kind);
    QFETCH(int, index);
    QFETCH(QString, typed);
    QFETCH(bool, invoiceReceived);
    QFETCH(QString, shown);
    Dialogs::Script script;
    auto form = adding(kind);
    // The checkbox is looked up for receipts alone; for the order rows the invoiceReceived column
    // has no effect.
    if (kind == Kind::Receipt)
        child<QCheckBox>(form.get(), "ckInvoice")->setChecked(invoiceReceived);
    auto* box = child<QLineEdit>(form.get(), qPrintable(QString("meinvdate(%1)").arg(index)));
    box->setText(typed);
    form->headerEntry().dateLeft(index);
    QCOMPARE(box->text(), shown == "today" ? Module1::formatDateText(QDate::currentDate()) : shown);
    cancel(form.get(), script);
}

void TestPurchaseForms::backOrderCopiesTheOrder() {
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    addLines(form.get(), {{"nm", "5", "0", "0", "2.00", "10.00", "1"}});
    auto* type = child<QComboBox>(form.get(), "cmbOrderType");
    auto* g = child<grid::SpreadGrid>(form.get(), "fGrid");
    // The second order type copies the ordered 5 from column 6 into the back order in column 8.
    // Going back to the first type sets it to 0, and the extended amount stays at 10.00
    // throughout.
    type->setCurrentIndex(1);
    QCOMPARE(g->getText(8, 1), QString("5"));
    type->setCurrentIndex(0);
    QCOMPARE(g->getText(8, 1), QString("0"));
    QCOMPARE(g->getText(11, 1), QString("10.00"));
    cancel(form.get(), script);
}

void TestPurchaseForms::remarkLookup() {
    m_fx->db().execute("INSERT INTO soremark (uid, uname) VALUES ('R1', 'Deliver to dock 4')");
    Dialogs::Script script;
    auto form = adding(Kind::Order);
    toPage(form.get(), 3);
    auto* remark = child<QPlainTextEdit>(form.get(), "txtRemark");
    remark->setPlainText("Call first");
    // Closing the lookup without a pick must leave the remark as typed and put the focus back into
    // it.
    script.onForm("mm_lookup", [](QDialog& d) { static_cast<lookup::mm_lookup&>(d).reject(); });
    click(form.get(), "btnRemark");
    QCOMPARE(remark->toPlainText(), QString("Call first"));
    QCOMPARE(QApplication::focusWidget(), remark);
    script.onForm("mm_lookup", [](QDialog& d) {
        auto& dlg = static_cast<lookup::mm_lookup&>(d);
        QCOMPARE(dlg.definition().argTableName, QString("soremark"));
        // The pick carries the text of the remark and not its key R1. It replaces what stood in
        // the box instead of being added to it.
        dlg.takePick("Deliver to dock 4");
    });
    click(form.get(), "btnRemark");
    QCOMPARE(remark->toPlainText(), QString("Deliver to dock 4"));
    cancel(form.get(), script);
}

// Enter has two meanings in this box: in an empty remark it moves the focus on, and once there is
// text it inserts a line break and stays.
void TestPurchaseForms::enterInTheRemark() {
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    toPage(form.get(), 3);
    auto* remark = child<QPlainTextEdit>(form.get(), "txtRemark");
    remark->setFocus();
    QTest::keyClick(remark, Qt::Key_Return);
    QVERIFY(QApplication::focusWidget() != remark);
    remark->setFocus();
    QTest::keyClicks(remark, "Line");
    QTest::keyClick(remark, Qt::Key_Return);
    QCOMPARE(remark->toPlainText(), QString("Line\n"));
    QCOMPARE(QApplication::focusWidget(), remark);
    // Coming back, the receipt's caret stands after the remark.
    child<QWidget>(form.get(), "totDcRate")->setFocus();
    remark->setFocus();
    QVERIFY(!remark->textCursor().hasSelection());
    // "Line" and its line break make five characters, so the caret is expected at position 5 with
    // nothing selected. A selection here would let the next key overwrite the remark.
    QCOMPARE(remark->textCursor().position(), remark->toPlainText().size());
    cancel(form.get(), script);
}

// --- totals -----------------------------------------------------------------------------------

void TestPurchaseForms::discountBoxes() {
    Dialogs::Script script;
    auto form = adding(Kind::Receipt);
    addLines(form.get(), {{"nm", "1", "1", "0", "99.99", "99.99", "1"}});
    toPage(form.get(), 3);
    QCOMPARE(text(form.get(), "totSalesAmt"), QString("99.99"));
    auto* rate = child<QLineEdit>(form.get(), "totDcRate");
    auto* freight = child<QLineEdit>(form.get(), "totFreight");
    rate->setFocus();
    QTest::keyClicks(rate, "10");
    freight->setFocus();
    QApplication::processEvents();
    // Ten percent of 99.99 is 9.999, which is cut to 9.99 and not rounded to 10.00. The total is
    // therefore 90.00 and not 89.99.
    QCOMPARE(text(form.get(), "totDcAmt"), QString("9.99"));
    QCOMPARE(text(form.get(), "totDcAmtCopy"), QString("9.99"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("90.00"));
    QTest::keyClicks(freight, "5");
    rate->setFocus();
    QApplication::processEvents();
    QCOMPARE(text(form.get(), "totFreight"), QString("5.00"));
    QCOMPARE(text(form.get(), "totFreightCopy"), QString("5.00"));
    // The freight is added after the discount: 99.99 - 9.99 + 5.00 = 95.00.
    QCOMPARE(text(form.get(), "totTotAmt"), QString("95.00"));
    // The amount typed governs; above the total it is refused.
    auto* amount = child<QLineEdit>(form.get(), "totDcAmt");
    // The old amount is selected so that 200 replaces it instead of being joined to it. Typing
    // sets the hidden marker to Y, which tells an amount entered by hand from one worked out from
    // the rate.
    amount->setFocus();
    amount->selectAll();
    QTest::keyClicks(amount, "200");
    QCOMPARE(text(form.get(), "totDcAmtEntered"), QString("Y"));
    // Must be queued before the focus moves, because leaving the amount box is what raises the
    // message.
    script.answer(MsgAnswer::Ok);
    freight->setFocus();
    QApplication::processEvents();
    QCOMPARE(script.messages(), QStringList{"D/C amount exceeded total amount !"});
    QCOMPARE(text(form.get(), "totDcRate"), QString(".00"));
    // The refused discount is dropped entirely along with its rate, leaving 99.99 + 5.00 = 104.99.
    QCOMPARE(text(form.get(), "totTotAmt"), QString("104.99"));
    cancel(form.get(), script);
}

// --- registry and looks -----------------------------------------------------------------------

void TestPurchaseForms::registeredScreens_data() {
    // The name is the key under which a screen is opened. The leading spaces in the captions are
    // part of the texts compared.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("numberCaption");
    QTest::newRow("order") << "po_frmpo"
                           << " Purchase Order Entry"
                           << "Purchase Order No :";
    QTest::newRow("receipt") << "po_frmpoinv"
                             << " Purchase Order Invoice Entry ( Enter Invoice & Receive Items)"
                             << " P/O Inv. Register No. :";
    QTest::newRow("memo") << "po_frmpocrd"
                          << " Purchase Debit Memo Entry"
                          << "Debit Memo No :";
}

// Opens each form through the screen registry instead of constructing it, which checks that the
// name leads to the right kind of form.
void TestPurchaseForms::registeredScreens() {
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QString, numberCaption);
    Dialogs::Script script;
    QWidget* screen = desk::showScreen(name, nullptr);
    QVERIFY(screen);
    QCOMPARE(screen->objectName(), name);
    QCOMPARE(screen->windowTitle(), caption);
    QCOMPARE(child<QLabel>(screen, "Label1(0)")->text(), numberCaption);
    // qobject_cast gives null for any other class, so the check after it must come before the form
    // is used.
    auto* form = qobject_cast<PurchaseForm*>(screen);
    QVERIFY(form);
    // Ties the access right of the opened form to that of its kind, so a screen registered with
    // the wrong descriptor would be noticed.
    QCOMPARE(form->documentDescriptor().rightId, purchase::descriptor(form->policy().kind).rightId);
    screen->close();
}

void TestPurchaseForms::render_data() {
    addKinds();
}

// Saves pictures of each form for looking at; nothing compares their content. The test fails if a
// picture cannot be written.
void TestPurchaseForms::render() {
    QFETCH(Kind, kind);
    addVendor("V100", "Mill & Saw Supply Company");
    // Without the environment variable the pictures go into the fixture's own folder. mkpath
    // creates the whole path and also succeeds when it already exists.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    QDir().mkpath(dir);
    // The memo keeps its menu settings under keys of its own, so the key names depend on the kind.
    IniFile::write(desk::gIniPath, "Menu Bar",
                   purchase::policy(kind).isDebitMemo() ? "PoDebMenu" : "PoMenu", "Y");
    IniFile::write(desk::gIniPath, "Menu Bar",
                   purchase::policy(kind).isDebitMemo() ? "PoDebMenuIn" : "PoMenuIn", "Y");
    Dialogs::Script script;
    auto form = adding(kind);
    QVERIFY(form->headerEntry().loadVendor("V100"));
    child<QLineEdit>(form.get(), "txtMemo")->setText("Rush");
    addLines(form.get(), {{"nm", "12", "12", "0", "4.50", "54.00", "1"},
                          {"nm", "3", "3", "0", "12.00", "36.00", "1"}});
    // Pending events are handled first so that the picture shows the page just chosen. A failed
    // QVERIFY leaves just this lambda, so the remaining pictures are still attempted.
    auto shot = [&](const QString& page) {
        QApplication::processEvents();
        QVERIFY(form->grab().save(dir + "/" + form->policy().formName + "_" + page + ".png"));
    };
    shot("1");
    toPage(form.get(), 2);
    shot("2");
    toPage(form.get(), 3);
    shot("3");
    // Cancelling returns the form to view mode without closing it, which allows a last picture of
    // that state.
    cancel(form.get(), script);
    shot("view");
}

// Supplies main with a QApplication, which widgets need. The moc include must follow the class
// because a Q_OBJECT class defined in a .cpp file has its generated code compiled into that same
// file.
QTEST_MAIN(TestPurchaseForms)
#include "tst_purchaseforms.moc"
