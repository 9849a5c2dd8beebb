/*
 * Drives the lookup dialog and the screens it opens, from its Add and Source buttons through to
 * the picked key. A test registers handlers and answers with Dialogs::Script first, because
 * execDialog blocks and the handlers do their work while the dialog is open. whenReady does the
 * same for a screen opened from inside the lookup. Results come back through the dialog's dialogOK
 * and dialogText and through the globals desk::gDialogOK and desk::gDialogText. Other tests open
 * screens directly to check rights, drill-down and the stored side menu state.
 */
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "common/lookup/mm_lookup.h"
#include "desktop/DrillDown.h"
#include "desktop/LookupDispatch.h"
#include "desktop/MasterForm.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/grid/SpreadGrid.h"

using lookup::mm_lookup;

namespace {

// A screen registered under a name the desktop has no form for yet: the parts the lookup uses.
class FakeCardScreen : public QWidget {
    Q_OBJECT

public:
    // The object names are what the test finds the buttons by, and the test expects all but
    // btnExit to be hidden when the lookup opens this screen.
    explicit FakeCardScreen(QWidget* parent) : QWidget(parent) {
        for (const char* name :
             {"btnAdd", "btnEdit", "btnCancel", "btnSave", "btnDelete", "btnList", "btnExit"})
            (new QPushButton(QString::fromLatin1(name), this))->setObjectName(name);
    }
    QString shown;

public slots:
    // Code outside this file knows the screen only as a QWidget, so it can reach showscreen only
    // through the meta-object, by name. It has to remain a slot with this signature.
    void showscreen(const QString& key) { shown = key; }
};

// A master form with side-menu keys.
class MenuForm : public MasterForm {
public:
    // descriptor() is static because it runs before the MasterForm base exists. The box is added
    // before finishForm is called.
    explicit MenuForm(QWidget* parent) : MasterForm(descriptor(), parent) {
        addBox(QStringLiteral("txtUname"), 120, 120, 3000, 35);
        finishForm(6000, 1200);
    }
    static MasterFormDescriptor descriptor() {
        MasterFormDescriptor d;
        d.formName = QStringLiteral("tst_menuform");
        d.caption = QStringLiteral(" Menu Test");
        d.table = QStringLiteral("terms");
        // The two keys are the entry names under "Menu Bar" in the settings file, where
        // sideMenuKeys reads them back.
        d.menuKey = QStringLiteral("TestMenu");
        d.menuInKey = QStringLiteral("TestMenuIn");
        return d;
    }

protected:
    // The least a MasterForm needs: one key field and empty record hooks, as no test loads or
    // saves a record here.
    FieldList recordLayout() const override { return {{"uid", FieldType::Text, 10}}; }
    void fillFields(const Recordset&) override {}
    void clearFields() override {}
    void writeFields(Recordset&) override {}
    QString postRecord(QString&, int, const Recordset&) override { return {}; }
};

// A list of ship codes ordered by key. The titles, widths and alignments are parallel lists in the
// order of the displayed fields, uid and then uname, so a new column needs an entry in each.
lookup::LookupDefinition shipCodes() {
    lookup::LookupDefinition d;
    d.argHeaderPanelText = "Select a Shipvia";
    d.argSelectStr = "select top 15";
    d.argTableName = "shipvia";
    d.argOrderBy = "order by uid";
    d.argUniqueField = "uid";
    d.argUniqueFieldOp = ">=";
    d.argUniqueFieldPos = d.argSelectFieldPos = "1";
    d.argSelectedField = d.argDisplayingField = "uid,uname";
    d.argFieldTitle = "Ship Code|Description";
    d.argFieldWidth = "20,35";
    d.argFieldAlign = "0,0";
    return d;
}

}  // namespace

class TestLookupDispatch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void addHandsTheSavedKeyBackAsAPick_data();
    void addHandsTheSavedKeyBackAsAPick();
    void addRefusedWhileTheScreenEdits();
    void salespersonScreenNeedsTwoPresses();
    void sourceOnAnEmptyListBeeps();
    void addAndViewRefused_data();
    void addAndViewRefused();
    void readOnlyCardKeepsTheList();
    void rightClickSortKeepsTheDialogsSecondKey();
    void screensCheckTheirViewRight();
    void refusedAddAsksOncePerOpening();
    void drillDownOnlyIntoAScreenInViewMode();
    void sideMenuKeys();

private:
    // Needs desk::gServer, so it can be called only once init has built the fixture. The caller
    // owns the dialog and must keep it alive through execDialog.
    std::unique_ptr<mm_lookup> lookupOver(const lookup::LookupDefinition& d) {
        auto dlg = std::make_unique<mm_lookup>(lookup::sourceOf(*desk::gServer));
        dlg->set_InitialArgument(d);
        return dlg;
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestLookupDispatch::initTestCase() {
    // A skip in initTestCase skips every test of the class, not just this function.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestLookupDispatch::init() {
    // The fixture comes first: the settings and numbering calls after it work on the environment
    // it sets up.
    m_fx = std::make_unique<MasterFormFixture>();
    desk::installLookupSettings();
    m_fx->numbering("no_shipvia", 2);
    m_fx->numbering("no_salesperson", 2);
}

void TestLookupDispatch::cleanup() {
    m_fx.reset();
    // The program setting is static and outlives the dialogs and the fixture, so it is cleared
    // here; init installs the lookup settings again for the next test.
    mm_lookup::setProgram({});
}

void TestLookupDispatch::addHandsTheSavedKeyBackAsAPick_data() {
    QTest::addColumn<bool>("save");
    QTest::newRow("saved") << true;
    QTest::newRow("cancelled") << false;
}

// The key typed in the lookup is carried to the Add screen. Saving there ends the lookup as if
// FEDEX had been picked; cancelling ends it without a pick and without a record.
void TestLookupDispatch::addHandsTheSavedKeyBackAsAPick() {
    QFETCH(bool, save);
    Dialogs::Script script;
    auto dlg = lookupOver(shipCodes());
    dlg->setFormToAdd("Shipvia", "FEDEX");
    QString keyShown;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        // Set up before the press so that it is already waiting when the screen reaches add mode.
        whenReady("ar_frmShipCode", adding, [&](QWidget* screen) {
            keyShown = text(screen, "txtUid");
            setText(screen, "txtUname", "Federal");
            click(screen, save ? "btnSave" : "btnCancel");
        });
        l.btnAdd_Click();
    });
    // Cleared first, so that a true left by an earlier dialog cannot stand in for this one's
    // result.
    desk::gDialogOK = false;
    Dialogs::execDialog(*dlg);
    QCOMPARE(keyShown, QString("FEDEX"));
    QCOMPARE(desk::gDialogOK, save);
    QCOMPARE(dlg->dialogOK(), save);
    QCOMPARE(desk::gDialogText, save ? QString("FEDEX") : QString());
    if (save)
        QCOMPARE(dlg->dialogText(), QString("FEDEX"));
    QCOMPARE(m_fx->fx.db.count("shipvia", "uid = 'FEDEX'"), save ? 1 : 0);
    // The screen goes away through the event loop, so the check polls instead of testing once.
    QTRY_VERIFY(!desk::openScreen("ar_frmShipCode"));
}

void TestLookupDispatch::addRefusedWhileTheScreenEdits() {
    m_fx->db().execute("INSERT INTO shipvia (uid, uname, defaultups) VALUES ('UPS', 'U', 0)");
    Dialogs::Script script;
    auto* screen = qobject_cast<MasterForm*>(desk::showScreen("ar_frmShipCode", nullptr));
    QVERIFY(screen);
    screen->showscreen("UPS");
    click(screen, "btnEdit");
    // Mode 2 is editing; a screen that only shows a record is in mode 0.
    QCOMPARE(screen->mode(), 2);
    auto dlg = lookupOver(shipCodes());
    dlg->setFormToAdd("Shipvia", "FEDEX");
    bool refused = false;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        l.btnAdd_Click();
        // Compared inside the handler, so the refusal is known to have come before the pick that
        // ends the dialog.
        refused = script.messages() ==
                  QStringList{"Shipping Code Screen is open already and in ADD or EDIT mode!"};
        // The lookup stays: a pick still works.
        l.pick();
    });
    // Queued before execDialog, since the message box comes up while that call is still running.
    script.answer(MsgAnswer::Ok);
    Dialogs::execDialog(*dlg);
    QVERIFY(refused);
    QCOMPARE(screen->mode(), 2);
    QVERIFY(dlg->dialogOK());
    // Takes the screen out of edit mode before cleanup tears the fixture down.
    click(screen, "btnCancel");
}

void TestLookupDispatch::salespersonScreenNeedsTwoPresses() {
    Dialogs::Script script;
    // The screen has to be open already: the first press of Add only closes or hides it, and the
    // second opens it in add mode with the key S9.
    QVERIFY(desk::showScreen("ar_frmSalesRep", nullptr));
    lookup::LookupDefinition d = shipCodes();
    d.argTableName = "employee";
    auto dlg = lookupOver(d);
    dlg->setFormToAdd("SalesRep", "S9");
    bool opened = false;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        l.btnAdd_Click();
        QVERIFY(!desk::openScreen("ar_frmSalesRep") ||
                !desk::openScreen("ar_frmSalesRep")->isVisible());
        // Set up between the two presses, after the check that the first one left no visible
        // screen, so it can only catch the screen of the second.
        whenReady("ar_frmSalesRep", adding, [&](QWidget* screen) {
            opened = text(screen, "txtUid") == "S9";
            click(screen, "btnCancel");
        });
        l.btnAdd_Click();
    });
    Dialogs::execDialog(*dlg);
    QVERIFY(opened);
    QVERIFY(!desk::gDialogOK);
}

// No ship codes are inserted, so there is no row to show. The press gives one beep and no message,
// unlike the refusals in addAndViewRefused.
void TestLookupDispatch::sourceOnAnEmptyListBeeps() {
    Dialogs::Script script;
    auto dlg = lookupOver(shipCodes());
    dlg->setFormToView("ar_frmcust");
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        l.btnSource_Click();
        QCOMPARE(script.beeps(), 1);
        QVERIFY(script.messages().isEmpty());
    });
    Dialogs::execDialog(*dlg);
}

void TestLookupDispatch::addAndViewRefused_data() {
    QTest::addColumn<bool>("report");  // in a report program, which has no screens
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("view");
    // Kinds are compared with their letter case.
    QTest::newRow("unknown kind and target") << false << "shipvia"
                                             << "nothing_here";
    // Kind and target are ones the desktop accepts; they are refused here only because the program
    // setting has been cleared.
    QTest::newRow("report program") << true << "Shipvia"
                                    << "ar_frmcust";
}

void TestLookupDispatch::addAndViewRefused() {
    QFETCH(bool, report);
    QFETCH(QString, kind);
    QFETCH(QString, view);
    // One row is needed: on an empty list Source only beeps and would not get as far as its
    // refusal.
    m_fx->db().execute("INSERT INTO shipvia (uid, uname, defaultups) VALUES ('UPS', 'U', 0)");
    if (report)
        mm_lookup::setProgram({});
    Dialogs::Script script;
    auto dlg = lookupOver(shipCodes());
    dlg->setFormToAdd(kind, "X");
    dlg->setFormToView(view);
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        l.btnAdd_Click();
        l.btnSource_Click();
    });
    // One answer for each box, Add's first and then Source's, in the order the messages are
    // compared.
    script.answer(MsgAnswer::Ok).answer(MsgAnswer::Ok);
    Dialogs::execDialog(*dlg);
    QCOMPARE(script.messages(),
             (QStringList{"Cannot add a new data for selected type of records here !",
                          "Cannot view data for selected type of records here !"}));
    QVERIFY(!desk::openScreen(view));
}

void TestLookupDispatch::readOnlyCardKeepsTheList() {
    // Registered with capitals while the lookup asks for "ar_frmcreditcard", so the test also
    // relies on screen names matching in any letter case.
    desk::registerScreen("ar_frmCreditCard",
                         [](QWidget* owner) { return new FakeCardScreen(owner); });
    m_fx->db().execute("INSERT INTO shipvia (uid, uname, defaultups) VALUES ('C1', 'A', 0)");
    m_fx->db().execute("INSERT INTO shipvia (uid, uname, defaultups) VALUES ('C2', 'B', 0)");
    Dialogs::Script script;
    auto dlg = lookupOver(shipCodes());
    dlg->setFormToView("ar_frmcreditcard");
    QString shown;
    bool bare = false;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        // Column first, then row: this is the second row, C2 in key order. Row 1 would not show
        // whether the current row is used.
        l.grid()->setActiveCell(1, 2);
        // This screen has no modes to wait for, so the condition is simply true and the action
        // runs as soon as the screen is there.
        whenReady(
            "ar_frmCreditCard", [](QWidget*) { return true; },
            [&](QWidget* screen) {
                shown = static_cast<FakeCardScreen*>(screen)->shown;
                bare = true;
                for (const char* name :
                     {"btnAdd", "btnEdit", "btnCancel", "btnSave", "btnDelete", "btnList"})
                    bare = bare && child<QPushButton>(screen, name)->isHidden();
                bare = bare && !child<QPushButton>(screen, "btnExit")->isHidden();
                screen->close();
            });
        QTest::keyClick(l.grid(), Qt::Key_F9);
        // After the card closes, the list must still hold both rows and stand on row 2, so that
        // the pick returns C2.
        QCOMPARE(l.grid()->maxRows(), 2);
        QCOMPARE(l.grid()->activeRow(), 2);
        l.pick();
    });
    Dialogs::execDialog(*dlg);
    QCOMPARE(shown, QString("C2"));
    QVERIFY(bare);
    QVERIFY(dlg->dialogOK());
    QCOMPARE(dlg->dialogText(), QString("C2"));
}

// Names repeat in pairs so that the second sort key decides the order within each name. Sorting by
// column 2 must keep the descending Ship Code set in the sort dialog: Other gives D, B and Same
// gives C, A. A lost second key could give B, D, A, C.
void TestLookupDispatch::rightClickSortKeepsTheDialogsSecondKey() {
    for (const auto& [uid, name] : std::initializer_list<std::pair<const char*, const char*>>{
             {"A", "Same"}, {"B", "Other"}, {"C", "Same"}, {"D", "Other"}})
        m_fx->db().execute("INSERT INTO shipvia (uid, uname, defaultups) VALUES (?, ?, 0)",
                           {uid, name});
    Dialogs::Script script;
    auto dlg = std::make_unique<mm_lookup>(lookup::sourceOf(*desk::gServer));
    // Paging is switched off before the definition is set, which is why this test does not use
    // lookupOver.
    dlg->setPagingEnabled(false);
    dlg->set_InitialArgument(shipCodes());
    QStringList order;
    script.onForm("mm_lookup", [&](QDialog& d) {
        auto& l = static_cast<mm_lookup&>(d);
        l.Form_Activate();
        click(&l, "btnSort");
        l.sortByColumn(2);
        for (int r = 1; r <= l.grid()->maxRows(); ++r)
            order << l.grid()->getText(1, r);
    });
    // Answers the sort dialog that btnSort opens from inside the lookup's handler; both handlers
    // must be in place before execDialog.
    script.onForm("mm_lookupsort", [](QDialog& d) {
        child<QComboBox>(&d, "cboSort_0")->setCurrentText("Description");
        child<QComboBox>(&d, "cboSort_1")->setCurrentText("Ship Code");
        child<QComboBox>(&d, "cboAsc_1")->setCurrentText("DESCENDING");
        click(&d, "btnSort");
    });
    Dialogs::execDialog(*dlg);
    QCOMPARE(order, (QStringList{"D", "B", "C", "A"}));
}

// The test gives the level CLERK no right to the screen, so showScreen refuses, returns null and
// leaves no screen open.
void TestLookupDispatch::screensCheckTheirViewRight() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    QVERIFY(!desk::showScreen("ar_frmShipCode", nullptr));
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QVERIFY(!desk::openScreen("ar_frmShipCode"));
}

void TestLookupDispatch::refusedAddAsksOncePerOpening() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // Grants viewing only: the screen opens, and it is the later attempt to add that is refused.
    m_fx->db().execute(
        "INSERT INTO userright (uid, uname, slevel, vwr, adr, edr, vdr) VALUES "
        "('19', 'Ship Code', 'CLERK', 1, 0, 0, 0)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto* screen = qobject_cast<MasterForm*>(desk::showScreen("ar_frmShipCode", nullptr));
    QVERIFY(screen);
    // With this property set, activating the screen starts an add. Closing the refusal's box can
    // activate the window again, so a repeated attempt would bring the box back over and over.
    screen->setProperty("LinkTopic", QStringLiteral("LOOKUP"));
    screen->Form_Activate();
    // Activated again after the refusal's box: no second attempt.
    screen->Form_Activate();
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QCOMPARE(screen->mode(), 0);
    screen->close();
}

void TestLookupDispatch::drillDownOnlyIntoAScreenInViewMode() {
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET30', 'Net 30')");
    m_fx->db().execute("INSERT INTO terms (uid, uname) VALUES ('NET60', 'Net 60')");
    Dialogs::Script script;
    auto* screen = qobject_cast<MasterForm*>(desk::openDetail("ar_frmTermCode", "NET30", nullptr));
    QVERIFY(screen);
    QCOMPARE(text(screen, "txtUname"), QString("Net 30"));
    click(screen, "btnEdit");
    script.answer(MsgAnswer::Ok);
    // A refused drill-down still returns the open screen, so a non-null result does not mean the
    // record was shown. The screen stays on NET30 and its edit goes on.
    QCOMPARE(desk::openDetail("ar_frmTermCode", "NET60", nullptr), screen);
    QCOMPARE(script.messages(),
             QStringList{"Cannot display detail information! Source Form is in use!"});
    QCOMPARE(text(screen, "txtUid"), QString("NET30"));
    click(screen, "btnCancel");
}

void TestLookupDispatch::sideMenuKeys() {
    desk::registerScreen("tst_menuform", [](QWidget* owner) { return new MenuForm(owner); });
    Dialogs::Script script;
    auto* form = qobject_cast<MasterForm*>(desk::showScreen("tst_menuform", nullptr));
    QVERIFY(form);
    // Later widths are measured against this one. Opening the menu leaves the width alone;
    // pressing ribbonIn adds 1935 / 15 = 129 pixels, and pressing it again takes them off.
    const int base = form->width();
    child<QToolButton>(form, "ribbonMenu")->click();
    QVERIFY(child<QWidget>(form, "menuTab")->isVisible());
    QCOMPARE(form->width(), base);
    child<QToolButton>(form, "ribbonIn")->click();
    QCOMPARE(form->width(), base + 1935 / 15);
    child<QToolButton>(form, "ribbonIn")->click();
    QCOMPARE(form->width(), base);
    form->close();
    // Read after close: the menu was left open, giving Y, and ribbonIn was pressed twice, giving
    // N.
    QCOMPARE(m_fx->fx.ini("Menu Bar", "TestMenu"), QString("Y"));
    QCOMPARE(m_fx->fx.ini("Menu Bar", "TestMenuIn"), QString("N"));

    // The keys in other letters: both read back.
    QTRY_VERIFY(!desk::openScreen("tst_menuform"));
    // Leaves the line "TestMenu=" with no value, in the exact form that the first replace below
    // removes. The second replace then puts both keys back in other letter cases, set to Y.
    IniFile::write(m_fx->fx.configPath(), "Menu Bar", "TestMenu", "");
    QFile ini(m_fx->fx.configPath());
    QVERIFY(ini.open(QIODevice::ReadOnly));
    QString content = QString::fromUtf8(ini.readAll());
    ini.close();
    content.replace("TestMenu=\n", "");
    content.replace("TestMenuIn=N", "TESTMENUIN=Y\ntestmenu=Y");
    // The whole file is written anew, so it is truncated; otherwise the tail of a longer old text
    // could remain.
    QVERIFY(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(content.toUtf8());
    ini.close();
    // A new form, since the old one is gone by now. It must take both states from the file and
    // open already 129 pixels wider, with no button pressed.
    form = qobject_cast<MasterForm*>(desk::showScreen("tst_menuform", nullptr));
    QVERIFY(form->menuPressed());
    QVERIFY(form->menuInPressed());
    QCOMPARE(form->width(), base + 1935 / 15);
    QVERIFY(child<QWidget>(form, "menuTab")->isVisible());
    // Saves a picture only when the variable names a folder; no check depends on it.
    if (qEnvironmentVariableIsSet("LEDGER_RENDER_DIR"))
        form->grab().save(qEnvironmentVariable("LEDGER_RENDER_DIR") + "/sidemenu.png");
    form->close();
}

QTEST_MAIN(TestLookupDispatch)
#include "tst_lookupdispatch.moc"
