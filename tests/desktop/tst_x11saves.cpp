// The desktop's entry forms on an X server of the test's own, under a window manager, driven as
// a user drives them: keys and mouse clicks sent through the X server (xdotool) to the window
// that has the focus. A save by its access key leaves the box in focus as a click on Save does,
// so the save checks and stores what the box's leave handling makes of its text; a saved
// document shows what was stored.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "base/Dates.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/MasterForm.h"
#include "desktop/Screens.h"
#include "desktop/ba/ba_frmFundTransfer.h"
#include "desktop/in/inv_invAdjust.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/OrderItemEntry.h"
#include "desktop/so/OrderLineEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "tests/desktop/PayoutFixture.h"
#include "tests/support/OwnXServer.h"
#include "tests/support/RenderPath.h"
#include "tests/support/X11WindowSystem.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using namespace Qt::StringLiterals;

namespace {

// Catches a hang only: each wait ends with the event it waits for.
constexpr int kHangMs = 20000;

// The company of the forms: the cash forms' customers, vendors and banks, items to credit, a
// salesperson and terms of 30 days on the customer C1.
class SavesFixture : public PayoutFixture {
public:
    SavesFixture() {
        numbering(u"no_glacct"_s, 2);
        numbering(u"no_begbal"_s, 0, u"BB"_s, 6, 1);
        numbering(u"no_transfer"_s, 1, u"TR"_s, 5);
        numbering(u"no_prepayment"_s, 1, u"E"_s, 5, 1);
        numbering(u"no_salescm"_s, 0, u"CM"_s, 5, 1);
        numbering(u"no_adjust"_s, 0, u"AJ"_s, 5, 1);
        db().execute(
            u"INSERT INTO terms (uid, uname, tdays, ddays) VALUES ('N30', 'Net 30', "
            u"'30', '0')"_s);
        db().execute(u"UPDATE customer SET terms = 'N30' WHERE uid = 'C1'"_s);
        db().execute(u"INSERT INTO employee (uid, uname) VALUES ('AL', 'Al Rivers')"_s);
        db().execute(
            u"INSERT INTO item (uid, itemrow, itemcol, uidcopy, uname, price, um, stock, cost, "
            u"avecost) VALUES ('B1', '', '', 'B1|', 'Bolt', 10, 'EACH', 5, 2, 2)"_s);
        desk::gAutoItemSearch = desk::gAutoDescSearch = desk::gAutoItemPopup = false;
        desk::gAutoUpcSearch = desk::gAutoEntrySearch = desk::gAutoOrdSearch = false;
        desk::gAutoCustPopup = desk::gAutoCustSearch = false;
        desk::gServerAgent = false;
    }
};

// A date as the database stores it.
QString storedDate(const Recordset& row, QStringView field) {
    return row.eof() ? u"(no row)"_s : row.date(field).toString(Qt::ISODate);
}

}  // namespace

class TestX11Saves : public QObject {
    Q_OBJECT

public:
    explicit TestX11Saves(const OwnXServer& x) : m_x(x) {}

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void digitsDateSavedByKey_data();
    void digitsDateSavedByKey();
    void creditMemoShowsWhatWasStored_data();
    void creditMemoShowsWhatWasStored();

private:
    // xdotool on the test's display; the events it sends are then taken by this program.
    bool xdo(const QStringList& args);
    // The screen made as the desktop makes it, shown and the active window.
    QWidget* open(const QString& name);
    // A click of the left mouse button in the middle of the control.
    bool clickOn(QWidget* control);
    // The box clicked into, its text selected and the text typed over it.
    bool typeInto(QLineEdit* box, const QString& text);
    bool keys(const QString& keys);
    // A new credit memo of C1 for one bolt, dated, on its first page; its apply choice leaves
    // the credit open.
    SalesInvoiceForm* newCreditMemo(const QString& date, const QString& due,
                                    const QString& discount);

    const OwnXServer& m_x;
    QTemporaryDir m_home;  // the window manager's
    std::unique_ptr<X11Desktop> m_desktop;
    std::unique_ptr<SavesFixture> m_fx;
    std::unique_ptr<Dialogs::Script> m_script;
    std::unique_ptr<QWidget> m_window;
};

void TestX11Saves::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
    if (m_x.display().isEmpty())
        QSKIP(qPrintable(m_x.error()));
    QVERIFY(m_home.isValid());
    m_desktop = std::make_unique<X11Desktop>(m_x.display(), m_home.path());
    const QString why = m_desktop->start(kHangMs);
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

void TestX11Saves::cleanupTestCase() {
    m_desktop.reset();
}

void TestX11Saves::init() {
    m_fx = std::make_unique<SavesFixture>();
    m_script = std::make_unique<Dialogs::Script>();
    m_script->acknowledgeOkBoxes();
}

void TestX11Saves::cleanup() {
    // A form left in add or edit mode is cancelled, so that it closes.
    if (auto* form = qobject_cast<MasterForm*>(m_window.get()); form && form->mode() != 0) {
        m_script->answer(MsgAnswer::Yes);
        click(form, "btnCancel");
    }
    m_window.reset();
    m_script.reset();
    m_fx.reset();
}

bool TestX11Saves::xdo(const QStringList& args) {
    return xdotool(m_desktop->environment(), args, nullptr, kHangMs);
}

QWidget* TestX11Saves::open(const QString& name) {
    m_window.reset(desk::makeScreen(name, nullptr));
    if (!m_window)
        return nullptr;
    m_window->show();
    m_window->activateWindow();
    if (!QTest::qWaitForWindowActive(m_window.get(), kHangMs))
        qWarning("the window did not become active");
    return m_window.get();
}

bool TestX11Saves::clickOn(QWidget* control) {
    const QPoint at = control->mapToGlobal(control->rect().center());
    return xdo(
        {u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s, u"1"_s});
}

bool TestX11Saves::typeInto(QLineEdit* box, const QString& text) {
    if (!clickOn(box) || !QTest::qWaitFor([&] { return box->hasFocus(); }, kHangMs) ||
        !keys(u"ctrl+a"_s) || !xdo({u"type"_s, u"--clearmodifiers"_s, u"--delay"_s, u"20"_s, text}))
        return false;
    return QTest::qWaitFor([&] { return box->text().remove(u'/') == text; }, kHangMs);
}

bool TestX11Saves::keys(const QString& keys) {
    return xdo({u"key"_s, u"--clearmodifiers"_s, keys});
}

SalesInvoiceForm* TestX11Saves::newCreditMemo(const QString& date, const QString& due,
                                              const QString& discount) {
    auto* form = qobject_cast<SalesInvoiceForm*>(open(u"so_frmsocrd"_s));
    if (!form)
        return nullptr;
    click(form, "btnAdd");
    child<QLineEdit>(form, "txtCustNo")->setText(u"C1"_s);
    form->headerEntry().numberLeft();
    child<QLineEdit>(form, "txtSalesRep")->setText(u"AL"_s);
    child<QLineEdit>(form, "meinvdate(0)")->setText(date);
    child<QLineEdit>(form, "meinvdate(2)")->setText(due);
    child<QLineEdit>(form, "meinvdate(3)")->setText(discount);
    auto* pages = child<QTabWidget>(form, "bkTab");
    pages->setCurrentIndex(1);
    child<QLineEdit>(form, "txtItemNo")->setText(u"B1"_s);
    form->itemEntry().lookUpLineItem();
    child<QLineEdit>(form, "txtOrder")->setText(u"1"_s);
    child<QLineEdit>(form, "txtShip")->setText(u"1"_s);
    form->itemEntry().txtShip_LostFocus();
    form->lineEntry().btnOK_Click();
    pages->setCurrentIndex(2);
    child<QRadioButton>(form, "OptionApply(3)")->setChecked(true);
    pages->setCurrentIndex(0);
    return form;
}

// The forms whose save checks a date box, each filled but for its date, which the user types
// as digits alone and saves by the access key without leaving the box. The save stores the
// date the box's leave handling writes out.
void TestX11Saves::digitsDateSavedByKey_data() {
    using Fill = std::function<void(QWidget*)>;
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("dateBox");
    QTest::addColumn<Fill>("fill");
    QTest::addColumn<QString>("storedQuery");
    QTest::newRow("bank account, opening balance date")
        << u"gl_frmBank"_s << u"txtPostingDate"_s << Fill([](QWidget* f) {
               click(f, "btnAdd");
               setText(f, "txtUid", u"1030"_s);
               setText(f, "txtUname", u"Third Bank"_s);
               setText(f, "txtAmount", u"100"_s);
           })
        << u"SELECT postingdate AS d FROM gljournaldetail WHERE glacct = '1030'"_s;
    QTest::newRow("fund transfer, posting date")
        << u"ba_frmFundTransfer"_s << u"txtPostingDate"_s << Fill([](QWidget* f) {
               click(f, "btnAdd");
               setText(f, "txtAmount", u"250"_s);
               QMetaObject::invokeMethod(f, "txtAmount_LostFocus");
               auto* form = static_cast<ba_frmFundTransfer*>(f);
               setText(f, "txtAcctNo", u"BK1"_s);
               form->fromAccount().numberLeft();
               setText(f, "txtAcctToNo", u"BK2"_s);
               form->toAccount().numberLeft();
               setText(f, "txtMemo", u"To payroll"_s);
           })
        << u"SELECT postingdate AS d FROM gljournaldetail WHERE glacct = 'BK1'"_s;
    QTest::newRow("customer deposit, payment date")
        << u"ar_frmprePay"_s << u"txtPayDate"_s << Fill([](QWidget* f) {
               click(f, "btnAdd");
               setText(f, "txtCustNo", u"C2"_s);
               QMetaObject::invokeMethod(f, "txtCustNo_LostFocus");
               setText(f, "txtAmount", u"50"_s);
               QMetaObject::invokeMethod(f, "txtAmount_LostFocus");
               setText(f, "txtCardNo", u"101"_s);
           })
        << u"SELECT paymentdate AS d FROM arpayheader WHERE type = 'PRE'"_s;
    QTest::newRow("beginning inventory, its date")
        << u"inv_BegInventory"_s << u"meinvdate"_s << Fill([](QWidget* f) {
               QMetaObject::invokeMethod(f, "Form_Activate");
               auto* g = child<grid::SpreadGrid>(f, "fGrid");
               g->setActiveCell(6, 1);
               g->setText(6, 1, u"2"_s);
               g->setActiveCell(7, 1);
           })
        << u"SELECT begdate AS d FROM itembeg WHERE uid = 'B1'"_s;
    QTest::newRow("stock adjustment, its date")
        << u"inv_invAdjust"_s << u"meinvdate"_s << Fill([](QWidget* f) {
               click(f, "btnAdd");
               auto* form = static_cast<inv_invAdjust*>(f);
               setText(f, "txtItemNo", u"B1"_s);
               form->txtItemNo_LostFocus();
               setText(f, "txtShip", u"2"_s);
               form->txtShip_LostFocus();
               form->btnOK_Click();
           })
        << u"SELECT invdate AS d FROM itemaj"_s;
}

void TestX11Saves::digitsDateSavedByKey() {
    QFETCH(QString, screen);
    QFETCH(QString, dateBox);
    QFETCH(std::function<void(QWidget*)>, fill);
    QFETCH(QString, storedQuery);
    QWidget* form = open(screen);
    QVERIFY(form);
    fill(form);
    auto* date = form->findChild<QLineEdit*>(dateBox);
    QVERIFY(date);
    QVERIFY(typeInto(date, u"01012027"_s));
    QVERIFY(date->hasFocus());
    QCOMPARE(date->text(), u"01012027"_s);
    // The button of Alt+S: "&Save" (the beginning inventory names it btnOK).
    QPushButton* save = form->findChild<QPushButton*>(u"btnSave"_s);
    if (!save)
        save = form->findChild<QPushButton*>(u"btnOK"_s);
    QVERIFY(save && save->text() == u"&Save"_s && save->isEnabled());
    QVERIFY(keys(u"alt+s"_s));
    // Saved: the button is disabled again (a form of modes is back in view).
    QVERIFY2(QTest::qWaitFor([&] { return !save->isEnabled(); }, kHangMs),
             qPrintable(m_script->messages().join(u" / ")));
    for (const QString& said : m_script->messages())
        QVERIFY2(!said.contains(u"date format"_s, Qt::CaseInsensitive) &&
                     !said.contains(u"date or date"_s, Qt::CaseInsensitive),
                 qPrintable(said));
    QCOMPARE(date->text(), u"01/01/2027"_s);
    QCOMPARE(storedDate(m_fx->db().query(storedQuery), u"d"), u"2027-01-01"_s);
}

// A credit memo whose due and discount dates were typed over those of its terms: the user types
// in a box of its first page, turns to the totals page by its tab (or by Tab onto the Next
// button) and saves there by the access key or a click. The dates it shows after the save are
// the stored ones, and so are those it shows when opened again.
void TestX11Saves::creditMemoShowsWhatWasStored_data() {
    QTest::addColumn<QString>("lastBox");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byTab");
    QTest::addColumn<bool>("byKey");
    QTest::newRow("terms typed last, Alt+S") << u"txtTerms"_s << u"N30"_s << true << true;
    QTest::newRow("terms typed last, Save clicked") << u"txtTerms"_s << u"N30"_s << true << false;
    QTest::newRow("discount date typed last, Alt+S")
        << u"meinvdate(3)"_s << u"01032027"_s << true << true;
    QTest::newRow("due date typed last, Tab to Next, Alt+S")
        << u"meinvdate(2)"_s << u"01032027"_s << false << true;
}

void TestX11Saves::creditMemoShowsWhatWasStored() {
    QFETCH(QString, lastBox);
    QFETCH(QString, typed);
    QFETCH(bool, byTab);
    QFETCH(bool, byKey);
    SalesInvoiceForm* form = newCreditMemo(u"01/18/2027"_s, u"01/03/2027"_s, u"01/03/2027"_s);
    QVERIFY(form);
    auto* box = form->findChild<QLineEdit*>(lastBox);
    QVERIFY(box);
    QVERIFY(typeInto(box, typed));
    auto* pages = child<QTabWidget>(form, "bkTab");
    if (byTab) {
        QTabBar* bar = pages->tabBar();
        const QPoint at = bar->mapToGlobal(bar->tabRect(2).center());
        QVERIFY(xdo({u"mousemove"_s, QString::number(at.x()), QString::number(at.y()), u"click"_s,
                     u"1"_s}));
    } else {
        // Tab on to the page's Next button, which turns the page; then to the totals.
        auto* next1 = child<QPushButton>(form, "btnNext1");
        QVERIFY(QTest::qWaitFor(
            [&] {
                if (pages->currentIndex() != 0)
                    return true;
                keys(u"Tab"_s);
                QTest::qWait(50);
                return next1->hasFocus() && pages->currentIndex() == 1;
            },
            kHangMs));
        QVERIFY(clickOn(child<QPushButton>(form, "btnNext2")));
    }
    QVERIFY(QTest::qWaitFor([&] { return pages->currentIndex() == 2; }, kHangMs));
    auto* save = child<QPushButton>(form, "btnSave");
    QVERIFY(QTest::qWaitFor([&] { return save->isEnabled(); }, kHangMs));
    if (byKey)
        QVERIFY(keys(u"alt+s"_s));
    else
        QVERIFY(clickOn(save));
    QVERIFY2(QTest::qWaitFor([&] { return form->mode() == 0; }, kHangMs),
             qPrintable(m_script->messages().join(u" / ")));
    // Whatever the boxes left queued has run once the form is in view.
    QTest::qWait(200);
    const Recordset stored =
        m_fx->db().query(u"SELECT invno, duedate, dcdate FROM soinv WHERE type = 'C/M'"_s);
    QCOMPARE(stored.recordCount(), 1);
    const auto shown = [&](const char* name) {
        return Dates::parseMdy(child<QLineEdit>(form, name)->text()).toString(Qt::ISODate);
    };
    QCOMPARE(shown("meinvdate(2)"), storedDate(stored, u"duedate"));
    QCOMPARE(shown("meinvdate(3)"), storedDate(stored, u"dcdate"));
    form->showscreen(stored.text(u"invno"));
    QCOMPARE(shown("meinvdate(2)"), storedDate(stored, u"duedate"));
    QCOMPARE(shown("meinvdate(3)"), storedDate(stored, u"dcdate"));
}

int main(int argc, char** argv) {
    // The forms on a screen of the size asked for, of an X server started before the
    // application that shows them there; the window manager comes with the first test.
    const QByteArray size = qgetenv("LEDGER_X11_SCREEN").isEmpty() ? QByteArrayLiteral("1024x768")
                                                                   : qgetenv("LEDGER_X11_SCREEN");
    OwnXServer x(size + QByteArrayLiteral("x24"));
    if (!x.display().isEmpty()) {
        qputenv("DISPLAY", x.display().toLocal8Bit());
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    TestX11Saves test(x);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_x11saves.moc"
