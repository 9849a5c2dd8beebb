// Edits of paid or applied documents through their forms. One the posting library refuses,
// because it would leave the document paid beyond its total: the library's message is shown in
// a box, the form stays in its mode with what the user typed, it shows no figure that was not
// stored, and nothing is stored. One it stores: the form shows the balance the posting left.
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPainter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <functional>

#include "common/SmallDialogs.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/server/DocumentPostings.h"
#include "tests/server/StoredRows.h"
#include "ui/Dialogs.h"

namespace {

// Invoice and CreditMemo open the same form class under different policies and are stored in
// soinv. Receipt opens PurchaseForm and is stored in poinv.
enum class FormKind { Invoice, CreditMemo, Receipt };

// What a row stores before the form opens; each step fails the row when it is refused.
using Store = std::function<void(clsServer&)>;
// The user's steps on the form showing the document, up to the command that is refused.
using Steps = std::function<void(DocumentForm*, Dialogs::Script&)>;

// A posting answers with an empty text when it succeeds and with its message when it is refused. A
// failed comparison leaves only this helper, so the tests check currentTestFailed() after running
// the store steps.
void ok(const QString& answer) {
    QCOMPARE(answer, QString());
}

QLineEdit* box(QWidget* form, const char* name) {
    return child<QLineEdit>(form, name);
}

// Tab index 2 is the one the form reports as page 3. It has to be in front before type() is used
// on the totals, because a box on a hidden tab cannot take the focus.
void toTotals(DocumentForm* form) {
    child<QTabWidget>(form, "bkTab")->setCurrentIndex(2);
}

void edit(DocumentForm* form) {
    click(form, "btnEdit");
    // Mode 2 is editing and mode 0 is showing a document; the expected modes in the data rows use
    // the same numbers.
    QCOMPARE(form->mode(), 2);
}

// Typed as a user types: the box's text replaced, then Tab to leave it.
void type(QWidget* form, const char* name, const QString& text) {
    // Leaving the box with Tab runs whatever the form does when a box loses the focus, such as
    // working out the total again. Setting the text directly would skip that.
    QLineEdit* b = box(form, name);
    b->setFocus();
    b->selectAll();
    QTest::keyClicks(b, text);
    QTest::keyClick(b, Qt::Key_Tab);
}

void save(DocumentForm* form, Dialogs::Script& script) {
    // The Ok is queued first because the refusal's box opens inside the click. The test of stored
    // edits presses the button itself, since it expects no box.
    script.answer(MsgAnswer::Ok);
    click(form, "btnSave");
}

// The form with the refusal's box over it, as the user sees them.
QImage refusedState(QWidget* form, const Dialogs::Call& call) {
    // Pending events are handled first so that the picture shows the form's final state.
    QApplication::processEvents();
    QImage shot = form->grab().toImage();
    // The script has already answered the real box, so an equal one is built from the recorded
    // title, text and icon.
    QMessageBox msg(call.icon == MsgIcon::Critical ? QMessageBox::Critical : QMessageBox::NoIcon,
                    call.title, call.text, QMessageBox::Ok, form);
    // Laid out as when it is shown.
    msg.show();
    QApplication::processEvents();
    const QImage boxShot = msg.grab().toImage();
    msg.hide();
    QPainter p(&shot);
    // The box is centred on the form: on a form 800 wide, a box 300 wide starts at (800 - 300) / 2
    // = 250.
    p.drawImage((shot.width() - boxShot.width()) / 2, (shot.height() - boxShot.height()) / 2,
                boxShot);
    p.setPen(Qt::darkGray);
    // A rectangle drawn with a one pixel pen covers one pixel more than its width and height, so
    // both are reduced by 1 to keep the frame on the edge of the box.
    p.drawRect((shot.width() - boxShot.width()) / 2, (shot.height() - boxShot.height()) / 2,
               boxShot.width() - 1, boxShot.height() - 1);
    return shot;
}

}  // namespace

// QFETCH and addColumn need these types registered with Qt's type system. The macro has to stand
// at global scope, so it comes after the unnamed namespace is closed.
Q_DECLARE_METATYPE(FormKind)
Q_DECLARE_METATYPE(Store)
Q_DECLARE_METATYPE(Steps)

class TestPaidEdits : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void refusedEditKeepsTheEntry_data();
    void refusedEditKeepsTheEntry();
    void savedEditShowsTheStoredBalance_data();
    void savedEditShowsTheStoredBalance();

private:
    std::unique_ptr<DocumentForm> open(FormKind kind) {
        std::unique_ptr<DocumentForm> form;
        if (kind == FormKind::Receipt)
            form = std::make_unique<PurchaseForm>(purchase::Kind::Receipt);
        else
            form = std::make_unique<SalesInvoiceForm>(kind == FormKind::CreditMemo
                                                          ? SalesInvoicePolicy::creditMemoPolicy()
                                                          : SalesInvoicePolicy::invoice());
        form->show();
        form->activateWindow();
        // Typing and tabbing depend on the focus and so on an active window. A window that does
        // not become active gives only a warning, which helps to explain a later failure.
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // A snapshot of the documents, payments, stock and related rows, compared before and after a
    // refusal. The lock table is left out because an edit in progress rightly holds a lock;
    // locks() counts those separately.
    QStringList everything() {
        return stored::allRows(m_fx->db(), {"soinv", "soinvdetail", "poinv", "poinvdetail", "arpay",
                                            "arpayheader", "appay", "apcheck", "item", "ftdetail"});
    }
    int locks() { return m_fx->fx.db.count("locktable"); }

    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestPaidEdits::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->numbering("no_payment", 1, "Y", 4, 1);
    m_fx->numbering("no_appayment", 1, "V", 4, 1);
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Harbor Supply')");
    // The doubled quote is SQL's way of writing one quote, so the stored name is Vendor's Own.
    m_fx->db().execute("INSERT INTO vendor (uid, uname) VALUES ('V1', 'Vendor''s Own')");
    m_fx->db().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uname, stock, onpo, pocut, avecost, "
        "lastcost) VALUES ('A', '', '', 'Anchor bolt', 100, 0, 0, 5, 5)");
    // Set again for each row, as this is a global that does not go away with the fixture.
    desk::gCheckPosted = false;
}

void TestPaidEdits::cleanup() {
    m_fx.reset();
}

// Qt Test calls this function before init() has built the database for a row. The postings and the
// form steps are therefore passed as functions and run inside the test.
void TestPaidEdits::refusedEditKeepsTheEntry_data() {
    QTest::addColumn<Store>("store");
    QTest::addColumn<FormKind>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<Steps>("steps");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("mode");
    // The boxes as the form shows them after the refusal, as "name=text".
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QString>("status");

    // The total is 100 + 20 freight = 120, all paid. Without the freight it would be 100, and 100
    // - 120 = -20 is below 0. The freight is changed outside an edit, so the mode stays 0 and the
    // boxes keep the stored 20.00 and 120.00.
    QTest::newRow("invoice paid in full, freight updated to 0")
        << Store([](clsServer& s) {
               ok(postings::salesInvoice(s, "IN1", 1, 100, 0, 20));
               ok(postings::pay(s, {{"IN1", 120}}));
           })
        << FormKind::Invoice << "IN1" << Steps([](DocumentForm* form, Dialogs::Script& script) {
               toTotals(form);
               script.onForm("mm_inputbox", [](QDialog& d) {
                   d.findChild<QLineEdit*>("txtAnswer")->setText("0");
                   static_cast<mm_inputbox&>(d).btnOK_Click();
               });
               script.answer(MsgAnswer::Ok);
               click(form, "btnFtUpdate");
           })
        << "Invoice No. IN1 would be left with a balance of -20.00, outside 0.00 to 100.00! "
           "Update canceled !"
        << 0 << QStringList{"totFreight=20.00", "totTotAmt=120.00"} << "Balance : .00";
    // The discount brings the total to 207.70 - 150 = 57.70, less than the 103.85 already paid,
    // which gives -46.15. The refusal comes during an edit, so the form keeps the typed discount
    // and the total worked out from it.
    QTest::newRow("invoice half paid, discount above what is open")
        << Store([](clsServer& s) {
               ok(postings::salesInvoice(s, "IN1", 1, 207.70));
               ok(postings::pay(s, {{"IN1", 103.85}}));
           })
        << FormKind::Invoice << "IN1" << Steps([](DocumentForm* form, Dialogs::Script& script) {
               edit(form);
               toTotals(form);
               type(form, "totDcAmt", "150");
               save(form, script);
           })
        << "Invoice No. IN1 would be left with a balance of -46.15, outside 0.00 to 57.70! "
           "Update canceled !"
        << 2 << QStringList{"totDcAmt=150.00", "totTotAmt=57.70"} << "";
    // A discount of 100 leaves a total of 0 against 100 paid, so the balance would be -100 and the
    // only balance allowed is 0. The status still shows the stored balance of .00, not the refused
    // one.
    QTest::newRow("receipt paid in full, discount 100")
        << Store([](clsServer& s) {
               ok(postings::receipt(s, "R1", 1, 100));
               ok(postings::check(s, {{"R1", 100}}));
           })
        << FormKind::Receipt << "R1" << Steps([](DocumentForm* form, Dialogs::Script& script) {
               edit(form);
               toTotals(form);
               type(form, "totDcAmt", "100");
               save(form, script);
           })
        << "Invoice Register No. R1 would be left with a balance of -100.00, outside 0.00 to "
           "0.00! Update canceled !"
        << 2 << QStringList{"totDcAmt=100.00", "totTotAmt=.00"} << "Balance : .00";
    // Credit memos carry their balance as a negative figure, so the allowed range runs from minus
    // the total to 0. The discount cuts the credit to 80 while 100 is applied: -80 + 100 = 20,
    // which is above 0.
    QTest::newRow("credit memo fully applied, left open, discount 20")
        << Store([](clsServer& s) {
               ok(postings::salesInvoice(s, "IN9", 1, 100));
               ok(postings::creditMemo(s, "CM1", 1, 100));
               ok(postings::creditApply(s, "CM1", {{"IN9", 100}}));
           })
        << FormKind::CreditMemo << "CM1" << Steps([](DocumentForm* form, Dialogs::Script& script) {
               edit(form);
               toTotals(form);
               child<QRadioButton>(form, "OptionApply(3)")->click();
               type(form, "totDcAmt", "20");
               save(form, script);
           })
        << "Credit Memo No. CM1 would be left with a balance of 20.00, outside -80.00 to 0.00! "
           "Update canceled !"
        << 2 << QStringList{"totDcAmt=20.00", "totTotAmt=80.00"} << "< COMPLETED >";
}

void TestPaidEdits::refusedEditKeepsTheEntry() {
    QFETCH(Store, store);
    QFETCH(FormKind, kind);
    QFETCH(QString, number);
    QFETCH(Steps, steps);
    QFETCH(QString, message);
    QFETCH(int, mode);
    QFETCH(QStringList, shown);
    QFETCH(QString, status);
    store(*desk::gServer);
    // A check that fails inside a helper or a callback does not end this function, so a row whose
    // documents were not stored has to stop here.
    if (QTest::currentTestFailed())
        return;
    // Taken after the documents are stored and before the form opens, so any difference later
    // comes from the form.
    const QStringList before = everything();
    Dialogs::Script script;
    auto form = open(kind);
    form->showscreen(number);
    QVERIFY(form->recordShown());
    steps(form.get(), script);
    if (QTest::currentTestFailed())
        return;

    // Exactly one message is expected, so a second box or an extra question fails the row as well.
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(form->mode(), mode);
    QCOMPARE(form->page(), 3);
    for (const QString& s : shown) {
        const QStringList nameText = s.split('=');
        // The box name is put back in front of the text that was read, so a failed comparison says
        // which box is wrong.
        QCOMPARE(nameText.value(0) + '=' + text(form.get(), qPrintable(nameText.value(0))), s);
    }
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), status);
    QCOMPARE(everything(), before);

    // The pictures go to the folder named by the environment variable if it is set, and otherwise
    // to the fixture's own folder.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    // The row name becomes the file name, with each run of other characters turned into one dash:
    // the first row gives refused-invoice-paid-in-full-freight-updated-to-0.png.
    QVERIFY(refusedState(form.get(), script.calls(Dialogs::CallKind::Message).last())
                .save(dir + "/refused-" +
                      QString(QTest::currentDataTag()).replace(QRegularExpression("\\W+"), "-") +
                      ".png"));

    // An edit goes on under its lock and ends with Cancel, which gives every lock back.
    QCOMPARE(locks(), mode == 2 ? 1 : 0);
    if (mode == 2) {
        // Cancel asks before it drops the entry, so the Yes has to be queued before the click.
        script.answer(MsgAnswer::Yes);
        click(form.get(), "btnCancel");
        QCOMPARE(form->mode(), 0);
    }
    QCOMPARE(locks(), 0);
    // Compared a second time because leaving the edit must not store anything either.
    QCOMPARE(everything(), before);
}

void TestPaidEdits::savedEditShowsTheStoredBalance_data() {
    QTest::addColumn<Store>("store");
    QTest::addColumn<FormKind>("kind");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("status");
    QTest::addColumn<double>("balance");
    // The discounted total is 207.70 - 50 = 157.70, and with 103.85 paid the balance is 53.85.
    QTest::newRow("invoice half paid, discounted by what is open") << Store([](clsServer& s) {
        ok(postings::salesInvoice(s, "IN1", 1, 207.70));
        ok(postings::pay(s, {{"IN1", 103.85}}));
    }) << FormKind::Invoice << "IN1"
                                                                   << "50"
                                                                   << "Balance : 53.85" << 53.85;
    // The receipt comes to 100 - 10 = 90, and with 50 paid the balance is 40.
    QTest::newRow("receipt half paid") << Store([](clsServer& s) {
        ok(postings::receipt(s, "R1", 1, 100));
        ok(postings::check(s, {{"R1", 50}}));
    }) << FormKind::Receipt << "R1"
                                       << "10"
                                       << "Balance : 40.00" << 40.0;
    // The credit becomes 100 - 20 = 80, of which 40 is applied. The stored balance is -80 + 40 =
    // -40, while the form shows the unapplied amount without the sign.
    QTest::newRow("credit memo partly applied") << Store([](clsServer& s) {
        ok(postings::salesInvoice(s, "IN9", 1, 100));
        ok(postings::creditMemo(s, "CM1", 1, 100));
        ok(postings::creditApply(s, "CM1", {{"IN9", 40}}));
    }) << FormKind::CreditMemo << "CM1"
                                                << "20"
                                                << "Unapplied $ : 40.00" << -40.0;
}

void TestPaidEdits::savedEditShowsTheStoredBalance() {
    QFETCH(Store, store);
    QFETCH(FormKind, kind);
    QFETCH(QString, number);
    QFETCH(QString, discount);
    QFETCH(QString, status);
    QFETCH(double, balance);
    store(*desk::gServer);
    if (QTest::currentTestFailed())
        return;
    Dialogs::Script script;
    auto form = open(kind);
    form->showscreen(number);
    edit(form.get());
    toTotals(form.get());
    type(form.get(), "totDcAmt", discount);
    click(form.get(), "btnSave");
    // No answer was queued, and a successful save must not have asked or reported anything.
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    const QString table = kind == FormKind::Receipt ? "poinv" : "soinv";
    // The balance is read from the database and the label is checked after it, so the form and the
    // stored row are both held to the same figure.
    QCOMPARE(m_fx->db()
                 .query("SELECT balance FROM " + table + " WHERE invno = ?", {number})
                 .toDouble(u"balance"),
             balance);
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), status);
}

QTEST_MAIN(TestPaidEdits)
#include "tst_paidedits.moc"
