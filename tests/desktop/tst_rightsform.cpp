/*
 * Tests the form that edits a security level's rights, and the tick rules behind its check boxes.
 * The rules are first run on RightTicks alone; the form is then driven by clicks while a script
 * answers its dialogs. The form lists report programs from a folder when it is built, so a test
 * that needs them copies them there before opening it. From the form the ticks go into userright
 * rows, one for each listed right, and the tests follow them back through a second form and
 * through the report programs' own check. ADMIN, colliding right ids, deletion and key look-up are
 * covered as special cases.
 */
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>

#include "base/Recordset.h"

#include "base/Workstation.h"
#include "common/ReportBase.h"
#include "common/ReportServer.h"
#include "desktop/sy/RightTicks.h"
#include "desktop/sy/mm_frmUserRight.h"
#include "tests/desktop/MasterFormFixture.h"

using rights::RightTicks;
using rights::Tick;

// Lets the QTest columns of tick steps and expected ticks hold lists of int.
Q_DECLARE_METATYPE(QList<int>)

// The rights form: the tick rules, the three lists of rights rows and a level's round trip.
class TestRightsForm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void tickRules_data();
    void tickRules();
    void reportTicksExcludeEachOther();
    void markAll();
    void roundTripWithProgramIds();
    void adminLevelIsNotChanged();
    void adminRightsOfTheListedPrograms();
    void desktopRightsOfTheEmptyDatabase();
    void collidingRightIdsRefused_data();
    void collidingRightIdsRefused();
    void levelDeletedWhileUsersCarryIt();
    void keyLookUp();
    void render();

private:
    // The report programs in the fixture's Reports folder, the one without version
    // information included.
    void installReports() {
        // QFile::copy() does not overwrite, so a second call on the same fixture would fail. A
        // failing QVERIFY marks the test as failed but returns only from this helper.
        const QDir from(QStringLiteral(SETUP_REPORTS_DIR));
        for (const QString& name : from.entryList(QDir::Files))
            QVERIFY(QFile::copy(from.filePath(name), m_fx->fx.reportsFolder() + '/' + name));
    }
    QList<desk::AddOnRow> addOns() const {
        desk::AddOnRow payroll;
        payroll.folder = "Payroll";
        payroll.description = "Payroll Entry";
        // Twelve characters on purpose: the right id takes the first ten, so the rows are stored
        // under PAYROLLPLU.
        payroll.productName = "PAYROLLPLUS2";
        return {payroll};
    }
    // The caller owns the form. With the reports installed, building it shows a message about
    // missing version information, so a Dialogs::Script that answers it must already exist.
    std::unique_ptr<mm_frmUserRight> openRights() {
        auto form = std::make_unique<mm_frmUserRight>(nullptr, addOns());
        form->show();
        return form;
    }
    QTableWidget* grid(QWidget* form, const char* name) { return child<QTableWidget>(form, name); }
    // In the fs grid column 1 holds the caption, 2 the View tick, 3 the AFP tick and 4 the right
    // id. The cell must exist, as the item is used without a null check.
    static bool ticked(QTableWidget* g, int row, int column) {
        return g->item(row, column)->checkState() == Qt::Checked;
    }
    // Finds a program by its right id, because row numbers shift when the folder gains a program.
    // It returns -1 when the id is not listed; ticked() has no item for that row, so look up only
    // ids known to be there.
    static int rowOf(QTableWidget* g, const QString& uid) {
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->item(r, 4)->text() == uid)
                return r;
        return -1;
    }
    // A user's click on a tick cell of a grid.
    static void tickCell(QTableWidget* g, int row, int column, bool on) {
        // Setting the check state makes the table emit itemChanged, which lets the form apply its
        // rules as it would for a click. Setting the state a cell already has emits nothing.
        g->item(row, column)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    QCheckBox* box(QWidget* form, const char* tick, int row) {
        // The check boxes are named by tick and right id, such as "ckedit(13)".
        return child<QCheckBox>(form, qPrintable(QString("%1(%2)").arg(tick).arg(row)));
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestRightsForm::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestRightsForm::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    m_fx->numbering("no_userright", 2);
}

void TestRightsForm::cleanup() {
    // The report server goes first, since its configuration file and database belong to the
    // fixture.
    report::gReportServer.reset();
    m_fx.reset();
}

void TestRightsForm::tickRules_data() {
    // Steps: tick * 2 + on, in order; expected: Edit, Add, View, AFP, Void.
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<QList<int>>("expected");
    // Packs a tick and its new state into one int, which tickRules() unpacks: View has index 2, so
    // ticking it is 2 * 2 + 1 = 5, and 5 / 2 gives 2 again while 5 % 2 gives on.
    auto step = [](Tick t, bool on) { return int(t) * 2 + (on ? 1 : 0); };
    QTest::newRow("edit ticks add and view, clears afp")
        << 0 << QList<int>{step(rights::Afp, true), step(rights::Edit, true)}
        << QList<int>{1, 1, 1, 0, 0};
    // Edit first gives 1, 1, 1, 0, 0. AFP then takes away Edit alone, so Add and View stay.
    QTest::newRow("afp then clears edit, keeps view")
        << 0 << QList<int>{step(rights::Edit, true), step(rights::Afp, true)}
        << QList<int>{0, 1, 1, 1, 0};
    // Add brought View with it, and View cannot be cleared while Add still needs it.
    QTest::newRow("view stays while add is ticked")
        << 13 << QList<int>{step(rights::Add, true), step(rights::View, false)}
        << QList<int>{0, 1, 1, 0, 0};
    QTest::newRow("view clears when nothing more is granted")
        << 13 << QList<int>{step(rights::View, true), step(rights::View, false)}
        << QList<int>{0, 0, 0, 0, 0};
    // Add appears in the result although Void asks only for View and Edit, because ticking Edit
    // brings Add. Edit also clears the AFP set in the first step.
    QTest::newRow("void ticks view and edit")
        << 26 << QList<int>{step(rights::Afp, true), step(rights::Void, true)}
        << QList<int>{1, 1, 1, 0, 1};
    QTest::newRow("clearing edit changes nothing else")
        << 0 << QList<int>{step(rights::Edit, true), step(rights::Edit, false)}
        << QList<int>{0, 1, 1, 0, 0};
    // For right 42 View brings Edit but not Add, and the next row shows that clearing View takes
    // Edit away again.
    QTest::newRow("bank journal: edit follows view")
        << 42 << QList<int>{step(rights::View, true)} << QList<int>{1, 0, 1, 0, 0};
    QTest::newRow("bank journal: cleared with view")
        << 42 << QList<int>{step(rights::View, true), step(rights::View, false)}
        << QList<int>{0, 0, 0, 0, 0};
    QTest::newRow("bank reconcile: add ticks view and edit")
        << 44 << QList<int>{step(rights::Add, true)} << QList<int>{1, 1, 1, 0, 0};
    // AFP brings View, and for right 44 View brings Edit. AFP therefore leaves Edit ticked here,
    // unlike right 0 above, where it clears it.
    QTest::newRow("bank reconcile: afp keeps edit with view")
        << 44 << QList<int>{step(rights::Afp, true)} << QList<int>{1, 0, 1, 1, 0};
    QTest::newRow("allow cost view: edit follows view")
        << 53 << QList<int>{step(rights::View, true)} << QList<int>{1, 0, 1, 0, 0};
}

void TestRightsForm::tickRules() {
    QFETCH(int, row);
    QFETCH(QList<int>, steps);
    QFETCH(QList<int>, expected);
    RightTicks ticks;
    for (int s : steps)
        ticks.set(row, Tick(s / 2), s % 2 == 1);
    QList<int> got;
    for (int t = 0; t < rights::kTicks; ++t)
        got << (ticks.tick(row, Tick(t)) ? 1 : 0);
    QCOMPARE(got, expected);
    // A rule works within its own right, so the ticks of every other right must still be clear.
    for (int other = 0; other < rights::kDesktopRights; ++other)
        if (other != row)
            for (int t = 0; t < rights::kTicks; ++t)
                QVERIFY(!ticks.tick(other, Tick(t)));
}

void TestRightsForm::reportTicksExcludeEachOther() {
    bool view = false, afp = false;
    // Both flags are passed by reference, and ticking one clears the other. Clearing a tick does
    // not set the other, so both may end up off.
    RightTicks::setReportTick(view, afp, rights::View, true);
    QVERIFY(view && !afp);
    RightTicks::setReportTick(view, afp, rights::Afp, true);
    QVERIFY(!view && afp);
    RightTicks::setReportTick(view, afp, rights::Afp, false);
    QVERIFY(!view && !afp);

    // On the form, in an entry; the add-on grid has no such rule.
    installReports();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openRights();
    // The entry has to be open first: in view mode the ticks cannot be changed.
    click(form.get(), "btnAdd");
    QTableWidget* fs = grid(form.get(), "fs");
    tickCell(fs, 0, 2, true);
    tickCell(fs, 0, 3, true);
    QVERIFY(!ticked(fs, 0, 2) && ticked(fs, 0, 3));
    tickCell(fs, 0, 2, true);
    QVERIFY(ticked(fs, 0, 2) && !ticked(fs, 0, 3));
    QTableWidget* fP = grid(form.get(), "fP");
    tickCell(fP, 0, 2, true);
    tickCell(fP, 0, 3, true);
    QVERIFY(ticked(fP, 0, 2) && ticked(fP, 0, 3));
    click(form.get(), "btnCancel");
}

void TestRightsForm::markAll() {
    RightTicks ticks;
    ticks.markAll();
    for (const rights::DesktopRight& r : rights::desktopRights()) {
        for (Tick t : {rights::Edit, rights::Add, rights::View})
            QVERIFY2(ticks.tick(r.id, t), r.caption);
        // Marking all sets Void only for rights that show a Void box, and it leaves AFP off, as
        // AFP and Edit exclude each other for most rights.
        QCOMPARE(ticks.tick(r.id, rights::Void), r.shows(rights::Void));
        QVERIFY(!ticks.tick(r.id, rights::Afp));
    }

    installReports();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openRights();
    click(form.get(), "btnAdd");
    QTableWidget* fs = grid(form.get(), "fs");
    QTableWidget* fP = grid(form.get(), "fP");
    // AFP is ticked before marking all to show that marking leaves it alone. Row 1 then has View
    // and AFP together, which a click on either cell would not allow.
    tickCell(fs, 1, 3, true);
    click(form.get(), "btnMarkAll");
    QVERIFY(box(form.get(), "ckedit", 0)->isChecked());
    QVERIFY(box(form.get(), "ckvoid", 47)->isChecked());
    QVERIFY(box(form.get(), "ckview", 53)->isChecked());
    for (int r = 0; r < fs->rowCount(); ++r)
        QVERIFY(ticked(fs, r, 2));
    QVERIFY(ticked(fs, 1, 3));  // AFP as it was
    // Marking all covers the desktop and report rights but not the add-on grid.
    QVERIFY(!ticked(fP, 0, 2) && !ticked(fP, 0, 3));
    // Unmarking is wider than marking: it also clears the AFP tick that was set by hand on row 1.
    click(form.get(), "btnUnmarkAll");
    QVERIFY(!box(form.get(), "ckview", 0)->isChecked());
    for (int r = 0; r < fs->rowCount(); ++r)
        QVERIFY(!ticked(fs, r, 2) && !ticked(fs, r, 3));
    click(form.get(), "btnCancel");
}

void TestRightsForm::roundTripWithProgramIds() {
    installReports();
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    // Built without openRights(), so that the message can be checked before the form is shown. The
    // script holds a single Ok, as only one program lacks version information.
    auto form = std::make_unique<mm_frmUserRight>(nullptr, addOns());
    // The program without version information, at load.
    QCOMPARE(script.messages(), QStringList{"No Version Info available!"});
    form->show();
    QTableWidget* fs = grid(form.get(), "fs");
    QStringList ids;
    for (int r = 0; r < fs->rowCount(); ++r)
        ids << fs->item(r, 4)->text();
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    QCOMPARE(ids, (QStringList{"araged", "araged15", "dailysummary", "soopencust", "soopenitem"}));
    QCOMPARE(fs->item(0, 1)->text(), QString("Aged Receivables"));
    // View mode shows the ticks without changing them.
    QVERIFY(!box(form.get(), "ckedit", 0)->isEnabled());

    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "clerk");
    setText(form.get(), "txtUname", "Counter staff");
    // The three clicks use three different rules: 13 gets Edit, Add and View, 14 gets AFP and
    // View, and 53 gets View and with it Edit.
    box(form.get(), "ckedit", 13)->click();
    box(form.get(), "ckafp", 14)->click();
    box(form.get(), "ckview", 53)->click();
    for (int r = 0; r < fs->rowCount(); ++r)
        tickCell(fs, r, 2, true);
    tickCell(grid(form.get(), "fP"), 0, 2, true);
    click(form.get(), "btnSave");
    QCOMPARE(form->mode(), 0);
    QCOMPARE(text(form.get(), "txtUid"), QString("CLERK"));
    // One row per listed right, ticked or not: 55 desktop rights, 5 report programs and 1 add-on
    // make 61.
    QCOMPARE(m_fx->fx.db.count("userright", "slevel = 'CLERK'"), 55 + 5 + 1);
    // For a report program or an add-on, the single View tick is stored as 1 in edr, adr, vdr and
    // vwr alike, with AFP's pwr at 0.
    QCOMPARE(m_fx->fx.db.count("userright",
                               "slevel = 'CLERK' AND uid IN ('araged', 'araged15', "
                               "'dailysummary', 'soopencust', 'soopenitem', "
                               "'PAYROLLPLU') AND edr = 1 AND adr = 1 AND vdr = 1 "
                               "AND vwr = 1 AND pwr = 0"),
             6);
    const Recordset cost = m_fx->db().query(
        "SELECT edr, vwr, uname FROM userright WHERE slevel = 'CLERK' AND uid = "
        "'53'");
    QCOMPARE(cost.toInt(u"edr"), 1);
    QCOMPARE(cost.text(u"uname"), QString("Allow Cost View"));
    // With this form gone, the ticks a later form shows can only come from the database.
    form.reset();

    // Each report program's own right check finds its row.
    m_fx->fx.addUser("BOB", "ADMIN", "bobpw");
    m_fx->fx.addUser("CAL", "CLERK", "calpw");
    // checkReportRight() is passed only the program's id, so the user comes from this row, which
    // puts CAL on this computer.
    m_fx->db().execute("INSERT INTO loginuser (computername, userid) VALUES (?, 'CAL')",
                       {Workstation::name()});
    const QString config = m_fx->fx.folder() + "/reportprogram.ini";
    IniFile::write(config, "Access", "DBName", m_fx->fx.db.dataSource());
    IniFile::write(config, "Access", "DBType", "0");
    // The report server is built from the configuration file, so the entries above must be written
    // first.
    report::gReportServer = std::make_unique<report::clsServer>(config);
    for (const QString& id : ids)
        QVERIFY2(report::checkReportRight(id), qPrintable(id));

    // A program copied in later shows unticked; the others keep theirs.
    QVERIFY(QFile::copy(m_fx->fx.reportsFolder() + "/araged", m_fx->fx.reportsFolder() + "/arnew"));
    // The first script's only Ok is used up, and opening the form again repeats the version
    // message.
    script.acknowledgeOkBoxes();
    form = openRights();
    fs = grid(form.get(), "fs");
    // The level was saved as CLERK; the lower-case key must find it too.
    form->showscreen("clerk");
    QVERIFY(form->recordShown());
    QCOMPARE(text(form.get(), "txtUname"), QString("Counter staff"));
    QCOMPARE(fs->rowCount(), 6);
    // Rows are looked up by id, as the added program may have moved the others.
    for (const QString& id : ids)
        QVERIFY2(ticked(fs, rowOf(fs, id), 2), qPrintable(id));
    QVERIFY(!ticked(fs, rowOf(fs, "arnew"), 2));
    QVERIFY(ticked(grid(form.get(), "fP"), 0, 2));
    const auto& t = form->ticks();
    QVERIFY(t.tick(13, rights::Edit) && t.tick(13, rights::Add) && t.tick(13, rights::View));
    QVERIFY(!t.tick(14, rights::Edit) && t.tick(14, rights::Afp) && t.tick(14, rights::View));
    QVERIFY(t.tick(53, rights::View));
    // Right 0 was never ticked. Its row exists all the same, and its zeros must read back as no
    // tick.
    QVERIFY(!t.tick(0, rights::View));
    QVERIFY(box(form.get(), "ckedit", 13)->isChecked());
}

void TestRightsForm::adminLevelIsNotChanged() {
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openRights();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "admin");
    click(form.get(), "btnSave");
    QCOMPARE(script.messages().last(),
             QString("Cannot use 'ADMIN' Security Level. Enter a different Security Level."));
    // The refused save leaves the form in its entry, with 'admin' recognised in lower case, so the
    // user can enter another level or cancel.
    QCOMPARE(form->mode(), 1);
    click(form.get(), "btnCancel");

    // Shown with every right marked.
    form->showscreen("ADMIN");
    QVERIFY(form->recordShown());
    QVERIFY(form->ticks().tick(46, rights::Void));
    click(form.get(), "btnEdit");
    QCOMPARE(script.messages().last(), QString("Cannot edit 'ADMIN' user right!"));
    QCOMPARE(script.log().last().icon, MsgIcon::Critical);
    QCOMPARE(form->mode(), 0);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages().last(), QString("Cannot delete 'ADMIN' user right!"));
    // The refusal replaces the usual question before a deletion, and the level's record is still
    // there.
    QCOMPARE(m_fx->fx.db.count("usersecuritytable", "uid = 'ADMIN'"), 1);
}

// The level ADMIN has a row of every right of each program the form lists, so that it shows
// them ticked as it shows the desktop rights; the rows it has keep what they hold.
void TestRightsForm::adminRightsOfTheListedPrograms() {
    installReports();
    // A row with vwr 0 that exists before the form opens; it must come through unchanged.
    m_fx->fx.addRight("ADMIN", "soopenitem", "Kept as it was", 0);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openRights();
    const QString programs =
        "slevel = 'ADMIN' AND uid IN ('araged', 'araged15', 'dailysummary', 'soopencust', "
        "'PAYROLLPLU') AND vwr = 1 AND adr = 1 AND edr = 1 AND vdr = 1 AND pwr = 0";
    // Opening the form is enough to add the rows, with no save: four report programs and the
    // add-on make 5, with soopenitem left out because its row already existed.
    QCOMPARE(m_fx->fx.db.count("userright", programs), 5);
    QCOMPARE(m_fx->db()
                 .query("SELECT uname FROM userright WHERE slevel = 'ADMIN' AND uid = 'PAYROLLPLU'")
                 .text(u"uname"),
             QString("Payroll Entry"));
    QCOMPARE(m_fx->fx.db.count("userright", "slevel = 'ADMIN' AND uid = 'soopenitem' AND vwr = 0"),
             1);
    // The kept soopenitem row is one of the 5 report rows, so the total is 61 and no right is
    // stored twice.
    QCOMPARE(m_fx->fx.db.count("userright", "slevel = 'ADMIN'"), 55 + 5 + 1);
    form->showscreen("ADMIN");
    QVERIFY(form->recordShown());
    QTableWidget* fs = grid(form.get(), "fs");
    QVERIFY(ticked(fs, rowOf(fs, "araged"), 2));
    QVERIFY(ticked(grid(form.get(), "fP"), 0, 2));
    for (const rights::DesktopRight& r : rights::desktopRights())
        QVERIFY2(form->ticks().tick(r.id, rights::View), r.caption);
    form.reset();
    // The next opening finds nothing to add.
    form = openRights();
    QCOMPARE(m_fx->fx.db.count("userright", "slevel = 'ADMIN'"), 55 + 5 + 1);
}

// The empty database's rows of ADMIN are the form's desktop rights, id and caption.
void TestRightsForm::desktopRightsOfTheEmptyDatabase() {
    // uid is text, so without the cast "10" would sort before "2" and the rows would not line up
    // with the list from desktopRights().
    Recordset rows = m_fx->db().query(
        "SELECT uid, uname FROM userright WHERE slevel = 'ADMIN' ORDER BY CAST(uid AS INTEGER)");
    // Comparing the counts first keeps the loop below from running past the last row.
    QCOMPARE(rows.recordCount(), rights::kDesktopRights);
    for (const rights::DesktopRight& r : rights::desktopRights()) {
        QCOMPARE(rows.text(u"uid"), QString::number(r.id));
        QCOMPARE(rows.text(u"uname"), QString::fromLatin1(r.caption));
        rows.moveNext();
    }
}

// Two rows under one right id cannot both be stored: the save names both and writes nothing.
void TestRightsForm::collidingRightIdsRefused_data() {
    QTest::addColumn<QStringList>("productNames");  // of the add-on programs listed
    QTest::addColumn<QString>("message");
    const QString head = "Cannot save this Security Level: ";
    QTest::newRow("an add-on named by a desktop right's number")
        << QStringList{"40"}
        << head +
               "the desktop right 'Deposit to Bank' and the add-on program 'Add-on 1' have the "
               "same right ID '40'. Nothing is saved.";
    // The ids collide although the program's is 'araged': case makes no difference. The message
    // gives the id as the add-on spells it.
    QTest::newRow("an add-on named as a report program")
        << QStringList{"ARAGED"}
        << head +
               "the report program 'Aged Receivables' and the add-on program 'Add-on 1' have "
               "the same right ID 'ARAGED'. Nothing is saved.";
    // The names differ only in their twelfth character, so both are cut to PAYROLLPLU.
    QTest::newRow("two add-ons alike in their first ten characters")
        << QStringList{"PAYROLLPLUS2", "PAYROLLPLUS3"}
        << head +
               "the add-on program 'Add-on 1' and the add-on program 'Add-on 2' have the same "
               "right ID 'PAYROLLPLU'. Nothing is saved.";
}

void TestRightsForm::collidingRightIdsRefused() {
    QFETCH(QStringList, productNames);
    QFETCH(QString, message);
    installReports();
    QList<desk::AddOnRow> addOns;
    for (const QString& name : productNames) {
        desk::AddOnRow a;
        a.folder = "extra";
        // The number is taken before the row is appended, so the first add-on is 'Add-on 1', as
        // the expected messages name it.
        a.description = QString("Add-on %1").arg(addOns.size() + 1);
        a.productName = name;
        addOns << a;
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = std::make_unique<mm_frmUserRight>(nullptr, addOns);
    form->show();
    // Counted after the form has opened, because opening adds ADMIN's missing rows and an earlier
    // count would not match at the end.
    const int rights = m_fx->fx.db.count("userright");
    // Drops the version message shown at opening, so that the log holds only what the save
    // reports.
    script.clearLog();
    click(form.get(), "btnAdd");
    setText(form.get(), "txtUid", "CLERK");
    box(form.get(), "ckview", 0)->click();
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{message});
    QCOMPARE(script.log().last().icon, MsgIcon::Critical);
    // The entry stays open, and neither the level nor any of its rights has been written, not even
    // those that do not collide.
    QCOMPARE(form->mode(), 1);
    QCOMPARE(m_fx->fx.db.count("usersecuritytable", "uid = 'CLERK'"), 0);
    QCOMPARE(m_fx->fx.db.count("userright"), rights);
    click(form.get(), "btnCancel");
}

void TestRightsForm::levelDeletedWhileUsersCarryIt() {
    m_fx->db().execute("INSERT INTO usersecuritytable (uid, uname) VALUES ('CLERK', 'Clerk')");
    m_fx->fx.addRight("CLERK", "0", "Customer", 1);
    // The reports are not installed here, so the form does not list araged; the deletion must
    // remove this row as well.
    m_fx->fx.addRight("CLERK", "araged", "Aged Receivables", 1);
    m_fx->fx.addUser("BOB", "ADMIN", "bobpw");
    m_fx->fx.addUser("CAL", "CLERK", "calpw");
    Dialogs::Script script;
    auto form = openRights();
    form->showscreen("CLERK");
    QVERIFY(form->ticks().tick(0, rights::View));
    // One Yes is enough: the user who carries the level causes no second question.
    script.answer(MsgAnswer::Yes);
    click(form.get(), "btnDelete");
    QCOMPARE(script.messages(), QStringList{"Delete Current Security Level Info ?"});
    QVERIFY(!form->recordShown());
    QCOMPARE(m_fx->fx.db.count("usersecuritytable", "uid = 'CLERK'"), 0);
    QCOMPARE(m_fx->fx.db.count("userright", "slevel = 'CLERK'"), 0);
    // Deleting the level does not touch its users; CAL keeps the name of a level that no longer
    // exists.
    QCOMPARE(m_fx->db().query("SELECT slevel FROM userinfo WHERE uid = 'CAL'").text(u"slevel"),
             QString("CLERK"));
}

void TestRightsForm::keyLookUp() {
    m_fx->db().execute("INSERT INTO usersecuritytable (uid, uname) VALUES ('CLERK', 'Clerk')");
    Dialogs::Script script;
    auto form = openRights();
    auto* key = child<QLineEdit>(form.get(), "txtUid");
    key->setText("CLERK");
    // Called directly, so the look-up does not depend on the focus really moving in a test window.
    form->txtUid_LostFocus();
    QVERIFY(form->recordShown());
    QCOMPARE(text(form.get(), "txtUname"), QString("Clerk"));
    // The level shown and unchanged: nothing more.
    form->txtUid_LostFocus();
    // Leaving the unchanged key must not open a dialog. The log can be compared with 0 because no
    // reports are installed, so opening the form showed no message either.
    QCOMPARE(script.log().size(), 0);
    key->setText("SALES");
    script.answer(MsgAnswer::No);
    form->txtUid_LostFocus();
    QCOMPARE(script.messages(),
             QStringList{"User Security : SALES not found! Do you want to add ?"});
    // Answering No starts no new level and also takes the CLERK record off the form.
    QVERIFY(!form->recordShown());
}

void TestRightsForm::render() {
    installReports();
    m_fx->db().execute("INSERT INTO usersecuritytable (uid, uname) VALUES ('CLERK', 'Clerk')");
    m_fx->fx.addRight("CLERK", "13", "Sales Order", 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    auto form = openRights();
    form->showscreen("CLERK");
    // The images go to the fixture's folder unless the variable names another one. That folder
    // must already exist, since saving an image does not create it.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    auto* tabs = child<QTabWidget>(form.get(), "Tab1");
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        QVERIFY(form->grab().save(dir + QString("/mm_frmUserRight_view%1.png").arg(i + 1)));
    }
    click(form.get(), "btnEdit");
    // The loop above ends on the last tab, so the first one is chosen again for the picture in
    // edit mode.
    tabs->setCurrentIndex(0);
    QVERIFY(form->grab().save(dir + "/mm_frmUserRight_edit1.png"));
    click(form.get(), "btnCancel");
}

QTEST_MAIN(TestRightsForm)
#include "tst_rightsform.moc"
