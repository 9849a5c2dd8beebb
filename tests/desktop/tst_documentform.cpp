/*
 * Drives a sample document form as a user would, through button clicks, keys and page changes, and
 * checks the form's mode, page, focus, messages and the rows left in the database. A test usually
 * seeds number setup and records through the fixture, creates a Dialogs::Script, opens the form,
 * queues the answers and then acts. An answer must be queued before the click that raises its box,
 * because the box opens inside that click. Mode 0 is viewing, 1 adding and 2 editing, and pages
 * count from 1. The fixture is rebuilt for each test, while the desk globals outlive a test and
 * are set back in init().
 */
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "base/IniFile.h"
#include "base/Notifier.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DocumentFormDescriptor.h"
#include "desktop/DrillDown.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/desktop/SampleOrderForm.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

// The document form frame through a form with the sales order's values: numbering, edit and
// its lock, Cancel, the number box, closing and the side menu, pages and keys, the caller
// contexts and drill-downs.
class TestDocumentForm : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds its functions among the private slots. It runs initTestCase() once, and init()
    // and cleanup() around each test function, for a data-driven one around each of its rows.
    void initTestCase();
    void init();
    void cleanup();

    // A slot named like a test plus _data supplies that test's rows. The two names must stay in
    // step, since Qt Test pairs them by name at run time and the compiler does not check it.
    void autoNumberLockedAndDrawnAtSave();
    void drawnNumberGivenBackOnlyWhileLast();
    void numberSourceErrorKeepsViewMode();
    void editWithoutRecord();
    void editOfALockedOrder_data();
    void editOfALockedOrder();
    void editRefusedByStateLeavesNoLock_data();
    void editRefusedByStateLeavesNoLock();
    void postedDocumentAsksBeforeEdit_data();
    void postedDocumentAsksBeforeEdit();
    void documentsOfAnotherKindStayOut();
    void cancelAsksFirst();
    void documentFromASource_data();
    void documentFromASource();
    void cancelWhenTheLockCannotBeReleased();
    void numberBoxFindsByTail_data();
    void numberBoxFindsByTail();
    void numberBoxNearListHoldsTheCandidates();
    void numberBoxNotFound_data();
    void numberBoxNotFound();
    void numberBoxShownNumberNotReloaded();
    void closingRefusedWhileEntering_data();
    void closingRefusedWhileEntering();
    void closingWritesAndLoadingRestoresTheSideMenu();
    void sideMenuBesideTheForm();
    void everyFormsMenuKeysAreInTheTemplate_data();
    void everyFormsMenuKeysAreInTheTemplate();
    void totalsBeforePage3KeepSaveDisabled();
    void shiftEnterIsNext_data();
    void shiftEnterIsNext();
    void pageButtons();
    void twoPagesSummaryBeforeSave();
    void viewOnlyMode();
    void escapeClearsTheLineOnPage2Only_data();
    void escapeClearsTheLineOnPage2Only();
    void functionKeys();
    void lookupCallerGetsTheNewKey();
    void lookupCallerCancelledOrClosedGetsNothing();
    void salesOrderCallerGetsTheValueAsked();
    void drillDownOnlyInViewMode();
    void allOnlyWithAHistory();
    void render();

private:
    // Stores an order directly in the table, past the form, so no number is drawn and no lock is
    // taken. The payflag decides whether Edit is allowed: 0 lets it through, while 3 and 4 are
    // refused in editRefusedByStateLeavesNoLock().
    void addOrder(const QString& invno, const QString& name = QStringLiteral("Acme"),
                  int payflag = 0) {
        m_fx->db().execute(
            "INSERT INTO so (invno, custno, badressname, payflag) VALUES (?, 'C1', ?, ?)",
            {invno, name, payflag});
    }
    // The sample over the sales invoices: documents of two kinds, posted to the ledger.
    static DocumentFormDescriptor invoices() {
        // Starts from the sample's own descriptor and changes just the fields below, so captions
        // stay those of the sales order. That is why an invoice that is not found is still
        // reported as "Sales Order No.".
        DocumentFormDescriptor d = SampleOrderForm::makeDescriptor();
        d.formName = "so_frmsoinv";
        d.table = "soinv";
        d.reachesLedger = true;
        // The placeholder is filled from kindValues. With 0 bound, a row with arinvflag 0 belongs
        // to the form and one with arinvflag 1 counts as not found.
        d.kindCondition = "arinvflag = ?";
        d.kindValues = {0};
        return d;
    }
    // Turns the page by the tab itself instead of Next or Back, so a test can jump over a page.
    // The tab index starts at 0: page 3 is index 2.
    static void toPage(QWidget* form, int page) {
        child<QTabWidget>(form, "bkTab")->setCurrentIndex(page - 1);
    }
    // Keys must go to the widget that has the focus, as they would from a keyboard. With no focus
    // anywhere the form itself takes them, so keyClick() is not handed a null pointer.
    static QWidget* focused(QWidget* form) {
        QWidget* w = QApplication::focusWidget();
        return w ? w : form;
    }
    // Holds the database and configuration a test works on. Forms kept in a local variable are
    // destroyed when the test function ends, which is before cleanup() drops the fixture beneath
    // them.
    std::unique_ptr<MasterFormFixture> m_fx;
};

// QSKIP in initTestCase() skips all the tests of the class, not just this function. Some of them
// depend on the file database, such as the SQLite trigger in cancelWhenTheLockCannotBeReleased().
void TestDocumentForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Registers the sample under the name so_frmso, which drillDownOnlyInViewMode() relies on when it
// opens the form by name through desk::showScreen() and desk::openDetail().
void TestDocumentForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    desk::registerScreen("so_frmso", [](QWidget* owner) { return new SampleOrderForm(owner); });
    // These two globals carry a form's answer back to its caller and survive from one test to the
    // next. A leftover true would let the caller tests pass without a save having set it.
    desk::gDialogOK = false;
    desk::gDialogText.clear();
}

void TestDocumentForm::cleanup() {
    m_fx.reset();
}

// With numbering method 0 the number box shows a placeholder while the document is entered, and
// the real number appears after Save. The test walks the pages with the Next buttons, because Save
// is enabled on the last page and not before.
void TestDocumentForm::autoNumberLockedAndDrawnAtSave() {
    // Prefix SO, six digits and next number 5 make the first number SO000005. The second argument
    // is the method: 0 draws at save, 1 draws at Add and 2 leaves the number to the user.
    m_fx->numbering("no_salesorder", 0, "SO", 6, 5);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    click(form.get(), "btnAdd");
    auto* key = child<QLineEdit>(form.get(), "txtTransnum");
    QCOMPARE(key->text(), QString("Auto No."));
    QVERIFY(key->isReadOnly());
    QCOMPARE(key->maxLength(), 20);  // the width of so.invno
    QCOMPARE(form->mode(), 1);
    QCOMPARE(form->page(), 1);
    // Save waits for the last page.
    QVERIFY(!child<QPushButton>(form.get(), "btnSave")->isEnabled());
    setText(form.get(), "txtCustName", "Acme");
    click(form.get(), "btnNext1");
    QCOMPARE(form->page(), 2);
    click(form.get(), "btnNext2");
    QCOMPARE(form->page(), 3);
    QVERIFY(child<QPushButton>(form.get(), "btnSave")->isEnabled());
    click(form.get(), "btnSave");
    // A successful save ends add mode but keeps the record on screen. The form turns back to page
    // 1 and puts the focus on Add, ready for the next document.
    QCOMPARE(key->text(), QString("SO000005"));
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    QCOMPARE(form->page(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(form.get(), "btnAdd"));
    QCOMPARE(m_fx->fx.db.count("so", "invno = 'SO000005' AND badressname = 'Acme'"), 1);
    QCOMPARE(script.beeps(), 1);
}

// With method 1 Add draws the number at once, so a cancelled document would leave a gap. Cancel
// closes it by setting the counter back, provided that no later number has been drawn meanwhile.
void TestDocumentForm::drawnNumberGivenBackOnlyWhileLast() {
    m_fx->numbering("no_salesorder", 1, "SO", 6, 5);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000005"));
    QVERIFY(!child<QLineEdit>(form.get(), "txtTransnum")->isReadOnly());
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(script.messages().last(), QString("Do you want to cancel ?"));
    QCOMPARE(script.log().last().defaultAnswer, MsgAnswer::No);
    // Add had moved the counter from 5 to 6. Cancel puts it back to 5, which is why the next Add
    // below shows SO000005 again.
    QCOMPARE(m_fx->fx.db.nextNumber("no_salesorder"), QString("5"));
    QCOMPARE(form->mode(), 0);

    // Another workstation drew after this one: the number stays used.
    click(form.get(), "btnAdd");
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO000005"));
    // Draws directly from the server to stand for the other workstation. The counter goes from 6
    // to 7, and Cancel must leave it there: set back to 5, it would hand out SO000006 a second
    // time.
    QCOMPARE(desk::gServer->Gets_NextNo("no_salesorder"), QString("SO000006"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(m_fx->fx.db.nextNumber("no_salesorder"), QString("7"));
    QCOMPARE(script.pending(), 0);
}

// When no number can be drawn, Add must not leave the form half way into add mode. The record
// shown before is cleared, the mode stays 0 and Add remains enabled for another try.
void TestDocumentForm::numberSourceErrorKeepsViewMode() {
    addOrder("SO000001");
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    form->showscreen("SO000001");
    // Renaming the setup table makes drawing a number fail. It is done after the record is loaded,
    // so the failure falls on Add and not on showscreen().
    m_fx->db().execute("ALTER TABLE no_setup RENAME TO no_setup_gone");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnAdd");
    QVERIFY(script.messages().last().startsWith("Error"));
    QCOMPARE(script.log().last().icon, MsgIcon::Information);
    QCOMPARE(form->mode(), 0);
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtCustName"), QString());
    QVERIFY(child<QPushButton>(form.get(), "btnAdd")->isEnabled());
}

// Calls the handler directly because Qt does not deliver a click to a disabled button, and Edit is
// disabled once the screen holds no record, as numberBoxShownNumberNotReloaded() checks. The
// handler has to cope with a missing record by itself.
void TestDocumentForm::editWithoutRecord() {
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    script.answer(MsgAnswer::Ok);
    form->btnEdit_Click();
    QCOMPARE(script.messages(), QStringList{"No record selected !"});
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(form.get(), "btnAdd"));
    QCOMPARE(form->mode(), 0);
}

// A lock held by another workstation counts for a limited time. The two rows place the limit
// somewhere between 10 and 31 minutes: the younger lock is respected and the older one is taken
// over.
void TestDocumentForm::editOfALockedOrder_data() {
    QTest::addColumn<int>("minutesAgo");
    QTest::addColumn<bool>("takenOver");
    QTest::newRow("10 minutes") << 10 << false;
    QTest::newRow("31 minutes") << 31 << true;
}

void TestDocumentForm::editOfALockedOrder() {
    QFETCH(int, minutesAgo);
    QFETCH(bool, takenOver);
    addOrder("SO000001");
    // Plants a lock as user ANN on PC2 would have left it. Its time is counted back from now, for
    // instance 31 * 60 = 1860 seconds, so the row's age holds whenever the test runs.
    m_fx->db().execute(
        "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, formname, computername, "
        "username, lockedtime) VALUES ('soSO000001', 'so', 'Sales Order No.', 'SO000001', "
        "'Sales Order Entry', 'PC2', 'ANN', ?)",
        {QDateTime::currentDateTime().addSecs(-60 * minutesAgo)});
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    form->showscreen("SO000001");
    // An answer is queued just for the refused case. On a takeover no box comes up, and an unused
    // answer would make the pending() check at the end fail.
    if (!takenOver)
        script.answer(MsgAnswer::Ok);
    click(form.get(), "btnEdit");
    if (takenOver) {
        QCOMPARE(form->mode(), 2);
        QVERIFY(!child<QLineEdit>(form.get(), "txtTransnum")->isEnabled());
        // The fixture works as user BOB on PC1, so this row shows that the lock now belongs to
        // this workstation.
        QCOMPARE(m_fx->fx.db.count("locktable", "computername = 'PC1' AND username = 'BOB'"), 1);
        // Edit begins at the page tabs.
        QCOMPARE(QApplication::focusWidget(),
                 static_cast<QWidget*>(child<QTabWidget>(form.get(), "bkTab")->tabBar()));
    } else {
        QCOMPARE(script.messages().last(),
                 QString("Sales Order No.: 'SO000001' is being used in the Sales Order Entry by "
                         "User 'ANN' on Machine : 'PC2'"));
        // The refusal leaves the order on screen for viewing and the other user's lock untouched.
        QCOMPARE(form->mode(), 0);
        QVERIFY(form->recordShown());
        QCOMPARE(m_fx->fx.db.count("locktable", "computername = 'PC2'"), 1);
    }
    QCOMPARE(script.pending(), 0);
}

// Payflag 3 marks a completed order and 4 a canceled one, and each has its own refusal text.
void TestDocumentForm::editRefusedByStateLeavesNoLock_data() {
    QTest::addColumn<int>("payflag");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("completed") << 3 << "Cannot edit the completed order!";
    QTest::newRow("canceled") << 4 << "Cannot edit the canceled order!";
}

// The order is refused because of its state, not because of a lock. The lock table must be empty
// afterwards, otherwise other workstations would find an order in use that nobody is editing.
void TestDocumentForm::editRefusedByStateLeavesNoLock() {
    QFETCH(int, payflag);
    QFETCH(QString, refusal);
    addOrder("SO000001", "Acme", payflag);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    form->showscreen("SO000001");
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnEdit");
    QCOMPARE(script.messages(), QStringList{refusal});
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
}

void TestDocumentForm::postedDocumentAsksBeforeEdit_data() {
    QTest::addColumn<bool>("editAnyway");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

// An invoice already in the ledger can be edited only after its posting is taken back. Yes removes
// the ledger entry, clears the posted flag and opens the edit under a lock; No leaves the invoice
// and its entry as they were.
void TestDocumentForm::postedDocumentAsksBeforeEdit() {
    QFETCH(bool, editAnyway);
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, badressname, posted, postno, arinvflag) VALUES "
        "('IN000001', 'C1', 'Acme', 1, 7, 0)");
    // The shared postno 7 ties this ledger entry to the invoice above. It is the row that Yes has
    // to remove.
    m_fx->db().execute("INSERT INTO glentry (postno, glacct) VALUES (7, '1000')");
    Dialogs::Script script;
    Notifier::install(&Dialogs::notifier());
    desk::gCheckPosted = true;
    auto form = std::make_unique<SampleOrderForm>(invoices());
    form->show();
    form->showscreen("IN000001");
    script.answer(editAnyway ? MsgAnswer::Yes : MsgAnswer::No);
    click(form.get(), "btnEdit");
    // Both globals are restored before the first comparison, because a failing QCOMPARE or QVERIFY
    // returns from the function at once and would leave them set for the tests that follow.
    desk::gCheckPosted = false;
    Notifier::install(nullptr);
    QVERIFY(script.messages().last().startsWith("This transaction has been posted!"));
    QCOMPARE(form->mode(), editAnyway ? 2 : 0);
    QCOMPARE(m_fx->fx.db.count("glentry"), editAnyway ? 0 : 1);
    QCOMPARE(m_fx->fx.db.count("soinv", "posted = 1"), editAnyway ? 0 : 1);
    // A refused edit leaves no lock behind.
    QCOMPARE(m_fx->fx.db.count("locktable"), editAnyway ? 1 : 0);
}

// The number box and showscreen() must both respect the descriptor's kind condition. IN000012 and
// CM000012 share the tail 000012, so without the condition a typed 12 would have two candidates.
void TestDocumentForm::documentsOfAnotherKindStayOut() {
    m_fx->numbering("no_salesorder", 1, "IN", 6);
    m_fx->db().execute(
        "INSERT INTO soinv (invno, custno, badressname, arinvflag) VALUES "
        "('IN000012', 'C1', 'Invoice', 0), ('CM000012', 'C1', 'Memo', 1)");
    Dialogs::Script script;
    auto form = std::make_unique<SampleOrderForm>(invoices());
    form->show();
    // The tail matches one invoice: no list with the memo in it.
    child<QLineEdit>(form.get(), "txtTransnum")->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtTransnum"), QString("IN000012"));
    QCOMPARE(script.log().size(), 0);
    // The memo's own number does not load it.
    form->clearscreen();
    script.answer(MsgAnswer::Ok);
    child<QLineEdit>(form.get(), "txtTransnum")->setText("CM000012");
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), QStringList{"Sales Order No. : CM000012 not found! "});
    QVERIFY(!form->recordShown());
    // Loading by key raises a box as well when the number is of the other kind, so a second answer
    // is needed here.
    script.answer(MsgAnswer::Ok);
    form->showscreen("CM000012");
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtCustName"), QString());
}

// The rows tell apart who ends up holding the lock on the source. It stays when the load succeeds
// or refuses but keeps its source, and goes when the source is given up or the load throws. When
// another workstation holds it, the load is not called at all.
void TestDocumentForm::documentFromASource_data() {
    QTest::addColumn<bool>("heldElsewhere");
    QTest::addColumn<QString>("outcome");  // what the load does: loaded, kept, given up, throws
    QTest::addColumn<bool>("answer");
    QTest::addColumn<int>("loads");
    QTest::addColumn<int>("locks");  // this workstation's locks on the source afterwards
    QTest::addColumn<int>("messages");
    QTest::newRow("loaded") << false << "loaded" << true << 1 << 1 << 0;
    // A load that refuses but keeps its source (a bad line) keeps the lock for Cancel.
    QTest::newRow("refused, kept") << false << "kept" << false << 1 << 1 << 0;
    QTest::newRow("refused, given up") << false << "given up" << false << 1 << 0 << 0;
    QTest::newRow("failed") << false << "throws" << false << 1 << 0 << 1;
    QTest::newRow("held elsewhere") << true << "loaded" << false << 0 << 0 << 1;
}

// makeFromSource() locks the source document, runs the load handed to it and then decides from the
// result and from the form's source field whether the lock stays. An exception from the load ends
// in a message and a false result, not in the caller.
void TestDocumentForm::documentFromASource() {
    QFETCH(bool, heldElsewhere);
    QFETCH(QString, outcome);
    QFETCH(bool, answer);
    QFETCH(int, loads);
    QFETCH(int, locks);
    QFETCH(int, messages);
    m_fx->numbering("no_salesorder", 2);
    // The lock carries the current time so that it counts as live. An old one could be taken over,
    // as in editOfALockedOrder().
    if (heldElsewhere)
        m_fx->db().execute(
            "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, formname, "
            "computername, username, lockedtime) VALUES ('x', 'po', 'Purchase Order No.', "
            "'PO1', 'Sample Entry', 'PC9', 'BOB', ?)",
            {QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss")});
    Dialogs::Script script;
    // Plain OK boxes are acknowledged without a queued answer, so the rows with a message and
    // those without can share the same steps. The question asked by Cancel still gets its own
    // answer further down.
    script.acknowledgeOkBoxes();
    auto form = openForm<SampleOrderForm>();
    click(form.get(), "btnAdd");
    int called = 0;
    const bool loaded = form->makeFromSource("PO1", [&](const QString& key) -> bool {
        ++called;
        // An empty source tells the form that the document no longer depends on it. For the
        // throwing row it is emptied before the exception leaves, so nothing is left for the form
        // to hold.
        form->source = outcome == u"given up" || outcome == u"throws" ? QString() : key;
        if (outcome == u"throws")
            throw std::runtime_error("no such column");
        return outcome == u"loaded";
    });
    QCOMPARE(loaded, answer);
    QCOMPARE(called, loads);
    QCOMPARE(script.messages().size(), messages);
    // Leaves out PC9 so that the lock planted for the last row is not counted as this
    // workstation's own.
    QCOMPARE(m_fx->fx.db.count("locktable", "tablename = 'po' AND computername <> 'PC9'"), locks);
    // Cancel gives back what the document still holds.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(m_fx->fx.db.count("locktable", "tablename = 'po' AND computername <> 'PC9'"), 0);
}

// Follows both answers to the cancel question. No must keep the mode and the typed text, and Yes
// must end the entry, in edit mode together with the lock that Edit took.
void TestDocumentForm::cancelAsksFirst() {
    addOrder("SO000001");
    m_fx->numbering("no_salesorder", 2);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtCustName", "typed");
    script.answer(MsgAnswer::No);
    click(form.get(), "btnCancel");
    QCOMPARE(script.messages(), QStringList{"Do you want to cancel ?"});
    QCOMPARE(script.log().last().icon, MsgIcon::Question);
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtCustName"), QString("typed"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(form->mode(), 0);

    // In edit mode Yes releases the lock.
    form->showscreen("SO000001");
    click(form.get(), "btnEdit");
    // The count of 1 makes the later 0 meaningful: it shows that Edit really took a lock for
    // Cancel to release.
    QCOMPARE(m_fx->fx.db.count("locktable"), 1);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(form->mode(), 0);
    QVERIFY(!form->recordShown());
    QCOMPARE(m_fx->fx.db.count("locktable"), 0);
    QCOMPARE(script.pending(), 0);
}

// If the lock cannot be deleted, Cancel asks a second question before it leaves edit mode, since
// the lock left behind would keep the order in use for others. No stays in edit mode.
void TestDocumentForm::cancelWhenTheLockCannotBeReleased() {
    addOrder("SO000001");
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    form->showscreen("SO000001");
    click(form.get(), "btnEdit");
    QCOMPARE(form->mode(), 2);
    // The trigger aborts each delete on the lock table while inserts still work. It is created
    // after Edit, so the lock is already in place and the release is what fails.
    m_fx->db().execute(
        "CREATE TRIGGER keeplock BEFORE DELETE ON locktable BEGIN SELECT RAISE(ABORT, 'kept'); "
        "END");
    // Two boxes come up within one click, so both answers are queued beforehand in that order: Yes
    // to the usual cancel question, No to cancelling with the lock left behind.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::No);
    click(form.get(), "btnCancel");
    QCOMPARE(script.messages().size(), 2);
    QVERIFY(script.messages().last().endsWith(
        " You may cancel this transaction at this time. However, you must clear the edit lock "
        "for the current record in the Lock Clear Utility! Do you want to cancel anyway?"));
    QCOMPARE(script.log().last().defaultAnswer, MsgAnswer::No);
    QCOMPARE(form->mode(), 2);

    // Yes leaves edit mode with the lock in place.
    script.answer(MsgAnswer::Yes).answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(m_fx->fx.db.count("locktable"), 1);
}

// A typed number is padded to the set digits before its end is compared: 12 becomes 000012.
// SO000112 and SO001012 also end in 12 but do not match, so one order is left.
void TestDocumentForm::numberBoxFindsByTail_data() {
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tail of six digits")
        << QStringList{"SO000012", "SO000112", "SO001012"} << 1 << "12"
        << "SO000012";
    // A number stored exactly as typed wins over a tail match. Here 12 finds the order 12, not
    // SO000012.
    QTest::newRow("exact") << QStringList{"SO000012", "12"} << 1 << "12"
                           << "12";
    // Letter case does not matter when searching, but the box then shows the number as it is
    // stored.
    QTest::newRow("lower case") << QStringList{"SO000012"} << 1 << "so000012"
                                << "SO000012";
    QTest::newRow("apostrophe") << QStringList{"O'12"} << 2 << "O'12"
                                << "O'12";
    // Text that is not a plain number is compared as it stands. O'1 is the end of XO'1, while O'1X
    // merely begins with it. The apostrophe must reach the query as data, or it would end the SQL
    // string.
    QTest::newRow("apostrophe in the tail") << QStringList{"XO'1", "O'1X"} << 1 << "O'1"
                                            << "XO'1";
}

// Each order gets a name built from its own number, so the customer name proves that the right
// record was loaded and not just that the box was rewritten. An empty dialog log shows that a
// single match is loaded without asking.
void TestDocumentForm::numberBoxFindsByTail() {
    QFETCH(QStringList, stored);
    QFETCH(int, method);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    m_fx->numbering("no_salesorder", method, "SO", 6);
    for (const QString& invno : stored)
        addOrder(invno, "Order " + invno);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    child<QLineEdit>(form.get(), "txtTransnum")->setText(typed);
    form->txtUid_LostFocus();
    QVERIFY(form->recordShown());
    QCOMPARE(text(form.get(), "txtTransnum"), shown);
    QCOMPARE(text(form.get(), "txtCustName"), "Order " + shown);
    QCOMPARE(form->mode(), 0);
    QCOMPARE(script.log().size(), 0);
}

// When several orders share the tail, the form opens a lookup limited to them. With 12 padded to
// 000012, SO000012 and XX000012 qualify, while SO000013 and SO000120 do not.
void TestDocumentForm::numberBoxNearListHoldsTheCandidates() {
    m_fx->numbering("no_salesorder", 1, "SO", 6);
    for (const char* invno : {"SO000012", "XX000012", "SO000013", "SO000120"})
        addOrder(invno, QString("Order ") + invno);
    Dialogs::Script script;
    QString header;
    QStringList listed;
    // The handler runs while the lookup is open, inside txtUid_LostFocus() below. It copies what
    // it sees into locals, because a failing QCOMPARE in a lambda would return from the lambda
    // alone and not from the test.
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<lookup::mm_lookup&>(d);
        l.Form_Activate();
        header = l.definition().argHeaderPanelText;
        // Grid rows and columns count from 1, and the column comes first in both calls. Cell (1,
        // 2) is therefore the second candidate, XX000012, which the form must show after the pick.
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            listed << l.grid()->getText(1, r);
        l.grid()->setActiveCell(1, 2);
        l.pick();
    });
    auto form = openForm<SampleOrderForm>();
    child<QLineEdit>(form.get(), "txtTransnum")->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(header, QString("Select a Sales Order"));
    QCOMPARE(listed, (QStringList{"SO000012", "XX000012"}));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("XX000012"));
    QCOMPARE(text(form.get(), "txtCustName"), QString("Order XX000012"));

    // No pick: the screen is cleared and the focus back in the number box.
    script.onForm("mm_lookup", [](QDialog& d) { d.reject(); });
    form->clearscreen();
    child<QLineEdit>(form.get(), "txtTransnum")->setText("12");
    form->txtUid_LostFocus();
    QVERIFY(!form->recordShown());
    QCOMPARE(text(form.get(), "txtTransnum"), QString());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtTransnum"));
}

// With automatic numbers an unknown number can only be reported. When the user chooses the
// numbers, an unknown one may be meant as a new document, so the message offers to add it.
void TestDocumentForm::numberBoxNotFound_data() {
    QTest::addColumn<int>("method");
    QTest::addColumn<QString>("message");
    QTest::newRow("automatic") << 1 << "Sales Order No. : 12 not found! ";
    QTest::newRow("typed by the user")
        << 2 << "Sales Order No. : 12 not found! Do you want to add ?";
}

void TestDocumentForm::numberBoxNotFound() {
    QFETCH(int, method);
    QFETCH(QString, message);
    m_fx->numbering("no_salesorder", method, "SO", 6);
    // A stored order that does not match keeps the table from being empty, so the message comes
    // from the search and not from a lack of data.
    addOrder("SO000013");
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    auto* key = child<QLineEdit>(form.get(), "txtTransnum");
    script.answer(method == 1 ? MsgAnswer::Ok : MsgAnswer::Yes);
    key->setText("12");
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(), QStringList{message});
    // After the plain message the box is emptied and gets the focus back for another try. After
    // Yes the form is in add mode on page 1 with the number exactly as typed: 12 is not padded to
    // 000012.
    if (method == 1) {
        QCOMPARE(form->mode(), 0);
        QCOMPARE(key->text(), QString());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(key));
    } else {
        QCOMPARE(script.log().last().icon, MsgIcon::Question);
        QCOMPARE(form->mode(), 1);
        QCOMPARE(key->text(), QString("12"));
        QCOMPARE(form->page(), 1);
    }
}

// Leaving the number box without a change must not read the record again. Otherwise each pass
// through the box with Tab would reload the document.
void TestDocumentForm::numberBoxShownNumberNotReloaded() {
    addOrder("SO000001", "Before");
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    child<QLineEdit>(form.get(), "txtTransnum")->setText("SO000001");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtCustName"), QString("Before"));
    // Changes the row behind the form's back. If the second txtUid_LostFocus() read the record
    // again, the name would turn to After.
    m_fx->db().execute("UPDATE so SET badressname = 'After'");
    form->txtUid_LostFocus();
    QCOMPARE(text(form.get(), "txtCustName"), QString("Before"));

    // A click into the box in view mode clears the screen and what needs a record.
    QTest::mouseClick(child<QLineEdit>(form.get(), "txtTransnum"), Qt::LeftButton);
    QVERIFY(!form->recordShown());
    QVERIFY(!child<QPushButton>(form.get(), "btnEdit")->isEnabled());
    QVERIFY(!child<QPushButton>(form.get(), "btnDelete")->isEnabled());
    QVERIFY(!child<QPushButton>(form.get(), "btnCancelOrder")->isEnabled());
}

void TestDocumentForm::closingRefusedWhileEntering_data() {
    QTest::addColumn<bool>("edit");
    QTest::newRow("add") << false;
    QTest::newRow("edit") << true;
}

// The form refuses to close while a document is being entered, so a drawn number or a lock is
// dealt with by Cancel first. QWidget::close() returns false when the close event is ignored, and
// the focus on Cancel shows the user the way out.
void TestDocumentForm::closingRefusedWhileEntering() {
    QFETCH(bool, edit);
    addOrder("SO000001");
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    if (edit) {
        form->showscreen("SO000001");
        click(form.get(), "btnEdit");
    } else {
        click(form.get(), "btnAdd");
    }
    script.answer(MsgAnswer::Ok);
    QVERIFY(!form->close());
    QCOMPARE(script.messages(), QStringList{"Cancel the transaction first !"});
    QCOMPARE(QApplication::focusWidget(), child<QPushButton>(form.get(), "btnCancel"));
    // The refusal must come before the form closes its recordsets, because it goes on working with
    // them.
    QCOMPARE(form->recordsetsClosed, 0);
}

// Closing writes the state of the two menu buttons to the configuration file, and the next form
// reads it back. The first form lives in a block of its own, so it is gone before the file is
// changed and the second one is opened.
void TestDocumentForm::closingWritesAndLoadingRestoresTheSideMenu() {
    const QString ini = m_fx->fx.configPath();
    Dialogs::Script script;
    {
        auto form = openForm<SampleOrderForm>();
        child<QToolButton>(form.get(), "ribbonMenu")->click();
        QVERIFY(form->close());
        QCOMPARE(form->recordsetsClosed, 1);
    }
    QCOMPARE(IniFile::read(ini, "Menu Bar", "SoMenu"), QString("Y"));
    QCOMPARE(IniFile::read(ini, "Menu Bar", "SoMenuIn"), QString("N"));

    // The file spells the keys its own way.
    QFile file(ini);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character and back, so the rest of the file returns to disk
    // unchanged whatever it contains.
    QString content = QString::fromLatin1(file.readAll());
    file.close();
    // Besides the spelling, the second value changes from N to Y. The first form did not leave
    // that state, so a pressed button afterwards can only come from the file, read without regard
    // to letter case.
    content.replace("SoMenu=Y", "SOMENU=Y").replace("SoMenuIn=N", "SOMENUIN=Y");
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content.toLatin1());
    file.close();
    auto form = openForm<SampleOrderForm>();
    QVERIFY(form->menuPressed());
    QVERIFY(form->menuInPressed());
    QVERIFY(child<QWidget>(form.get(), "menuTab")->isVisible());
}

// The menu panel has two places. Opened by ribbonMenu it lies over the right part of the form,
// from 7560 to 7560 + 1935 = 9495 and so within the width of 9615. With ribbonIn pressed the form
// grows by the panel's width and the panel moves right by as much.
void TestDocumentForm::sideMenuBesideTheForm() {
    using WindowPlacement::pixels;
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    auto* panel = child<QWidget>(form.get(), "menuTab");
    QCOMPARE(form->width(), pixels(9615));
    child<QToolButton>(form.get(), "ribbonMenu")->click();
    QVERIFY(panel->isVisible());
    QCOMPARE(panel->x(), pixels(7560));
    QCOMPARE(panel->width(), pixels(1935));
    QCOMPARE(form->width(), pixels(9615));
    child<QToolButton>(form.get(), "ribbonIn")->click();
    QCOMPARE(form->width(), pixels(9615) + pixels(1935));
    QCOMPARE(panel->x(), pixels(7560) + pixels(1935));
    // Closing the panel must also release the ribbonMenu button and take back the extra width. A
    // button left pressed would be saved as an open menu when the form closes.
    click(form.get(), "btnMenuClose");
    QVERIFY(!panel->isVisible());
    QVERIFY(!form->menuPressed());
    QCOMPARE(form->width(), pixels(9615));
}

// Takes its rows from the program's own list of forms, so a form added to that list is checked
// here without a change to the test.
void TestDocumentForm::everyFormsMenuKeysAreInTheTemplate_data() {
    QTest::addColumn<QString>("form");
    for (const QString& form : docform::formsWithMenuKeys())
        QTest::newRow(qPrintable(form)) << form;
}

// Each form needs a pair of keys in the template, the second being the first with In added, such
// as SoMenu and SoMenuIn. Both must be present with N, which means a closed menu at the first
// start.
void TestDocumentForm::everyFormsMenuKeysAreInTheTemplate() {
    QFETCH(QString, form);
    const QString key = docform::menuKeyOf(form);
    QVERIFY(!key.isEmpty());
    const QString path = QStringLiteral(LEDGER_SOURCE_DIR) + "/desktop/veskorg.INI";
    QCOMPARE(IniFile::read(path, "Menu Bar", key), QString("N"));
    QCOMPARE(IniFile::read(path, "Menu Bar", key + "In"), QString("N"));
}

void TestDocumentForm::totalsBeforePage3KeepSaveDisabled() {
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    click(form.get(), "btnAdd");
    toPage(form.get(), 2);
    form->addLine("A1", "2x");
    // Queued before the page is turned, because the totals run, and raise their box, inside the
    // page change itself.
    script.answer(MsgAnswer::Ok);
    toPage(form.get(), 3);
    QCOMPARE(form->totalsRuns, 1);
    QCOMPARE(
        script.messages(),
        QStringList{"Number Error ! Line # : 1 Check the line in Line Items Tab then try again!"});
    QVERIFY(!child<QPushButton>(form.get(), "btnSave")->isEnabled());

    // In view mode the totals are not run.
    toPage(form.get(), 2);
    // Corrects the quantity in the first line; QTableWidget counts rows and columns from 0. The
    // next visit to page 3 runs the totals again, and the counter goes from 1 to 2 because the
    // failed run was counted too.
    child<QTableWidget>(form.get(), "fGrid")->item(0, 1)->setText("2");
    toPage(form.get(), 3);
    QCOMPARE(form->totalsRuns, 2);
    QVERIFY(child<QPushButton>(form.get(), "btnSave")->isEnabled());
    QVERIFY(!child<QWidget>(form.get(), "bkCustPanel")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "totDcRate"));
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    // After Cancel the form is in view mode. Going through the pages once more must leave the
    // counter at 2, since a stored document is shown with its stored totals.
    toPage(form.get(), 1);
    toPage(form.get(), 3);
    QCOMPARE(form->totalsRuns, 2);
}

void TestDocumentForm::shiftEnterIsNext_data() {
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("page 1") << 1 << 2;
    QTest::newRow("page 2") << 2 << 3;
    // On the last page Shift+Enter does nothing further: it neither goes round to page 1 nor
    // saves.
    QTest::newRow("page 3") << 3 << 3;
}

void TestDocumentForm::shiftEnterIsNext() {
    QFETCH(int, from);
    QFETCH(int, to);
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    click(form.get(), "btnAdd");
    toPage(form.get(), from);
    // Sent to the focused widget, so the test also covers that the form catches the key before a
    // button or input box on the page uses it up.
    QTest::keyClick(focused(form.get()), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(form->page(), to);
}

void TestDocumentForm::pageButtons() {
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    auto* panel = child<QWidget>(form.get(), "bkCustPanel");
    // There is one customer panel for two pages. It is moved between the frames when the page
    // turns, so its parent tells which page carries it.
    QCOMPARE(panel->parentWidget(), child<QWidget>(form.get(), "bkFrame1"));
    click(form.get(), "btnAdd");
    // Next 1 taking the focus by keyboard turns to page 2, as its click would.
    child<QPushButton>(form.get(), "btnNext1")->setFocus(Qt::TabFocusReason);
    // Polls instead of comparing at once, because the page may turn a little later, once the event
    // loop runs, and not within the focus change itself.
    QTRY_COMPARE(form->page(), 2);
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtItemNo"));
    // A mouse press on Back drops the half-entered line; the page turns back.
    child<QLineEdit>(form.get(), "txtItemNo")->setText("A1");
    QTest::mouseClick(child<QPushButton>(form.get(), "btnPrev1"), Qt::LeftButton);
    QTRY_COMPARE(form->page(), 1);
    QCOMPARE(text(form.get(), "txtItemNo"), QString());
    // Page 3 carries the customer panel, its boxes grey and its select button hidden.
    toPage(form.get(), 3);
    QCOMPARE(panel->parentWidget(), child<QWidget>(form.get(), "bkFrame3"));
    QVERIFY(!child<QWidget>(form.get(), "btnSelectCustomer")->isVisible());
    // On page 3 the number box also leaves the Tab order, and page 1 must give it back. Otherwise
    // the keyboard could no longer reach the box there.
    QVERIFY(!(child<QLineEdit>(form.get(), "txtTransnum")->focusPolicy() & Qt::TabFocus));
    toPage(form.get(), 1);
    QCOMPARE(panel->parentWidget(), child<QWidget>(form.get(), "bkFrame1"));
    QVERIFY(child<QLineEdit>(form.get(), "txtTransnum")->focusPolicy() & Qt::TabFocus);
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");

    // Enter in the number box goes to the page tabs.
    auto* key = child<QLineEdit>(form.get(), "txtTransnum");
    key->setFocus();
    QTest::keyClick(key, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(),
             static_cast<QWidget*>(child<QTabWidget>(form.get(), "bkTab")->tabBar()));
}

// An entry page and a summary page: the summary is built on the way to page 2, where Save
// is; no customer panel, no third page.
void TestDocumentForm::twoPagesSummaryBeforeSave() {
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    DocumentFormDescriptor d = SampleOrderForm::makeDescriptor();
    // The page count, the panel flag and the captions belong together: two pages need two
    // captions. In a caption a single ampersand marks the shortcut key and a doubled one shows a
    // plain ampersand.
    d.pages = 2;
    d.customerPanel = false;
    d.pageCaptions = {"&1. Select Transactions to Deposit", "&2. Deposit Summary && Save"};
    Dialogs::Script script;
    SampleOrderForm form(d);
    form.show();
    // Focus needs an active window, and the key press further down goes to the focused widget.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QCOMPARE(form.lastPage(), 2);
    auto* tabs = child<QTabWidget>(&form, "bkTab");
    QCOMPARE(tabs->count(), 2);
    QCOMPARE(tabs->tabText(1), QString("&2. Deposit Summary && Save"));
    // The widgets of the longer layout still exist and are merely hidden, so they can be looked up
    // by name. QVERIFY2 reports the name of the one that fails.
    for (const char* hidden : {"bkCustPanel", "btnNext2", "btnPrev2"})
        QVERIFY2(!child<QWidget>(&form, hidden)->isVisible(), hidden);
    click(&form, "btnAdd");
    QVERIFY(!child<QPushButton>(&form, "btnSave")->isEnabled());
    QVERIFY(child<QPushButton>(&form, "btnNext1")->isVisible());
    click(&form, "btnNext1");
    QCOMPARE(form.page(), 2);
    // Page 2 is the last page here, so it takes over what page 3 does in the longer form: arriving
    // runs the totals once and enables Save. Going back to page 1 disables Save again.
    QCOMPARE(form.totalsRuns, 1);
    QVERIFY(child<QPushButton>(&form, "btnSave")->isEnabled());
    // Shift+Enter on the last page stays there.
    QTest::keyClick(focused(&form), Qt::Key_Return, Qt::ShiftModifier);
    QCOMPARE(form.page(), 2);
    click(&form, "btnPrev1");
    QCOMPARE(form.page(), 1);
    QVERIFY(!child<QPushButton>(&form, "btnSave")->isEnabled());
    script.answer(MsgAnswer::Yes);
    click(&form, "btnCancel");
    QCOMPARE(form.mode(), 0);
}

void TestDocumentForm::viewOnlyMode() {
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    // Opens the side menu first, so the test shows that view-only mode also hides a panel that is
    // already open.
    child<QToolButton>(form.get(), "ribbonMenu")->click();
    form->setViewOnlyMode();
    QVERIFY(!child<QWidget>(form.get(), "txtTransnum")->isEnabled());
    for (const char* name : {"btnList", "ribbonMenu", "ribbonIn", "menuTab", "btnAdd", "btnEdit",
                             "btnSave", "btnCancel", "btnCancelOrder", "btnDelete"})
        QVERIFY2(!child<QWidget>(form.get(), name)->isVisible(), name);
    QVERIFY(child<QWidget>(form.get(), "btnExit")->isVisible());
}

// Escape drops the half-entered line only when both conditions hold: the form is in entry mode and
// page 2 is showing. The other two rows break one condition each.
void TestDocumentForm::escapeClearsTheLineOnPage2Only_data() {
    QTest::addColumn<bool>("adding");
    QTest::addColumn<int>("page");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("add, page 2") << true << 2 << true;
    QTest::newRow("add, page 1") << true << 1 << false;
    QTest::newRow("view, page 2") << false << 2 << false;
}

void TestDocumentForm::escapeClearsTheLineOnPage2Only() {
    QFETCH(bool, adding);
    QFETCH(int, page);
    QFETCH(bool, cleared);
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    if (adding)
        click(form.get(), "btnAdd");
    toPage(form.get(), page);
    child<QLineEdit>(form.get(), "txtItemNo")->setText("A1");
    child<QLineEdit>(form.get(), "txtOrder")->setText("3");
    QTest::keyClick(focused(form.get()), Qt::Key_Escape);
    // Comparing isEmpty() with the expected flag covers both outcomes: the boxes must be empty
    // when the line is cleared and still hold A1 and 3 when it is not.
    QCOMPARE(text(form.get(), "txtItemNo").isEmpty(), cleared);
    QCOMPARE(text(form.get(), "txtOrder").isEmpty(), cleared);
    if (cleared)
        QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtItemNo"));
}

// The sample form records what the keys trigger. F4 counts a customer inquiry, and F5 to F8 reach
// the side menu handler as 5 to 8 in the order pressed, even though the menu is not open.
void TestDocumentForm::functionKeys() {
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    QTest::keyClick(focused(form.get()), Qt::Key_F4);
    for (Qt::Key k : {Qt::Key_F5, Qt::Key_F6, Qt::Key_F7, Qt::Key_F8})
        QTest::keyClick(focused(form.get()), k);
    QCOMPARE(form->customerInquiries, 1);
    QCOMPARE(form->sideMenuKeys, (QList<int>{5, 6, 7, 8}));
}

// A lookup can open the form to create a missing record. Topic and number are set before show(),
// after which the form goes into add mode by itself and skips the number box. Save then closes the
// form and passes the new key back through the desk globals.
void TestDocumentForm::lookupCallerGetsTheNewKey() {
    m_fx->numbering("no_salesorder", 2);
    Dialogs::Script script;
    auto form = std::make_unique<SampleOrderForm>();
    form->setLinkTopic("LOOKUP");
    child<QLineEdit>(form.get(), "txtTransnum")->setText("SO777");
    form->show();
    // Add mode starts some time after show(), so the test waits for it before touching other
    // fields.
    QTRY_COMPARE(form->mode(), 1);
    QCOMPARE(text(form.get(), "txtTransnum"), QString("SO777"));
    QCOMPARE(QApplication::focusWidget(), child<QWidget>(form.get(), "txtCustNo"));
    setText(form.get(), "txtCustName", "Acme");
    toPage(form.get(), 3);
    click(form.get(), "btnSave");
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString("SO777"));
    QVERIFY(!form->isVisible());
    QCOMPARE(m_fx->fx.db.count("so", "invno = 'SO777'"), 1);
}

void TestDocumentForm::lookupCallerCancelledOrClosedGetsNothing() {
    m_fx->numbering("no_salesorder", 2);
    Dialogs::Script script;
    auto form = std::make_unique<SampleOrderForm>();
    form->setLinkTopic("LOOKUP");
    form->show();
    QTRY_COMPARE(form->mode(), 1);
    // A dialog in between said yes; Cancel says no all the same.
    desk::gDialogOK = true;
    desk::gDialogText = "picked";
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    QVERIFY(!form->isVisible());
    QVERIFY(!desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString());

    // Closed in view mode without a save.
    auto other = std::make_unique<SampleOrderForm>();
    other->setLinkTopic("LOOKUP");
    desk::gDialogText = "stale";
    // This form was not shown and is still in view mode, so closing is not refused.
    // QWidget::close() sends the close event to a hidden widget too, and that must clear the old
    // text so the caller does not take it for a new key.
    QVERIFY(other->close());
    QCOMPARE(desk::gDialogText, QString());
}

// The SALESORDER topic asks for a different value: the caller receives the prepayment, 25.00, and
// not the order number. As with a lookup, Save closes the form and sets gDialogOK.
void TestDocumentForm::salesOrderCallerGetsTheValueAsked() {
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    Dialogs::Script script;
    auto form = std::make_unique<SampleOrderForm>();
    form->setLinkTopic("SALESORDER");
    // Filled in before show(), so it must survive the step into add mode that follows.
    child<QLineEdit>(form.get(), "txtCustNo")->setText("C9");
    form->show();
    QTRY_COMPARE(form->mode(), 1);
    // What the caller handed over is kept; the number box keeps its "Auto No.".
    QCOMPARE(text(form.get(), "txtCustNo"), QString("C9"));
    QCOMPARE(text(form.get(), "txtTransnum"), QString("Auto No."));
    // Save is enabled on page 3, which is also where the prepayment box gets its value.
    toPage(form.get(), 3);
    setText(form.get(), "totPrepayAmt", "25.00");
    click(form.get(), "btnSave");
    QVERIFY(desk::gDialogOK);
    QCOMPARE(desk::gDialogText, QString("25.00"));
    QVERIFY(!form->isVisible());
}

// A drill-down uses the form that is already open. While a document is being entered it must
// refuse and leave the typed values alone; once the form is back in view mode it loads the record
// asked for.
void TestDocumentForm::drillDownOnlyInViewMode() {
    addOrder("SO000001", "Stored");
    m_fx->numbering("no_salesorder", 2);
    Dialogs::Script script;
    auto* form = static_cast<SampleOrderForm*>(desk::showScreen("so_frmso", nullptr));
    QVERIFY(form);
    click(form, "btnAdd");
    setText(form, "txtCustName", "half typed");
    script.answer(MsgAnswer::Ok);
    // Returns the same form even when it refuses, so the result alone does not tell whether the
    // record was loaded. The message and the unchanged mode do.
    QCOMPARE(desk::openDetail("so_frmso", "SO000001", nullptr), form);
    QCOMPARE(script.messages(),
             QStringList{"Cannot display detail information! Source Form is in use!"});
    QCOMPARE(form->mode(), 1);
    QCOMPARE(text(form, "txtCustName"), QString("half typed"));

    script.answer(MsgAnswer::Yes);
    click(form, "btnCancel");
    QCOMPARE(desk::openDetail("so_frmso", "SO000001", nullptr), form);
    QCOMPARE(form->mode(), 0);
    QVERIFY(form->recordShown());
    QCOMPARE(text(form, "txtCustName"), QString("Stored"));
}

// The All button makes sense when the descriptor names a history list. The sample has none, so its
// ordinary list is borrowed to fill the field.
void TestDocumentForm::allOnlyWithAHistory() {
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    QVERIFY(child<QPushButton>(form.get(), "btnAll")->isHidden());
    DocumentFormDescriptor d = SampleOrderForm::makeDescriptor();
    d.historyList = d.listDefinition;
    SampleOrderForm withHistory(d);
    // Asks isHidden() because this form is not shown: isVisible() would be false for any child of
    // a window that is not on screen, whether or not the button itself was hidden.
    QVERIFY(!child<QPushButton>(&withHistory, "btnAll")->isHidden());
}

// Saves pictures of the form in its main states for looking at. The checks cover just that each
// picture could be written, not what it shows.
void TestDocumentForm::render() {
    addOrder("SO000001", "Acme Wholesale");
    m_fx->db().execute("UPDATE so SET payflag = 3 WHERE invno = 'SO000001'");
    m_fx->numbering("no_salesorder", 0, "SO", 6);
    Dialogs::Script script;
    auto form = openForm<SampleOrderForm>();
    // Without the environment variable the pictures go to the fixture's folder. Set it to collect
    // them in a place of your own choice.
    const QString dir = qEnvironmentVariableIsSet("LEDGER_RENDER_DIR")
                            ? qEnvironmentVariable("LEDGER_RENDER_DIR")
                            : m_fx->fx.folder();
    // A failing QVERIFY in here leaves the lambda and not the test, so the failure is recorded and
    // the remaining pictures are still taken. The name add1 gives so_frmso_add1.png.
    auto shot = [&](const char* name) {
        QVERIFY(form->grab().save(dir + "/so_frmso_" + name + ".png"));
    };
    form->showscreen("SO000001");
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    shot("view");
    // The second click switches the browse ribbon off again, so it does not appear in the pictures
    // of add mode.
    child<QToolButton>(form.get(), "ribbonBrowse")->click();
    click(form.get(), "btnAdd");
    shot("add1");
    toPage(form.get(), 2);
    // The quantity is a proper number, so turning to page 3 raises no box and the one answer
    // needed is the Yes for Cancel.
    form->addLine("A1", "2");
    shot("add2");
    toPage(form.get(), 3);
    shot("add3");
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnCancel");
    child<QToolButton>(form.get(), "ribbonMenu")->click();
    child<QToolButton>(form.get(), "ribbonIn")->click();
    shot("menu");
}

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestDocumentForm)
#include "tst_documentform.moc"
