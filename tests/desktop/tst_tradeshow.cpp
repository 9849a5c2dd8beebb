/*
 * Tests the round trip of a trade show: a copy of the company database is taken along, orders are
 * entered in it, and sh_migrate brings the rows marked addedinshow = 1 back into the company. Most
 * merge tests call prepareShow, which fills the company, copies its file and points the program at
 * the copy; rows added after that differ between the two databases and set up the case. runMerge
 * then runs the merge against answers queued in a Dialogs::Script, in the order the questions
 * come. Afterwards both databases are read, because a finished merge has to clear its marks on
 * either side.
 */
#include <QAction>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/Connection.h"
#include "base/DbError.h"
#include "desktop/sh_migrate.h"
#include "server/clsServer.h"
#include "tests/desktop/DesktopFixture.h"
#include "tests/support/CompanyUser.h"
#include "tests/support/HeldCompanyFile.h"

// The merge works step by step, and each step commits to the company database before it unmarks
// its rows in the show database. A break between the two leaves rows present in both, still
// marked. Many tests here stop the merge at that point and run it again: the second run must know
// its own copies and neither ask about them nor copy them twice.
class TestTradeShow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void preparation_data();
    void preparation();
    void showName_data();
    void showName();
    void mergeOutsideTradeShowMode();

    void collisionsRenumbered();
    void shipToNumbersNeedTheRight();
    void customerKeptAsTheCompanys();
    void failureInTheOrderStepThenRerun();
    void twoLaptopsAfterAnInterruptedMerge();
    void twoShowFilesOnOneWorkstation();
    void mergeKeepsTheHoldOnTheCompany();
    void memosAndLineOrderFollow();
    void takenOrderNumberFailsTheStepWhole();
    void twoLaptopsTakeTheSameOrderNumber();
    void cancellingTheNewNumber();
    void completedMergeRetiresTheShowDatabase();
    void exitLeavesTheShowDatabase();

private:
    // The same name the menu's preparation gives its file, so tests may build the show database by
    // hand or through the menu.
    QString showPath() const { return m_fx->folder() + "/showdata.tdb"; }
    // The show database as preparation leaves it, then the show's own entries.
    void prepareShow();
    // Usable between prepareShow and the reset of m_show; a test that never prepared a show has no
    // connection here.
    Connection& show() { return *m_show; }
    Connection& company() { return m_fx->db.db(); }
    // A new number typed into the input box.
    static Dialogs::Script::FormStep type(const QString& text) {
        // Captures the text by value, since the step runs later, when the input box opens. The
        // text goes in as key strokes, so the box treats it like a user's typing.
        return [text](QDialog& d) {
            QTest::keyClicks(d.findChild<QLineEdit*>("txtAnswer"), text);
            d.findChild<QPushButton*>("btnOK")->click();
        };
    }
    // A merge that breaks with a disk error once the named step's rows are committed to the
    // company database, before they are unmarked in the show database.
    static std::function<void(sh_migrate&)> breakAfter(const QString& broken) {
        // Both lambdas hold their own copy of the step name, because they run long after this
        // function has returned. The hook is told each step's name and throws at the one that
        // matches, so earlier steps finish normally.
        return [broken](sh_migrate& m) {
            m.setAfterCopyHook([broken](const QString& step) {
                if (step == broken)
                    throw DbError(DbError::Kind::Other, 3043, "Disk or network error.");
            });
        };
    }
    // Loads the form, lets the caller adjust it, then starts. False means that loading failed or
    // that the merge did not complete; the adjustment comes after load and before the start, where
    // breakAfter's hook has to be in place.
    bool runMerge(const std::function<void(sh_migrate&)>& before = {}) {
        // A new form for each run: a rerun has nothing to go by but what the two databases hold,
        // as after a restart of the program.
        sh_migrate merge;
        if (!merge.load())
            return false;
        if (before)
            before(merge);
        // Returns after the whole merge, questions included, so completed() can be asked at once.
        merge.btnStart_Click();
        return merge.completed();
    }

    std::unique_ptr<DesktopFixture> m_fx;
    // The test's own connection to the show file, apart from the one desk::gServer uses. Declared
    // after m_fx, so it is also destroyed before it.
    std::unique_ptr<Connection> m_show;
};

// prepareShow copies the company database as a file, which a database on a server does not offer.
void TestTradeShow::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
}

void TestTradeShow::init() {
    m_fx = std::make_unique<DesktopFixture>();
    m_fx->useCompanyDatabase();
    // Points the program at the fixture's settings file, the one the tests write with
    // IniFile::write and read back with ini().
    desk::gIniPath = m_fx->configPath();
}

void TestTradeShow::cleanup() {
    // The show file lies in the fixture's folder, so its connection is closed before the fixture
    // goes.
    m_show.reset();
    m_fx.reset();
}

// Gives both databases the same starting rows: customer C1, ship-to S1, item I1, order 1000 and
// user ANN. Everything inserted before the copy is shared; a test makes a collision by inserting
// the same number on both sides afterwards.
void TestTradeShow::prepareShow() {
    Connection& c = company();
    c.execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Office One')");
    c.execute("INSERT INTO shipto (uid, custno) VALUES ('S1', 'C1')");
    c.execute("INSERT INTO item (uid, itemrow, itemcol, uidcopy) VALUES ('I1', '', '', 'I1')");
    c.execute("INSERT INTO so (invno, custno) VALUES ('1000', 'C1')");
    // The user signed in at the show, an administrator of the company.
    testsupport::addCompanyUser(c, "ANN");
    // Closed before the file is copied, so that the copy is taken from a file this connection has
    // finished with.
    c.close();
    QVERIFY(QFile::copy(m_fx->db.dataSource(), showPath()));
    // The merge finds the show database through this setting; tests with two laptops switch files
    // by rewriting it.
    IniFile::write(m_fx->configPath(), "Access", "DBNameShow", showPath());
    m_show = Connection::sqliteFile(showPath());
    // Signs ANN in on the show database, not on the company's, as in a program started in trade
    // show mode.
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(showPath());
    desk::gServer->setIdentity("PC1", "ANN");
    desk::gTradeShowMode = true;
}

// Each row sets the file, the setting and the answer, then names the messages after the question
// and whether a copy results. %1 stands for the show file's path, which is not known until the
// fixture exists.
void TestTradeShow::preparation_data() {
    QTest::addColumn<bool>("showExists");
    QTest::addColumn<bool>("dbName");
    QTest::addColumn<bool>("agree");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("copied");
    QTest::newRow("copied") << false << true << true
                            << QStringList{"Show Data preparation finished successfully!"} << true;
    QTest::newRow("not agreed") << false << true << false << QStringList() << false;
    // Agreed to, yet with no company database named there is nothing to copy: no message and no
    // file setting.
    QTest::newRow("no company database named") << false << false << true << QStringList() << false;
    QTest::newRow("show database exists")
        << true << true << true
        << QStringList{"Show Data file : %1 exist already! You need to delete the existing show "
                       "data file to replace the current Show Data file with the Current Company "
                       "Data File .."}
        << false;
}

// Triggers the menu action and checks four things: the question, the messages after it, the stored
// path and the content of the files.
void TestTradeShow::preparation() {
    QFETCH(bool, showExists);
    QFETCH(bool, dbName);
    QFETCH(bool, agree);
    QFETCH(QStringList, messages);
    QFETCH(bool, copied);
    const QString show = m_fx->folder() + "/showdata.tdb";
    if (showExists) {
        QFile f(show);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Recognisable content, no database at all: any overwriting would show in the comparison
        // at the end.
        f.write("in use");
    }
    if (!dbName)
        IniFile::write(m_fx->configPath(), "Access", "DBName", "");
    // The row looked for in the copy, proving that the company's data came along and not just a
    // new file.
    company().execute("INSERT INTO customer (uid) VALUES ('C1')");
    m_fx->window = std::make_unique<mm_frmmain>();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(agree ? MsgAnswer::Yes : MsgAnswer::No);
    m_fx->window->findChild<QAction*>("msh_1")->trigger();
    const Dialogs::Call question = script.log().value(0);
    // Preselecting No keeps a stray Enter from starting the copy.
    QCOMPARE(question.defaultAnswer, MsgAnswer::No);
    // The first message is the question itself, so the expected list is compared from the second
    // on.
    QCOMPARE(script.messages().mid(1), messages.replaceInStrings("%1", show));
    // The path is stored when a copy was made and stays unset otherwise, also where a show file
    // stood there already.
    QCOMPARE(m_fx->ini("Access", "DBNameShow"), copied ? show : QString());
    if (copied)
        QCOMPARE(Connection::sqliteFile(show)->query("SELECT uid FROM customer").text(u"uid"),
                 "C1");
    if (showExists) {
        QFile f(show);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("in use"));
    }
}

void TestTradeShow::showName_data() {
    QTest::addColumn<QStringList>("answers");  // "-": cancelled
    QTest::addColumn<QString>("stored");
    // Twelve letters go in and ten stay: EXPO99SUMMER becomes EXPO99SUMM.
    QTest::addColumn<QString>("captionEnd");
    // The box takes ten characters, blanks included.
    QTest::newRow("cut to ten") << QStringList{"EXPO99SUMMER"} << "EXPO99SUMM"
                                << "  *** Trade Show : EXPO99SUMM ***";
    // Two blanks, six letters and two blanks make exactly ten characters, so nothing is cut and
    // the trimming is what leaves EXPO99.
    QTest::newRow("blanks trimmed") << QStringList{"  EXPO99  "} << "EXPO99"
                                    << "  *** Trade Show : EXPO99 ***";
    // A single blank counts as an answer and is trimmed to nothing, unlike Cancel in the next row,
    // which keeps the old name.
    QTest::newRow("a blank deletes the name") << QStringList{" "} << ""
                                              << "  *** Trade Show :  ***";
    QTest::newRow("cancel changes nothing") << QStringList{"-"} << "OLD"
                                            << "  *** Trade Show : OLD ***";
    // Run twice to show that the second caption replaces the first and is not added behind it.
    QTest::newRow("twice as once") << QStringList{"FIRST", "SECOND"} << "SECOND"
                                   << "  *** Trade Show : SECOND ***";
}

void TestTradeShow::showName() {
    QFETCH(QStringList, answers);
    QFETCH(QString, stored);
    QFETCH(QString, captionEnd);
    IniFile::write(m_fx->configPath(), "TradeShow", "Name", "OLD");
    m_fx->window = std::make_unique<mm_frmmain>();
    // The window starts out with a show name in its title, so each answer has to replace an
    // existing ending.
    m_fx->window->setWindowTitle("Quillory Dorsk 2.0  *** Trade Show : OLD ***");
    for (const QString& a : answers) {
        // A script for each answer, so that value(0) below is the input box of this round.
        Dialogs::Script script;
        if (a == "-")
            script.cancelInput();
        else
            script.answerInput(a);
        m_fx->window->findChild<QAction*>("msh_2")->trigger();
        QCOMPARE(script.calls(Dialogs::CallKind::Input).value(0).title, "Show Name");
    }
    QCOMPARE(m_fx->ini("TradeShow", "Name"), stored);
    // Compares the whole title: exactly one ending may follow the program's name.
    QCOMPARE(m_fx->window->windowTitle(), "Quillory Dorsk 2.0" + captionEnd);
}

// prepareShow, which switches trade show mode on, is not called, so the menu answers with a
// message and does not open the merge.
void TestTradeShow::mergeOutsideTradeShowMode() {
    m_fx->window = std::make_unique<mm_frmmain>();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    m_fx->window->findChild<QAction*>("msh_3")->trigger();
    QCOMPARE(script.messages(), QStringList{"Program should be running in Trade Show Mode to "
                                            "process the show data updating.."});
}

// One merge with a collision in each kind of record. New numbers must reach every row that refers
// to the old one: C2 becomes C2X in its ship-tos and its order, I2 becomes I2X in its cells, its
// copy row and the order lines.
void TestTradeShow::collisionsRenumbered() {
    prepareShow();
    // Entered at the office after the preparation: numbers the show used too.
    company().execute("INSERT INTO customer (uid, uname) VALUES ('C2', 'Office Two')");
    // The office gave S2 to another customer, so the show's S2 cannot keep its number.
    company().execute("INSERT INTO shipto (uid, custno) VALUES ('S2', 'C1')");
    company().execute(
        "INSERT INTO item (uid, itemrow, itemcol, uidcopy) VALUES ('I2', '', '', 'I2')");
    company().execute("INSERT INTO so (invno, custno) VALUES ('9', 'C1')");
    // A company line whose key a copied line would take.
    company().execute(
        "INSERT INTO sodetail (autonum, invno, itemno, qord) VALUES ('1001S0001', '9', 'I1', 1)");
    // Entered at the show.
    Connection& s = show();
    s.execute("INSERT INTO customer (uid, uname, addedinshow) VALUES ('C2', 'Show Two', 1)");
    // Three ship-tos for the customer about to be renumbered: one whose number is taken and two
    // that never had one.
    s.execute(
        "INSERT INTO shipto (uid, custno, addedinshow) VALUES ('S2', 'C2', 1), (NULL, 'C2', 1), "
        "('', 'C2', 1)");
    // Not marked as added at the show, so it must stay behind; the count of S3 below is 0.
    s.execute("INSERT INTO shipto (uid, custno, addedinshow) VALUES ('S3', 'C2', 0)");
    // Two cells of one item number, which the user must be asked about once and which must move
    // together.
    for (const char* cell : {"Red", "Blue"})
        s.execute(
            "INSERT INTO item (uid, itemrow, itemcol, uidcopy, addedinshow, m2, m3, m4) VALUES "
            "('I2', ?, '', 'I2', 1, NULL, NULL, NULL)",
            {QString(cell)});
    s.execute(
        "INSERT INTO itemcopy (uid, itemrow, itemcol, uidcopy, addedinshow) VALUES ('I2', 'Red', "
        "'', 'I2', 1)");
    s.execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('1001S', 'C2', 1)");
    // Four of the red cell and six of the blue, so the on-order figures can be told apart by cell.
    s.execute(
        "INSERT INTO sodetail (autonum, invno, itemno, rowtext, coltext, qord) VALUES "
        "('1001S0001', '1001S', 'I2', 'Red', '', 4), ('1001S0002', '1001S', 'I2', 'Blue', '', 6)");
    // An unmarked show order keeps the old numbers.
    s.execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('1000X', 'C2', 0)");
    s.execute(
        "INSERT INTO sodetail (autonum, invno, itemno, qord) VALUES ('1000X0001', '1000X', 'I2', "
        "1)");

    // Answers are used in the order they are queued: the start question, then customers, then
    // items. The first reply, c2, is still a taken number once in upper case, so the question
    // comes back and c2x settles it as C2X.
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);                                    // OK to start updating?
    script.answer(MsgAnswer::Yes).onForm("mm_inputbox", type("c2"));  // C2 exists: new number
    script.answer(MsgAnswer::Yes)
        .onForm("mm_inputbox", type("c2x"));  // C2 taken by the show's own row
    script.answer(MsgAnswer::Yes).onForm("mm_inputbox", type("i2x"));  // I2 exists
    QVERIFY(runMerge());
    // Nothing left over, so each expected question was asked.
    QCOMPARE(script.pending(), 0);

    Connection& c = company();
    QCOMPARE(c.query("SELECT uname FROM customer WHERE uid = 'C2X'").text(u"uname"), "Show Two");
    QCOMPARE(c.query("SELECT uname FROM customer WHERE uid = 'C2'").text(u"uname"), "Office Two");
    // Ship-tos: the colliding and the two without a number each drawn a number of their own.
    Recordset st = c.query("SELECT uid FROM shipto WHERE custno = 'C2X' ORDER BY uid");
    QStringList shipNumbers;
    for (; !st.eof(); st.moveNext())
        shipNumbers.append(st.text(u"uid"));
    // Three new numbers in a row; neither the taken S2 nor an empty number was carried over.
    QCOMPARE(shipNumbers, QStringList({"ST00001", "ST00002", "ST00003"}));
    QCOMPARE(m_fx->db.count("shipto", "uid = 'S3'"), 0);
    // The item with both cells and its copy, under the new number.
    QCOMPARE(m_fx->db.count("item", "uid = 'I2X'"), 2);
    // Stock figures the show left Null (an earlier release's show file) arrive as 0.
    QCOMPARE(m_fx->db.count("item", "uid = 'I2X' AND m2 = 0 AND m3 = 0 AND m4 = 0"), 2);
    QCOMPARE(m_fx->db.count("itemcopy", "uid = 'I2X'"), 1);
    QCOMPARE(c.query("SELECT uidcopy FROM item WHERE uid = 'I2X' LIMIT 1").text(u"uidcopy"), "I2X");
    // The order follows its customer, its lines their item, with keys of the company's.
    QCOMPARE(c.query("SELECT custno FROM so WHERE invno = '1001S'").text(u"custno"), "C2X");
    Recordset lines =
        c.query("SELECT autonum, itemno FROM sodetail WHERE invno = '1001S' ORDER BY autonum");
    QStringList copied;
    for (; !lines.eof(); lines.moveNext())
        copied.append(lines.text(u"autonum") + ' ' + lines.text(u"itemno"));
    // 1001S0001 already belongs to a line of order 9, so numbering goes on from the next free key:
    // the red line gets 0002 and the blue one 0003.
    QCOMPARE(copied, QStringList({"1001S0002 I2X", "1001S0003 I2X"}));
    QCOMPARE(m_fx->db.count("so", "invno = '1000X'"), 0);
    // On-order quantities per cell; no mark left in either database.
    QCOMPARE(
        c.query("SELECT onso FROM item WHERE uid = 'I2X' AND itemrow = 'Blue'").toDouble(u"onso"),
        6.0);
    // A mark left in the show database would bring the row up again in another run, and one left
    // in the company would make a finished row look unfinished.
    for (const char* table : {"customer", "shipto", "item", "itemcopy", "so"}) {
        QCOMPARE(m_fx->db.count(table, "addedinshow = 1"), 0);
        QCOMPARE(s.query(QString("SELECT COUNT(*) AS n FROM %1 WHERE addedinshow = 1").arg(table))
                     .toInt(u"n"),
                 0);
    }
    // The order that was not merged still refers to C2 and I2 in the show database; renumbering
    // must not reach into it.
    QCOMPARE(s.query("SELECT itemno FROM sodetail WHERE invno = '1000X'").text(u"itemno"), "I2");
    QCOMPARE(s.query("SELECT custno FROM so WHERE invno = '1000X'").text(u"custno"), "C2");
}

// A ship-to address whose number the company has takes a new number only for a user who may
// add ship-to addresses: signed in at the show without that right, the step fails and no
// number is drawn.
void TestTradeShow::shipToNumbersNeedTheRight() {
    prepareShow();
    // Added after the copy was taken, so CLERK stands in the company's user list and not in the
    // show's.
    testsupport::addCompanyUser(company(), "CLERK", "CLERKS");
    desk::gServer->setIdentity("PC1", "CLERK");
    company().execute("INSERT INTO shipto (uid, custno) VALUES ('S2', 'C1')");
    // The same number on both sides with the mark set, the case that calls for a new number.
    show().execute("INSERT INTO shipto (uid, custno, addedinshow) VALUES ('S2', 'C1', 1)");
    // Kept for comparison, since the count in the company's numbering row is not fixed here.
    const QString next = company()
                             .query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_shipto'")
                             .text(u"nnextno");

    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);  // OK to start updating?
    // The refusal fails the merge as a whole and does not just pass over the address.
    QVERIFY(!runMerge());
    QVERIFY2(script.messages().join(u'\n').contains(
                 "Access Denied! Need Permission! CLERK (security level CLERKS) has no add right"),
             qPrintable(script.messages().join(u'\n')));
    // The right is checked before the draw, so the counter has not moved.
    QCOMPARE(company()
                 .query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_shipto'")
                 .text(u"nnextno"),
             next);
    // S1 from the preparation and the office's own S2; nothing came from the show.
    QCOMPARE(m_fx->db.count("shipto"), 2);
}

// Declining a new number means that both rows are the same customer. The company's record wins,
// the show's is not copied, and the show's orders are attached to the company's C2.
void TestTradeShow::customerKeptAsTheCompanys() {
    prepareShow();
    company().execute("INSERT INTO customer (uid, uname) VALUES ('C2', 'Office Two')");
    show().execute("INSERT INTO customer (uid, uname, addedinshow) VALUES ('C2', 'Show Two', 1)");
    show().execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('7S', 'C2', 1)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);
    script.answer(MsgAnswer::No);  // not renumbered: the orders go to the company's C2
    QVERIFY(runMerge());
    QCOMPARE(company().query("SELECT uname FROM customer WHERE uid = 'C2'").text(u"uname"),
             "Office Two");
    QCOMPARE(company().query("SELECT custno FROM so WHERE invno = '7S'").text(u"custno"), "C2");
    // Still marked in the show database: asked about again by another run.
    QCOMPARE(
        show().query("SELECT addedinshow FROM customer WHERE uid = 'C2'").toInt(u"addedinshow"), 1);
}

// Breaks the merge at its worst moment for orders, when they are in the company but still marked
// in the show database. The rerun may then double neither the orders nor the quantities on order.
void TestTradeShow::failureInTheOrderStepThenRerun() {
    prepareShow();
    Connection& s = show();
    s.execute("INSERT INTO customer (uid, addedinshow) VALUES ('N1', 1)");
    s.execute("INSERT INTO item (uid, itemrow, itemcol, addedinshow) VALUES ('N9', '', '', 1)");
    s.execute(
        "INSERT INTO so (invno, custno, addedinshow) VALUES ('5S', 'N1', 1), ('6S', 'N1', 1)");
    // Quantities 2, 3 and 5 over two orders of one item, 10 in all.
    s.execute(
        "INSERT INTO sodetail (autonum, invno, itemno, qord) VALUES ('5S0001', '5S', 'N9', 2), "
        "('5S0002', '5S', 'N9', 3), ('6S0001', '6S', 'N9', 5)");
    {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        // Committed to the company database, not yet unmarked in the show database.
        QVERIFY(!runMerge(breakAfter("Sales Order")));
        // The error text brings its own full stop and the message adds another, hence the two in a
        // row.
        QVERIFY(
            script.messages().contains("Error occured! Error Msg: Disk or network error.. Cancel "
                                       "this transaction then try again!"));
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // One answer for the start question and none for N1 or N9: the rerun must recognise them as
    // its own copies.
    script.answer(MsgAnswer::Yes);
    QVERIFY(runMerge());
    QCOMPARE(m_fx->db.count("customer", "uid = 'N1'"), 1);
    QCOMPARE(m_fx->db.count("item", "uid = 'N9'"), 1);
    QCOMPARE(m_fx->db.count("so", "invno IN ('5S', '6S')"), 2);
    QCOMPARE(m_fx->db.count("sodetail", "itemno = 'N9'"), 3);
    // Counting the orders again in the second run would give 20.
    QCOMPARE(company().query("SELECT onso FROM item WHERE uid = 'N9'").toDouble(u"onso"), 10.0);
    QCOMPARE(m_fx->db.count("so", "addedinshow = 1"), 0);
}

// While laptop A's merge is half done, its rows stand in the company with their mark. Laptop B has
// to treat them as the company's, whereas A has to treat them as its own. The test runs A until it
// breaks, then B to the end, then A again.
void TestTradeShow::twoLaptopsAfterAnInterruptedMerge() {
    prepareShow();
    // A second laptop took its own copy of the company database for the same show.
    const QString showB = m_fx->folder() + "/showB.tdb";
    // A plain file copy, so both laptops start with the same rows.
    QVERIFY(QFile::copy(showPath(), showB));
    // Makes the program act as the given laptop. The show name is the same for both; the file and
    // the workstation name differ.
    auto laptop = [&](const QString& path, const QString& workstation) {
        IniFile::write(m_fx->configPath(), "Access", "DBNameShow", path);
        desk::gShowName = "EXPO";
        desk::gWorkstation = workstation;
    };
    show().execute("INSERT INTO customer (uid, uname, addedinshow) VALUES ('N1', 'At A', 1)");
    show().execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('5S', 'N1', 1)");
    {
        // The inner block closes this connection before any merge opens the file.
        auto b = Connection::sqliteFile(showB);
        b->execute("INSERT INTO customer (uid, uname, addedinshow) VALUES ('N1', 'At B', 1)");
        b->execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('7S', 'N1', 1)");
    }

    // Laptop A: its customers are committed to the company database, then the merge breaks.
    laptop(showPath(), "LAPTOP-A");
    {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        // Stops after the first copied customer, so A's order 5S is not in the company yet.
        QVERIFY(!runMerge(breakAfter("Customer")));
    }
    // The mark is what lets A find its row again later.
    QCOMPARE(m_fx->db.count("customer", "uid = 'N1' AND addedinshow = 1"), 1);

    // Laptop B: A's N1 is a customer of the company's for B, so B's N1 is renumbered.
    laptop(showB, "LAPTOP-B");
    {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);                                    // OK to start updating?
        script.answer(MsgAnswer::Yes).onForm("mm_inputbox", type("n2"));  // N1 exists
        // Completing B's merge clears B's marks; the check below shows that A's mark is not swept
        // away with them.
        QVERIFY(runMerge());
        QCOMPARE(script.pending(), 0);
    }
    QCOMPARE(company().query("SELECT uname FROM customer WHERE uid = 'N2'").text(u"uname"), "At B");
    QCOMPARE(company().query("SELECT custno FROM so WHERE invno = '7S'").text(u"custno"), "N2");
    // A's copy keeps A's mark.
    QCOMPARE(m_fx->db.count("customer", "uid = 'N1' AND addedinshow = 1"), 1);

    // Laptop A again: its N1 is the one it copied, neither asked about nor copied twice.
    laptop(showPath(), "LAPTOP-A");
    {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        QVERIFY(runMerge());
        QCOMPARE(script.pending(), 0);
        // The start question is the only message, so N1 was not taken for a collision.
        QCOMPARE(script.messages(), QStringList{"OK to start updating?"});
    }
    QCOMPARE(m_fx->db.count("customer", "uname = 'At A'"), 1);
    QCOMPARE(m_fx->db.count("customer", "uname = 'At B'"), 1);
    QCOMPARE(company().query("SELECT uname FROM customer WHERE uid = 'N1'").text(u"uname"), "At A");
    // A's order still goes to A's customer, although B's customer once had the same number.
    QCOMPARE(company().query("SELECT custno FROM so WHERE invno = '5S'").text(u"custno"), "N1");
    // With both merges finished, neither addedinshow nor showmark may be left in the company.
    for (const char* table : {"customer", "shipto", "item", "itemcopy", "so"})
        QCOMPARE(m_fx->db.count(table, "addedinshow = 1 OR showmark IS NOT NULL"), 0);
}

// Two show files prepared from one company, merged on one workstation under one show name: each
// recognises its own copies by its own identity, and only those.
void TestTradeShow::twoShowFilesOnOneWorkstation() {
    company().execute("INSERT INTO customer (uid, uname) VALUES ('C1', 'Office One')");
    company().close();
    m_fx->window = std::make_unique<mm_frmmain>();
    auto prepare = [&](const QString& path) {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        m_fx->window->findChild<QAction*>("msh_1")->trigger();
        QCOMPARE(script.messages().value(1), "Show Data preparation finished successfully!");
        // Moves the finished file out of the way, since preparation refuses to run while a show
        // file exists at its usual path.
        QVERIFY(QFile::rename(showPath(), path));
    };
    const QString showA = m_fx->folder() + "/showA.tdb";
    const QString showB = m_fx->folder() + "/showB.tdb";
    prepare(showA);
    prepare(showB);
    m_fx->window.reset();
    {
        auto a = Connection::sqliteFile(showA);
        a->execute("INSERT INTO customer (uid, uname, addedinshow) VALUES ('N1', 'At A', 1)");
        a->execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('5S', 'N1', 1)");
        auto b = Connection::sqliteFile(showB);
        b->execute("INSERT INTO customer (uid, uname, addedinshow) VALUES ('N1', 'At B', 1)");
        b->execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('7S', 'N1', 1)");
    }
    // Set once for both files on purpose; from here on just the path in the settings changes.
    desk::gShowName = "EXPO";
    desk::gWorkstation = "LAPTOP";
    auto merging = [&](const QString& path) {
        IniFile::write(m_fx->configPath(), "Access", "DBNameShow", path);
    };

    // A: its customer is committed to the company database, then the merge breaks.
    merging(showA);
    {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        QVERIFY(!runMerge(breakAfter("Customer")));
    }
    // B: A's N1 is the company's for B, so B's own N1 is asked about and renumbered.
    merging(showB);
    {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        // If B went by show name and workstation, it would take A's N1 for its own copy, ask
        // nothing and attach its order to the wrong customer.
        script.answer(MsgAnswer::Yes).onForm("mm_inputbox", type("n2"));
        QVERIFY(runMerge());
        QCOMPARE(script.pending(), 0);
    }
    // A again: its N1 is the one it copied.
    merging(showA);
    {
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        QVERIFY(runMerge());
        // A recognises its N1 by the identity in its file, so no second question comes up.
        QCOMPARE(script.messages(), QStringList{"OK to start updating?"});
    }
    Connection& c = company();
    QCOMPARE(c.query("SELECT uname FROM customer WHERE uid = 'N1'").text(u"uname"), "At A");
    QCOMPARE(c.query("SELECT uname FROM customer WHERE uid = 'N2'").text(u"uname"), "At B");
    QCOMPARE(c.query("SELECT custno FROM so WHERE invno = '5S'").text(u"custno"), "N1");
    QCOMPARE(c.query("SELECT custno FROM so WHERE invno = '7S'").text(u"custno"), "N2");
    // C1 from the office, N1 from A and B's customer as N2.
    QCOMPARE(m_fx->db.count("customer"), 3);
    for (const char* table : {"customer", "so"})
        QCOMPARE(m_fx->db.count(table, "addedinshow = 1 OR showmark IS NOT NULL"), 0);
    // The identities were written at preparation, one for each file, and never into the
    // company database.
    const QString idA =
        Connection::sqliteFile(showA)->query("SELECT showid FROM showidentity").text(u"showid");
    const QString idB =
        Connection::sqliteFile(showB)->query("SELECT showid FROM showidentity").text(u"showid");
    // Both present and different: equal identities would bring back the mix-up this test rules
    // out.
    QVERIFY(!idA.isEmpty() && !idB.isEmpty() && idA != idB);
    QVERIFY(!c.tableNames().contains("showidentity", Qt::CaseInsensitive));
}

void TestTradeShow::mergeKeepsTheHoldOnTheCompany() {
    prepareShow();
    show().execute("INSERT INTO customer (uid, uname, addedinshow) VALUES ('N1', 'At A', 1)");
    // Taken before the merge and checked after it, once the merge has written to the company
    // database.
    HeldCompanyFile held(m_fx->db.dataSource());
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);
    QVERIFY(runMerge());
    QCOMPARE(m_fx->db.count("customer", "uid = 'N1'"), 1);
    VERIFY_HOLD_KEPT(held);
}

// Memos live in a table of their own under the customer's number, so they must follow a
// renumbering. Order lines get new keys and must keep the sequence the user saw.
void TestTradeShow::memosAndLineOrderFollow() {
    prepareShow();
    company().execute("INSERT INTO customer (uid, uname) VALUES ('C2', 'Office Two')");
    company().execute("INSERT INTO m_cust (uid, memo) VALUES ('C2', 'office memo')");
    // A memo left behind by a deleted customer of the number the show's N5 takes.
    company().execute("INSERT INTO m_cust (uid, memo) VALUES ('N5', 'left behind')");
    Connection& s = show();
    s.execute(
        "INSERT INTO customer (uid, uname, addedinshow) VALUES ('C2', 'Show Two', 1), "
        "('N5', 'Show Five', 1)");
    // One memo for a customer that will be renumbered and one for a customer that keeps its
    // number.
    s.execute("INSERT INTO m_cust (uid, memo) VALUES ('C2', 'met at the booth'), ('N5', 'call')");
    // Refers to C2, so this order follows the customer to C2X as well.
    s.execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('1001S', 'C2', 1)");
    // Stored in another order than the order's own: a line inserted above the others.
    s.execute(
        "INSERT INTO sodetail (autonum, invno, linenum, itemno, qord) VALUES "
        "('1001S0002', '1001S', 2, 'I1', 2), ('1001S0001', '1001S', 1, 'I1', 1), "
        "('1001S0003', '1001S', 3, 'I1', 3)");

    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);
    script.answer(MsgAnswer::Yes).onForm("mm_inputbox", type("c2x"));  // C2 exists
    QVERIFY(runMerge());
    QCOMPARE(script.pending(), 0);

    Connection& c = company();
    auto memo = [&](const char* uid) {
        return c.query("SELECT memo FROM m_cust WHERE uid = ?", {QString(uid)}).text(u"memo");
    };
    // The show's memo went to the new number, and the office's memo under C2 was not overwritten.
    QCOMPARE(memo("C2X"), "met at the booth");
    QCOMPARE(memo("C2"), "office memo");
    // The new customer's memo replaces the one left over under the same number.
    QCOMPARE(memo("N5"), "call");
    Recordset lines =
        c.query("SELECT linenum, qord FROM sodetail WHERE invno = '1001S' ORDER BY autonum");
    QStringList order;
    for (; !lines.eof(); lines.moveNext())
        order.append(QString("%1:%2").arg(lines.toInt(u"linenum")).arg(lines.toDouble(u"qord")));
    // Reads the lines by their new keys. Keys handed out in stored order would give 2, 1, 3; they
    // have to go by linenum.
    QCOMPARE(order, QStringList({"1:1", "2:2", "3:3"}));
}

// Order 5S could be copied and 6S could not. The step must be undone as one, or 5S would stand in
// the company from a merge reported as canceled.
void TestTradeShow::takenOrderNumberFailsTheStepWhole() {
    prepareShow();
    company().execute("INSERT INTO so (invno, custno) VALUES ('6S', 'C1')");
    // Without the show's order numbering the taken number cannot be replaced.
    show().execute("DELETE FROM no_setup WHERE sourcename = 'no_salesorder'");
    show().execute(
        "INSERT INTO so (invno, custno, addedinshow) VALUES ('5S', 'C1', 1), ('6S', 'C1', 1)");
    show().execute(
        "INSERT INTO sodetail (autonum, invno, itemno, qord) VALUES ('5S0001', '5S', 'I1', 2)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);
    // Built here and not through runMerge, because the status label is read after the run.
    sh_migrate merge;
    QVERIFY(merge.load());
    merge.btnStart_Click();
    QVERIFY(!merge.completed());
    QCOMPARE(merge.findChild<QLabel*>("lblStatus")->text(), "!! Migration Canceled !!");
    // Neither the order nor its line remained, although its number was free.
    QCOMPARE(m_fx->db.count("so", "invno = '5S'"), 0);
    QCOMPARE(m_fx->db.count("sodetail", "invno = '5S'"), 0);
    // Both orders keep their mark, so another run can still bring them in.
    QCOMPARE(show().query("SELECT COUNT(*) AS n FROM so WHERE addedinshow = 1").toInt(u"n"), 2);
}

// Each laptop issued 1001S on its own. The second to merge has to move its order to a free number,
// and after a break it must find that order again under the new number.
void TestTradeShow::twoLaptopsTakeTheSameOrderNumber() {
    prepareShow();
    const QString showB = m_fx->folder() + "/showB.tdb";
    QVERIFY(QFile::copy(showPath(), showB));
    // Both laptops number show orders from the same company database: 1001S, 1002S, ...
    const char* numbering =
        "UPDATE no_setup SET nprefix = '', ndigit = 0, nnextno = ? WHERE sourcename = "
        "'no_salesorder'";
    // Laptop A has used 1001 and 1002, so 1003 is next. With no prefix and no fixed digits the
    // number is the count followed by S.
    show().execute(numbering, {"1003"});
    show().execute(
        "INSERT INTO so (invno, custno, addedinshow) VALUES ('1001S', 'C1', 1), ('1002S', 'C1', "
        "1)");
    show().execute(
        "INSERT INTO sodetail (autonum, invno, itemno, qord) VALUES ('1001S0001', '1001S', 'I1', "
        "2), ('1002S0001', '1002S', 'I1', 3)");
    {
        auto b = Connection::sqliteFile(showB);
        // Laptop B has used 1001 alone, so its next draw is 1002, which A's second order occupies.
        b->execute(numbering, {"1002"});
        b->execute("INSERT INTO so (invno, custno, addedinshow) VALUES ('1001S', 'C1', 1)");
        b->execute(
            "INSERT INTO sodetail (autonum, invno, itemno, qord) VALUES ('1001S0001', '1001S', "
            "'I1', 5), ('1001S0002', '1001S', 'I1', 7)");
    }
    auto merge = [&](const QString& path, const QString& workstation, bool interrupted) {
        IniFile::write(m_fx->configPath(), "Access", "DBNameShow", path);
        desk::gShowName = "EXPO";
        desk::gWorkstation = workstation;
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        script.answer(MsgAnswer::Yes);
        // An empty function makes runMerge skip the adjustment, so the merge runs through.
        const bool completed = runMerge(interrupted ? breakAfter("Sales Order") : nullptr);
        QCOMPARE(completed, !interrupted);
        QCOMPARE(script.pending(), 0);
    };
    merge(showPath(), "LAPTOP-A", false);
    // Laptop B: its 1001S meets A's; the show's next numbers are taken too, up to 1003S. Its
    // merge breaks once its order is in, then runs again.
    merge(showB, "LAPTOP-B", true);
    // The rerun finds its order as 1003S in the company. Taking that for another collision would
    // draw 1004 and store the order twice.
    merge(showB, "LAPTOP-B", false);

    Connection& c = company();
    // Lists an order's quantities by line key, which identifies whose order stands under the
    // number.
    auto linesOf = [&](const char* invno) {
        Recordset r =
            c.query("SELECT qord FROM sodetail WHERE invno = ? ORDER BY autonum", {QString(invno)});
        QStringList q;
        for (; !r.eof(); r.moveNext())
            q.append(QString::number(r.toDouble(u"qord")));
        return q;
    };
    QCOMPARE(linesOf("1001S"), QStringList({"2"}));
    QCOMPARE(linesOf("1002S"), QStringList({"3"}));
    // B's lines with 5 and 7 moved from 1001S: 1002 was drawn and found taken, then 1003 was free.
    QCOMPARE(linesOf("1003S"), QStringList({"5", "7"}));
    QCOMPARE(m_fx->db.count("so", "invno LIKE '%S'"), 3);
    QCOMPARE(m_fx->db.count("sodetail"), 4);
    // 2 and 3 from A, 5 and 7 from B, each counted once in spite of the broken run.
    QCOMPARE(c.query("SELECT onso FROM item WHERE uid = 'I1'").toDouble(u"onso"), 17.0);
    QCOMPARE(m_fx->db.count("so", "addedinshow = 1 OR showmark IS NOT NULL"), 0);
    // The show database holds the order under its new number, lines and all.
    auto b = Connection::sqliteFile(showB);
    QCOMPARE(b->query("SELECT COUNT(*) AS n FROM sodetail WHERE invno = '1003S'").toInt(u"n"), 2);
    QCOMPARE(b->query("SELECT COUNT(*) AS n FROM so WHERE invno = '1001S'").toInt(u"n"), 0);
    // Two draws, 1002 and 1003, leave the counter at 1004.
    QCOMPARE(b->query("SELECT nnextno FROM no_setup WHERE sourcename = 'no_salesorder'")
                 .text(u"nnextno"),
             "1004");
}

// Cancel in the input box does not end the merge by itself; it raises a question. No returns to
// the input box and Yes gives the merge up, which is why two cancelled boxes are queued with one
// answer after each.
void TestTradeShow::cancellingTheNewNumber() {
    prepareShow();
    company().execute("INSERT INTO customer (uid) VALUES ('C2')");
    show().execute("INSERT INTO customer (uid, addedinshow) VALUES ('C2', 1)");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answer(MsgAnswer::Yes);  // OK to start updating?
    script.answer(MsgAnswer::Yes);  // type a new number
    script.onForm("mm_inputbox",
                  [](QDialog& d) { d.findChild<QPushButton*>("btnCancel")->click(); });
    script.answer(MsgAnswer::No);  // not cancelling the merge: asked again
    script.onForm("mm_inputbox",
                  [](QDialog& d) { d.findChild<QPushButton*>("btnCancel")->click(); });
    script.answer(MsgAnswer::Yes);  // cancelling it
    QVERIFY(!runMerge());
    QCOMPARE(script.pending(), 0);
    QVERIFY(script.messages().contains("Do you want to cancel migrtion ?"));
    // The row was not copied, so it keeps its mark for a later merge.
    QCOMPARE(
        show().query("SELECT addedinshow FROM customer WHERE uid = 'C2'").toInt(u"addedinshow"), 1);
}

// Goes through the menu, since closing the server and retiring the file happen there and not in
// the merge that runMerge calls.
void TestTradeShow::completedMergeRetiresTheShowDatabase() {
    prepareShow();
    // The test's own connection must not hold the file open while the program moves it away.
    m_show.reset();
    // Keeps the program's folder inside the fixture, so that the closing steps work on the test's
    // files.
    desk::setProgramFolder(m_fx->folder());
    m_fx->window = std::make_unique<mm_frmmain>();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    // No row is marked, so the start question is the only one that needs an answer.
    script.onForm("sh_migrate", [](QDialog& d) { d.findChild<QPushButton*>("btnStart")->click(); });
    script.answer(MsgAnswer::Yes);
    m_fx->window->findChild<QAction*>("msh_3")->trigger();
    QCOMPARE(script.messages().last(),
             "Show Data Updating is finishied successfully! This Program will be closed and exit "
             "the Trade Show Mode..");
    // The server is released, as it was working on the database that is now retired.
    QVERIFY(!desk::gServer);
    QVERIFY(!QFileInfo::exists(showPath()));
    // The data is kept under another extension, while the old name is free for a new preparation.
    QVERIFY(QFileInfo::exists(m_fx->folder() + "/showdata.tbk"));
}

// Leaving the merge by Exit before starting it changes nothing: the program goes on in trade show
// mode with its server and its file.
void TestTradeShow::exitLeavesTheShowDatabase() {
    prepareShow();
    m_fx->window = std::make_unique<mm_frmmain>();
    Dialogs::Script script;
    script.onForm("sh_migrate", [](QDialog& d) { d.findChild<QPushButton*>("btnExit")->click(); });
    m_fx->window->findChild<QAction*>("msh_3")->trigger();
    // Tells the menu that the dialog was not completed, so the closing steps of the test above do
    // not follow.
    QVERIFY(!desk::gDialogOK);
    QVERIFY(desk::gServer);
    QVERIFY(QFileInfo::exists(showPath()));
}

QTEST_MAIN(TestTradeShow)
#include "tst_tradeshow.moc"
