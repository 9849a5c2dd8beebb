/*
 * Drives the bank deposit form through its own handlers and widgets, against a database made anew
 * for each test. A test stores its receipts first, opens the form in Add mode, which lists them,
 * then changes ticks, banks or slips, turns to the second tab, where the lines are summed, and
 * saves there. Outcomes are read from the grids, from the scripted dialogs' message log and from
 * the tables bankdeposit, arpayheader and locktable. The dialog script has to be in place before
 * the step that raises a box, and receipts before Add, since the list is filled at that moment.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "base/IniFile.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "desktop/ba/ba_frmDeposit.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

// The bank deposit register on screen: the receipts offered and ticked, the deposit lines,
// the save, the edit of a stored deposit.
class TestDepositForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls these three by name: initTestCase once before the tests, init and cleanup
    // around each test function and, where it has a _data slot, around each row of its table.
    void initTestCase();
    void init();
    void cleanup();

    void workedCase();
    void slipCopiedDown_data();
    void slipCopiedDown();
    void saveChecks_data();
    void saveChecks();
    void dateBox_data();
    void dateBox();
    void savedMarksReceipts();
    void addedByNumber_data();
    void addedByNumber();
    void editReconciledRefusedBeforeLock();
    void editUntickedLineRemoved();
    void closingWhileAdding();
    void depositedMeanwhileRefused();
    void twoLinesOpenTheNearList();
    void accountNoLongerABank();
    void companyWithoutBanksIsToldWhere();
    void menuKeysRoundTrip();
    void thousandReceipts();
    void listCellArrows_data();
    void listCellArrows();
    void scrollBarsFollowFocus();
    void numbering_data();
    void numbering();
    void cancelGivesNumberBack();
    void browsing();
    void editRefusedWhileLockHeld();
    void render();

private:
    // An empty deposittransnum is what marks a receipt as not yet deposited; the save writes the
    // register number there. Customer, date and card reference are fixed because no test here
    // depends on them.
    void addReceipt(const QString& number, const QString& type, const QString& subType,
                    const QString& amount) {
        m_fx->db().execute(
            "INSERT INTO arpayheader (transnum, type, custno, custname, paymentdate, amount, "
            "paysubtype, cardno, deposittransnum) VALUES (?, ?, 'C1', 'First Customer', "
            "'2026-03-15', ?, ?, 'REF', '')",
            {number, type, amount, subType});
    }
    // The worked case: three receipts of a sub type with a default bank, one without.
    void addWorkedCase() {
        // The three CHECK amounts add up to 600.60. P9 differs in both type and sub type, so it
        // forms a group of its own and comes without a bank.
        addReceipt("P1", "PAY", "CHECK", "100.10");
        addReceipt("P2", "PRE", "CHECK", "200.20");
        addReceipt("P3", "PAY", "CHECK", "300.30");
        addReceipt("P9", "RFN", "OTHER", "50.05");
    }
    // The receipts must be in arpayheader before this call: doadd fills the list, and a receipt
    // inserted later is not in it until it is added by number.
    std::unique_ptr<ba_frmDeposit> openAdding() {
        auto form = openForm<ba_frmDeposit>();
        form->doadd();
        return form;
    }
    // Rows and columns count from 1. The tests use column 5 for the tick, 6 for the bank number, 7
    // for the bank name, 8 for the slip number and 9 for the receipt number.
    static grid::SpreadGrid* receipts(QWidget* f) { return child<grid::SpreadGrid>(f, "fGrid"); }
    static grid::SpreadGrid* summary(QWidget* f) { return child<grid::SpreadGrid>(f, "fdepGrid"); }
    // Tab 0 holds the receipts and tab 1 the deposit lines. Setting index 1 acts as Next, so the
    // form may refuse it and return to tab 0; tests that care check currentIndex afterwards.
    static QTabWidget* tabs(QWidget* f) { return child<QTabWidget>(f, "bkTab"); }
    // The user picks entry i of a row's bank list.
    static void pickBank(grid::SpreadGrid* g, int row, int i) {
        // The choice is set before the signal goes out, so that the form's handler finds the new
        // bank when it fills in the rest of the row. Entry 1 is account 1010 and entry 2 is 1020.
        g->sheet().setComboIndex(6, row, i);
        emit g->comboSelChange(6, row);
    }
    static void typeSlip(grid::SpreadGrid* g, int row, const QString& slip) {
        // The start and the end of the edit are signalled by hand around the change of text, in
        // the order a user's typing would give them. The form gets to see the cell with its old
        // slip first and with the new one after.
        emit g->editMode(8, row, 1, false);
        g->setText(8, row, slip);
        emit g->editMode(8, row, 0, true);
    }
    // One string per deposit line: bank, bank name, slip and total. An empty slip shows as two
    // bars together, as in "1020|Second Bank||50.05".
    static QStringList summaryLines(grid::SpreadGrid* g) {
        QStringList out;
        for (int r = 1; r <= g->maxRows(); ++r)
            out << QStringList{g->getText(1, r), g->getText(2, r), g->getText(3, r),
                               g->getText(4, r)}
                       .join(u'|');
        return out;
    }
    // Every receipt ticked into bank 1010, then Next and Save.
    void saveAll(ba_frmDeposit& form) {
        // Only rows without a bank are given one; a row with a default bank keeps it. The slip is
        // left alone, so P9 goes to 1010 with an empty slip and makes a second line beside 1010
        // with 00025, unless the test sets its slip first.
        for (int r = 1; r <= receipts(&form)->maxRows(); ++r)
            if (receipts(&form)->getText(6, r).isEmpty())
                pickBank(receipts(&form), r, 1);
        // The lines are built on the way to the second tab, and the Save button is enabled only
        // there, so the tab has to change before the save.
        tabs(&form)->setCurrentIndex(1);
        form.btnSave_Click();
    }
    // Lives for one test or one data row: init makes it and cleanup drops it. The helpers above
    // reach the database through it and so work only in between.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// A skip raised in initTestCase skips the whole class, so no test runs its statements against a
// database server.
void TestDepositForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestDepositForm::init() {
    // A new fixture for each run keeps deposits, locks and drawn numbers of one test out of the
    // next, which is why so many tests can expect the number 00001.
    m_fx = std::make_unique<MasterFormFixture>();
    Connection& db = m_fx->db();
    // The accounts are replaced by exactly two banks, so that the entries of the bank list and the
    // next slip numbers are known.
    db.execute("DELETE FROM glacct");
    db.execute(
        "INSERT INTO glacct (uid, uname, accttype, nextdepositno) VALUES "
        "('1010', 'First Bank', 'Bank', '00025'), ('1020', 'Second Bank', 'Bank', '7')");
    // The defaults are blanked for all sub types before CHECK gets its bank. This leaves OTHER
    // without one, which the refusals of Next rely on.
    db.execute("UPDATE bankdepositdefault SET uid = '', uname = ''");
    db.execute(
        "UPDATE bankdepositdefault SET uid = '1010', uname = 'First Bank' "
        "WHERE paysubtype = 'CHECK'");
    // Method 1 draws the register number at Add; tests of another method call this again before
    // they open the form.
    m_fx->numbering("no_deposit", 1, {}, 5);
}

// Runs after a failed test too. The forms are locals of the test functions, so they are gone
// before the fixture is.
void TestDepositForm::cleanup() {
    m_fx.reset();
}

// A new company: receipts taken, no bank account set up yet.
void TestDepositForm::companyWithoutBanksIsToldWhere() {
    m_fx->db().execute("DELETE FROM glacct");
    // The defaults have to go as well as the accounts; otherwise P1 would still point at 1010 by
    // its sub type.
    m_fx->db().execute("UPDATE bankdepositdefault SET uid = '', uname = ''");
    addReceipt("P1", "PAY", "CHECK", "100.10");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    tabs(form.get())->setCurrentIndex(1);
    // The hint names Bank Setup because no account exists at all. With banks present but no
    // default for the sub type, workedCase gets a different hint.
    QCOMPARE(script.messages(),
             QStringList{"Select a Bank for Line # : 1 !\nThe company has no bank account yet: "
                         "add one in Banking > Bank Setup."});
    QCOMPARE(tabs(form.get())->currentIndex(), 0);
}

void TestDepositForm::workedCase() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    grid::SpreadGrid* g = receipts(form.get());
    QCOMPARE(g->maxRows(), 4);
    for (int r = 1; r <= 4; ++r)
        QVERIFY(g->sheet().isChecked(5, r));
    for (int r = 1; r <= 3; ++r) {
        // Number, name and slip come with the default bank of CHECK; the slip is the nextdepositno
        // of account 1010.
        QCOMPARE(g->getText(6, r), QStringLiteral("1010"));
        QCOMPARE(g->getText(7, r), QStringLiteral("First Bank"));
        QCOMPARE(g->getText(8, r), QStringLiteral("00025"));
        QVERIFY(!g->sheet().topLineColor(1, r).isValid());
    }
    QCOMPARE(g->getText(6, 4), QString());
    QCOMPARE(g->getText(8, 4), QString());
    // The coloured line above row 4 parts the sub types: rows 1 to 3 are CHECK and have none, row
    // 4 is OTHER.
    QCOMPARE(g->sheet().topLineColor(1, 4), QColor(0, 0, 128));

    // Next refuses the ticked receipt without a bank and stays on the receipts.
    tabs(form.get())->setCurrentIndex(1);
    // The sub type without a default bank: the message says where one is set.
    QCOMPARE(script.messages(),
             QStringList{"Select a Bank for Line # : 4 !\nNo default deposit bank is set for pay "
                         "type OTHER: set one in Banking > Setup > Default Deposit Bank Setup."});
    QCOMPARE(tabs(form.get())->currentIndex(), 0);
    // Save stays disabled as long as the receipts are showing, so a refused Next cannot be
    // followed by a save.
    QVERIFY(!child<QPushButton>(form.get(), "btnSave")->isEnabled());

    pickBank(g, 4, 2);
    QCOMPARE(g->getText(7, 4), QStringLiteral("Second Bank"));
    tabs(form.get())->setCurrentIndex(1);
    QCOMPARE(tabs(form.get())->currentIndex(), 1);
    // 100.10 + 200.20 + 300.30 = 600.60 for the first bank. The second line has no slip although
    // account 1020 holds 7 as its next number: picking a bank by hand fills in the name, not the
    // slip.
    QCOMPARE(summaryLines(summary(form.get())),
             (QStringList{"1010|First Bank|00025|600.60", "1020|Second Bank||50.05"}));
    QVERIFY(child<QPushButton>(form.get(), "btnSave")->isEnabled());
}

void TestDepositForm::slipCopiedDown_data() {
    QTest::addColumn<bool>("lineByLine");
    QTest::addColumn<QStringList>("slips");
    // Row 1 changes from 00025 to 00031. Rows 2 and 3 held the same 00025 and follow it; row 4 has
    // an empty slip and is left out. Line by line, only the typed row changes.
    QTest::newRow("copied down") << false << QStringList{"00031", "00031", "00031", ""};
    QTest::newRow("line by line") << true << QStringList{"00031", "00025", "00025", ""};
}

void TestDepositForm::slipCopiedDown() {
    QFETCH(bool, lineByLine);
    QFETCH(QStringList, slips);
    addWorkedCase();
    auto form = openAdding();
    // Must be set before the slip is typed, since the copying is decided when the edit ends.
    child<QCheckBox>(form.get(), "Check1")->setChecked(lineByLine);
    grid::SpreadGrid* g = receipts(form.get());
    typeSlip(g, 1, "00031");
    QStringList shown;
    for (int r = 1; r <= 4; ++r)
        shown << g->getText(8, r);
    QCOMPARE(shown, slips);
}

void TestDepositForm::saveChecks_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<bool>("untick");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing ticked") << 1 << true << "Deposit list is empty!";
    QTest::newRow("no number") << 2 << false << "Must have Bank Deposit Register No !";
}

void TestDepositForm::saveChecks() {
    QFETCH(int, method);
    QFETCH(bool, untick);
    QFETCH(QString, message);
    addWorkedCase();
    // Set before the form opens, because Add already acts on the numbering method.
    m_fx->numbering("no_deposit", method, {}, method == 2 ? 0 : 5);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    grid::SpreadGrid* g = receipts(form.get());
    // Gives P9 a bank, so that Next goes through and the one message logged is the one from the
    // save.
    pickBank(g, 4, 1);
    if (untick)
        for (int r = 1; r <= 4; ++r)
            g->sheet().setValue(5, r, 0);
    tabs(form.get())->setCurrentIndex(1);
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList{message});
    // A refused save leaves the user in Add mode with the entry still open, and nothing stored.
    QCOMPARE(form->mode(), int(MasterForm::Add));
    QCOMPARE(m_fx->fx.db.count("bankdeposit"), 0);
}

void TestDepositForm::dateBox_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    // Six digits get their slashes and a two-digit year becomes 19xx for 97. A month of one digit
    // is refused with a message, and the box then shows today's date.
    QTest::newRow("digits") << "031597"
                            << "03/15/1997" << false;
    QTest::newRow("short year") << "03/15/97"
                                << "03/15/1997" << false;
    QTest::newRow("one-digit month")
        << "3/15/97" << Module1::formatDateText(QDate::currentDate()) << true;
}

void TestDepositForm::dateBox() {
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    auto* date = child<QLineEdit>(form.get(), "txtDepositDate");
    date->setText(typed);
    // Setting the text moves no focus, so the handler that checks the date is called directly.
    form->txtDepositDate_LostFocus();
    QCOMPARE(date->text(), shown);
    QCOMPARE(script.messages().size(), refused ? 1 : 0);
}

void TestDepositForm::savedMarksReceipts() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    QCOMPARE(child<QLineEdit>(form.get(), "txtTransnum")->text(), QStringLiteral("00001"));
    // P9 gets the slip of the other three, so that all four receipts share bank 1010 and slip
    // 00025 and the deposit is stored as one line instead of two.
    receipts(form.get())->setText(8, 4, "00025");
    saveAll(*form);
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(form->mode(), int(MasterForm::View));
    QCOMPARE(m_fx->fx.db.count("bankdeposit"), 1);
    Recordset r = m_fx->db().query(
        "SELECT transnum, deposittransnum, glacct, depositno FROM arpayheader ORDER BY transnum");
    // The save writes the register number, the bank and the slip back to each receipt, P9 with its
    // hand-picked bank included.
    for (; !r.eof(); r.moveNext()) {
        QCOMPARE(r.text(u"deposittransnum"), QStringLiteral("00001"));
        QCOMPARE(r.text(u"glacct"), QStringLiteral("1010"));
        QCOMPARE(r.text(u"depositno"), QStringLiteral("00025"));
    }
    // Typed in view mode, the number ends the register's number; the deposit is shown again.
    form->clearscreen();
    auto* number = child<QLineEdit>(form.get(), "txtTransnum");
    number->setText("1");
    // A number with a single stored line is shown at once: 1 is completed to 00001 and the four
    // receipts are loaded. With two lines a list opens instead, as twoLinesOpenTheNearList shows.
    form->txtUid_LostFocus();
    QCOMPARE(number->text(), QStringLiteral("00001"));
    QCOMPARE(receipts(form.get())->maxRows(), 4);
    QCOMPARE(summary(form.get())->maxRows(), 1);
}

void TestDepositForm::addedByNumber_data() {
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("rows");
    QTest::newRow("payment") << "P5"
                             << "Register # : P5 has been added to the last line of the list!" << 2;
    // A refund can stand in the list that Add fills, as P9 does in the worked case, but it cannot
    // be added by its number.
    QTest::newRow("refund") << "R5"
                            << "Register # :R5 is deposited already or invalid!" << 1;
    // Typed in lower case, the number still matches the listed P1, and the row is not doubled.
    QTest::newRow("listed") << "p1"
                            << "Register # : P1 is in the list already! Line # : 1" << 1;
}

void TestDepositForm::addedByNumber() {
    QFETCH(QString, number);
    QFETCH(QString, message);
    QFETCH(int, rows);
    addReceipt("P1", "PAY", "CHECK", "10");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    // Received after the list was filled.
    addReceipt("P5", "PRE", "CHECK", "20");
    addReceipt("R5", "RFN", "CHECK", "30");
    // The answer is queued before the click, because the click itself runs the prompt and returns
    // only after it.
    script.answerInput(number);
    form->btnAddInvoice_Click();
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(receipts(form.get())->maxRows(), rows);
}

void TestDepositForm::editReconciledRefusedBeforeLock() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    saveAll(*form);
    // Marks the stored deposit as reconciled behind the form's back; the form still shows it as it
    // was saved.
    m_fx->db().execute("UPDATE bankdeposit SET bposted = 1, btransnum = 'BR7'");
    form->btnEdit_Click();
    QCOMPARE(script.messages().value(0),
             QStringLiteral("This transaction has been reconciled already! Bank Rec. REF # : BR7 "
                            ", This transaction cannot be edited!"));
    QCOMPARE(form->mode(), int(MasterForm::View));
    // The refusal has to come before the lock is taken, or a lock would remain on a deposit nobody
    // is editing.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestDepositForm::editUntickedLineRemoved() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    grid::SpreadGrid* g = receipts(form.get());
    pickBank(g, 4, 2);
    tabs(form.get())->setCurrentIndex(1);
    form->btnSave_Click();
    // One row per bank and slip: 1010 with 00025, and 1020 with an empty slip.
    QCOMPARE(m_fx->fx.db.count("bankdeposit"), 2);
    // Looking at the summary in view mode, Edit goes back to the receipts.
    tabs(form.get())->setCurrentIndex(1);
    form->btnEdit_Click();
    QCOMPARE(form->mode(), int(MasterForm::Edit));
    QCOMPARE(tabs(form.get())->currentIndex(), 0);
    QVERIFY(!child<QPushButton>(form.get(), "btnSave")->isEnabled());
    g->sheet().setValue(5, 4, 0);
    tabs(form.get())->setCurrentIndex(1);
    // During an edit the stored line of 1020 is kept with a total of 0 once its only receipt is
    // unticked. That is how the save knows which stored line to delete.
    QCOMPARE(summaryLines(summary(form.get())),
             (QStringList{"1010|First Bank|00025|600.60", "1020|Second Bank||0"}));
    form->btnSave_Click();
    QCOMPARE(script.messages(), QStringList());
    QCOMPARE(m_fx->fx.db.count("bankdeposit"), 1);
    // The unticked receipt gets its empty deposit number back and can be deposited again.
    QCOMPARE(m_fx->db()
                 .query("SELECT deposittransnum FROM arpayheader WHERE transnum = 'P9'")
                 .text(u"deposittransnum"),
             QString());
    // The lock taken for the edit is released by the save.
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestDepositForm::closingWhileAdding() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    form->close();
    // The close is refused while a deposit is being added, so the form has to stay on screen
    // besides giving the message.
    QVERIFY(form->isVisible());
    QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
}

void TestDepositForm::depositedMeanwhileRefused() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // The form has already listed P2 as undeposited, so only a check made at the save itself can
    // notice the change below.
    auto form = openAdding();
    // Another workstation deposits a listed receipt before this save.
    m_fx->db().execute("UPDATE arpayheader SET deposittransnum = 'X9' WHERE transnum = 'P2'");
    saveAll(*form);
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().value(0).contains(
                 "Register # : P2 is deposited already (Bank Deposit Register No. : X9) ! "
                 "Update canceled !"),
             qPrintable(script.messages().value(0)));
    QCOMPARE(form->mode(), int(MasterForm::Add));
    QCOMPARE(m_fx->fx.db.count("bankdeposit"), 0);
    // The refusal is all or nothing: P1, P3 and P9 must not keep the number 00001 when P2 stops
    // the save.
    QCOMPARE(m_fx->db()
                 .query("SELECT COUNT(*) AS n FROM arpayheader WHERE deposittransnum = '00001'")
                 .text(u"n"),
             QStringLiteral("0"));
}

void TestDepositForm::twoLinesOpenTheNearList() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    saveAll(*form);
    QCOMPARE(m_fx->fx.db.count("bankdeposit"), 2);
    int listed = 0;
    // The handler is registered first, because the list opens inside txtUid_LostFocus and holds it
    // until it is closed. If no list opens, listed stays 0 and the last comparison fails.
    script.onForm("mm_lookup", [&](QDialog& d) {
        // The cast is unchecked and relies on the script handing over only the dialog registered
        // under this name.
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        listed = l.grid()->maxRows();
        d.reject();
    });
    child<QPushButton>(form.get(), "btnAdd")->setFocus();
    QApplication::processEvents();
    auto* number = child<QLineEdit>(form.get(), "txtTransnum");
    number->setText("1");
    form->txtUid_LostFocus();
    QCOMPARE(listed, 2);
}

void TestDepositForm::accountNoLongerABank() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    saveAll(*form);
    // The account stays in glacct but is no longer of type Bank, which is enough for the form to
    // find no bank name for it.
    m_fx->db().execute("UPDATE glacct SET accttype = 'Expense' WHERE uid = '1010'");
    form->showscreen("00001");
    grid::SpreadGrid* g = receipts(form.get());
    QCOMPARE(g->maxRows(), 4);
    // The stored bank number is still shown, so the deposit can be read; only the name is
    // replaced.
    QCOMPARE(g->getText(6, 1), QStringLiteral("1010"));
    QCOMPARE(g->getText(7, 1), QStringLiteral("** Not Exist **"));
}

void TestDepositForm::menuKeysRoundTrip() {
    const QString ini = m_fx->fx.configPath();
    Dialogs::Script script;
    {
        // The inner block destroys the first form before the file is read and before the second
        // form opens.
        auto form = openForm<ba_frmDeposit>();
        child<QToolButton>(form.get(), "ribbonMenu")->click();
        QVERIFY(form->close());
    }
    QCOMPARE(IniFile::read(ini, "Menu Bar", "BaDepMenu"), QString("Y"));
    QCOMPARE(IniFile::read(ini, "Menu Bar", "BaDepMenuIn"), QString("N"));
    // Changed in the file directly, so the second form can only know the value by reading it when
    // it opens.
    IniFile::write(ini, "Menu Bar", "BaDepMenuIn", "Y");
    auto form = openForm<ba_frmDeposit>();
    QVERIFY(form->menuPressed());
    QVERIFY(form->menuInPressed());
}

void TestDepositForm::thousandReceipts() {
    Connection& db = m_fx->db();
    // One transaction around the thousand inserts spares a commit for each.
    db.execute("BEGIN");
    for (int i = 0; i < 1000; ++i)
        db.execute(
            "INSERT INTO arpayheader (transnum, type, custno, custname, paymentdate, "
            "amount, paysubtype, cardno, deposittransnum) VALUES (?, 'PAY', 'C1', 'First "
            "Customer', '2026-03-15', 1.25, ?, 'REF', '')",
            {QStringLiteral("P%1").arg(i, 5, 10, QLatin1Char('0')),
             i % 2 ? QStringLiteral("CHECK") : QStringLiteral("CASH")});
    db.execute("COMMIT");
    // Done before the form opens, as the banks are filled in at Add. Odd numbers are CHECK and go
    // to 1010, even ones are CASH and go to 1020; with a bank in each row, Next is not refused and
    // gives two lines.
    db.execute(
        "UPDATE bankdepositdefault SET uid = '1020', uname = 'Second Bank' "
        "WHERE paysubtype = 'CASH'");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openForm<ba_frmDeposit>();
    form->doadd();
    tabs(form.get())->setCurrentIndex(1);
    QCOMPARE(receipts(form.get())->maxRows(), 1000);
    QCOMPARE(summary(form.get())->maxRows(), 2);
}

void TestDepositForm::listCellArrows_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // Columns 6 and 7 are the two list cells, bank number and bank name. The cases cover the step
    // between them and the steps out to the tick on the left and the slip on the right.
    QTest::newRow("number, Right") << 6 << int(Qt::Key_Right) << 7;
    QTest::newRow("name, Left") << 7 << int(Qt::Key_Left) << 6;
    QTest::newRow("number, Left") << 6 << int(Qt::Key_Left) << 5;
    QTest::newRow("name, Right") << 7 << int(Qt::Key_Right) << 8;
}

void TestDepositForm::listCellArrows() {
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    grid::SpreadGrid* g = receipts(form.get());
    g->setFocus();
    g->setActiveCell(from, 1);
    // The list open for a choice: the arrow leaves it for the cell beside it, the row's bank as
    // it was.
    g->edit(g->currentIndex());
    // The editor exists only while the cell is being edited, so it is looked up after edit; the
    // key must go to it and not to the grid.
    auto* list = g->viewport()->findChild<QComboBox*>();
    QVERIFY(list);
    QTest::keyClick(list, Qt::Key(key));
    QCOMPARE(g->activeCol(), to);
    QCOMPARE(g->getText(6, 1), QStringLiteral("1010"));
    QCOMPARE(g->getText(7, 1), QStringLiteral("First Bank"));
}

void TestDepositForm::scrollBarsFollowFocus() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    grid::SpreadGrid* g = receipts(form.get());
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    g->setFocus();
    // The focus change is delivered through the event loop; without this the policy could be read
    // too early.
    QApplication::processEvents();
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    child<QLineEdit>(form.get(), "txtMemo")->setFocus();
    QApplication::processEvents();
    QCOMPARE(g->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    // Only the horizontal bar goes away with the focus. The vertical one stays available, so a
    // long list can still be seen to go on.
    QCOMPARE(g->verticalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

void TestDepositForm::numbering_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("atAdd");
    QTest::addColumn<bool>("locked");
    // With method 0 the box shows a placeholder and is read only until the save draws the number;
    // with method 1 the number is there at Add and can be changed. Both end with 00001.
    QTest::newRow("drawn at save") << 0 << "Auto No." << true;
    QTest::newRow("drawn at Add") << 1 << "00001" << false;
}

void TestDepositForm::numbering() {
    QFETCH(int, method);
    QFETCH(QString, atAdd);
    QFETCH(bool, locked);
    addWorkedCase();
    m_fx->numbering("no_deposit", method, {}, 5);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    auto* number = child<QLineEdit>(form.get(), "txtTransnum");
    QCOMPARE(number->text(), atAdd);
    QCOMPARE(number->isReadOnly(), locked);
    saveAll(*form);
    QCOMPARE(form->mode(), int(MasterForm::View));
    QCOMPARE(number->text(), QStringLiteral("00001"));
    QCOMPARE(m_fx->db().query("SELECT DISTINCT transnum FROM bankdeposit").text(u"transnum"),
             QStringLiteral("00001"));
}

void TestDepositForm::cancelGivesNumberBack() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    QCOMPARE(text(form.get(), "txtTransnum"), QStringLiteral("00001"));
    // Queued before the click, since Cancel asks for a confirmation.
    script.answer(MsgAnswer::Yes);
    form->btnCancel_Click();
    QCOMPARE(form->mode(), int(MasterForm::View));
    QCOMPARE(text(form.get(), "txtTransnum"), QString());
    form->doadd();
    // The cancelled number is offered again; had it not been given back, this Add would show the
    // next one.
    QCOMPARE(text(form.get(), "txtTransnum"), QStringLiteral("00001"));
}

void TestDepositForm::browsing() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    saveAll(*form);
    // The first four receipts are marked as deposited by now, so the second Add lists P4 alone.
    addReceipt("P4", "PAY", "CHECK", "10");
    form->doadd();
    saveAll(*form);
    form->clearscreen();
    // Clears what the two saves logged, so that the beep counted below comes from the arrows.
    script.clearLog();
    QStringList seen;
    for (int arrow : {0, 2, 2, 1, 3}) {
        form->btnarrow_Click(arrow);
        seen << text(form.get(), "txtTransnum");
    }
    // Arrow 0 goes to the first deposit, 2 to the next, 1 back and 3 to the last. The second 2
    // finds nothing after 00002, stays there and gives the one beep. Deposit 00001 has two stored
    // lines, yet a single step leads past it.
    QCOMPARE(seen, (QStringList{"00001", "00002", "00002", "00001", "00002"}));
    QCOMPARE(script.beeps(), 1);
    // The shown deposit's own receipts.
    QCOMPARE(receipts(form.get())->maxRows(), 1);
    QCOMPARE(receipts(form.get())->getText(9, 1), QStringLiteral("P4"));
}

void TestDepositForm::editRefusedWhileLockHeld() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    saveAll(*form);
    m_fx->login("PC2", "ANN");
    // Sets_Lock returns an empty text when the lock was granted. It is taken as ANN on another
    // workstation, and the login is then switched back, so that the form meets a lock that is not
    // its own.
    QCOMPARE(desk::gServer->Sets_Lock("bankdeposit", "Bank Deposit Register No.",
                                      "Bank Deposit Entry", "00001", 1, "PC2", "ANN"),
             QString());
    m_fx->login("PC1", "BOB");
    script.clearLog();
    form->btnEdit_Click();
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().value(0).contains("ANN"), qPrintable(script.messages().value(0)));
    QCOMPARE(form->mode(), int(MasterForm::View));
    // The one lock left is the one ANN holds: the refused edit neither added its own nor removed
    // hers.
    QCOMPARE(m_fx->fx.db.count("locktable"), 1);
}

void TestDepositForm::render() {
    addWorkedCase();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openAdding();
    // P9 needs a bank here, or Next would be refused and the second picture would show the first
    // page again.
    pickBank(receipts(form.get()), 4, 2);
    form->grab().save(renderPath("deposit-page1.png"));
    tabs(form.get())->setCurrentIndex(1);
    form->grab().save(renderPath("deposit-page2.png"));
    QCOMPARE(tabs(form.get())->currentIndex(), 1);
    form->btnSave_Click();
    QCOMPARE(form->mode(), int(MasterForm::View));
    form->grab().save(renderPath("deposit-view.png"));
    // A stored deposit's receipts scroll, read only; Next shows its lines as stored.
    QVERIFY(receipts(form.get())->isEnabled());
    // Tick, bank and slip take no typing, while the grid itself stays enabled; disabling it would
    // also stop the scrolling.
    for (int col : {5, 6, 8})
        QVERIFY(!receipts(form.get())->takesTyping(col, 1));
    QVERIFY(!child<QLineEdit>(form.get(), "txtDepositDate")->isEnabled());
    child<QPushButton>(form.get(), "btnNext1")->click();
    QCOMPARE(tabs(form.get())->currentIndex(), 1);
    QCOMPARE(summary(form.get())->maxRows(), 2);
}

// Supplies main, which sets up the application object and runs the class. The moc file is included
// below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDepositForm)
#include "tst_depositform.moc"
