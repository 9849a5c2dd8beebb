/*
 * Drives the main window's panel buttons, menu entries and digit keys, and checks which screen
 * each one opens, which right it asks for first and what it hands to the screen. Screens are
 * replaced by FakeScreen widgets registered under the names in kScreens, so a test sees the
 * desktop's own behaviour and not that of a real form. init() builds a new database, server and
 * window for a user who starts without rights, and grant() then sets the one right a step needs.
 * Dialogs::Script stands in for the person at the keyboard: it answers dialogs and logs them, and
 * the tests read that log after each command.
 */
#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "desktop/Screens.h"
#include "server/clsServer.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/Refusals.h"

// A stand-in for a screen of a later module: remembers what it was handed.
class FakeScreen : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    // Stays a null string until one of the two invokables below runs. A null QString compares
    // equal to an empty one, so a row that expects nothing to be handed can simply say "".
    QString handed;
    // Q_INVOKABLE puts the method in the meta-object, so it can be called by name on a plain
    // QWidget. The number is kept as decimal text, so tab 4 reads "4" and shares one field with
    // kinds such as "Income".
    Q_INVOKABLE void setStartTab(int tab) { handed = QString::number(tab); }
    Q_INVOKABLE void setIncomeExpense(const QString& kind) { handed = kind; }
};

// QTest runs the private slots in the order they are declared, pairs each X_data() with X(), and
// calls init() and cleanup() around every data row. A row therefore never sees the rights or the
// window of the row before it.
class TestPanels : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void panelAndMenuCommands_data();
    void panelAndMenuCommands();
    void otherMenuEntries_data();
    void otherMenuEntries();
    void namedMenuPathsOpenTheirScreens_data();
    void namedMenuPathsOpenTheirScreens();
    void pickEntriesCheckTheScreensRight_data();
    void pickEntriesCheckTheScreensRight();
    void fileOptionsCheckTheirScreensRights_data();
    void fileOptionsCheckTheirScreensRights();
    void optionsRightConfirmedOnce_data();
    void optionsRightConfirmedOnce();
    void digitKeys_data();
    void digitKeys();
    void unbuiltScreenShowsPlaceholder();
    void openScreenIsBroughtForward();
    void purchasePanelLightsUnderThePointer();

private:
    void registerFakes();
    void grant(int right, const QString& action);
    // Gives null in two cases: the screen is not open, or it is open but is no FakeScreen. A test
    // that skips its handed check on null must therefore check openScreen() separately.
    FakeScreen* fake(const QString& screen) const {
        return qobject_cast<FakeScreen*>(desk::openScreen(screen));
    }

    // Holds the database and the main window of the current row; made in init() and given up in
    // cleanup().
    std::unique_ptr<DesktopFixture> m_fx;
};

namespace {

// The names that get a fake. The screen names backupData and mm_frmcalendar occur in the rows
// below but not here: the first ends in a save dialog instead of a screen, and the second opens as
// something other than a FakeScreen. digitKeys() also walks this list to see that nothing else
// opened, so a name left out here escapes that check.
const QStringList kScreens = {"ar_frmcust",
                              "ar_frmCreditCard",
                              "ar_frmqkPay",
                              "ar_frmBounce",
                              "ar_frmPdc",
                              "ar_frmArinv",
                              "ar_frmArcrd",
                              "ar_frmCreditapply",
                              "ar_frmRefund",
                              "ar_frmBegBal",
                              "gl_frmBank",
                              "ar_frmTermCode",
                              "inv_frmpcode",
                              "gl_frmAcct",
                              "ar_frmCustMemo",
                              "so_frmso",
                              "so_frmsoinv",
                              "so_frmsocrd",
                              "ar_frmprePay",
                              "ar_frmprepayapply",
                              "so_frmShiptoAdd",
                              "ar_frmSalesRep",
                              "ar_frmShipCode",
                              "so_frmRemarkCode",
                              "mm_SystemDefault",
                              "inv_frmitem",
                              "inv_frmStockTracking",
                              "inv_invAdjust",
                              "inv_invCostAdjust",
                              "inv_BegInventory",
                              "ap_frmvend",
                              "ap_frmApinv",
                              "ap_frmApPay",
                              "ap_frmApdeb",
                              "ap_frmDebitapply",
                              "ap_frmrefund",
                              "ap_frmBegBal",
                              "ap_frmDefaultDeposit",
                              "po_frmpo",
                              "po_frmpoinv",
                              "po_frmpocrd",
                              "ap_frmprePay",
                              "ap_frmprepayapply",
                              "ba_frmDeposit",
                              "ba_frmFundTransfer",
                              "gl_frmBankInquiry",
                              "ba_frmBankRec",
                              "ba_frmDefaultDeposit",
                              "mm_frmUserRight",
                              "mm_frmUserList",
                              "mm_CloseSystem",
                              "mm_workstationSetup",
                              "mm_CompanyInfo",
                              "so_pTicket",
                              "so_frmPickticket",
                              "so_frmFCharge",
                              "so_pTicketInv"};

// Gives the first part of a button's object name; the panel index follows after an underscore, so
// AR with index 0 becomes btnAr_0.
const char* buttonsOf(const QString& module) {
    static const QHash<QString, const char*> names = {
        {"AR", "btnAr"}, {"SO", "btnSo"}, {"IN", "btnIn"}, {"AP", "btnAp"},
        {"PO", "btnPo"}, {"BA", "btnBa"}, {"SY", "btnSy"}};
    // An unknown module gives a null pointer, the default value for a pointer type.
    return names.value(module);
}

}  // namespace

void TestPanels::initTestCase() {
    // QSKIP inside initTestCase() skips all the test functions, not just this one.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

// Sets the global server and user id directly, so no log-in form takes part, and has both in place
// before the main window is built.
void TestPanels::init() {
    m_fx = std::make_unique<DesktopFixture>();
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(m_fx->db.dataSource());
    // The second argument is the security level. Rows in userright name a level in slevel and not
    // a user, so this has to be the level that grant() writes.
    m_fx->addUser("CLERK", "CLERK", "C");
    desk::gUserId = "CLERK";
    m_fx->window = std::make_unique<mm_frmmain>();
    registerFakes();
}

void TestPanels::cleanup() {
    // Goes before the fixture is released: the fakes are created with an owner widget, and the
    // main window goes away with the fixture.
    desk::resetScreens();
    m_fx.reset();
}

void TestPanels::registerFakes() {
    // Has to come before the loop, since it undoes registrations as well; after the loop it would
    // take the fakes away again.
    desk::resetScreens();
    // One factory serves all the names, so a fake does not know which screen it plays; only the
    // name it was registered under tells them apart.
    for (const QString& name : kScreens)
        desk::registerScreen(name, [](QWidget* owner) { return new FakeScreen(owner); });
}

// Leaves exactly one row in userright, for level CLERK, with either the view or the edit flag set.
// Because all rows are deleted first, a second call replaces the first: grant(9, "VIEW") followed
// by grant(9, "EDIT") leaves a user who may edit but not view. The pwr flag stays 0, so a missing
// right is refused outright.
void TestPanels::grant(int right, const QString& action) {
    m_fx->db.db().execute("DELETE FROM userright");
    m_fx->db.db().execute(
        "INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) VALUES (?, 'CLERK', ?, 0, "
        "?, 0, 0)",
        {QString::number(right), action == "VIEW" ? 1 : 0, action == "EDIT" ? 1 : 0});
}

// Each row is one panel button together with the menu entry that must behave the same way. The
// button's name is built from module and index, but the menu entry is named in full because the
// two numberings part: SO 8 goes with msso_13, while SO 13 goes with msso_14.
void TestPanels::panelAndMenuCommands_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("menu");  // object name of the menu entry; empty: none
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("right");  // -1: no right check
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("handed");  // what the screen was given first
    struct Row {
        const char* module;
        int index;
        const char* menu;
        const char* screen;
        int right;
        const char* action;
        const char* handed;
    };
    // A screen can be guarded in one module and open in another: ar_frmcust needs right 0 from AR
    // but none from SO 5, and ap_frmvend needs 26 from AP but none from PO 5. mm_SystemDefault is
    // handed a different tab by each module, 1 from SO, 2 from PO, 3 from IN and 4 from SY, and
    // gl_frmAcct is handed "Income" from AR but nothing from AP.
    const Row rows[] = {
        {"AR", 0, "mar_0", "ar_frmcust", 0, "VIEW", ""},
        {"AR", 1, "mar_1", "ar_frmCreditCard", 1, "VIEW", ""},
        {"AR", 2, "mar_2", "ar_frmqkPay", 2, "VIEW", ""},
        {"AR", 3, "mar_3", "ar_frmBounce", 3, "VIEW", ""},
        {"AR", 4, "mar_4", "ar_frmPdc", 4, "VIEW", ""},
        {"AR", 5, "mar_5", "ar_frmArinv", 5, "VIEW", ""},
        {"AR", 6, "mar_6", "ar_frmArcrd", 6, "VIEW", ""},
        {"AR", 7, "mar_7", "ar_frmCreditapply", 7, "VIEW", ""},
        {"AR", 8, "mar_8", "ar_frmRefund", 8, "VIEW", ""},
        {"AR", 11, "msar_11", "ar_frmBegBal", 9, "EDIT", ""},
        // The bank and account screens check their own rights, whichever entry opens them.
        {"AR", 12, "msar_12", "gl_frmBank", 43, "VIEW", ""},
        {"AR", 13, "msar_13", "ar_frmTermCode", 10, "VIEW", ""},
        {"AR", 14, "msar_14", "inv_frmpcode", 11, "VIEW", ""},
        {"AR", 15, "msar_15", "gl_frmAcct", 33, "VIEW", "Income"},
        {"AR", 16, "msar_16", "ar_frmCustMemo", 12, "VIEW", ""},
        {"SO", 0, "mso_0", "so_frmso", 13, "VIEW", ""},
        {"SO", 1, "mso_1", "so_frmsoinv", 14, "VIEW", ""},
        {"SO", 2, "mso_2", "so_frmsocrd", 15, "VIEW", ""},
        {"SO", 3, "mso_3", "ar_frmprePay", 16, "VIEW", ""},
        {"SO", 4, "mso_4", "ar_frmprepayapply", 17, "VIEW", ""},
        {"SO", 5, "mso_5", "ar_frmcust", -1, "", ""},
        {"SO", 6, "mso_6", "ar_frmCreditCard", 1, "VIEW", ""},
        {"SO", 7, "mso_7", "so_frmShiptoAdd", 18, "VIEW", ""},
        {"SO", 8, "msso_13", "ar_frmSalesRep", 52, "VIEW", ""},
        {"SO", 11, "msso_11", "ar_frmShipCode", 19, "VIEW", ""},
        {"SO", 12, "msso_12", "ar_frmTermCode", 10, "VIEW", ""},
        {"SO", 13, "msso_14", "so_frmRemarkCode", 20, "VIEW", ""},
        {"SO", 14, "msso_15", "inv_frmpcode", 11, "VIEW", ""},
        {"SO", 15, "msso_16", "mm_SystemDefault", 49, "EDIT", "1"},
        {"IN", 0, "min_0", "inv_frmitem", 21, "VIEW", ""},
        {"IN", 1, "min_1", "inv_frmStockTracking", 22, "EDIT", ""},
        {"IN", 2, "min_2", "inv_invAdjust", 23, "VIEW", ""},
        {"IN", 3, "min_3", "inv_invCostAdjust", 24, "EDIT", ""},
        {"IN", 11, "msin_11", "inv_BegInventory", 25, "EDIT", ""},
        {"IN", 12, "msin_12", "inv_frmpcode", 11, "VIEW", ""},
        {"IN", 13, "msin_13", "mm_SystemDefault", 49, "EDIT", "3"},
        {"AP", 0, "map_0", "ap_frmvend", 26, "VIEW", ""},
        {"AP", 1, "map_1", "ap_frmApinv", 27, "VIEW", ""},
        {"AP", 2, "map_2", "ap_frmApPay", 28, "VIEW", ""},
        {"AP", 3, "map_3", "ap_frmApdeb", 29, "VIEW", ""},
        {"AP", 4, "map_4", "ap_frmDebitapply", 30, "VIEW", ""},
        {"AP", 5, "map_5", "ap_frmrefund", 31, "VIEW", ""},
        {"AP", 11, "msap_11", "ap_frmBegBal", 32, "EDIT", ""},
        {"AP", 12, "msap_12", "ar_frmTermCode", 10, "VIEW", ""},
        {"AP", 13, "msap_13", "so_frmRemarkCode", 20, "VIEW", ""},
        {"AP", 14, "msap_14", "gl_frmAcct", 33, "VIEW", ""},
        {"AP", 15, "msap_15", "ap_frmDefaultDeposit", 34, "EDIT", ""},
        {"PO", 0, "mpo_0", "po_frmpo", 35, "VIEW", ""},
        {"PO", 1, "mpo_1", "po_frmpoinv", 36, "VIEW", ""},
        {"PO", 2, "mpo_2", "po_frmpocrd", 37, "VIEW", ""},
        {"PO", 3, "mpo_3", "ap_frmprePay", 38, "VIEW", ""},
        {"PO", 4, "mpo_4", "ap_frmprepayapply", 39, "VIEW", ""},
        {"PO", 5, "mpo_5", "ap_frmvend", -1, "", ""},
        {"PO", 6, "mpo_6", "ap_frmrefund", -1, "", ""},
        {"PO", 11, "mspo_11", "ar_frmShipCode", 19, "VIEW", ""},
        {"PO", 12, "mspo_12", "ar_frmTermCode", 10, "VIEW", ""},
        {"PO", 13, "mspo_13", "so_frmRemarkCode", 20, "VIEW", ""},
        {"PO", 14, "mspo_14", "mm_SystemDefault", 49, "EDIT", "2"},
        {"BA", 0, "mba_0", "ba_frmDeposit", 40, "VIEW", ""},
        {"BA", 1, "mba_1", "ba_frmFundTransfer", 41, "VIEW", ""},
        {"BA", 2, "mba_2", "gl_frmBankInquiry", 42, "VIEW", ""},
        {"BA", 3, "mba_3", "gl_frmBank", 43, "VIEW", ""},
        {"BA", 4, "mba_4", "ba_frmBankRec", 44, "VIEW", ""},
        {"BA", 11, "msba_11", "ba_frmDefaultDeposit", 45, "EDIT", ""},
        {"SY", 0, "mco_0", "mm_frmUserRight", 46, "VIEW", ""},
        {"SY", 1, "mco_1", "mm_frmUserList", 47, "VIEW", ""},
        {"SY", 2, "mco_2", "mm_CloseSystem", 48, "EDIT", ""},
        {"SY", 3, "mco_3", "mm_SystemDefault", 49, "EDIT", "4"},
        {"SY", 4, "mco_4", "mm_workstationSetup", 50, "EDIT", ""},
        {"SY", 5, "mco_5", "backupData", 51, "EDIT", ""},
        {"SY", 6, "mco_6", "mm_CompanyInfo", 54, "EDIT", ""},
        {"SY", 11, "", "mm_frmcalendar", -1, "", ""},
    };
    // Rows are named after the button, "AR 0" for instance, so a failure points to the command.
    // The values have to be streamed in the order of the addColumn() calls above.
    for (const Row& r : rows) {
        QTest::addRow("%s %d", r.module, r.index)
            << QString(r.module) << r.index << QString(r.menu) << QString(r.screen) << r.right
            << QString(r.action) << QString(r.handed);
    }
}

// Takes the button and then the menu entry through the same course. For AR 11, which needs EDIT on
// right 9, only VIEW is granted at first and the command must be refused; with EDIT granted the
// same command must open ar_frmBegBal. Rows with right -1 skip the refusal and run without any
// right at all.
void TestPanels::panelAndMenuCommands() {
    QFETCH(QString, module);
    QFETCH(int, index);
    QFETCH(QString, menu);
    QFETCH(QString, screen);
    QFETCH(int, right);
    QFETCH(QString, action);
    QFETCH(QString, handed);
    auto* button =
        m_fx->window->findChild<QPushButton*>(QString("%1_%2").arg(buttonsOf(module)).arg(index));
    QVERIFY(button);
    // The button is always tried; a row with an empty menu name has no second way.
    QList<std::function<void()>> ways = {[&] { button->click(); }};
    if (!menu.isEmpty()) {
        auto* entry = m_fx->window->findChild<QAction*>(menu);
        QVERIFY2(entry, qPrintable(menu));
        ways.append([entry] { entry->trigger(); });
    }
    const bool isBackup = screen == "backupData";
    for (const auto& trigger : ways) {
        // Registering afresh before each way forgets the screen that the button opened. Otherwise
        // the menu entry would find it still open, and the check that a refusal opens nothing
        // would fail.
        registerFakes();
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        if (right >= 0) {
            // The other action of the same right is not enough.
            grant(right, action == "VIEW" ? "EDIT" : "VIEW");
            trigger();
            QCOMPARE(refusalsCut(script.messages()),
                     QStringList{"Access Denied! Need Permission!"});
            QVERIFY(!desk::openScreen(screen));
            // The backup has no screen that could prove it stayed shut, so a refusal must also be
            // seen to leave the save dialog unopened.
            QVERIFY(script.calls(Dialogs::CallKind::SaveFile).isEmpty());
            // Without this the refusal would still be in the log, and the check for no messages
            // after the second trigger would fail.
            script.clearLog();
            grant(right, action);
        }
        // The backup opens no screen, so the single save dialog and its title are the proof that
        // it ran, and the checks on an open screen are passed over.
        if (isBackup) {
            script.answerFile({});  // the backup's save dialog, cancelled
            trigger();
            QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).size(), 1);
            QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).at(0).title, "Backup Data");
            continue;
        }
        trigger();
        // Any message here is unexpected, so its text is given as the reason for the failure.
        QVERIFY2(script.messages().isEmpty(), qPrintable(script.messages().join('|')));
        QWidget* opened = desk::openScreen(screen);
        QVERIFY2(opened, qPrintable(screen));
        QVERIFY(opened->isVisible());
        // The calendar has no fake, so for SY 11 the checks end with the screen being open and
        // visible.
        if (auto* f = fake(screen))
            QCOMPARE(f->handed, handed);
    }
}

// The steps of a path are joined by " > ", and each must equal the text of an entry exactly, with
// spaces and leading digits included. A change to a menu text or to its number therefore has to be
// made here as well.
void TestPanels::namedMenuPathsOpenTheirScreens_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("screen");
    // The paths the desktop's hints and the set-up instructions name, as a user reads the
    // menus: the module menus without their letters, each entry as it reads.
    QTest::newRow("expense codes") << "Account Payable > Setup > Expense Code Setup"
                                   << "gl_frmAcct";
    QTest::newRow("payables bank")
        << "Account Payable > Setup > Default Bank Setup ( for Expenses )"
        << "ap_frmDefaultDeposit";
    QTest::newRow("deposit bank") << "Banking > Setup > Default Deposit Bank Setup"
                                  << "ba_frmDefaultDeposit";
    QTest::newRow("bank accounts") << "Banking > 4. Bank Setup"
                                   << "gl_frmBank";
    QTest::newRow("salespeople") << "Sales Orders > Setup > Salesperson Setup"
                                 << "ar_frmSalesRep";
    QTest::newRow("security") << "Company > 1. Security Setup"
                              << "mm_frmUserRight";
    QTest::newRow("users") << "Company > 2. User Setup"
                           << "mm_frmUserList";
    QTest::newRow("program options") << "Company > 4. Program Options"
                                     << "mm_SystemDefault";
    QTest::newRow("company header") << "Company > 7. Company Information"
                                    << "mm_CompanyInfo";
}

// Each menu path named to users leads through the menu bar to its screen.
void TestPanels::namedMenuPathsOpenTheirScreens() {
    QFETCH(QString, path);
    QFETCH(QString, screen);
    // Leaves CLERK for a user of level ADMIN: this test grants no rights and is only about the way
    // through the menus.
    desk::gUserId = "ADMIN";
    m_fx->addUser("ADMIN", "ADMIN", "A");
    // The ampersand is removed first so that the pattern meets the letter at the very start. Only
    // a single capital with its dot and space is cut, which is why numbered entries keep their
    // number.
    const auto read = [](const QString& text) {
        // "&D. Account Payable" reads "Account Payable"; "&2. User Setup" reads "2. User Setup".
        return QString(text).remove(u'&').remove(QRegularExpression("^[A-Z]\\. "));
    };
    // The menu bar's menus, on as many rows as the window needs.
    QList<QAction*> actions;
    // Direct children only: a recursive search could bring in submenus too, and a step such as
    // Setup could then match without its module menu.
    for (QMenu* m : m_fx->window->menuWidget()->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        actions << m->menuAction();
    QAction* found = nullptr;
    // Goes down one level per step, with actions holding the entries among which the next step is
    // looked for. There is no break on a match, so of two entries that read the same the last one
    // counts.
    for (const QString& step : path.split(" > ")) {
        found = nullptr;
        for (QAction* a : std::as_const(actions))
            if (read(a->text()) == step)
                found = a;
        QVERIFY2(found, qPrintable(step + " is no entry of " + path));
        if (found->menu())
            actions = found->menu()->actions();
    }
    // A path has to end on a command. If the last entry still had a submenu, the path would stop
    // short of a screen.
    QVERIFY(!found->menu());
    registerFakes();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    found->trigger();
    QVERIFY2(desk::openScreen(screen), qPrintable(script.messages().join('|')));
}

// Entries that open their screen without asking for a right. The calendar is the same screen that
// the SY 11 button opens, reached here from the menu bar.
void TestPanels::otherMenuEntries_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("handed");
    QTest::newRow("picktickets") << "mnuPick_2"
                                 << "so_frmPickticket"
                                 << "";
    QTest::newRow("Utilities Calendar") << "mnuUtilities_1"
                                        << "mm_frmcalendar"
                                        << "";
}

void TestPanels::otherMenuEntries() {
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(QString, handed);
    // No right check: the user has no rights at all.
    Dialogs::Script script;
    auto* a = m_fx->window->findChild<QAction*>(entry);
    QVERIFY(a);
    a->trigger();
    QVERIFY(desk::openScreen(screen));
    if (auto* f = fake(screen))
        QCOMPARE(f->handed, handed);
    // An empty log shows that the screen came up with no dialog on the way, so no right was asked
    // for either.
    QVERIFY(script.log().isEmpty());
}

// The pick ticket freight form holds itself to the pick tickets' view right.
void TestPanels::pickEntriesCheckTheScreensRight_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::newRow("pick items") << "mnuPick_1"
                                << "so_pTicket";
    QTest::newRow("freight") << "mnuPick_3"
                             << "so_frmFCharge";
    QTest::newRow("pickticket invoicing") << "mnuPick_4"
                                          << "so_pTicketInv";
}

// The pick ticket menu checks no right; each of its screens checks its own.
void TestPanels::pickEntriesCheckTheScreensRight() {
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    auto* a = m_fx->window->findChild<QAction*>(entry);
    QVERIFY(a);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // FakeScreen has no right check of its own, so the refusal seen here is raised by the desktop
    // on the way to the screen and not by the screen's class.
    a->trigger();
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QVERIFY(!desk::openScreen(screen));
    script.clearLog();
    // All three rows open with right 13, the number that so_frmso needs from the Sales Orders
    // panel.
    grant(13, "VIEW");
    a->trigger();
    QVERIFY(script.messages().isEmpty());
    QVERIFY(desk::openScreen(screen));
}

// The same screens, rights and handed values as SY 3 and SY 4 on the Company panel, reached from
// another menu. A change to one of them has to be made in both tables.
void TestPanels::fileOptionsCheckTheirScreensRights_data() {
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<int>("right");
    QTest::addColumn<QString>("handed");
    QTest::newRow("Program Options") << "mnuOptions_1"
                                     << "mm_SystemDefault" << 49 << "4";
    QTest::newRow("Workstation Options") << "mnuOptions_2"
                                         << "mm_workstationSetup" << 50 << "";
}

void TestPanels::fileOptionsCheckTheirScreensRights() {
    QFETCH(QString, entry);
    QFETCH(QString, screen);
    QFETCH(int, right);
    QFETCH(QString, handed);
    auto* a = m_fx->window->findChild<QAction*>(entry);
    QVERIFY(a);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    grant(right, "VIEW");  // viewing is not enough to change the options
    a->trigger();
    QCOMPARE(refusalsCut(script.messages()), QStringList{"Access Denied! Need Permission!"});
    QVERIFY(!desk::openScreen(screen));
    script.clearLog();
    // Replaces the view row instead of adding to it, so the screen opens on the edit flag alone.
    grant(right, "EDIT");
    a->trigger();
    QVERIFY(script.messages().isEmpty());
    QVERIFY(desk::openScreen(screen));
    if (auto* f = fake(screen))
        QCOMPARE(f->handed, handed);
}

// Every entry here leads to mm_SystemDefault, which needs the edit flag of right 49. The button
// names match the rows SY 3, SO 15, IN 13 and PO 14 of panelAndMenuCommands_data().
void TestPanels::optionsRightConfirmedOnce_data() {
    QTest::addColumn<QString>("entry");  // a menu entry's object name or a panel button's
    QTest::newRow("File menu") << "mnuOptions_1";
    QTest::newRow("Company panel") << "btnSy_3";
    QTest::newRow("Sales Orders panel") << "btnSo_15";
    QTest::newRow("Inventory panel") << "btnIn_13";
    QTest::newRow("Purchase Orders panel") << "btnPo_14";
}

void TestPanels::optionsRightConfirmedOnce() {
    QFETCH(QString, entry);
    // An edit that needs a second user's confirmation asks for it once, whoever opens the screen.
    m_fx->addUser("SUPER", "MANAGER", "BOSS");
    // CLERK has edit off but pwr on for right 49, and that brings up the confirmation form; with
    // pwr at 0, as grant() writes it, the same lack of the edit flag is a plain refusal. The
    // MANAGER row holds the edit flag with which SUPER can confirm.
    m_fx->db.db().execute(
        "INSERT INTO userright (uid, slevel, vwr, adr, edr, vdr, pwr) VALUES ('49', 'CLERK', 1, 0, "
        "0, 0, 1), ('49', 'MANAGER', 1, 1, 1, 1, 1)");
    Dialogs::Script script;
    // The handler has to be set before the entry is triggered, because the form appears while
    // trigger() or click() is still running. It types the second user's name and password in lower
    // case, although they were added in capitals, and Return in the last field submits them.
    script.onForm("mm_msgop", [](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>("Text1"), "super");
        QTest::keyClicks(d.findChild<QLineEdit*>("Text2"), "boss");
        QTest::keyClick(d.findChild<QLineEdit*>("Text2"), Qt::Key_Return);
    });
    // The column holds names of both kinds, so an action is looked for first and a button after
    // that. findChild() also filters by type, so one kind cannot be taken for the other.
    if (auto* a = m_fx->window->findChild<QAction*>(entry))
        a->trigger();
    else if (auto* b = m_fx->window->findChild<QPushButton*>(entry))
        b->click();
    else
        QFAIL(qPrintable(entry));
    // Nothing pending shows that the handler was used, so the form did appear; the count of one
    // then shows that it did not appear twice.
    QCOMPARE(script.pending(), 0);
    QCOMPARE(script.calls(Dialogs::CallKind::Form).size(), 1);
    QVERIFY(desk::openScreen("mm_SystemDefault"));
}

// Digit keys count from 1 while panel indexes count from 0: key 3 in SO runs index 2, so_frmsocrd,
// and key 6 runs index 5, ar_frmcust. Key 9 in IN would be index 8, which no row of the IN panel
// has, as its indexes run from 0 to 3 and from 11 to 13.
void TestPanels::digitKeys_data() {
    QTest::addColumn<QString>("module");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("screen");  // empty: nothing opens
    QTest::newRow("3 in sales orders") << "SO" << int(Qt::Key_3) << "so_frmsocrd";
    QTest::newRow("6 in sales orders") << "SO" << int(Qt::Key_6) << "ar_frmcust";
    QTest::newRow("0 opens nothing") << "SO" << int(Qt::Key_0) << "";
    QTest::newRow("beyond the buttons") << "IN" << int(Qt::Key_9) << "";
    QTest::newRow("letter chooses the module, not a screen") << "AR" << int(Qt::Key_B) << "";
}

void TestPanels::digitKeys() {
    QFETCH(QString, module);
    QFETCH(int, key);
    QFETCH(QString, screen);
    // Only the row with key 3 needs this right; SO 5 opens the customer screen without one.
    grant(15, "VIEW");  // the sales credit memo's
    Dialogs::Script script;
    m_fx->window->showModule(module);
    QTest::keyClick(m_fx->window.get(), Qt::Key(key));
    // Compares every registered name, so a key that opens the wrong screen fails just like a key
    // that opens none. In the rows with no screen each name has to be closed.
    for (const QString& name : kScreens)
        QCOMPARE(desk::openScreen(name) != nullptr, name == screen);
    // This row starts on AR, so finding SO shown proves that the letter changed the panel.
    if (key == Qt::Key_B)
        QCOMPARE(m_fx->window->shownModule(), "SO");
}

void TestPanels::unbuiltScreenShowsPlaceholder() {
    // Takes away the fakes from init(). They cover all the candidates below, so hasScreen() would
    // otherwise find each of them.
    desk::resetScreens();
    // The first panel entry whose screen is not built yet, so the case outlives each new form.
    struct Entry {
        const char* module;
        int index;
        const char* screen;
        int right;
    };
    // Tried in this order until one has no registered screen. Each entry repeats the module,
    // index, screen and right of a row in panelAndMenuCommands_data() and has to follow changes
    // there.
    const Entry candidates[] = {{"PO", 3, "ap_frmprePay", 38},
                                {"PO", 4, "ap_frmprepayapply", 39},
                                {"AP", 4, "ap_frmDebitapply", 30},
                                {"AP", 11, "ap_frmBegBal", 32},
                                {"AR", 3, "ar_frmBounce", 3}};
    const Entry* unbuilt = nullptr;
    for (const Entry& e : candidates)
        if (!desk::hasScreen(QString::fromLatin1(e.screen))) {
            unbuilt = &e;
            break;
        }
    if (!unbuilt)
        QSKIP("every candidate screen is built");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // Granted first, so that the single message counted below is the placeholder's and not a
    // refusal.
    grant(unbuilt->right, "VIEW");
    m_fx->window->runPanelCommand(QString::fromLatin1(unbuilt->module), unbuilt->index);
    QCOMPARE(script.messages().size(), 1);
    // Only the ending is compared, since any of the candidates may be the one that is shown.
    QVERIFY(script.messages().first().endsWith(": not built yet."));
    QVERIFY(!desk::openScreen(QString::fromLatin1(unbuilt->screen)));
}

void TestPanels::openScreenIsBroughtForward() {
    Dialogs::Script script;
    // The screen's own right, whichever entry opens it.
    m_fx->db.db().execute("INSERT INTO userright (uid, slevel, vwr) VALUES ('33', 'CLERK', 1)");
    // Expense Code Setup while the account screen is open from Income Code Setup: the same
    // screen as it stands.
    m_fx->window->runPanelCommand("AR", 15);
    FakeScreen* first = fake("gl_frmAcct");
    QVERIFY(first);
    // Minimized so that being brought forward leaves something to check: the second command has to
    // lift this state.
    first->setWindowState(Qt::WindowMinimized);
    m_fx->window->runPanelCommand("AP", 14);
    // The same pointer means that no second widget was made, and the "Income" of the first opening
    // is still in place although AP 14 hands nothing.
    QCOMPARE(fake("gl_frmAcct"), first);
    QCOMPARE(first->handed, "Income");
    QVERIFY(!first->isMinimized());
    // Closed, it opens anew with nothing handed.
    first->close();
    // QTRY_VERIFY runs the event loop while it waits, so a deletion left to the loop can take
    // place. From here on first may dangle and must not be used.
    QTRY_VERIFY(!desk::openScreen("gl_frmAcct"));
    m_fx->window->runPanelCommand("AP", 14);
    QVERIFY(fake("gl_frmAcct"));
    // The old fake would still read "Income", so an empty value proves that this is a new one.
    QCOMPARE(fake("gl_frmAcct")->handed, QString());
}

// Sends the events straight to the buttons, so the place of the real pointer does not matter. The
// Sales Orders button gets the same Enter event as a control: only the purchase button may change
// its style sheet.
void TestPanels::purchasePanelLightsUnderThePointer() {
    auto* po = m_fx->window->findChild<QPushButton*>("btnPo_1");
    auto* so = m_fx->window->findChild<QPushButton*>("btnSo_1");
    for (QPushButton* b : {po, so}) {
        QEvent enter(QEvent::Enter);
        // sendEvent() delivers at once and does not take ownership, which is why the event can
        // live on the stack.
        QCoreApplication::sendEvent(b, &enter);
    }
    QCOMPARE(po->styleSheet(), "background-color: rgb(250, 216, 78);");
    QCOMPARE(so->styleSheet(), QString());
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(po, &leave);
    // Leaving has to clear the style sheet altogether, back to the button's normal look.
    QCOMPARE(po->styleSheet(), QString());
}

// The Q_OBJECT classes are declared in this source file, so the moc output has to be included
// here, after them.
QTEST_MAIN(TestPanels)
#include "tst_panels.moc"
