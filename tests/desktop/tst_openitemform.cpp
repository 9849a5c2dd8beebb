/*
 * Drives the receivables and payables document forms through their handlers, buttons and keys,
 * then compares boxes, messages and database rows. init() builds a new MasterFormFixture for each
 * table row, with numbering, accounts, customers and a vendor. A test then declares a
 * Dialogs::Script, opens a form, and mostly goes through startNew() and enterLine() or shows a
 * document stored by addDoc() and addLine(). Answers and dialog handlers must be queued in the
 * script before the step that asks for them. Memo amounts are stored negative and shown positive,
 * so the expected signs depend on whether a row or a box is read.
 */
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <csignal>

#include "base/IniFile.h"
#include "common/SmallDialogs.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/ar/OpenItemForm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/grid/SpreadGrid.h"

using openitem::Kind;

// A stand-in for the memo application forms: records what the memo form hands it.
class ApplicationStandIn : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString LinkTopic MEMBER linkTopic)

public:
    // showEvent() reads these boxes back by object name, so the names have to stay as they are.
    explicit ApplicationStandIn(QWidget* parent = nullptr) : QWidget(parent) {
        auto* number = new QLineEdit(this);
        number->setObjectName("txtTransnum");
        auto* invoice = new QLineEdit(this);
        invoice->setObjectName("txtInvNo");
        // Starts with a text so that a hand-off which does not empty the box is noticed:
        // creditMemoHandOff() expects the last part of the record to be empty.
        invoice->setText("left over");
        auto* exit = new QPushButton(this);
        exit->setObjectName("btnExit");
    }
    QString linkTopic;
    // Static, because the test has no pointer to the form that is created for the hand-off and the
    // form closes itself. init() empties the list, or records would carry over to the next row.
    static inline QStringList opened;  // context and number of every hand-off

private:
    bool m_shown = false;

protected:
    void showEvent(QShowEvent*) override {
        // A widget can get several show events. The flag keeps one hand-off from being recorded
        // twice.
        if (m_shown)
            return;
        m_shown = true;
        // Reading waits for the next turn of the event loop, so values that the caller sets right
        // after showing the form are recorded too.
        QTimer::singleShot(0, this, [this] {
            opened << linkTopic + "|" + findChild<QLineEdit*>("txtTransnum")->text() + "|" +
                          findChild<QLineEdit*>("txtInvNo")->text();
            // Closes without a user, so a caller that waits for the form to end can go on.
            close();
        });
    }
};

// The invoice form, counting this document's lock rows whenever it fills its boxes.
class ReloadWatch : public OpenItemForm {
public:
    // Keeps a reference to the fixture, which therefore has to outlive the form.
    ReloadWatch(MasterFormFixture& fx, const QString& number)
        : OpenItemForm(openitem::design(openitem::Kind::ArInvoice)), m_fx(fx), m_number(number) {}
    // One entry for each time the boxes are filled, in order, holding the number of lock rows at
    // that moment.
    QList<int> locksAtFill;

protected:
    void fillFields(const Recordset& row) override {
        // Counted before the base class fills the boxes, so the entry shows whether the lock was
        // already there when the reload began.
        locksAtFill << m_fx.fx.db.count("locktable",
                                        "tablename = 'soinv' AND uidvalue = '" + m_number + "'");
        OpenItemForm::fillFields(row);
    }

private:
    MasterFormFixture& m_fx;
    QString m_number;
};

// The open-item document forms: number box, saving, editing, the line editor, the memos'
// sign and application, the payables' own fields, void, print and closing.
class TestOpenItemForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void shortNumber();
    void pageCaptions_data();
    void pageCaptions();
    void lookupsOfferAdd_data();
    void lookupsOfferAdd();
    void handNumberAsksToAdd();
    void issuedElsewhere_data();
    void issuedElsewhere();
    void browseStepsThroughOwnDocuments();
    void invoiceHistoryOfAnApostrophe();
    void memoListShowsPositive_data();
    void memoListShowsPositive();
    void saveNewInvoice();
    void saveChecks_data();
    void saveChecks();
    void savedEditClearsOrShowsAgain_data();
    void savedEditClearsOrShowsAgain();
    void editLockAndCounter();
    void editLockHeldElsewhere();
    void editLocksBeforeReload();
    void escapeOnLinesPage_data();
    void escapeOnLinesPage();
    void lineEditor_data();
    void lineEditor();
    void partyGreyOnLinesTab();
    void accountTypeAhead_data();
    void accountTypeAhead();
    void accountType_data();
    void accountType();
    void creditMemoSign();
    void creditMemoDefaultOption_data();
    void creditMemoDefaultOption();
    void creditMemoHandOff_data();
    void creditMemoHandOff();
    void payablesReferenceRequired();
    void payablesDefaultAccount();
    void payablesDueDate();
    void debitMemoAmounts();
    void applyDebitInViewOnly();
    void voidRefused_data();
    void voidRefused();
    void voidRefusedByPosting();
    void voidArchives();
    void print();
    void closing();
    void launchCustSearch_data();
    void launchCustSearch();
    void render_data();
    void render();

private:
    // Focus tests need an active window, so this waits for it. If it does not become active the
    // helper just warns, and tests that do not depend on focus can still pass. The caller owns the
    // form.
    std::unique_ptr<OpenItemForm> open(Kind kind) {
        auto form = std::make_unique<OpenItemForm>(openitem::design(kind));
        form->show();
        form->activateWindow();
        if (!QTest::qWaitForWindowActive(form.get()))
            qWarning("form not active");
        return form;
    }
    // Writes the header row straight into the table, past the form and its checks. One total fills
    // both the total and the amount column, and the balance is given apart, so a partly applied
    // document can be set up. Memos are passed with negative values, as they are stored.
    void addDoc(const QString& table, const QString& invno, const QString& type, int flag,
                double total, double balance, const QString& custno = "C1") {
        // The flag column has a different name in each table. Documents stored with 1 in it are
        // the ones these forms show as their own.
        const QString flagColumn = table == "soinv" ? "arinvflag" : "apinvflag";
        m_fx->db().execute(
            QString("INSERT INTO %1 (invno, type, %2, custno, badressname, total, "
                    "amount, balance, invdate, duedate) VALUES (?, ?, ?, ?, ?, ?, "
                    "?, ?, ?, ?)")
                .arg(table, flagColumn),
            {invno, type, flag, custno, "Acme", total, total, balance, "2026-03-02", "2026-04-01"});
    }
    // The key is the document number with a four-digit counter: 000006 and 7 give 0000060007, with
    // line number 8. The form's own counter goes on from those last four digits when the document
    // is edited.
    void addLine(const QString& table, const QString& invno, int counter, double amount) {
        m_fx->db().execute(
            QString("INSERT INTO %1 (invno, acctno, acctname, amount, autonum, "
                    "linenum) VALUES (?, '4000', 'Sales', ?, ?, ?)")
                .arg(table),
            {invno, amount, invno + QString::number(counter).rightJustified(4, '0'), counter + 1});
    }
    static grid::SpreadGrid* lineGrid(QWidget* form) {
        return child<grid::SpreadGrid>(form, "fGrid");
    }
    // Sets the text as a program does: no key events and no change of focus. A test that needs the
    // handling for leaving a box must call it or move the focus.
    static void setText(QWidget* form, const char* box, const QString& value) {
        child<QLineEdit>(form, box)->setText(value);
    }
    // A line through the editor: account, name and amount, then OK.
    static void enterLine(OpenItemForm* form, const QString& acct, const QString& amount) {
        // The name is filled in by hand, because the form looks it up when the account box is
        // left, and that does not happen here.
        setText(form, "txtAcctNo", acct);
        setText(form, "txtAcctName", "Account " + acct);
        setText(form, "txtAmount", amount);
        form->btnOK_Click();
    }
    // A new document for C1 (or V1) on its lines page.
    void startNew(OpenItemForm* form) {
        // Adding starts first, so the boxes are filled on a document that is already in add mode.
        form->doadd();
        setText(form, "txtCustNo", form->design().receivables ? "C1" : "V1");
        setText(form, "txtCustName", "Acme");
        // Without the vendor's own invoice number a payables invoice is refused on saving, as
        // payablesReferenceRequired() shows.
        if (form->design().kind == Kind::ApInvoice)
            setText(form, "txtCustPO", "V-INV-1");
        child<QTabWidget>(form, "bkTab")->setCurrentIndex(1);
    }
    // The statement has to name its column v, since the value is read by that name.
    double stored(const QString& sql, const QVariantList& params = {}) {
        // The one value the statement selects, named v.
        const Recordset r = m_fx->db().query(sql, params);
        // A missing row gives a number no test expects, so it cannot pass for a stored zero.
        return r.eof() ? -999999 : r.toDouble(u"v");
    }

    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestOpenItemForm::initTestCase() {
    // QSKIP in initTestCase() skips all the tests of the class, not just this slot.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestOpenItemForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    // These settings give automatic numbers of six digits from 1: a new document shows "Auto No."
    // and is saved as 000001. Tests that type a number themselves call numbering() again with 2.
    for (const char* source : {"no_arinvoice", "no_salescm", "no_apinvoice", "no_purchasedm"})
        m_fx->numbering(source, 0, "", 6, 1);
    // One account of each type, because each form accepts one type and refuses the other.
    m_fx->db().execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('4000', 'Sales', "
        "'Income'), ('6100', 'Rent', 'Expense')");
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Acme'), ('C2', 'Bolt')");
    // The default account is the one payablesDefaultAccount() expects to find in the line editor.
    m_fx->db().execute("INSERT INTO vendor (uid, uname, defglacct) VALUES ('V1', 'Acme', '6100')");
    // Globals of the whole process, which a new fixture does not replace, so they are set back by
    // hand for each row.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
    desk::gCheckPosted = false;
    ApplicationStandIn::opened.clear();
}

void TestOpenItemForm::cleanup() {
    // Assigning in init() would build the new fixture before the old one was dropped. Releasing it
    // here keeps two from existing at once.
    m_fx.reset();
}

void TestOpenItemForm::pageCaptions_data() {
    // The kind travels as an int, since openitem::Kind is not declared as a table type here. The
    // bodies cast it back.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("lines");
    // In a Qt caption a single & marks the shortcut, here Alt+2, and && shows as one &.
    QTest::newRow("A/R invoice") << int(Kind::ArInvoice) << "&2. Enter Debit Details && Save";
    QTest::newRow("credit memo") << int(Kind::ArCreditMemo) << "&2. Enter Credit Details && Save";
    QTest::newRow("A/P invoice") << int(Kind::ApInvoice) << "&2. Enter Invoice Details && Save";
    QTest::newRow("debit memo") << int(Kind::ApDebitMemo) << "&2. Enter D/M Details && Save";
}

void TestOpenItemForm::pageCaptions() {
    QFETCH(int, kind);
    QFETCH(QString, lines);
    OpenItemForm form(openitem::design(Kind(kind)));
    QCOMPARE(child<QTabWidget>(&form, "bkTab")->tabText(1), lines);
}

// --- the number box ---------------------------------------------------------------------------

// The vendor, terms and sales rep lookups offer Add New for their master form; the customer
// lookup of the receivables documents names none.
void TestOpenItemForm::lookupsOfferAdd_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("button");
    // Empty means that the lookup names no form to add with and hides its Add button.
    QTest::addColumn<QString>("addKind");
    QTest::newRow("vendor") << int(Kind::ApInvoice) << "btnbrowseCust0"
                            << "Vendor";
    QTest::newRow("customer") << int(Kind::ArInvoice) << "btnbrowseCust0"
                              << "";
    QTest::newRow("terms") << int(Kind::ArInvoice) << "btnbrowseTerms"
                           << "Terms";
    QTest::newRow("sales rep") << int(Kind::ApInvoice) << "btnbrowseSalesRep"
                               << "SalesRep";
}

void TestOpenItemForm::lookupsOfferAdd() {
    QFETCH(int, kind);
    QFETCH(QString, button);
    QFETCH(QString, addKind);
    Dialogs::Script script;
    QString offered;
    bool addShown = false;
    // Runs while the lookup is open, inside the click below, so what it captures by reference is
    // still alive. It has to end by closing the dialog, or the click would not return.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        offered = l.formToAdd();
        // isHidden() tells whether the button itself was hidden. isVisible() would also be false
        // while the dialog around it is not yet on screen.
        addShown = !l.findChild<QPushButton*>("btnAdd")->isHidden();
        d.reject();
    });
    auto form = open(Kind(kind));
    form->doadd();
    click(form.get(), qPrintable(button));
    QCOMPARE(offered, addKind);
    QCOMPARE(addShown, !addKind.isEmpty());
    // The customer row expects an empty name, which would also be found if no lookup had opened.
    // Nothing left pending rules that out.
    QCOMPARE(script.pending(), 0);
}

// A short number is matched against the end of the stored ones. 12 fits one document and opens it,
// 13 fits two and leads to a list, and 77 fits none and gives a message.
void TestOpenItemForm::shortNumber() {
    addDoc("soinv", "000012", "INV", 1, 10, 10);
    addDoc("soinv", "000013", "INV", 1, 10, 10);
    addDoc("soinv", "X000013", "INV", 1, 10, 10);
    Dialogs::Script script;
    QStringList listed;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        // Called by hand so that the grid is filled before its rows are read. Cells are addressed
        // by column and then row, and rows count from 1.
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        d.reject();
    });
    auto form = open(Kind::ArInvoice);
    setText(form.get(), "txtTransnum", "12");
    // setText() does not move the focus, so the handler for leaving the number box is called
    // directly.
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtTransnum"), QString("000012"));
    QVERIFY(form->recordShown());
    setText(form.get(), "txtTransnum", "13");
    form->txtUid_LostFocus();
    // Sorted first, so the order in which the lookup lists the documents is not part of the test.
    listed.sort();
    QCOMPARE(listed, (QStringList{"000013", "X000013"}));
    // Closing the list without a choice must leave no document on the screen.
    QVERIFY(!form->recordShown());
    script.answer(MsgAnswer::Ok);
    setText(form.get(), "txtTransnum", "77");
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), QStringList{"A/R Debit Invoice No. : 77 not found! "});
}

// When numbers are given by hand, an unknown one may be a new document, so the form asks whether
// to add it. With automatic numbers the same situation in shortNumber() gives a plain "not found".
void TestOpenItemForm::handNumberAsksToAdd() {
    m_fx->numbering("no_arinvoice", 2);
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    auto form = open(Kind::ArInvoice);
    setText(form.get(), "txtTransnum", "X9");
    form->txtUid_LostFocus();
    // value(0) gives an empty text when no message came, so the comparison fails instead of
    // reading past the end of the list.
    QCOMPARE(script.messages().value(0),
             QString("A/R Debit Invoice No. : X9 not found! Do you want to add ?"));
    QCOMPARE(form->mode(), 1);
    // Going into add mode keeps the number that was typed, so it need not be entered again.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("X9"));
}

void TestOpenItemForm::issuedElsewhere_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("flag");
    QTest::addColumn<QString>("message");
    // Flags 0 and 2 lead to the same words: both rows belong to the sales entry as far as this
    // form is concerned.
    const QString sales =
        "Selected Invoice No. : 000007 was issued from the Sales Invoice Entry. "
        "You should view the Invoice in the Sales Invoice Entry!";
    QTest::newRow("sales invoice") << int(Kind::ArInvoice) << 0 << sales;
    QTest::newRow("opening balance") << int(Kind::ArInvoice) << 2 << sales;
    QTest::newRow("purchase debit memo")
        << int(Kind::ApDebitMemo) << 0
        << "Selected D/M No. : 000007 was issued from the Purchase Debit Memo Entry. You should "
           "view the Debit Memo in the Purchase Debit Memo Entry!";
}

void TestOpenItemForm::issuedElsewhere() {
    QFETCH(int, kind);
    QFETCH(int, flag);
    QFETCH(QString, message);
    const openitem::Design& d = openitem::design(Kind(kind));
    // Table and type come from the form's design, so the row differs from one of the form's own
    // documents in the flag alone.
    addDoc(d.frame.table, "000007", d.type, flag, 10, 10);
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = open(Kind(kind));
    form->showscreen("000007");
    QCOMPARE(script.messages(), QStringList{message});
    // The refusal comes before anything is filled in: no record counts as shown, and the customer
    // box stays empty.
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtCustNo"), QString());
}

// The arrows pass over 000002, which has another flag, and 000003, which is a credit memo. Next
// from 000001 is therefore 000004, and back from there is 000001 again.
void TestOpenItemForm::browseStepsThroughOwnDocuments() {
    addDoc("soinv", "000001", "INV", 1, 10, 10);
    addDoc("soinv", "000002", "INV", 0, 10, 10);
    addDoc("soinv", "000003", "C/M", 1, -10, -10);
    addDoc("soinv", "000004", "INV", 1, 10, 10);
    Dialogs::Script script;
    auto form = open(Kind::ArInvoice);
    form->showscreen("000001");
    form->btnarrow_Click(2);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("000004"));
    form->btnarrow_Click(1);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("000001"));
    QCOMPARE(script.messages(), QStringList());
}

// An apostrophe in the customer number would end a quoted text early if the number were pasted
// into the statement. The second invoice, for C1, shows that the list is still limited to the one
// customer.
void TestOpenItemForm::invoiceHistoryOfAnApostrophe() {
    m_fx->db().execute("INSERT INTO customer (uid, uname) VALUES ('O''BRIEN', 'Obrien')");
    addDoc("soinv", "000003", "INV", 1, 10, 10, "O'BRIEN");
    addDoc("soinv", "000004", "INV", 1, 10, 10, "C1");
    Dialogs::Script script;
    QStringList rows;
    QString header;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            rows << l.grid()->getText(1, r);
        d.reject();
    });
    auto form = open(Kind::ArInvoice);
    form->showscreen("000003");
    form->btnMuInvoiceHistory_Click();
    QCOMPARE(header, QString("Invoice History (Customer No. :O'BRIEN)"));
    QCOMPARE(rows, QStringList{"000003"});
    script.answer(MsgAnswer::Ok);
    // With the screen cleared there is no customer to list for, so the button gives a message and
    // opens no lookup.
    form->clearscreen();
    form->btnMuInvoiceHistory_Click();
    QCOMPARE(script.messages(), QStringList{"Select a Customer first!"});
}

void TestOpenItemForm::memoListShowsPositive_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("credit memo") << int(Kind::ArCreditMemo) << "soinv"
                                 << "C/M"
                                 << QStringList{"000003 A/R C/M 150.00 90.00",
                                                "000004 Sales C/M 20.50 0.00"};
    QTest::newRow("debit memo") << int(Kind::ApDebitMemo) << "poinv"
                                << "D/M"
                                << QStringList{"000003 A/P D/M 150.00 90.00",
                                               "000004 Purchase D/M 20.50 0.00"};
}

// Stored negative, listed positive with their two places.
void TestOpenItemForm::memoListShowsPositive() {
    QFETCH(int, kind);
    QFETCH(QString, table);
    QFETCH(QString, type);
    QFETCH(QStringList, rows);
    addDoc(table, "000003", type, 1, -150, -90);
    addDoc(table, "000004", type, 0, -20.5, 0);
    Dialogs::Script script;
    QStringList shown;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            shown << l.grid()->getText(1, r) + " " + l.grid()->getText(3, r) + " " +
                         l.grid()->getText(5, r) + " " + l.grid()->getText(6, r);
        d.reject();
    });
    auto form = open(Kind(kind));
    form->btnList_Click();
    shown.sort();
    QCOMPARE(shown, rows);
}

// --- saving -----------------------------------------------------------------------------------

void TestOpenItemForm::saveNewInvoice() {
    // Saves lines of 100, 0 and 50. The zero line adds nothing to the total of 150 and leaves no
    // gap in the line numbers, which run 1, 2.
    Dialogs::Script script;
    auto form = open(Kind::ArInvoice);
    startNew(form.get());
    // The real number is given out when the document is saved. Until then the box holds this text.
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    enterLine(form.get(), "4000", "100.00");
    enterLine(form.get(), "4000", "0");
    enterLine(form.get(), "4000", "50.00");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(text(form.get(), "txtTransnum"), QString("000001"));
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C1"));
    // On a new invoice nothing has been paid, so amount, balance and total must all be the sum of
    // the lines.
    for (const char* column : {"amount", "balance", "total"})
        QCOMPARE(stored(QString("SELECT %1 AS v FROM soinv WHERE invno = '000001'").arg(column)),
                 150.0);
    // Read in the order of the line keys, so the list also shows that the line numbers rise with
    // them.
    const Recordset lines = m_fx->db().query(
        "SELECT linenum, amount FROM arinvdetail WHERE invno = '000001' ORDER BY autonum");
    QList<int> numbers;
    for (Recordset r = lines; !r.eof(); r.moveNext())
        numbers << r.toInt(u"linenum");
    // The zero line is sent with count 1 and not stored.
    QCOMPARE(numbers, (QList<int>{1, 2}));
}

void TestOpenItemForm::saveChecks_data() {
    // Each row leaves out or spoils one thing and keeps the rest valid, so the single expected
    // message can come from that check alone.
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("customer");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<QString>("message");
    QTest::newRow("number") << ""
                            << "C1" << QStringList{"5"} << "A/R Debit Invoice No is required ! ";
    QTest::newRow("customer") << "N1"
                              << "" << QStringList{"5"} << "Customer No is required ! ";
    QTest::newRow("no lines") << "N1"
                              << "C1" << QStringList{} << "Credit Detail is empty!";
    QTest::newRow("a line not a number")
        << "N1"
        << "C1" << QStringList{"5", "x"}
        << "Number Error ! Line # : 2 Check the line then try again!";
}

void TestOpenItemForm::saveChecks() {
    QFETCH(QString, number);
    QFETCH(QString, customer);
    QFETCH(QStringList, amounts);
    QFETCH(QString, message);
    // With automatic numbers the box would hold "Auto No.", and the check for a missing number
    // could not be reached.
    m_fx->numbering("no_arinvoice", 2);
    // This document was there before. A count of 1 at the end therefore means that the refused
    // save stored nothing.
    addDoc("soinv", "000009", "INV", 1, 1, 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::ArInvoice);
    form->doadd();
    setText(form.get(), "txtTransnum", number);
    setText(form.get(), "txtCustNo", customer);
    // The lines are put straight into the grid, because the line editor refuses a text such as x
    // when OK is pressed and it would not get as far as the save.
    grid::SpreadGrid* g = lineGrid(form.get());
    g->setMaxRows(int(amounts.size()));
    for (int i = 0; i < amounts.size(); ++i) {
        g->setText(1, i + 1, "4000");
        g->setText(3, i + 1, amounts[i]);
    }
    form->btnSave_Click();
    // Exactly one message: the save stops at the first failed check. The form stays in add mode,
    // so the entry can be corrected.
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("soinv"), 1);
}

void TestOpenItemForm::savedEditClearsOrShowsAgain_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("shownAgain");
    // After a saved edit the invoice form empties its screen, while the memo forms show the
    // document again, where its unapplied rest can be seen.
    QTest::newRow("invoice") << int(Kind::ArInvoice) << false;
    QTest::newRow("credit memo") << int(Kind::ArCreditMemo) << true;
    QTest::newRow("debit memo") << int(Kind::ApDebitMemo) << true;
}

void TestOpenItemForm::savedEditClearsOrShowsAgain() {
    QFETCH(int, kind);
    QFETCH(bool, shownAgain);
    const openitem::Design& d = openitem::design(Kind(kind));
    addDoc(d.frame.table, "000005", d.type, 1, d.memo ? -20 : 20, d.memo ? -20 : 20);
    addLine(d.frame.lineTable, "000005", 0, d.memo ? -20 : 20);
    // Gives all accounts the type this form accepts, so account 4000 can be used for each kind in
    // the table.
    m_fx->db().execute("UPDATE glacct SET accttype = ?", {d.accountType});
    Dialogs::Script script;
    auto form = open(Kind(kind));
    form->showscreen("000005");
    form->btnEdit_Click();
    QCOMPARE(form->mode(), 2);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
    // Adds a line of 5.00 to the stored 20: the total becomes 25, or -25 for a memo, whose lines
    // are typed positive and stored negative.
    enterLine(form.get(), "4000", "5.00");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), 0);
    QCOMPARE(form->recordShown(), shownAgain);
    QCOMPARE(text(form.get(), "txtCustNo"), shownAgain ? QString("C1") : QString());
    QCOMPARE(stored(QString("SELECT total AS v FROM %1 WHERE invno = '000005'").arg(d.frame.table)),
             d.memo ? -25.0 : 25.0);
    // Saving has to give the lock back, or the document would stay closed to other workstations.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

// --- editing ----------------------------------------------------------------------------------

void TestOpenItemForm::editLockAndCounter() {
    addDoc("soinv", "000005", "INV", 1, 20, 20);
    addDoc("soinv", "000006", "INV", 1, 20, 20);
    addLine("arinvdetail", "000006", 7, 20);
    Dialogs::Script script;
    auto form = open(Kind::ArInvoice);
    form->showscreen("000005");
    form->btnEdit_Click();
    QCOMPARE(m_fx->fx.db.count("locktable", "tablename = 'soinv' AND uidvalue = '000005'"), 1);
    // The counter starts from the last four digits of the highest line key. This document has no
    // lines, so it is 0000; the next one has a line keyed 0000060007 and gives 0007. Starting
    // lower could hand out a key that is already in use.
    QCOMPARE(text(form.get(), "txtLastAutoNo"), QString("0000"));
    // Cancel asks for confirmation, so the answer is queued before the button is pressed.
    script.answer(MsgAnswer::Yes);
    form->btnCancel_Click();
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);

    form->showscreen("000006");
    form->btnEdit_Click();
    QCOMPARE(text(form.get(), "txtLastAutoNo"), QString("0007"));
    // A stored line goes by a zero amount, not by Delete Line.
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
    // Delete Line works on the active row, so the stored line is made active first.
    lineGrid(form.get())->setActiveCell(1, 1);
    script.answer(MsgAnswer::Ok);
    form->btnRemove_Click();
    QVERIFY(script.messages().last().startsWith("Cannot delete saved items in the Edit Mode!"));
    QVERIFY(script.messages().last().endsWith("when you save this A/R Debit Invoice."));
    // The refused delete must leave the stored line in the grid.
    QCOMPARE(lineGrid(form.get())->maxRows(), 1);
}

// Edit reads the document again under its lock, so what it shows is what no one else changes.
void TestOpenItemForm::editLocksBeforeReload() {
    addDoc("soinv", "000005", "INV", 1, 20, 20);
    addLine("arinvdetail", "000005", 1, 20);
    Dialogs::Script script;
    // Built directly, since open() creates a plain OpenItemForm and could not count the locks.
    ReloadWatch form(*m_fx, "000005");
    form.show();
    form.showscreen("000005");
    QCOMPARE(form.locksAtFill, QList<int>{0});
    form.btnEdit_Click();
    QCOMPARE(form.mode(), 2);
    // The first fill comes from showing the document, with no lock, and the second from Edit, with
    // one. If Edit read the document before locking it, the second entry would be 0 and another
    // workstation could change the row in between.
    QCOMPARE(form.locksAtFill, (QList<int>{0, 1}));
    QCOMPARE(script.messages(), QStringList());
}

void TestOpenItemForm::escapeOnLinesPage_data() {
    // Escape acts on the line editor when the lines page is in front, and leaves the editor's
    // texts alone on the header page.
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("focus");
    QTest::newRow("lines page clears the editor") << 1 << ""
                                                  << "txtAcctNo";
    QTest::newRow("header page leaves it") << 0 << "4000"
                                           << "txtMemo";
}

void TestOpenItemForm::escapeOnLinesPage() {
    QFETCH(int, page);
    QFETCH(QString, account);
    QFETCH(QString, focus);
    Dialogs::Script script;
    auto form = open(Kind::ArInvoice);
    startNew(form.get());
    enterLine(form.get(), "4000", "5");
    lineGrid(form.get())->cellClicked(3, 1);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(page);
    if (page == 1) {
        // A line loaded, its amount in hand.
        lineGrid(form.get())->cellClicked(3, 1);
    } else {
        setText(form.get(), "txtAcctNo", "4000");
        child<QLineEdit>(form.get(), "txtMemo")->setFocus();
    }
    // Lets the changes of page and focus take effect before the focused widget is asked for.
    QApplication::processEvents();
    // The key goes to whichever widget has the focus, as it would for a user, so the form has to
    // catch it from there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QCOMPARE(text(form.get(), "txtAcctNo"), account);
    QCOMPARE(QApplication::focusWidget()->objectName(), focus);
    QCOMPARE(script.messages(), QStringList());
}

void TestOpenItemForm::editLockHeldElsewhere() {
    addDoc("soinv", "000005", "INV", 1, 20, 20);
    addDoc("soinv", "000006", "INV", 1, 20, 20);
    // Logs in as a second workstation to take the lock, then goes back to the first, which is the
    // one that opens the form.
    m_fx->login("PC2", "ANN");
    // An empty answer means that the lock was given; a refusal would come back as text.
    QCOMPARE(desk::gServer->Sets_Lock("soinv", "Invoice No.", "A/R Debit Invoice Entry", "000005",
                                      1, "PC2", "ANN"),
             QString());
    m_fx->login("PC1", "BOB");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = open(Kind::ArInvoice);
    form->showscreen("000005");
    form->btnEdit_Click();
    QCOMPARE(form->mode(), 0);
    // The refusal has to name the workstation that holds the lock, so the user knows whom to ask.
    QVERIFY(script.messages().value(0).contains("PC2"));
    // Cancel of another edit gives back this workstation's lock only.
    form->showscreen("000006");
    form->btnEdit_Click();
    QCOMPARE(form->mode(), 2);
    script.answer(MsgAnswer::Yes);
    form->btnCancel_Click();
    // The count alone would not tell whose lock is left, so the next line checks that it is the
    // one of PC2.
    QCOMPARE(m_fx->fx.db.count("locktable"), 1);
    QCOMPARE(m_fx->fx.db.count("locktable", "computername = 'PC2'"), 1);
}

// --- the line editor --------------------------------------------------------------------------

void TestOpenItemForm::lineEditor_data() {
    // The steps are a small language, split at semicolons and run in order by lineEditor(). In the
    // insert row, 9 goes in before row 3 and pushes the old row 3 down, so that row is still the
    // active one, now as row 4, and the total is 1+2+9+3+4+5 = 24.
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("amounts");
    QTest::addColumn<int>("activeRow");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("editor");  // line number and amount left in the editor
    QTest::addColumn<QStringList>("messages");
    // Steps: "+a" a new line of amount a, "i" Insert Mode on, "r n" row n active, "l n" line n
    // clicked, "d n a" load line n, change its amount to a and press Down, "t a" a new line
    // typed but not accepted, "u" the mouse button released over the grid, "<" Left at the
    // start of the amount box, "o a" a new line whose amount box is left holding a before OK.
    QTest::newRow("insert before row 3")
        << "+1;+2;+3;+4;+5;i;r 3;+9" << QStringList{"1.00", "2.00", "9.00", "3.00", "4.00", "5.00"}
        << 4 << "24.00"
        << "|" << QStringList();
    QTest::newRow("down accepts and loads the next")
        << "+1;+2;+3;d 2 7" << QStringList{"1.00", "7.00", "3.00"} << 3 << "11.00"
        << "3|3.00" << QStringList();
    // These amounts have no exact form in binary, yet the total must read 30.35 to the cent. The
    // format writes no zero before the point, so 0.05 shows as .05.
    QTest::newRow("exact cents") << "+10.10;+20.20;+0.05" << QStringList{"10.10", "20.20", ".05"}
                                 << 3 << "30.35"
                                 << "|" << QStringList();
    // A text that is no amount stays as it stands and the OK refuses it: no line of 0.
    QTest::newRow("left holding no number is refused")
        << "o abc" << QStringList() << 0 << ""
        << "|abc" << QStringList{"Amount must be a number."};
    QTest::newRow("release on another line loads it")
        << "+1;+2;+3;l 1;r 3;u" << QStringList{"1.00", "2.00", "3.00"} << 3 << "6.00"
        << "3|3.00" << QStringList();
    // The same release with nothing loaded before leaves the editor empty.
    QTest::newRow("release before a line is loaded")
        << "+1;+2;r 1;u" << QStringList{"1.00", "2.00"} << 1 << "3.00"
        << "|" << QStringList();
    QTest::newRow("left at the start loads the active line")
        << "+1;+2;r 1;<" << QStringList{"1.00", "2.00"} << 1 << "3.00"
        << "1|1.00" << QStringList();
    // Left would load the active line, but a new line has been typed and not accepted, so the
    // amount stays and the line number remains empty.
    QTest::newRow("left keeps a typed line")
        << "+1;+2;r 1;t 5;<" << QStringList{"1.00", "2.00"} << 1 << "3.00"
        << "|5.00" << QStringList();
}

void TestOpenItemForm::lineEditor() {
    QFETCH(QString, steps);
    QFETCH(QStringList, amounts);
    QFETCH(int, activeRow);
    QFETCH(QString, total);
    QFETCH(QString, editor);
    QFETCH(QStringList, messages);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::ArInvoice);
    startNew(form.get());
    grid::SpreadGrid* g = lineGrid(form.get());
    auto* amount = child<QLineEdit>(form.get(), "txtAmount");
    for (const QString& step : steps.split(';')) {
        const QStringList w = step.split(' ');
        // Tested first and by its first character, because this step has no blank between the sign
        // and the amount.
        if (step.startsWith('+')) {
            enterLine(form.get(), "4000", step.mid(1));
        } else if (w[0] == "i") {
            child<QToolButton>(form.get(), "ribbonInsert")->setChecked(true);
        } else if (w[0] == "r") {
            // Makes the row active without loading it into the editor, unlike the click in the
            // next step. Some rows depend on that difference.
            g->setActiveCell(3, w[1].toInt());
        } else if (w[0] == "l") {
            g->cellClicked(3, w[1].toInt());
        } else if (w[0] == "d") {
            g->cellClicked(3, w[1].toInt());
            setText(form.get(), "txtAmount", w[2]);
            // Sent straight to the amount box, where Down accepts the line and moves on.
            QTest::keyClick(amount, Qt::Key_Down);
        } else if (w[0] == "t") {
            setText(form.get(), "txtAcctNo", "4000");
            setText(form.get(), "txtAmount", w[1]);
        } else if (w[0] == "o") {
            setText(form.get(), "txtAcctNo", "4000");
            setText(form.get(), "txtAcctName", "Account 4000");
            // The box gets the focus and loses it again before OK, so the handling for leaving it
            // meets the bad text first. The text must come through that unchanged.
            amount->setFocus();
            amount->setText(w[1]);
            child<QLineEdit>(form.get(), "txtAcctName")->setFocus();
            form->btnOK_Click();
        } else if (w[0] == "u") {
            // The call names no row, so the form has to go by the active row of the grid.
            g->mouseUp(Qt::LeftButton, Qt::NoModifier, QPoint());
        } else if (w[0] == "<") {
            amount->setFocus();
            // With the cursor at the start, Left has nowhere to go within the text, and the form
            // can use the key for the grid.
            amount->setCursorPosition(0);
            QTest::keyClick(amount, Qt::Key_Left);
        }
    }
    QStringList shown;
    for (int r = 1; r <= g->maxRows(); ++r)
        shown << g->getText(3, r);
    QCOMPARE(shown, amounts);
    // An empty grid has no active row and reports 0, as the row with the refused text expects.
    QCOMPARE(g->activeRow(), activeRow);
    QCOMPARE(text(form.get(), "totTotAmt"), total);
    QCOMPARE(text(form.get(), "txtLineNo") + "|" + amount->text(), editor);
    QCOMPARE(script.messages(), messages);
}

// The party boxes are grey while the lines are entered and white on the header again.
void TestOpenItemForm::partyGreyOnLinesTab() {
    Dialogs::Script script;
    auto form = open(Kind::ArInvoice);
    startNew(form.get());
    // Base is the colour behind the text of an edit box. The second half of the test asks just for
    // a colour other than this grey, so it does not depend on the exact white of the style.
    const QColor grey(192, 192, 192);
    for (const char* box : {"txtCustNo", "txtCustName"})
        QCOMPARE(child<QLineEdit>(form.get(), box)->palette().color(QPalette::Base), grey);
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(0);
    for (const char* box : {"txtCustNo", "txtCustName"})
        QVERIFY(child<QLineEdit>(form.get(), box)->palette().color(QPalette::Base) != grey);
}

void TestOpenItemForm::accountTypeAhead_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("completed");
    // The completed part is left selected, so the next key typed replaces it: after 61 the box
    // reads 6100 with 00 selected.
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("follows");
    QTest::addColumn<QString>("unknown");
    // The expense account, not the income account ahead of or after it.
    QTest::newRow("by number") << "txtAcctNo"
                               << "txtAcctName"
                               << "61"
                               << "6100"
                               << "00"
                               << "Rent"
                               << "615";
    QTest::newRow("by name") << "txtAcctName"
                             << "txtAcctNo"
                             << "Re"
                             << "Rent"
                             << "nt"
                             << "6100"
                             << "Ren";
}

void TestOpenItemForm::accountTypeAhead() {
    QFETCH(QString, box);
    QFETCH(QString, other);
    QFETCH(QString, typed);
    QFETCH(QString, completed);
    QFETCH(QString, selected);
    QFETCH(QString, follows);
    QFETCH(QString, unknown);
    // Income accounts that start like the wanted one. 6150 also begins with 61, and Rebates comes
    // before Rent, so a completion that ignored the account type could pick the wrong account.
    m_fx->db().execute(
        "INSERT INTO glacct (uid, uname, accttype) VALUES ('6150', 'Sales tax', "
        "'Income'), ('6000', 'Rebates', 'Income')");
    desk::gAutoCustSearch = true;
    Dialogs::Script script;
    auto form = open(Kind::ApInvoice);
    startNew(form.get());
    auto* entry = child<QLineEdit>(form.get(), box.toLatin1().constData());
    // Entering the lines page has already put in the vendor's default account, which would get
    // mixed up with the typed characters.
    entry->clear();
    entry->setFocus();
    // Real key events are needed, since completion answers to typing and not to setText().
    QTest::keyClicks(entry, typed);
    // Switched off before the first comparison, because a failing QCOMPARE leaves the function at
    // once and the global would stay on for later tests.
    desk::gAutoCustSearch = false;
    QCOMPARE(entry->text(), completed);
    QCOMPARE(entry->selectedText(), selected);
    QCOMPARE(text(form.get(), other.toLatin1().constData()), follows);
    // A deleted character that leaves no account of the type empties the other box.
    entry->setText(unknown);
    // Backspace leaves 61 or Re, neither of which is a whole account number or name. The number or
    // name completed earlier no longer belongs to the text and has to go.
    QTest::keyClick(entry, Qt::Key_Backspace);
    QCOMPARE(text(form.get(), other.toLatin1().constData()), QString());
}

void TestOpenItemForm::accountType_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("refused");
    // The receivables forms empty the whole editor after a refusal, while the payables forms keep
    // the 25.00.
    QTest::addColumn<QString>("amountLeft");  // the amount typed before, after the refusal
    QTest::newRow("invoice refuses expense") << int(Kind::ArInvoice) << "6100"
                                             << "";
    QTest::newRow("credit memo refuses income") << int(Kind::ArCreditMemo) << "4000"
                                                << "";
    QTest::newRow("payables invoice refuses income") << int(Kind::ApInvoice) << "4000"
                                                     << "25.00";
    QTest::newRow("debit memo refuses income") << int(Kind::ApDebitMemo) << "4000"
                                               << "25.00";
}

// An account of the other type is refused; a payables line keeps the amount typed beside it.
void TestOpenItemForm::accountType() {
    QFETCH(int, kind);
    QFETCH(QString, refused);
    QFETCH(QString, amountLeft);
    // There are two accounts of opposite types, so the one that is not refused is the one this
    // form accepts.
    const QString accepted = refused == "6100" ? "4000" : "6100";
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = open(Kind(kind));
    startNew(form.get());
    QLineEdit* acct = child<QLineEdit>(form.get(), "txtAcctNo");
    QLineEdit* name = child<QLineEdit>(form.get(), "txtAcctName");
    QLineEdit* amount = child<QLineEdit>(form.get(), "txtAmount");
    // An account of the form's type, its name loaded when the box is left; then the amount.
    acct->setFocus();
    // Changes of focus can arrive late through the window system, so the test waits up to 30
    // seconds for them instead of comparing at once.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), acct, 30000);
    acct->setText(accepted);
    // Moving to the amount is what leaves the account box and starts the lookup of the name.
    amount->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(!name->text().isEmpty(), 30000);
    // Set after the name has come, so the first lookup is finished and what happens to the amount
    // later is due to the refusal.
    amount->setText("25.00");
    // Back in the account box, a number of the other type.
    acct->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), acct, 30000);
    acct->setText(refused);
    amount->setFocus();
    QTRY_COMPARE_WITH_TIMEOUT(script.messages(),
                              QStringList{"Account No : " + refused + " not found!"}, 30000);
    QCOMPARE(acct->text(), QString());
    QCOMPARE(name->text(), QString());
    QCOMPARE(amount->text(), amountLeft);
    // After the refusal the focus returns to the account box, although the test had moved it to
    // the amount.
    QTRY_COMPARE_WITH_TIMEOUT(QApplication::focusWidget(), acct, 30000);
}

// --- memos ------------------------------------------------------------------------------------

void TestOpenItemForm::creditMemoSign() {
    Dialogs::Script script;
    auto form = open(Kind::ArCreditMemo);
    startNew(form.get());
    // Leaves the credit open, so the save hands nothing to another form. The choice itself is
    // stored, as the check of ordstatus for 3 shows.
    child<QRadioButton>(form.get(), "OptionApply3")->setChecked(true);
    enterLine(form.get(), "6100", "100.00");
    enterLine(form.get(), "6100", "50.00");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    // Typed as 100.00 and 50.00, stored as -150 in all three columns.
    for (const char* column : {"amount", "balance", "total"})
        QCOMPARE(stored(QString("SELECT %1 AS v FROM soinv WHERE invno = '000001'").arg(column)),
                 -150.0);
    QCOMPARE(stored("SELECT SUM(amount) AS v FROM arinvdetail WHERE invno = '000001'"), -150.0);
    // The sum alone could hide a line stored with the wrong sign, so no positive line may exist.
    QCOMPARE(m_fx->fx.db.count("arinvdetail", "amount > 0"), 0);
    QCOMPARE(stored("SELECT ordstatus AS v FROM soinv WHERE invno = '000001'"), 3.0);
    // Shown again: positive, with the credit left.
    QCOMPARE(lineGrid(form.get())->getText(3, 1), QString("100.00"));
    QCOMPARE(text(form.get(), "totTotAmt"), QString("150.00"));
    // Read back from a stored -150: label and total turn the sign around, and the whole credit is
    // still left to apply.
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("Unapplied $ : 150.00"));
    QCOMPARE(child<QLabel>(form.get(), "lblUnappliedAmount")->text(), QString("150.00"));
    QVERIFY(child<QPushButton>(form.get(), "btnApplyPayment")->isEnabled());
    // Where it was applied, by the memo's number bound.
    m_fx->db().execute(
        "INSERT INTO arpay (transnum, transnumseq, type, invno, amount, paydate) "
        "VALUES ('000001', '00000100001', 'C/A', 'I7', 40, '2026-03-05')");
    QStringList applied;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            applied << l.grid()->getText(6, r);
        d.reject();
    });
    // Opens the list of payments made with this memo. The handler above reads the paid invoice
    // from column 6, and a single row may come back.
    child<QPushButton>(form.get(), "btnViewApplied")->click();
    QCOMPARE(applied, QStringList{"I7"});
    // Used up.
    m_fx->db().execute("UPDATE soinv SET balance = 0");
    // The balance was changed behind the form's back, so the document has to be shown again before
    // the label and button can follow.
    form->showscreen("000001");
    QCOMPARE(child<QLabel>(form.get(), "lblStatus")->text(), QString("< COMPLETED >"));
    QVERIFY(!child<QPushButton>(form.get(), "btnApplyPayment")->isEnabled());
}

void TestOpenItemForm::creditMemoDefaultOption_data() {
    QTest::addColumn<QVariantList>("balances");
    QTest::addColumn<int>("option");
    // The net of the customer's balances decides. 50 - 20 leaves 30 open, so applying to open
    // invoices is preset. 20 - 20 leaves nothing, and the second choice is preset although both
    // documents still have a balance of their own.
    QTest::newRow("open invoices") << QVariantList{50.0, -20.0} << 1;
    QTest::newRow("nothing open") << QVariantList{20.0, -20.0} << 2;
    QTest::newRow("no documents") << QVariantList{} << 2;
}

void TestOpenItemForm::creditMemoDefaultOption() {
    QFETCH(QVariantList, balances);
    QFETCH(int, option);
    // The documents are stored before the form is opened, so their balances are there when it
    // chooses its preset.
    for (int i = 0; i < balances.size(); ++i)
        addDoc("soinv", QString("D%1").arg(i), "INV", 1, 100, balances[i].toDouble());
    Dialogs::Script script;
    auto form = open(Kind::ArCreditMemo);
    startNew(form.get());
    QVERIFY(child<QRadioButton>(form.get(), QString("OptionApply%1").arg(option).toLatin1())
                ->isChecked());
}

void TestOpenItemForm::creditMemoHandOff_data() {
    QTest::addColumn<int>("option");
    QTest::addColumn<bool>("handedOff");
    // The first two choices apply the credit at once and open the application form after the save;
    // the other two leave it for later.
    QTest::newRow("source invoice now") << 0 << true;
    QTest::newRow("available invoices now") << 1 << true;
    QTest::newRow("next sales invoice") << 2 << false;
    QTest::newRow("leave open") << 3 << false;
}

void TestOpenItemForm::creditMemoHandOff() {
    QFETCH(int, option);
    QFETCH(bool, handedOff);
    // The form to open is looked up by this name, so the recording widget has to be registered
    // before the save.
    desk::registerScreen("ar_frmCreditapply", [](QWidget*) { return new ApplicationStandIn; });
    Dialogs::Script script;
    auto form = open(Kind::ArCreditMemo);
    startNew(form.get());
    child<QRadioButton>(form.get(), QString("OptionApply%1").arg(option).toLatin1())
        ->setChecked(true);
    enterLine(form.get(), "6100", "40.00");
    form->btnSave_Click();
    // The record holds the topic, the number given out by the save, and an empty invoice number.
    // The memo therefore has to be stored before it is handed on.
    QCOMPARE(ApplicationStandIn::opened,
             handedOff ? QStringList{"CREDITMEMO|000001|"} : QStringList{});
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    // An edit hands nothing on.
    ApplicationStandIn::opened.clear();
    // The list was emptied just before, so whatever it holds at the end comes from this edit. The
    // chosen option must not open the application form a second time.
    form->btnEdit_Click();
    form->btnSave_Click();
    QCOMPARE(ApplicationStandIn::opened, QStringList{});
}

// --- payables ---------------------------------------------------------------------------------

void TestOpenItemForm::payablesReferenceRequired() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::ApInvoice);
    startNew(form.get());
    // startNew() has filled the reference, so it is emptied again to bring about the refusal.
    setText(form.get(), "txtCustPO", "");
    enterLine(form.get(), "6100", "10");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{"A/P Invoice No is required ! "});
    // The save was pressed on the lines page. The form has to go back to the header and put the
    // focus in the missing box, where the user can fill it in.
    QCOMPARE(child<QTabWidget>(form.get(), "bkTab")->currentIndex(), 0);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustPO"));
    QCOMPARE(m_fx->fx.db.count("poinv"), 0);
}

void TestOpenItemForm::payablesDefaultAccount() {
    Dialogs::Script script;
    auto form = open(Kind::ApInvoice);
    startNew(form.get());
    // Going to the lines page of a new document puts the vendor's default account into the empty
    // editor.
    QCOMPARE(text(form.get(), "txtAcctNo"), QString("6100"));
    enterLine(form.get(), "6100", "10");
    auto* tabs = child<QTabWidget>(form.get(), "bkTab");
    // Leaves the lines page and comes back with one line entered. The default is offered for the
    // first line alone, so the box stays empty this time.
    tabs->setCurrentIndex(0);
    tabs->setCurrentIndex(1);
    QCOMPARE(text(form.get(), "txtAcctNo"), QString());
}

void TestOpenItemForm::payablesDueDate() {
    Dialogs::Script script;
    auto form = open(Kind::ApInvoice);
    form->doadd();
    setText(form.get(), "txtCustNo", "V1");
    setText(form.get(), "txtCustPO", "V-1");
    setText(form.get(), "meinvdate0", "03/02/2026");
    // Set by the test rather than worked out by the form, so the stored date can be told from any
    // default.
    setText(form.get(), "meinvdate1", "04/01/2026");
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
    enterLine(form.get(), "6100", "10");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    const Recordset r = m_fx->db().query("SELECT duedate FROM poinv WHERE invno = '000001'");
    QCOMPARE(r.date(u"duedate"), QDate(2026, 4, 1));
    // Emptied first, so the date compared below comes from the database and is not the text still
    // standing from the entry.
    form->clearscreen();
    form->showscreen("000001");
    QCOMPARE(text(form.get(), "meinvdate1"), QString("04/01/2026"));
}

void TestOpenItemForm::debitMemoAmounts() {
    Dialogs::Script script;
    auto form = open(Kind::ApDebitMemo);
    startNew(form.get());
    enterLine(form.get(), "6100", "40.00");
    enterLine(form.get(), "6100", "60.00");
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(stored("SELECT total AS v FROM poinv WHERE invno = '000001'"), -100.0);

    // 30.00 of a memo of 100.00 applied; the memo raised to 120.00 leaves 90.00.
    addDoc("poinv", "000009", "D/M", 1, -100, -70, "V1");
    addLine("apinvdetail", "000009", 0, -100);
    // 30.00 of this memo is already applied: -100 in all, with -70 left.
    form->showscreen("000009");
    form->btnEdit_Click();
    child<QTabWidget>(form.get(), "bkTab")->setCurrentIndex(1);
    // Loads the stored line into the editor, so OK changes that line instead of adding a second
    // one.
    lineGrid(form.get())->cellClicked(3, 1);
    setText(form.get(), "txtAmount", "120.00");
    form->btnOK_Click();
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    // The applied 30.00 has to survive the change: -120 + 30 = -90. Setting the balance to the new
    // total would lose what was applied.
    QCOMPARE(stored("SELECT balance AS v FROM poinv WHERE invno = '000009'"), -90.0);
    QCOMPARE(child<QLabel>(form.get(), "lblUnappliedAmount")->text(), QString("90.00"));
}

void TestOpenItemForm::applyDebitInViewOnly() {
    addDoc("poinv", "000009", "D/M", 1, -100, -70, "V1");
    Dialogs::Script script;
    auto form = open(Kind::ApDebitMemo);
    // Applying works on a stored memo, so the button is on while one is shown and off during an
    // edit and on a new document.
    auto* apply = child<QPushButton>(form.get(), "btnApplyPayment");
    QCOMPARE(apply->text(), QString("Apply Debit .."));
    form->showscreen("000009");
    QVERIFY(apply->isEnabled());
    form->btnEdit_Click();
    QCOMPARE(form->mode(), 2);
    QVERIFY(!apply->isEnabled());
    script.answer(MsgAnswer::Yes);
    form->btnCancel_Click();
    form->doadd();
    QVERIFY(!apply->isEnabled());
}

// --- void -------------------------------------------------------------------------------------

void TestOpenItemForm::voidRefused_data() {
    QTest::addColumn<int>("kind");
    // Names the payment column that carries the document's number. An invoice is what a payment
    // pays, so it is found in invno. A memo can itself be the means of payment, so it is found in
    // transnum.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("message");
    QTest::newRow("receivables invoice by invno")
        << int(Kind::ArInvoice) << "invno"
        << "There's a transaction associated with this A/R Debit Invoice. Transaction # : P1 , "
           "Transaction Type : PAY. This A/R Debit Invoice cannot be voided!";
    QTest::newRow("credit memo by transnum")
        << int(Kind::ArCreditMemo) << "transnum"
        << "There's a transaction associated with this Credit Memo. Transaction # : 000005 , "
           "Transaction Type : PAY. This Credit Memo cannot be voided!";
    QTest::newRow("payables invoice by invno")
        << int(Kind::ApInvoice) << "invno"
        << "There's a transaction associated with this A/P Invoice. Transaction # : P1 , "
           "Transaction Type : PAY. This A/P Invoice cannot be voided!";
    QTest::newRow("debit memo by transnum")
        << int(Kind::ApDebitMemo) << "transnum"
        << "There's a transaction associated with this A/P Debit Memo. Transaction # : 000005 , "
           "Transaction Type : PAY. This A/P Debit Memo cannot be voided!";
}

void TestOpenItemForm::voidRefused() {
    QFETCH(int, kind);
    QFETCH(QString, column);
    QFETCH(QString, message);
    const openitem::Design& d = openitem::design(Kind(kind));
    addDoc(d.frame.table, "000005", d.type, 1, 20, 20);
    // The column under test gets the document's number and the other one a foreign value, P1 or
    // I9, so a match in the wrong column cannot cause the refusal.
    const QString transnum = column == "invno" ? "P1" : "000005";
    m_fx->db().execute(QString("INSERT INTO %1 (transnum, transnumseq, type, invno) VALUES (?, "
                               "?, 'PAY', ?)")
                           .arg(d.paymentTable),
                       {transnum, transnum + "00001", column == "invno" ? "000005" : "I9"});
    Dialogs::Script script;
    // Answers are used in order: Yes to the question whether to void, then Ok to the refusal.
    script.answer(MsgAnswer::Yes);
    script.answer(MsgAnswer::Ok);
    auto form = open(Kind(kind));
    form->showscreen("000005");
    form->btnVoid_Click();
    // The second message; the first one is the question itself.
    QCOMPARE(script.messages().value(1), message);
    QCOMPARE(m_fx->fx.db.count(d.frame.table), 1);
    // A refused void has to give its lock back too, and must leave the document in its table.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestOpenItemForm::voidRefusedByPosting() {
    addDoc("soinv", "000005", "INV", 1, 20, 20);
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    // The payment arrives while the void memo is typed: the posting refuses.
    script.onForm("mm_inputbox", [&](QDialog& d) {
        // The payment is added while the dialog is open, after the void has begun without one. A
        // check at the start alone would miss it, so the check has to be made again when the void
        // is posted.
        m_fx->db().execute(
            "INSERT INTO arpay (transnum, transnumseq, type, invno) VALUES "
            "('P2', 'P200001', 'PAY', '000005')");
        d.findChild<QLineEdit*>("txtAnswer")->setText("wrong");
        static_cast<mm_inputbox&>(d).btnOK_Click();
    });
    script.answer(MsgAnswer::Ok);
    auto form = open(Kind::ArInvoice);
    form->showscreen("000005");
    form->btnVoid_Click();
    // The message names P2, the payment that came in between.
    QVERIFY(script.messages().value(1).contains("Transaction # : P2"));
    QCOMPARE(m_fx->fx.db.count("soinv"), 1);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestOpenItemForm::voidArchives() {
    addDoc("soinv", "000005", "INV", 1, 20, 20);
    addLine("arinvdetail", "000005", 0, 20);
    Dialogs::Script script;
    script.answer(MsgAnswer::Yes);
    script.onForm("mm_inputbox", [](QDialog& d) {
        // The text typed here is stored in the Memo column of the archived row, as the count below
        // checks.
        d.findChild<QLineEdit*>("txtAnswer")->setText("typed twice");
        static_cast<mm_inputbox&>(d).btnOK_Click();
    });
    auto form = open(Kind::ArInvoice);
    form->showscreen("000005");
    form->btnVoid_Click();
    // With no payment in the way there is one question and no further message.
    QCOMPARE(script.messages(), QStringList{"Void current A/R Debit Invoice ?"});
    // Header and lines leave their tables, and the header turns up in the archive table instead.
    // The form then shows no document.
    QCOMPARE(m_fx->fx.db.count("soinv"), 0);
    QCOMPARE(m_fx->fx.db.count("arinvdetail"), 0);
    QCOMPARE(m_fx->fx.db.count("soinvvoid", "payflag = 5 AND Memo = 'typed twice'"), 1);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QVERIFY(!form->recordShown());
}

// --- print and closing ------------------------------------------------------------------------

void TestOpenItemForm::print() {
    addDoc("soinv", "000005", "INV", 1, 20, 20);
    // Without a report row for this type there is nothing to print with, so the first press must
    // not write a number to the ini file.
    m_fx->db().execute("DELETE FROM RptType WHERE Type = 'ARINV'");
    QTemporaryDir reports;
    // File names are appended directly to this path, so it needs the slash at its end.
    desk::gReportsDir = reports.path() + "/";
    const QString rptIni = desk::gReportsDir + "veskRpt.ini";
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = open(Kind::ArInvoice);
    form->showscreen("000005");
    form->btnPrint_Click();
    QCOMPARE(IniFile::read(rptIni, "ArInvPrint", "Number"), QString());
    m_fx->db().execute("INSERT INTO RptType (Type, Number, Name) VALUES ('ARINV', 1, 'arinv')");
    form->btnPrint_Click();
    // The number is handed over through the ini file before the program is started, so it is there
    // even though the program named by this row does not exist.
    QCOMPARE(IniFile::read(rptIni, "ArInvPrint", "Number"), QString("000005"));
    // No such program in the reports folder: said, and nothing started.
    QCOMPARE(script.messages(), QStringList{"<53>File not found"});
    // Empties the messages so far, so the check near the end covers the successful prints alone.
    script.clearLog();
    // The program named by the row is started once, then raised.
    QVERIFY(
        QFile::copy(QString(FAKE_REPORTS_DIR) + "/soinvprint", desk::gReportsDir + "soinvprint"));
    m_fx->db().execute("UPDATE RptType SET Name = 'soinvprint' WHERE Type = 'ARINV'");
    form->btnPrint_Click();
    // Names the window that is to be brought to the front.
    QCOMPARE(IniFile::read(rptIni, "WindowState", "Normal"), QString("soinvprint"));
    // Reads the file anew on each call, since another process writes it. QTRY_VERIFY calls it
    // repeatedly until the program has entered itself.
    auto running = [&] { return IniFile::read(rptIni, "Running", "soinvprint"); };
    QTRY_VERIFY(!running().isEmpty());
    const QString pid = running();
    // The program is already running, so this press has to raise its window and not start a second
    // copy. The log must show one start, and the process number must stay the same.
    form->btnPrint_Click();
    auto logged = [&] {
        QFile log(desk::gReportsDir + "launch.log");
        return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
    };
    QTRY_VERIFY(logged().contains("restored"));
    QCOMPARE(logged().count("started"), 1);
    QCOMPARE(running(), pid);
    ::kill(pid_t(pid.toLongLong()), SIGKILL);
    // Nothing logged since clearLog(): starting the program and raising it both pass without a
    // message.
    QCOMPARE(script.messages(), QStringList());
    // The payables forms have no Print.
    auto payables = open(Kind::ApInvoice);
    QVERIFY(child<QPushButton>(payables.get(), "btnPrint")->isHidden());
}

void TestOpenItemForm::closing() {
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    auto form = open(Kind::ArInvoice);
    form->doadd();
    // close() returns false when the form turns the request down, as it must while a document is
    // being added.
    QVERIFY(!form->close());
    QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
    // Cancel asks for confirmation. Once the form is back in view mode the same close() goes
    // through.
    script.answer(MsgAnswer::Yes);
    form->btnCancel_Click();
    QVERIFY(form->close());
    // Closing writes N to both menu entries, so the menu no longer counts the form as open.
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "ArInvMenu"), QString("N"));
    QCOMPARE(IniFile::read(desk::gIniPath, "Menu Bar", "ArInvMenuIn"), QString("N"));
}

void TestOpenItemForm::launchCustSearch_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("after");
    QTest::newRow("receivables invoice") << int(Kind::ArInvoice) << false;
    QTest::newRow("credit memo") << int(Kind::ArCreditMemo) << false;
    QTest::newRow("payables invoice") << int(Kind::ApInvoice) << true;
    QTest::newRow("debit memo") << int(Kind::ApDebitMemo) << true;
}

// The receivables forms switch the workstation's customer search off; the payables ones leave it.
void TestOpenItemForm::launchCustSearch() {
    QFETCH(int, kind);
    QFETCH(bool, after);
    // Switched on before the form is opened, so a later false can only come from the form.
    desk::gLaunchCustSearch = true;
    Dialogs::Script script;
    auto form = open(Kind(kind));
    QCOMPARE(desk::gLaunchCustSearch, after);
}

void TestOpenItemForm::render_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("ar_frmArinv") << int(Kind::ArInvoice);
    QTest::newRow("ar_frmArcrd") << int(Kind::ArCreditMemo);
    QTest::newRow("ap_frmApinv") << int(Kind::ApInvoice);
    QTest::newRow("ap_frmApdeb") << int(Kind::ApDebitMemo);
}

void TestOpenItemForm::render() {
    QFETCH(int, kind);
    Dialogs::Script script;
    auto form = open(Kind(kind));
    startNew(form.get());
    // 6100 serves all four kinds, though the receivables invoice refuses an expense account when
    // its box is left. The helper sets the box directly, so that check does not run.
    enterLine(form.get(), "6100", "12.50");
    const QString name = form->design().frame.formName;
    auto* tabs = child<QTabWidget>(form.get(), "bkTab");
    for (int page = 0; page < 2; ++page) {
        tabs->setCurrentIndex(page);
        // Lets the page just chosen be laid out and painted before it is captured.
        QApplication::processEvents();
        QVERIFY(
            form->grab().save(renderPath(QString("openitem_%1_%2.png").arg(name).arg(page + 1))));
    }
    // Saved, in view mode: the memos' unapplied panel.
    form->btnSave_Click();
    tabs->setCurrentIndex(1);
    QApplication::processEvents();
    // The pictures are written for a person to look at. The test checks that they could be saved,
    // not what they show.
    QVERIFY(form->grab().save(renderPath(QString("openitem_%1_view.png").arg(name))));
    QCOMPARE(script.messages(), QStringList());
}

QTEST_MAIN(TestOpenItemForm)
#include "tst_openitemform.moc"
