/*
 * Opens the two default bank screens on a seeded set of ledger accounts, picks entries in their
 * grids as a user would, saves, and reads the tables back. One screen keeps its rows in
 * apcheckdefault, the other in bankdepositdefault, and both offer accounts from glacct. init()
 * builds a new fixture before each test or data row, so a saved change stays within its test. The
 * last tests measure the opened windows and write pictures of them.
 */
#include <QHeaderView>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include "desktop/Screens.h"
#include "desktop/ap/ap_frmDefaultDeposit.h"
#include "desktop/ba/ba_frmDefaultDeposit.h"
#include "tests/desktop/MasterFormFixture.h"
#include "tests/support/Refusals.h"
#include "ui/Dialogs.h"
#include "ui/WindowSurface.h"
#include "ui/grid/SpreadGrid.h"

// The default bank accounts of the outgoing payments and of the deposits of receipts.
class TestDefaultDeposit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsAndRows();
    void pairedChoices_data();
    void pairedChoices();
    void saveUnchangedRewritesTheRows();
    void unknownSubTypeChangesNothing();
    void opensOnlyWithItsEditRight();
    void depositDefaultsShownAndSaved();
    void opensWholeWhereTheScreenHasRoom_data();
    void opensWholeWhereTheScreenHasRoom();
    void render();

private:
    // Reads the payment defaults as "type|number|name|sequence" in sequence order, so CHECK is
    // entry 0 and CASH entry 1.
    QStringList stored() {
        Recordset r = m_fx->db().query(QStringLiteral(
            "SELECT paysubtype, uid, uname, sequenceno FROM apcheckdefault ORDER BY sequenceno"));
        QStringList out;
        for (; !r.eof(); r.moveNext())
            out << QStringList{r.text(u"paysubtype"), r.text(u"uid"), r.text(u"uname"),
                               r.text(u"sequenceno")}
                       .join(u'|');
        return out;
    }
    grid::SpreadGrid* gridOf(QWidget* form) { return child<grid::SpreadGrid>(form, "fGrid"); }
    // The user picks entry i of a row's list in a column.
    void pick(grid::SpreadGrid* g, int col, int row, int i) {
        // The signal is emitted by hand after the index is set, because the form's pairing of
        // number and name is to run as it does on a user's choice. Grid calls take the column
        // before the row.
        g->sheet().setComboIndex(col, row, i);
        emit g->comboSelChange(col, row);
    }
    std::unique_ptr<MasterFormFixture> m_fx;
};

void TestDefaultDeposit::initTestCase() {
    // A skip in initTestCase() skips the whole class, so init() is not reached on a server engine.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestDefaultDeposit::init() {
    m_fx = std::make_unique<MasterFormFixture>();
    Connection& db = m_fx->db();
    // The accounts the fixture brings are removed, so the lists can be compared in full with the
    // ones added below.
    db.execute(QStringLiteral("DELETE FROM glacct"));
    // Inserted out of order, with one income account among them: the lists must sort the banks and
    // leave 4000 out.
    for (const char* row : {"1030|Third Bank|Bank", "1010|First Bank|Bank", "1020|Second Bank|Bank",
                            "4000|Sales|Income"}) {
        const QStringList f = QString::fromLatin1(row).split(u'|');
        db.execute(QStringLiteral("INSERT INTO glacct (uid, uname, accttype) VALUES (?, ?, ?)"),
                   {f.at(0), f.at(1), f.at(2)});
    }
    db.execute(
        QStringLiteral("UPDATE apcheckdefault SET uid = '1020', uname = 'Second Bank' "
                       "WHERE paysubtype = 'CHECK'"));
    // CASH points at an account that exists but is not a bank, the case in which a row opens
    // blank.
    db.execute(QStringLiteral(
        "UPDATE apcheckdefault SET uid = '4000', uname = 'Sales' WHERE paysubtype = 'CASH'"));
}

void TestDefaultDeposit::cleanup() {
    m_fx.reset();
}

void TestDefaultDeposit::listsAndRows() {
    auto form = openForm<ap_frmDefaultDeposit>();
    grid::SpreadGrid* g = gridOf(form.get());
    QCOMPARE(g->maxRows(), 7);
    // Entry 0 is the empty choice, so 1010, 1020 and 1030 are entries 1 to 3; pick() counts the
    // same way.
    QCOMPARE(g->sheet().comboItems(2, 1), (QStringList{"", "1010", "1020", "1030"}));
    QCOMPARE(g->sheet().comboItems(3, 7),
             (QStringList{"", "First Bank", "Second Bank", "Third Bank"}));
    QStringList types;
    for (int r = 1; r <= 7; ++r)
        types << g->getText(1, r);
    QCOMPARE(types, (QStringList{"CHECK", "CASH", "VISA", "MASTER", "AMEX", "DISCOVER", "OTHER"}));
    QCOMPARE(g->getText(2, 1), QStringLiteral("1020"));
    QCOMPARE(g->getText(3, 1), QStringLiteral("Second Bank"));
    // No longer a bank account.
    QCOMPARE(g->getText(2, 2), QString());
    QCOMPARE(g->getText(3, 2), QString());
}

void TestDefaultDeposit::pairedChoices_data() {
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("name");
    // Picking in either column must fill the other: entry 3 of the numbers is 1030 and brings
    // Third Bank, entry 1 of the names is First Bank and brings 1010.
    QTest::newRow("number") << 2 << 3 << "1030"
                            << "Third Bank";
    QTest::newRow("name") << 3 << 1 << "1010"
                          << "First Bank";
    // The empty entry clears both cells of a row that opened with 1020, and the row is saved
    // without a bank.
    QTest::newRow("the empty entry") << 2 << 0 << ""
                                     << "";
}

void TestDefaultDeposit::pairedChoices() {
    QFETCH(int, col);
    QFETCH(int, entry);
    QFETCH(QString, number);
    QFETCH(QString, name);
    auto form = openForm<ap_frmDefaultDeposit>();
    grid::SpreadGrid* g = gridOf(form.get());
    pick(g, col, 1, entry);
    QCOMPARE(g->getText(2, 1), number);
    QCOMPARE(g->getText(3, 1), name);
    Dialogs::Script script;
    // The answer is queued ahead, since the message comes up while the click is still being
    // handled.
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{QStringLiteral("Default Bank saved successfully!")});
    // For the first data row this reads "CHECK|1030|Third Bank|1": the pair changes, the type and
    // its sequence stay.
    QCOMPARE(stored().first(), "CHECK|" + number + u'|' + name + "|1");
}

void TestDefaultDeposit::saveUnchangedRewritesTheRows() {
    auto form = openForm<ap_frmDefaultDeposit>();
    // Taken before the save; apart from the CASH row replaced below, the save must give back the
    // same text.
    QStringList before = stored();
    // The row whose account is no longer a bank account is saved as shown: without one.
    before[1] = QStringLiteral("CASH|||2");
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(), QStringList{QStringLiteral("Default Bank saved successfully!")});
    QCOMPARE(script.beeps(), 1);
    QCOMPARE(stored(), before);
}

void TestDefaultDeposit::unknownSubTypeChangesNothing() {
    auto form = openForm<ap_frmDefaultDeposit>();
    // Deleted after the form has loaded, so the grid still shows an AMEX row that the table no
    // longer has.
    m_fx->db().execute(QStringLiteral("DELETE FROM apcheckdefault WHERE paysubtype = 'AMEX'"));
    const QStringList before = stored();
    // CHECK is changed to 1010 in row 1, well before AMEX in row 5. The save must therefore leave
    // no trace of the rows it handles ahead of the failing one.
    pick(gridOf(form.get()), 2, 1, 1);
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(
        script.messages(),
        QStringList{QStringLiteral("Error : Pay Sub Type : AMEX not found ! Update canceled !")});
    // An update kept for CHECK would show here as 1010 in place of 1020.
    QCOMPARE(stored(), before);
}

// Whatever opens it, the screen asks for the edit right of form 34.
void TestDefaultDeposit::opensOnlyWithItsEditRight() {
    m_fx->fx.addUser("BOB", "CLERK", "pw");
    // The group gets a right on form 34 that does not include editing, so the first attempt is
    // refused although an entry for the form exists.
    m_fx->fx.addRight("CLERK", "34", "Default Bank Setup", 1);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // A refused screen comes back as null; the same call succeeds once edr is set.
    QVERIFY(!desk::showScreen(QStringLiteral("ap_frmDefaultDeposit"), nullptr));
    QCOMPARE(refusalsCut(script.messages()),
             QStringList{QStringLiteral("Access Denied! Need Permission!")});
    m_fx->db().execute(QStringLiteral("UPDATE userright SET edr = 1"));
    QVERIFY(desk::showScreen(QStringLiteral("ap_frmDefaultDeposit"), nullptr));
}

// The receipts' defaults: the rows in sequenceno order, the current name of a renamed bank,
// saved as shown.
void TestDefaultDeposit::depositDefaultsShownAndSaved() {
    Connection& db = m_fx->db();
    // Turns the order round: 1 becomes 7, 7 becomes 1 and 4 stays. A grid that ignored sequenceno
    // would now show the wrong rows.
    db.execute(QStringLiteral("UPDATE bankdepositdefault SET sequenceno = 8 - sequenceno"));
    // The number is a valid bank but the stored name is out of date; glacct calls 1010 First Bank.
    db.execute(
        QStringLiteral("UPDATE bankdepositdefault SET uid = '1010', uname = 'Old Name' "
                       "WHERE paysubtype = 'CASH'"));
    Recordset order =
        db.query(QStringLiteral("SELECT paysubtype FROM bankdepositdefault ORDER BY sequenceno"));
    QStringList expected;
    for (; !order.eof(); order.moveNext())
        expected << order.text(u"paysubtype");
    QCOMPARE(expected.size(), 7);

    auto form = openForm<ba_frmDefaultDeposit>();
    QCOMPARE(form->windowTitle(), QStringLiteral(" Default Deposit Bank Setup"));
    grid::SpreadGrid* g = gridOf(form.get());
    QStringList types;
    for (int r = 1; r <= 7; ++r)
        types << g->getText(1, r);
    QCOMPARE(types, expected);
    // The list counts from 0 and the grid from 1.
    const int cash = int(expected.indexOf(QStringLiteral("CASH"))) + 1;
    QCOMPARE(g->getText(2, cash), QStringLiteral("1010"));
    QCOMPARE(g->getText(3, cash), QStringLiteral("First Bank"));
    // Picked by name, the number follows.
    pick(g, 3, 1, 3);
    QCOMPARE(g->getText(2, 1), QStringLiteral("1030"));
    Dialogs::Script script;
    script.answer(MsgAnswer::Ok);
    click(form.get(), "btnSave");
    QCOMPARE(script.messages(),
             QStringList{QStringLiteral("Bank Deposit Default saved successfully!")});
    // The CASH row was not touched in the grid, yet the save replaces its old name with the
    // current one.
    QCOMPARE(m_fx->fx.db.count("bankdepositdefault",
                               "paysubtype = 'CASH' AND uid = '1010' AND uname = 'First Bank'"),
             1);
    // Row 1 holds the first type in sequence order; its picked bank is stored under that type and
    // its place stays 1.
    QCOMPARE(m_fx->fx.db.count("bankdepositdefault",
                               "paysubtype = ? AND uid = '1030' AND "
                               "uname = 'Third Bank' AND sequenceno = 1",
                               {expected.first()}),
             1);
    // The pictures go to the folder named by the environment variable, or to the fixture's own
    // folder when it is not set.
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    QVERIFY(form->grab().save(dir + "/ba_frmDefaultDeposit.png"));
}

void TestDefaultDeposit::opensWholeWhereTheScreenHasRoom_data() {
    QTest::addColumn<QString>("screen");
    QTest::newRow("deposit banks") << QStringLiteral("ba_frmDefaultDeposit");
    QTest::newRow("check banks") << QStringLiteral("ap_frmDefaultDeposit");
}

// Opened as the desktop opens it, the form is as tall as its wrapped label, its seven rows and
// its commands: nothing scrolls and nothing is cut.
void TestDefaultDeposit::opensWholeWhereTheScreenHasRoom() {
    QFETCH(QString, screen);
    // Made without a parent, so the pointer here owns the window.
    std::unique_ptr<QWidget> form(desk::makeScreen(screen, nullptr));
    QVERIFY(form);
    form->show();
    // Sizes and positions are read only once the window is on the screen, after its layout has
    // been applied.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    WindowSurface* surface = WindowSurface::of(form.get());
    QVERIFY(surface);
    QScrollArea* scroll = surface->scrollArea();
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    // The viewport and the widgets have different parents, so their rectangles are compared in
    // screen coordinates.
    const QRect view(scroll->viewport()->mapToGlobal(QPoint(0, 0)), scroll->viewport()->size());
    for (const char* name : {"Label1", "fGrid", "btnSave", "btnExit"}) {
        auto* w = child<QWidget>(form.get(), name);
        QVERIFY(w);
        // A widget has to lie wholly inside the view; one cut at an edge fails, and its name is
        // printed.
        QVERIFY2(view.contains(QRect(w->mapToGlobal(QPoint(0, 0)), w->size())), name);
    }
    auto* label = child<QLabel>(form.get(), "Label1");
    // A wrapped label needs more height the narrower it is; below heightForWidth() its last line
    // would be cut.
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    grid::SpreadGrid* g = gridOf(form.get());
    QVERIFY(!g->verticalScrollBar()->isVisible());
    // A scroll bar can also be hidden because it is switched off, so the room for seven rows is
    // measured as well. The viewport does not include the column header.
    QVERIFY(g->viewport()->height() >= 7 * g->verticalHeader()->defaultSectionSize());
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    // The suffix keeps this picture apart from those that the other tests save under the plain
    // screen names.
    QVERIFY(form->grab().save(dir + u'/' + screen + QStringLiteral("-opened.png")));
}

// Passes when the picture can be written; how it looks is left to whoever opens it.
void TestDefaultDeposit::render() {
    const QString dir = qEnvironmentVariable("LEDGER_RENDER_DIR", m_fx->fx.folder());
    auto form = openForm<ap_frmDefaultDeposit>();
    QVERIFY(form->grab().save(dir + "/ap_frmDefaultDeposit.png"));
}

QTEST_MAIN(TestDefaultDeposit)
#include "tst_defaultdeposit.moc"
