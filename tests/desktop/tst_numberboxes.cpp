/*
 * Opens the forms as real widgets, puts text into their number boxes by key, by paste or by
 * setText, and checks the box, the messages, the focus and the database rows. The data slots
 * supply the cases: the list from markedBoxes() feeds the typing and pasting tests, while the
 * refusal and storage tests write out their captions and results. openScreen() shows a form,
 * startEntry() brings it into a state where it takes input, and boxOf() and saveCommand() find
 * what the test acts on. These helpers share the fixture, which init() builds anew before a test's
 * data row and cleanup() destroys after it.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <memory>
#include <vector>

#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/MasterForm.h"
#include "desktop/NumberBoxes.h"
#include "desktop/Screens.h"
#include "desktop/ba/ba_frmBankRec.h"
#include "desktop/po/po_frmpoinvHeader.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/so_frmso.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/desktop/NumberBoxTexts.h"
#include "ui/grid/SpreadGrid.h"

// On the engine of the test database. The amount, price, rate and quantity boxes of every
// form: typing lets only what can form a number through, and a box that holds no number stops
// the save (or the line's OK) with the box named, the focus in it, and nothing written.
class TestNumberBoxes : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs init() and cleanup() around each data row, not just each test function, so
    // records that one row saves are not there for the next.
    void init();
    void cleanup();

    // Qt Test calls a slot named after a test with _data added to build that test's table and does
    // not run it as a test of its own.
    void typing_data();
    void typing();
    void saveRefused_data();
    void saveRefused();
    void lineRefused_data();
    void lineRefused();
    void orderLineRefused_data();
    void orderLineRefused();
    void validValuesTaken();
    void everyBoxTypedAndPasted_data();
    void everyBoxTypedAndPasted();
    void storedAsShown_data();
    void storedAsShown();

private:
    // The caller owns the screen. A local holding it is destroyed when the test function returns,
    // also after a failed check, and so before cleanup() takes the fixture away.
    std::unique_ptr<QWidget> openScreen(const QString& name);
    QLineEdit* boxOf(QWidget* screen, const QString& name);
    int rowCount(QWidget* screen);
    QPushButton* saveCommand(QWidget* screen);
    void startEntry(const QString& name, QWidget* screen, Dialogs::Script& script);

    std::unique_ptr<MasterFormFixture> m_fx;
};

namespace {

// Brings the box's tab page to the front, as a user clicking the tab would.
void showPageOf(QWidget* box) {
    // A tab widget keeps its pages in an inner stacked widget, so w is a page when its parent is a
    // stack and the stack's parent is a tab widget. The walk goes on to the top, which brings an
    // outer tab forward too when tabs are nested.
    for (QWidget* w = box; w; w = w->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        if (!stack)
            continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
            tabs->setCurrentWidget(w);
    }
}

// Null for a screen without such a tab widget; saveCommand() tests for that, while the other
// callers use it on forms that have one.
QTabWidget* pagesOf(QWidget* screen) {
    return screen->findChild<QTabWidget*>(QStringLiteral("bkTab"));
}

// In a decimal box this leaves "12.5", as the letters go and the point stays; in a whole-number
// box the point goes too, leaving "125".
const QString kMixed = QStringLiteral("1a2b.5x");

using desk::NumberCheck;
using namespace numbertexts;

// A marked box of a form, and whether it takes whole numbers only.
struct MarkedBox {
    // Both names are object names, as desk::makeScreen() and findChild() look them up. They point
    // at string literals, so copying the struct is enough.
    const char* screen;
    const char* box;
    bool whole;
};

// Every marked box of every form that the tests open.
std::vector<MarkedBox> markedBoxes() {
    // A box listed here gets a row in both typing() and everyBoxTypedAndPasted(). typing() also
    // checks desk::isNumberBox(), so a listed box that its form has not marked fails there; a
    // marked box left out of the list goes unnoticed.
    std::vector<MarkedBox> all;
    auto decimals = [&](const char* screen, std::initializer_list<const char*> boxes) {
        for (const char* b : boxes)
            all.push_back({screen, b, false});
    };
    auto whole = [&](const char* screen, std::initializer_list<const char*> boxes) {
        for (const char* b : boxes)
            all.push_back({screen, b, true});
    };
    whole("ar_frmTermCode", {"txtDueDays", "txtDiscountDays"});
    decimals("ar_frmTermCode", {"txtDCPercent"});
    decimals("ar_frmSalesRep", {"txtCommission"});
    decimals("ar_frmcust", {"txtCreditLimit", "txtDCPercent", "txtTaxRate"});
    decimals("inv_frmitem", {"txtPrice", "txtPrice8", "txtCost", "txtLandedCost", "txtLastCost",
                             "txtItemsPerBox", "txtMinStock"});
    whole("inv_frmitem", {"txtColnum"});
    decimals("inv_frmpcode", {"tboxto(1)", "tboxprice(1)", "tboxComm(1)"});
    decimals("so_frmFCharge", {"tboxAmount", "txtBaseCharge", "txtUpPercent"});
    // The box count keeps its own filter: digits only.
    whole("so_frmFCharge", {"txtNoOfbox"});
    decimals("inv_invAdjust", {"txtShip", "txtBkOrd"});
    decimals("inv_invCostAdjust", {"txtBkOrd"});
    // The order forms share most of their box names. The loops after this one add the boxes that
    // only some of them have, such as txtBkOrd, which is not listed for so_frmsocrd.
    for (const char* form : {"so_frmso", "so_frmPickticket", "so_frmsoinv", "so_frmsocrd"})
        decimals(form,
                 {"totCommRate", "totDcRate", "totDcAmt", "totTaxRate", "totTaxAmt", "txtOrder",
                  "txtShip", "txtUnit", "txtDCPercent", "txtDcAmount", "txtCommPercent"});
    for (const char* form : {"so_frmso", "so_frmPickticket", "so_frmsoinv"})
        decimals(form, {"txtBkOrd"});
    for (const char* form : {"so_frmso", "so_frmPickticket"})
        decimals(form, {"totPrepayAmt"});
    decimals("so_frmPickticket", {"totFreight", "totWeight"});
    decimals("so_frmsoinv", {"totFreight", "totWeight", "txtPayment"});
    whole("so_frmsoinv", {"totbox"});
    decimals("so_frmsocrd", {"totFreight", "totWeight"});
    decimals("so_MatrixInput", {"txtUnit", "txtDCPercent", "txtDcAmount", "txtCommPercent"});
    decimals("po_MatrixInput", {"txtUnit"});
    for (const char* form : {"ar_frmqkPay", "ar_frmPdc", "ar_frmRefund", "ap_frmrefund",
                             "ar_frmBounce", "ar_frmprePay", "ap_frmprePay"})
        decimals(form, {"txtAmount"});
    decimals("ar_frmBounce", {"txtBounceFee"});
    decimals("ap_frmApPay", {"txtAcctAmount"});
    decimals("gl_frmBank", {"txtAmount"});
    decimals("ba_frmFundTransfer", {"txtAmount"});
    decimals("ba_frmBankRec",
             {"txtAmount", "txtServiceCharge", "txtOtherCharge", "txtOtherIncome"});
    decimals("ar_frmBegBal", {"txtBalance", "txtTotal"});
    decimals("ap_frmBegBal", {"txtBalance"});
    for (const char* form : {"po_frmpo", "po_frmpoinv", "po_frmpocrd"})
        decimals(form, {"totDcRate", "totDcAmt", "totFreight", "txtUnit"});
    decimals("po_frmpo", {"totPrepayAmt", "txtOrder", "txtBkOrd"});
    decimals("po_frmpoinv", {"txtOrder", "txtShip", "txtBkOrd"});
    decimals("po_frmpocrd", {"txtShip"});
    for (const char* form : {"ar_frmArinv", "ar_frmArcrd", "ap_frmApinv", "ap_frmApdeb"})
        decimals(form, {"txtAmount"});
    return all;
}

// Whether shorter is longer with characters taken out: what a key filter leaves of a text.
bool leftOf(const QString& shorter, const QString& longer) {
    // Taking the first match from here on is enough, since it leaves the most of longer for the
    // rest. Order counts: "125" is left of "1a2b.5x", but "152" is not, because no 2 follows the
    // 5. An empty shorter gives true, so a box that took nothing passes.
    qsizetype at = 0;
    for (QChar c : shorter) {
        at = longer.indexOf(c, at);
        if (at < 0)
            return false;
        // Steps past the match, so that one character of longer cannot stand for two of shorter:
        // "11" is not left of "1".
        ++at;
    }
    return true;
}

}  // namespace

// The records here are the ones the tests enter by number: customer C1 for the sales order,
// account 1010 for the reconciliation, 4000 and 6000 for the invoice and payment lines.
void TestNumberBoxes::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // This is a global of the desktop and not a part of the fixture object, so it is set again for
    // each row. Cost boxes are among those tested.
    desk::gAllowCostView = true;
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme')");
    m_fx->db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vance')");
    // Clears what accounts the database came with, so the three below are the whole chart and
    // 1030, which the bank tests add, is still free.
    m_fx->db().execute("DELETE FROM glacct");
    m_fx->db().execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('1010', 'First Bank', "
        "'Bank'), ('4000', 'Sales', 'Income'), ('6000', 'Rent', 'Expense')");
    // The numbering for opening balances and sales orders is not set here but in the tests that
    // save or start those.
    for (const char* source :
         {"no_item", "no_terms", "no_employee", "no_customer", "no_glacct", "no_pricecode"})
        m_fx->numbering(QString::fromLatin1(source), 2);
}

void TestNumberBoxes::cleanup() {
    // Left to the assignment in init(), the old fixture would go only after the new one had been
    // built, and the two would exist side by side for a moment.
    m_fx.reset();
}

std::unique_ptr<QWidget> TestNumberBoxes::openScreen(const QString& name) {
    // Without a parent the unique_ptr is the only owner. A name that makes no screen gives null,
    // which the tests check before they use it.
    std::unique_ptr<QWidget> screen(desk::makeScreen(name, nullptr));
    if (!screen)
        return screen;
    screen->show();
    // QApplication::focusWidget() gives a widget only while a window of the program is active, and
    // the refusal tests compare it with the box.
    screen->activateWindow();
    // Only a warning: QVERIFY returns without a value, so it cannot be used in a function that
    // returns one.
    if (!QTest::qWaitForWindowActive(screen.get()))
        qWarning("screen not active");
    return screen;
}

QLineEdit* TestNumberBoxes::boxOf(QWidget* screen, const QString& name) {
    // findChild() searches the whole tree below the screen, so boxes on hidden tab pages are found
    // too. An index such as the one in "tboxto(1)" is simply part of the object name.
    return screen->findChild<QLineEdit*>(name);
}

// The rows of the screen's table; the freight update writes the tickets' boxes.
int TestNumberBoxes::rowCount(QWidget* screen) {
    // The table comes from the form's own descriptor, so a new master form needs no entry here.
    if (auto* form = qobject_cast<MasterForm*>(screen))
        return m_fx->fx.db.count(form->descriptor().table);
    if (screen->objectName() == u"so_frmFCharge")
        return m_fx->fx.db.count(QStringLiteral("sopickftdetail"));
    // For other screens the count is 0 before and after, so there the refusal rests on the
    // message, the focus and the dialog result.
    return 0;
}

// The form's save command; a document form offers it on its last page.
QPushButton* TestNumberBoxes::saveCommand(QWidget* screen) {
    // The first name found wins. btnOK comes last because entry forms also use that name for the
    // button that takes a line, as lineRefused() shows.
    for (const char* name : {"btnSave", "Command1", "btnOK"}) {
        auto* save = screen->findChild<QPushButton*>(QString::fromLatin1(name));
        if (!save)
            continue;
        // Going to the last page is meant to enable the button, but it is returned either way;
        // saveRefused() checks that it is enabled before the first click.
        if (!save->isEnabled())
            if (QTabWidget* pages = pagesOf(screen))
                pages->setCurrentIndex(pages->count() - 1);
        return save;
    }
    return nullptr;
}

// Add, and what a new record needs before its boxes open: the receipt's source, the freight
// upcharge, a pricing method, the reconciliation's account and lists.
void TestNumberBoxes::startEntry(const QString& name, QWidget* screen, Dialogs::Script& script) {
    // The handler must be in place before the click on Add below, because the header dialog comes
    // up while that click is still running.
    if (name == u"po_frmpoinv")
        script.onForm("po_frmpoinvHeader", [](QDialog& d) {
            // The cast relies on the script calling this handler only for the dialog registered
            // under that name.
            auto& header = static_cast<po_frmpoinvHeader&>(d);
            header.Option1_Click(3);
            header.btnOK_Click();
        });
    // Screens without an Add button, or with it disabled, stay in the state they opened in.
    if (auto* add = screen->findChild<QPushButton*>(QStringLiteral("btnAdd"));
        add && add->isEnabled())
        add->click();
    // click() emits clicked() as a user's click does, whereas setChecked() would emit only the
    // toggle signals.
    if (auto* upcharge = screen->findChild<QCheckBox*>(QStringLiteral("ckUpcharge")))
        upcharge->click();
    if (name == u"inv_frmpcode") {
        auto* method = screen->findChild<QComboBox*>(QStringLiteral("service"));
        // Setting the index from code does not emit activated(), which a combo box sends only for
        // a user's choice, so the signal is sent by hand on the next line.
        method->setCurrentIndex(0);
        emit method->activated(0);
    }
    // Setting a text does not count as leaving the box, so the handlers for that are called
    // directly, in the order a user would fill in account, date and ending balance. The page with
    // the lists is shown last.
    if (auto* rec = qobject_cast<ba_frmBankRec*>(screen)) {
        setText(rec, "txtAcctNo", "1010");
        rec->account().numberLeft();
        setText(rec, "txtStatementDate", "06/30/2025");
        rec->txtStatementDate_LostFocus();
        setText(rec, "txtAmount", "0");
        rec->txtAmount_LostFocus();
        pagesOf(rec)->setCurrentIndex(1);
    }
}

// --- typing ---------------------------------------------------------------------------------

void TestNumberBoxes::typing_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    // The row's name includes the typed text, since one box can have several rows: the amount of
    // ar_frmqkPay has three.
    auto row = [](const char* screen, const char* box, const QString& typed, const QString& shown) {
        QTest::addRow("%s %s %s", screen, box, qPrintable(typed))
            << QString::fromLatin1(screen) << QString::fromLatin1(box) << typed << shown;
    };
    for (const MarkedBox& m : markedBoxes())
        row(m.screen, m.box, kMixed, m.whole ? QStringLiteral("125") : QStringLiteral("12.5"));

    // As found: letters typed into a price, a credit limit and a payment's amount.
    row("inv_frmitem", "txtPrice", QStringLiteral("12.5abc"), QStringLiteral("12.5"));
    // No character of "abc" is taken. A null QString compares equal to an empty one, so this
    // expects an empty box.
    row("ar_frmcust", "txtCreditLimit", QStringLiteral("abc"), QString());
    row("ar_frmqkPay", "txtAmount", QStringLiteral("12x5"), QStringLiteral("125"));
    // A leading minus where the value may be negative, and only there; one point; the
    // thousands separator where the box's format shows one.
    const QString negativeGrouped = QStringLiteral("-1,2a34.5.6");
    // The minus and the comma stay, the letter goes, and after the first point the second is
    // dropped: "-1,2a34.5.6" leaves "-1,234.56".
    row("gl_frmBank", "txtAmount", negativeGrouped, QStringLiteral("-1,234.56"));
    row("ba_frmBankRec", "txtAmount", negativeGrouped, QStringLiteral("-1,234.56"));
    row("ar_frmBegBal", "txtBalance", negativeGrouped, QStringLiteral("-1,234.56"));
    row("ar_frmArinv", "txtAmount", negativeGrouped, QStringLiteral("-1,234.56"));
    // Quantities may be negative but are not grouped, so here the comma goes with the letter and
    // "-12" is left.
    row("inv_invAdjust", "txtShip", QStringLiteral("-1,2a"), QStringLiteral("-12"));
    row("so_frmso", "txtOrder", QStringLiteral("-1,2a"), QStringLiteral("-12"));
    // The amounts from here on take no minus but keep the comma, so only the sign is lost compared
    // with the bank's row.
    row("ar_frmqkPay", "txtAmount", negativeGrouped, QStringLiteral("1,234.56"));
    row("inv_frmitem", "txtPrice", negativeGrouped, QStringLiteral("1,234.56"));
    row("ar_frmcust", "txtCreditLimit", negativeGrouped, QStringLiteral("1,234.56"));
    // The rates and the freight charge take neither a minus nor a comma, which leaves "1234.56".
    row("ar_frmcust", "txtTaxRate", negativeGrouped, QStringLiteral("1234.56"));
    row("so_frmFCharge", "tboxAmount", negativeGrouped, QStringLiteral("1234.56"));
    row("so_frmso", "totDcRate", negativeGrouped, QStringLiteral("1234.56"));
    // A whole-number box keeps the digits alone: "-3.0,5" becomes "305", as the point is dropped
    // and not read as the end of the number.
    row("ar_frmTermCode", "txtDueDays", QStringLiteral("-3.0,5"), QStringLiteral("305"));
}

void TestNumberBoxes::typing() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // Declared before the form, so the form is destroyed first and the script is still there while
    // it closes.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openScreen(screen);
    QVERIFY(form);
    startEntry(screen, form.get(), script);
    QLineEdit* b = boxOf(form.get(), box);
    QVERIFY(b);
    // Fails for a box that is in the list but that the form did not set up as a number box.
    QVERIFY(desk::isNumberBox(b));
    showPageOf(b);
    // A box that this state leaves locked (a line box before its item, the pick ticket's,
    // which is edited rather than added) is opened for the keys: the filter is the box's.
    for (QWidget* w = b; w && w != form.get(); w = w->parentWidget())
        w->setEnabled(true);
    // A read-only line edit ignores typed characters, so the test would compare an empty box.
    b->setReadOnly(false);
    // A new record may propose a value, and the keys would then be added to it.
    b->clear();
    b->setFocus();
    // Key events go through the box's filter, which is what is tested here; setText() would put
    // the whole text in.
    QTest::keyClicks(b, typed);
    QCOMPARE(b->text(), shown);
}

// --- the save refuses a box that holds no number -----------------------------------------------

void TestNumberBoxes::saveRefused_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("value");
    // Letters after a number, two points, a minus alone, by turns; the box of three
    // characters takes the minus.
    auto row = [n = 0](const char* screen, const char* box, const char* caption) mutable {
        // The texts go round by position: the first row gets "12.5abc", the second "1.2.3", the
        // third "-", the fourth "12.5abc" again. A row inserted in the middle therefore changes
        // the text of the rows after it. txtNoOfbox takes the minus without moving the count on.
        static const QString values[] = {QStringLiteral("12.5abc"), QStringLiteral("1.2.3"),
                                         QStringLiteral("-")};
        const QString value = QLatin1String(box) == u"txtNoOfbox" ? values[2] : values[n++ % 3];
        QTest::addRow("%s %s %s", screen, box, qPrintable(value))
            << QString::fromLatin1(screen) << QString::fromLatin1(box)
            << QString::fromLatin1(caption) + QStringLiteral(" must be a number.") << value;
    };
    // The captions are written out and not asked of the box, so a caption changed in a form fails
    // here.
    row("ar_frmTermCode", "txtDueDays", "Net Due in");
    row("ar_frmTermCode", "txtDiscountDays", "Discount in");
    row("ar_frmTermCode", "txtDCPercent", "Discount %");
    row("ar_frmSalesRep", "txtCommission", "Commission %");
    row("ar_frmcust", "txtCreditLimit", "Credit Limit");
    row("ar_frmcust", "txtDCPercent", "Total D/C %");
    row("ar_frmcust", "txtTaxRate", "Tax Rate %");
    row("inv_frmitem", "txtPrice", "Sales Price");
    row("inv_frmitem", "txtPrice8", "Minimum Sales Price");
    row("inv_frmitem", "txtCost", "Standard Cost");
    row("inv_frmitem", "txtLandedCost", "Landed Cost");
    row("inv_frmitem", "txtLastCost", "Last Cost");
    row("inv_frmitem", "txtItemsPerBox", "Qty. per Carton");
    row("inv_frmitem", "txtMinStock", "Reorder Qty.");
    row("inv_frmitem", "txtColnum", "Column #");
    row("inv_frmpcode", "tboxto(1)", "Quantity To");
    row("inv_frmpcode", "tboxprice(1)", "Price D/C %");
    row("inv_frmpcode", "tboxComm(1)", "Commission %");
    row("so_frmFCharge", "tboxAmount", "Freight Charge");
    row("so_frmFCharge", "txtBaseCharge", "Ft. Base Charge");
    row("so_frmFCharge", "txtUpPercent", "Upcharge By");
    row("so_frmFCharge", "txtNoOfbox", "# of Box");
    for (const char* form : {"so_frmso", "so_frmsoinv", "so_frmsocrd"}) {
        row(form, "totDcRate", "Discount Rate %");
        row(form, "totDcAmt", "Discount Amount");
        row(form, "totTaxRate", "Sales Tax Rate %");
        row(form, "totTaxAmt", "Sales Tax Amount");
        row(form, "totCommRate", "Commission Rate %");
    }
    row("so_frmso", "totPrepayAmt", "Prepayment Amount");
    row("so_frmsoinv", "totFreight", "Freight Charge");
    // This box and the next share one caption, so the message alone does not tell which of them
    // was refused; the focus check does.
    row("so_frmsoinv", "totbox", "Total Box / Weight");
    row("so_frmsoinv", "totWeight", "Total Box / Weight");
    row("so_frmsoinv", "txtPayment", "Amount Paid");
    row("so_frmsocrd", "totFreight", "Freight Charge");
    row("so_frmsocrd", "totWeight", "Total Weight");
    row("so_MatrixInput", "txtUnit", "Unit Price");
    row("so_MatrixInput", "txtDCPercent", "D/C %");
    row("so_MatrixInput", "txtDcAmount", "D/C $");
    row("so_MatrixInput", "txtCommPercent", "Comm %");
    row("po_MatrixInput", "txtUnit", "Unit Cost");
    row("ar_frmqkPay", "txtAmount", "Amount Paid");
    row("ar_frmPdc", "txtAmount", "Check Amount");
    row("ar_frmRefund", "txtAmount", "Refund Amount");
    row("ap_frmrefund", "txtAmount", "Refund Amount");
    row("ar_frmBounce", "txtAmount", "Check Amount");
    row("ar_frmBounce", "txtBounceFee", "Bounce Fee");
    row("ar_frmprePay", "txtAmount", "Amount Paid");
    row("ap_frmprePay", "txtAmount", "Amount Paid");
    row("gl_frmBank", "txtAmount", "Opening Balance");
    row("ba_frmFundTransfer", "txtAmount", "Transfer Amount");
    row("ba_frmBankRec", "txtAmount", "Ending Balance");
    row("ba_frmBankRec", "txtServiceCharge", "Service Charge");
    row("ba_frmBankRec", "txtOtherCharge", "Other Charges");
    row("ba_frmBankRec", "txtOtherIncome", "Other Incomes");
    for (const char* form : {"po_frmpo", "po_frmpoinv", "po_frmpocrd"}) {
        row(form, "totDcRate", "Discount Rate %");
        row(form, "totDcAmt", "Discount Amount");
        row(form, "totFreight", "Freight Charge");
    }
    row("po_frmpo", "totPrepayAmt", "Prepayment Amount");
}

void TestNumberBoxes::saveRefused() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, message);
    QFETCH(QString, value);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openScreen(screen);
    QVERIFY(form);
    startEntry(screen, form.get(), script);
    // Null for a screen that is not a master form, such as a plain dialog; the mode is then not
    // compared.
    auto* mode = qobject_cast<MasterForm*>(form.get());
    // Taken after startEntry(), because a refused save must leave the form in the same mode with
    // the entry still open.
    const int entryMode = mode ? mode->mode() : -1;
    QLineEdit* b = boxOf(form.get(), box);
    QVERIFY(b);
    QPushButton* save = saveCommand(form.get());
    QVERIFY(save && save->isEnabled());
    // The focus on Save, as a click gives it; the text put there any way but typing (a box
    // left with pasted text rewrites it first where its form says so).
    save->setFocus();
    b->setText(value);
    const int before = rowCount(form.get());
    // Drops what opening the form and starting the entry have logged, so that the count of one
    // below is about the save alone.
    script.clearLog();
    save->click();
    // Lets posted events run, so that page and focus have settled before they are compared.
    QApplication::processEvents();
    // On failure this prints the messages that did come. Together with the size check it demands
    // this one message and no other.
    QVERIFY2(script.messages().contains(message), qPrintable(script.messages().join(u'|')));
    QCOMPARE(script.messages().size(), 1);
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(rowCount(form.get()), before);
    if (mode)
        QCOMPARE(mode->mode(), entryMode);
    // A dialog's result is Rejected until it is accepted, so this shows that the refused OK did
    // not accept it.
    if (auto* dialog = qobject_cast<QDialog*>(form.get()))
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
    // The hard texts, put there any way but typing (the box cuts what is longer than it): no
    // number, a minus where the box takes none, more digits than the field keeps.
    const desk::NumberLimits limits = desk::numberLimits(b);
    // Taking the fixed ending off leaves the caption: "Net Due in must be a number." gives "Net
    // Due in", which the other refusals below start with.
    const QString caption = message.chopped(int(qstrlen(" must be a number.")));
    for (const QString& text : kHardTexts) {
        // The refusal brought the box's page to the front: back to the save's.
        save = saveCommand(form.get());
        save->setFocus();
        b->setText(text);
        // A text the box cut to a number is no refusal.
        const QString held = b->text();
        // setText() cuts a text at the box's maximum length, so a long row of nines can end up as
        // a number the box keeps. Texts that the limits allow as they are, like "-0" where a minus
        // is taken, are skipped here too.
        if (desk::checkNumberText(held, limits) == NumberCheck::Number)
            continue;
        // The default covers texts that cannot be read as a number at all; the two cases below are
        // numbers refused for their sign or their size.
        QString refusal = caption + QStringLiteral(" must be a number.");
        // Reached only in boxes that take no minus. Too many digits have a message of their own,
        // except in a whole-number box whose text still holds a point: that is no whole number, so
        // the default stands.
        if (text == u"-0")
            refusal = caption + QStringLiteral(" must not be negative.");
        else if ((text == kTwentyNines || text == kManyNines || text == kLong) &&
                 !(limits.decimals == 0 && held.contains(u'.')))
            refusal = desk::numberRefusal(caption, NumberCheck::WholeDigits, limits);
        script.clearLog();
        save->click();
        QApplication::processEvents();
        // Joining the list makes the comparison cover the number of messages as well, and a
        // failure shows them all.
        QCOMPARE(script.messages().join(u'|'), refusal);
        QCOMPARE(QApplication::focusWidget(), b);
        QCOMPARE(rowCount(form.get()), before);
    }
    // A number in the box: the save goes on to the form's own checks.
    b->setText(QStringLiteral("5"));
    // The click below may still be refused for other fields that are empty, so only the number
    // refusal is ruled out.
    script.clearLog();
    save->click();
    QVERIFY(script.messages().filter(QStringLiteral("must be a number")).isEmpty());
}

// --- a line's OK refuses a box that holds no number --------------------------------------------

void TestNumberBoxes::lineRefused_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("message");
    // Leaving the amount box reads a non-number as 0: the OK refuses it before.
    QTest::newRow("receivables invoice line amount") << "ar_frmArinv"
                                                     << "txtAmount"
                                                     << "Amount must be a number.";
    QTest::newRow("payables invoice line amount") << "ap_frmApinv"
                                                  << "txtAmount"
                                                  << "Amount must be a number.";
    // The payment's account line keeps its older wording, which does not say that the text is no
    // number.
    QTest::newRow("vendor payment account line") << "ap_frmApPay"
                                                 << "txtAcctAmount"
                                                 << "Amount is required!";
}

void TestNumberBoxes::lineRefused() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openScreen(screen);
    QVERIFY(form);
    // Add alone is enough for these three forms, so startEntry() is not needed.
    click(form.get(), "btnAdd");
    QLineEdit* b = boxOf(form.get(), box);
    QVERIFY(b);
    showPageOf(b);
    // Chooses an account that init() created and that suits the side: an expense for payables, an
    // income account for receivables. With it filled in, the amount is what the OK has to object
    // to.
    const bool payables = screen.startsWith(u"ap_");
    QLineEdit* account = boxOf(form.get(), QStringLiteral("txtAcctNo"));
    account->setText(payables ? QStringLiteral("6000") : QStringLiteral("4000"));
    // Set and not typed, because the key filter would drop the second point and leave "1.23", a
    // valid amount.
    b->setText(QStringLiteral("1.2.3"));
    auto* grid = form->findChild<grid::SpreadGrid*>(
        box == u"txtAcctAmount" ? QStringLiteral("fgrid2") : QStringLiteral("fGrid"));
    QVERIFY(grid);
    // Compared with the count afterwards and not with zero, so it does not matter whether a new
    // document starts with lines.
    const int lines = grid->maxRows();
    script.clearLog();
    QPushButton* ok = nullptr;
    // A form can hold several buttons of this name. The one wanted is in the same container as the
    // box.
    for (QPushButton* p : form->findChildren<QPushButton*>(QStringLiteral("btnOK")))
        if (p->parentWidget() == b->parentWidget())
            ok = p;
    QVERIFY(ok);
    ok->click();
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), b);
    QCOMPARE(grid->maxRows(), lines);
}

// The sales order line: its quantity and price keep their own "... is required!" refusals; the
// discount and commission boxes, whose leaving would rewrite the text, are named.
void TestNumberBoxes::orderLineRefused_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("order") << "txtOrder"
                           << "1.2.3"
                           << "Order Qty is required!";
    QTest::newRow("unit price") << "txtUnit"
                                << "-"
                                << "Unit Price is required!";
    QTest::newRow("discount percent") << "txtDCPercent"
                                      << "1.2.3"
                                      << "D/C % must be a number.";
    QTest::newRow("discount amount") << "txtDcAmount"
                                     << "-"
                                     << "D/C $ must be a number.";
    // The percent sign is what makes this text no number, although the box holds a percentage.
    QTest::newRow("commission") << "txtCommPercent"
                                << "5%"
                                << "Comm % must be a number.";
}

void TestNumberBoxes::orderLineRefused() {
    QFETCH(QString, box);
    QFETCH(QString, value);
    QFETCH(QString, message);
    // Set before the form opens, as the new order takes its number from this source.
    m_fx->numbering("no_salesorder", 1, "SO", 6, 1);
    m_fx->db().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, price, um) VALUES ('I1', "
        "'', '', 'Bolt', 12.5, 'EACH')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openScreen(QStringLiteral("so_frmso"));
    auto* order = qobject_cast<so_frmso*>(form.get());
    QVERIFY(order);
    click(order, "btnAdd");
    setText(order, "txtCustNo", "C1");
    pagesOf(order)->setCurrentIndex(1);
    boxOf(order, QStringLiteral("txtItemNo"))->setText(QStringLiteral("I1"));
    // The look-up is called directly, as setting the text does not leave the item box. It comes
    // before the tested value is set, so that whatever it fills in cannot replace that value.
    order->itemEntry().lookUpLineItem();
    // A valid quantity, so that the refusal in the other rows is about their own box. In the
    // "order" row the next setText() replaces it with "1.2.3".
    boxOf(order, QStringLiteral("txtOrder"))->setText(QStringLiteral("2"));
    QLineEdit* b = boxOf(order, box);
    b->setText(value);
    auto* grid = order->findChild<grid::SpreadGrid*>(QStringLiteral("fGrid"));
    script.clearLog();
    // Calling the handler moves no focus, so the tested box is not left and its text is still as
    // set when the OK reads it.
    order->lineEntry().btnOK_Click();
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(QApplication::focusWidget(), b);
    // The new order has no lines yet, so zero means that the refused line was not added.
    QCOMPARE(grid->maxRows(), 0);
}

// --- valid values are taken --------------------------------------------------------------------

// A negative opening balance with thousands separators, typed, is saved as the amount it reads;
// a grouped sales price too.
void TestNumberBoxes::validValuesTaken() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // Saving the bank posts its opening balance, which takes a number from this source.
    m_fx->numbering("no_begbal", 0, "BB", 6, 1);
    {
        auto bank = openScreen(QStringLiteral("gl_frmBank"));
        click(bank.get(), "btnAdd");
        setText(bank.get(), "txtUid", "1030");
        setText(bank.get(), "txtUname", "Third Bank");
        QLineEdit* amount = boxOf(bank.get(), QStringLiteral("txtAmount"));
        amount->setFocus();
        QTest::keyClicks(amount, "-1,234.50");
        QCOMPARE(amount->text(), QStringLiteral("-1,234.50"));
        setText(bank.get(), "txtPostingDate", "03/15/2026");
        click(bank.get(), "btnSave");
        // Mode 0 shows that the form has left the entry; a refused save would have stayed in the
        // mode that Add set.
        QCOMPARE(qobject_cast<MasterForm*>(bank.get())->mode(), 0);
        QCOMPARE(m_fx->fx.db.count("glacct", "uid = '1030'"), 1);
        // The sign becomes the side of the posting: an opening balance of -1,234.50 is stored as a
        // credit of 1234.5, not as a negative amount.
        QCOMPARE(m_fx->fx.db.count("gljournaldetail", "glacct = '1030' AND credit = 1234.5"), 1);
    }
    {
        auto item = openScreen(QStringLiteral("inv_frmitem"));
        click(item.get(), "btnAdd");
        setText(item.get(), "txtUid", "W1");
        setText(item.get(), "txtUname", "Widget");
        QLineEdit* price = boxOf(item.get(), QStringLiteral("txtPrice"));
        price->clear();
        price->setFocus();
        // The letter is dropped while typing, leaving "1,234.5", and the comma is only for show:
        // the stored price is 1234.5.
        QTest::keyClicks(price, "1,2x34.5");
        QCOMPARE(price->text(), QStringLiteral("1,234.5"));
        click(item.get(), "btnSave");
        QCOMPARE(qobject_cast<MasterForm*>(item.get())->mode(), 0);
        QCOMPARE(m_fx->fx.db.count("item", "uid = 'W1' AND price = 1234.5"), 1);
    }
    // The log is not cleared in between, so this covers both forms.
    QVERIFY(script.messages().filter(QStringLiteral("must be a number")).isEmpty());
}

// --- every box: the hard texts typed and pasted -------------------------------------------------

void TestNumberBoxes::everyBoxTypedAndPasted_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    for (const MarkedBox& m : markedBoxes())
        QTest::addRow("%s %s", m.screen, m.box)
            << QString::fromLatin1(m.screen) << QString::fromLatin1(m.box);
}

// Typed, a text leaves what the box's filter takes of it: a number the box keeps, or the start
// of one that the save refuses ("." "-" "1,23"). Pasted, it goes in whole as a number the box
// keeps, or is refused whole with its message and the box keeps what it held.
void TestNumberBoxes::everyBoxTypedAndPasted() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openScreen(screen);
    QVERIFY(form);
    startEntry(screen, form.get(), script);
    QLineEdit* b = boxOf(form.get(), box);
    QVERIFY(b);
    showPageOf(b);
    for (QWidget* w = b; w && w != form.get(); w = w->parentWidget())
        w->setEnabled(true);
    b->setReadOnly(false);
    // The limits and the caption are read from the box, so the expected messages follow each
    // form's own settings. The literal values are pinned down by the other tests.
    const desk::NumberLimits limits = desk::numberLimits(b);
    const QString caption = desk::numberBoxCaption(b);
    // The filter has to let these through because more keys could complete them: "1,23" may still
    // become "1,234".
    const QStringList refusedStarts{".", "-", "1,23"};
    // A copy, because the box's length adds a text of its own: a box of three characters gets
    // "0001". 32767 is the default length of a line edit, so a box without a limit of its own gets
    // none.
    QStringList texts = kHardTexts;
    // Longer than the box: a number (leading zeros) one character too long.
    if (b->maxLength() < 32767)
        texts << QString(b->maxLength(), u'0') + u'1';
    for (const QString& text : texts) {
        b->setFocus();
        b->clear();
        script.clearLog();
        QTest::keyClicks(b, text);
        const QString typed = b->text();
        // Characters may be dropped while typing, but none may be added or moved.
        QVERIFY2(leftOf(typed, text), qPrintable(text + QStringLiteral(" typed: ") + typed));
        QVERIFY2(desk::checkNumberText(typed, limits) == NumberCheck::Number ||
                     refusedStarts.contains(typed),
                 qPrintable(text + QStringLiteral(" typed: ") + typed));
        QVERIFY2(typed.size() <= b->maxLength(), qPrintable(typed));

        // Emptied again, so that a refused paste must leave an empty box and a taken one exactly
        // the pasted text.
        b->clear();
        paste(b, text);
        // Stays empty when the paste is to be taken.
        QString refusal;
        // Where a minus is allowed "-0" is a number and goes in unchanged; elsewhere it is refused
        // for its sign.
        if (text == u"-0") {
            if (!limits.negative)
                refusal = caption + QStringLiteral(" must not be negative.");
        } else if (text == kTwentyNines || text == kManyNines ||
                   (text == kLong && limits.decimals != 0)) {
            // The long text holds a point, so a whole-number box refuses it as no number and does
            // not come here; hence the test of the decimals above.
            refusal = desk::numberRefusal(caption, NumberCheck::WholeDigits, limits);
        } else if (text.startsWith(u"00")) {
            // Meant for the text of zeros added above: its value would fit, but its length does
            // not, and cutting it would change the number.
            refusal =
                caption +
                QStringLiteral(" must be a number of at most %1 characters.").arg(b->maxLength());
        } else {
            refusal = caption + QStringLiteral(" must be a number.");
        }
        QCOMPARE(script.messages(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
        // A taken paste is not reformatted at this point; the box holds the text as it was pasted.
        QCOMPARE(b->text(), refusal.isEmpty() ? text : QString());
    }
}

// --- stored as the box shows it ---------------------------------------------------------------

void TestNumberBoxes::storedAsShown_data() {
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");    // after the save; empty when the save refuses
    QTest::addColumn<QString>("stored");   // the condition the saved row meets
    QTest::addColumn<QString>("message");  // the save's refusal
    auto row = [](const char* name, const char* screen, const char* box, const QString& typed,
                  const char* shown, const char* stored, const char* message) {
        QTest::newRow(name) << QString::fromLatin1(screen) << QString::fromLatin1(box) << typed
                            << QString::fromLatin1(shown) << QString::fromLatin1(stored)
                            << QString::fromLatin1(message);
    };
    const char* bank = "gl_frmBank";
    // The opening balance box holds 15 characters: -999,999,999.00 at most.
    row("bank, twenty nines", bank, "txtAmount", kTwentyNines, "999,999,999.00",
        "begBal = 999999999", "");
    // The whole part stops at nine digits and further ones are dropped until the point, which
    // leaves "123,456,789.78". With a minus that would fill the box's 15 characters.
    row("bank, sixteen digits", bank, "txtAmount", kLong, "123,456,789.78", "begBal = 123456789.78",
        "");
    // The third decimal is not taken and the second point is dropped, so the amount is cut to
    // 12.34 and not rounded to 12.35.
    row("bank, two points", bank, "txtAmount", "12.345.67", "12.34", "begBal = 12.34", "");
    // The sign is lost and the format shows no zero before the point; the stored balance is plain
    // 0.
    row("bank, minus zero", bank, "txtAmount", "-0", ".00", "begBal = 0", "");
    // The second comma is dropped while typing, and a group of two digits is no number, so the
    // save refuses it.
    row("bank, groups of three", bank, "txtAmount", "1,2,3", "", "",
        "Opening Balance must be a number.");
    row("bank, point alone", bank, "txtAmount", ".", "", "", "Opening Balance must be a number.");
    row("bank, minus alone", bank, "txtAmount", "-", "", "", "Opening Balance must be a number.");
    const char* item = "inv_frmitem";
    // The sales price box holds 20 characters: 9,999,999,999,999.00 at most.
    row("item price, twenty nines", item, "txtPrice", kTwentyNines, "9,999,999,999,999.00",
        "price = 9999999999999", "");
    // Thirteen whole digits with four commas and two decimals are exactly the 20 characters the
    // box holds.
    row("item price, sixteen digits", item, "txtPrice", kLong, "1,234,567,890,123.78",
        "price = 1234567890123.78", "");
    // Exponents are not read: the letter is dropped, so the text becomes 1308 and not a huge
    // number.
    row("item price, exponent", item, "txtPrice", "1e308", "1,308.00", "price = 1308", "");
    // Unlike the amounts, a quantity keeps more than two decimals and is not reformatted with
    // commas, so only the second point is lost.
    row("item quantity, two points", item, "txtItemsPerBox", "12.345.67", "12.34567",
        "itemsperbox = 12.34567", "");
    row("item quantity, twenty nines", item, "txtItemsPerBox", kTwentyNines, "999999999999999",
        "itemsperbox = 999999999999999", "");
    // A whole-number box keeps nine digits and takes no decimals, so the rest of the text is
    // dropped.
    row("item column, sixteen digits", item, "txtColnum", kLong, "123456789", "colnum = 123456789",
        "");
}

void TestNumberBoxes::storedAsShown() {
    QFETCH(QString, screen);
    QFETCH(QString, box);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QFETCH(QString, message);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    m_fx->numbering("no_begbal", 0, "BB", 6, 1);
    // The test knows two screens: this flag picks the key, the name, the table and the posting
    // date, so a row for a third screen would need its own values here.
    const bool bank = screen == u"gl_frmBank";
    auto form = openScreen(screen);
    auto* master = qobject_cast<MasterForm*>(form.get());
    QVERIFY(master);
    click(master, "btnAdd");
    setText(master, "txtUid", bank ? "1030" : "W1");
    setText(master, "txtUname", bank ? "Third Bank" : "Widget");
    QLineEdit* b = boxOf(master, box);
    showPageOf(b);
    b->clear();
    b->setFocus();
    QTest::keyClicks(b, typed);
    if (bank)
        setText(master, "txtPostingDate", "03/15/2026");
    script.clearLog();
    click(master, "btnSave");
    const QString table = bank ? QStringLiteral("glacct") : QStringLiteral("item");
    const QString key = bank ? QStringLiteral("uid = '1030'") : QStringLiteral("uid = 'W1'");
    if (!message.isEmpty()) {
        QCOMPARE(script.messages(), QStringList{message});
        QCOMPARE(QApplication::focusWidget(), b);
        // No row under the key means that the record was not written at all, not merely saved
        // without the amount.
        QCOMPARE(m_fx->fx.db.count(table, key), 0);
        return;
    }
    QCOMPARE(script.messages().join(u'|'), QString());
    QCOMPARE(master->mode(), 0);
    // Compared after the save, because saving reformats the box: "1308" typed as a price is then
    // shown as "1,308.00".
    QCOMPARE(b->text(), shown);
    QCOMPARE(m_fx->fx.db.count(table, key + QStringLiteral(" AND ") + stored), 1);
    // Shown again as the same number (a bank without an opening balance shows none).
    const std::optional<double> number = desk::numberIn(b);
    // Key and number are read before the screen is cleared. After that the box can only get its
    // number back from the saved record, so the last comparison tests the reading as well as the
    // writing.
    const QString saved = master->shownKey();
    master->clearscreen();
    master->showscreen(saved);
    // Two empty values compare equal, which covers the bank saved with "-0" if its box comes back
    // empty.
    QCOMPARE(desk::numberIn(b), number);
}

QTEST_MAIN(TestNumberBoxes)
#include "tst_numberboxes.moc"
