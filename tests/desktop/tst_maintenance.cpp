/*
 * Drives the maintenance entries of the desktop's main window (quantity refresh, backup,
 * reconnecting, calculator) and checks what each leaves behind in message boxes, database,
 * settings file and on disk. A test prepares data through the fixture's own connection, sets up a
 * Dialogs::Script that answers the boxes, then triggers a menu action or calls the window
 * directly. The code under test finds its settings and connection through globals in namespace
 * desk, so init() points these at a new fixture before it builds the window. The script has to
 * exist before the action runs, because the boxes appear while the action is running.
 */
#include <unistd.h>
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"
#include "base/IniFile.h"
#include "desktop/Maintenance.h"
#include "server/clsServer.h"
#include "tests/base/OdbcProbe.h"
#include "tests/desktop/DesktopFixture.h"

class TestMaintenance : public QObject {
    Q_OBJECT

private slots:
    // Qt Test finds the tests through these private slots: initTestCase() runs once, init() and
    // cleanup() run around each test and around each data row, and a slot ending in _data fills
    // the table for the test of the same name.
    void initTestCase();
    void init();
    void cleanup();

    void onOrderQuantities_data();
    void onOrderQuantities();
    void recomputationFailureChangesNothing();
    void recomputationRefusedInTradeShowMode();
    void backupOntoTheLiveFileRefused_data();
    void backupOntoTheLiveFileRefused();
    void backupCancelledChangesNothing();
    void backupWhileAnotherProgramPosts();
    void backupReplacesAnEarlierOne();
    void refreshConnection();
    void refreshOfAnUnreadableDatabaseOffersRepair_data();
    void refreshOfAnUnreadableDatabaseOffersRepair();
    void commandsOpenWhatTheTypeNames_data();
    void commandsOpenWhatTheTypeNames();
    void serverDatabaseWithTheInstallationLogin();
    void calculatorStartsTheFirstInstalled();
    void noCalculatorNamesThePackage();

private:
    // The entry is the action's object name, not its visible text. QVERIFY2 returns from this
    // helper only: a missing entry is recorded as a failure while the calling test runs on.
    void trigger(const QString& entry) {
        auto* a = m_fx->window->findChild<QAction*>(entry);
        QVERIFY2(a, qPrintable(entry));
        a->trigger();
    }
    // The column name is joined into the SQL text because a placeholder can stand only for a
    // value, so callers pass fixed names. Item, row and column are bound, which lets O'Brien
    // through unquoted. Left out, row and col select the item's plain cell, stored with empty
    // texts.
    double cell(const QString& column, const QString& item, const QString& row = {},
                const QString& col = {}) {
        return m_fx->db.db()
            .query("SELECT " + column + " FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?",
                   {item, row, col})
            .toDouble(column);
    }
    // Replaced for each test and each data row, whereas the probe below is made once for the whole
    // run and reset by the test that uses it.
    std::unique_ptr<DesktopFixture> m_fx;
    std::unique_ptr<OdbcProbe> m_probe;
};

void TestMaintenance::initTestCase() {
    // A skip in initTestCase() skips all the tests, so on a server database neither the probe nor
    // a fixture is created.
    if (TestDatabase::onServer())
        QSKIP("the desktop tests run on the company database file");
    m_probe = std::make_unique<OdbcProbe>();
}

void TestMaintenance::init() {
    m_fx = std::make_unique<DesktopFixture>();
    m_fx->useCompanyDatabase();
    desk::gIniPath = m_fx->configPath();
    // Built anew each time, since some tests make the desktop replace this server or point it at
    // another file. A server left from the test before would still name that test's database.
    desk::gServer = std::make_unique<clsServer>();
    desk::gServer->setDataSource(m_fx->db.dataSource());
    m_fx->window = std::make_unique<mm_frmmain>();
}

void TestMaintenance::cleanup() {
    // The fixture owns the window, so both go here, before the next init() makes new ones.
    m_fx.reset();
}

void TestMaintenance::onOrderQuantities_data() {
    QTest::addColumn<bool>("sales");
    QTest::addColumn<QStringList>("orders");    // "invno payflag ordtype"
    QTest::addColumn<QStringList>("lines");     // "invno|item|row|col|qord|qbord"; "~" a null text
    QTest::addColumn<QStringList>("expected");  // "item|row|col|quantity"
    // With no orders the expected 0 is still a result: the test starts the counters at 99, so an
    // item that was passed over would show 99.
    QTest::newRow("no open orders: everything 0")
        << true << QStringList() << QStringList()
        << QStringList{"A|||0", "A|Red|L|0", "O'Brien|||0", "B|||0"};
    // Order type 0 adds qord and type 1 adds qbord. Cell A/Red/L gets 5 from order 1 and 3 from
    // order 2, whose qord of 9 is ignored, which makes 8. Order 3 has payflag 4 and its 7 does not
    // count.
    QTest::newRow("order and back order of one cell add up, a cancelled order adds nothing")
        << true << QStringList{"1 0 0", "2 0 1", "3 4 0"}
        << QStringList{"1|A|Red|L|5|0", "2|A|Red|L|9|3", "3|A|Red|L|7|7"}
        << QStringList{"A|||0", "A|Red|L|8", "O'Brien|||0", "B|||0"};
    // A line with null row and column texts counts for the plain cell, here 2 for A, apart from
    // the 4 of A/Red/L. Payflag 1 still counts as open. Item Z has no item record, and its 9 must
    // not turn up elsewhere.
    QTest::newRow("cells apart, apostrophe and null texts, unknown item")
        << true << QStringList{"1 1 0"}
        << QStringList{"1|A|~|~|2|0", "1|A|Red|L|4|0", "1|O'Brien|||6|0", "1|Z|||9|0"}
        << QStringList{"A|||2", "A|Red|L|4", "O'Brien|||6", "B|||0"};
    // Lines match their cell whatever the letter case: 1 ordered under A/red/l and 10 on back
    // order under a/RED/L give 11 for A/Red/L.
    QTest::newRow("one cell in any letter case")
        << true << QStringList{"1 0 0", "2 0 1"}
        << QStringList{"1|A|red|l|1|0", "2|a|RED|L|0|10", "1|o'brien|||3|0"}
        << QStringList{"A|||0", "A|Red|L|11", "O'Brien|||3", "B|||0"};
    // For purchase orders payflag 2 still counts and 3 does not: B gets 5 from order 1 and the
    // back-ordered 4 from order 2, together 9, without the 8 of order 3.
    QTest::newRow("purchase orders") << false << QStringList{"1 0 0", "2 2 1", "3 3 0"}
                                     << QStringList{"1|B|||5|0", "2|B|||1|4", "3|B|||8|0"}
                                     << QStringList{"A|||0", "A|Red|L|0", "O'Brien|||0", "B|||9"};
}

void TestMaintenance::onOrderQuantities() {
    QFETCH(bool, sales);
    QFETCH(QStringList, orders);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, expected);
    Connection& db = m_fx->db.db();
    const QString header = sales ? "so" : "po";
    const QString column = sales ? "onso" : "onpo";
    // Both counters start at 99, a figure no row expects. This shows that the chosen counter was
    // written, even to 0, and that the other one was left alone. Splitting keeps empty parts, so
    // "A||" gives three texts.
    for (const QString& c : QStringList{"A||", "A|Red|L", "O'Brien||", "B||"}) {
        const QStringList p = c.split('|');
        db.execute("INSERT INTO item (uid, itemrow, itemcol, onso, onpo) VALUES (?, ?, ?, 99, 99)",
                   {p[0], p[1], p[2]});
    }
    for (const QString& o : orders) {
        const QStringList p = o.split(' ');
        db.execute("INSERT INTO " + header + " (invno, payflag, ordtype) VALUES (?, ?, ?)",
                   {p[0], p[1].toInt(), p[2].toInt()});
    }
    // Numbers the detail lines through all orders of the row, so that each has its own autonum.
    int key = 0;
    for (const QString& l : lines) {
        const QStringList p = l.split('|');
        ++key;
        // Keeps a null text apart from an empty one: "~" is bound as SQL NULL, and an empty part
        // stays an empty string.
        auto text = [](const QString& t) { return t == "~" ? QVariant() : QVariant(t); };
        db.execute(
            "INSERT INTO " + header +
                "detail (autonum, invno, itemno, rowtext, coltext, qord, qbord) VALUES (?, ?, "
                "?, ?, ?, ?, ?)",
            {QString::number(key), p[0], p[1], text(p[2]), text(p[3]), p[4].toDouble(),
             p[5].toDouble()});
    }
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    trigger(sales ? "mnuRefreshData_1" : "mnuRefreshData_2");
    QCOMPARE(script.messages(), QStringList{"Refresh Completed!"});
    for (const QString& e : expected) {
        const QStringList p = e.split('|');
        QCOMPARE(cell(column, p[0], p[1], p[2]), p[3].toDouble());
        // The other counter is not touched.
        QCOMPARE(cell(sales ? "onpo" : "onso", p[0], p[1], p[2]), 99.0);
    }
}

void TestMaintenance::recomputationFailureChangesNothing() {
    Connection& db = m_fx->db.db();
    db.execute("INSERT INTO item (uid, itemrow, itemcol, onso) VALUES ('A', '', '', 7)");
    // With the detail table renamed, the statement that sums up the lines must fail. The 7 set
    // above then shows whether the counter was touched before the failure.
    db.execute("ALTER TABLE sodetail RENAME TO sodetail_gone");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    trigger("mnuRefreshData_1");
    QCOMPARE(script.messages().size(), 1);
    // Only the fixed beginning is compared; what follows the prefix is left open.
    QVERIFY(script.messages().at(0).startsWith("Error Occured while updating On S.O Qty.. Err : "));
    QCOMPARE(cell("onso", "A"), 7.0);
}

void TestMaintenance::recomputationRefusedInTradeShowMode() {
    // No order exists, so a recomputation that did run would turn this 7 into 0.
    m_fx->db.db().execute("INSERT INTO item (uid, itemrow, itemcol, onso) VALUES ('A', '', '', 7)");
    desk::gTradeShowMode = true;
    for (const QString& entry : QStringList{"mnuRefreshData_1", "mnuRefreshData_2"}) {
        // A new script for each entry, so that the list compared below holds only that entry's
        // message.
        Dialogs::Script script;
        script.acknowledgeOkBoxes();
        trigger(entry);
        QCOMPARE(script.messages(), QStringList{"Cannot run Refresh Data in Trade Show Mode .."});
    }
    QCOMPARE(cell("onso", "A"), 7.0);
}

void TestMaintenance::backupOntoTheLiveFileRefused_data() {
    // A keyword, not a path: the test builds the path from it, as the folder is known only at run
    // time.
    QTest::addColumn<QString>("spelling");
    QTest::addColumn<bool>("showMode");  // the target is the show database the desktop runs on
    QTest::newRow("the same text") << "same" << false;
    QTest::newRow("through . and ..") << "dots" << false;
    QTest::newRow("doubled separators") << "slashes" << false;
    QTest::newRow("a symbolic link") << "symlink" << false;
    QTest::newRow("a hard link") << "hardlink" << false;
    QTest::newRow("show database") << "same" << true;
    QTest::newRow("show database through . and ..") << "dots" << true;
    QTest::newRow("show database by a symbolic link") << "symlink" << true;
}

void TestMaintenance::backupOntoTheLiveFileRefused() {
    QFETCH(QString, spelling);
    QFETCH(bool, showMode);
    QString live = m_fx->db.dataSource();
    if (showMode) {
        // In trade-show mode the desktop works on the show database, which holds the show's
        // orders; the backup still copies the company database.
        const QString show = m_fx->folder() + "/showdata.tdb";
        // The fixture's connection is closed before the file is copied, so the copy is not taken
        // beneath it.
        m_fx->db.db().close();
        QVERIFY(QFile::copy(live, show));
        // Settings, mode flag and server are all switched to the show file, to put the desktop in
        // the state of a running trade show.
        IniFile::write(m_fx->configPath(), "Access", "DBNameShow", show);
        desk::gTradeShowMode = true;
        desk::gServer = std::make_unique<clsServer>();
        desk::gServer->setDataSource(show);
        // This order exists only in the show file. Finding it again at the end proves that the
        // company data was not copied over it.
        Connection::sqliteFile(show)->execute("INSERT INTO so (invno) VALUES ('1S')");
        live = show;
    }
    const QFileInfo info(live);
    QString target = live;
    // Each spelling leads to the same file as the live path: /t/a.tdb becomes /t/./sub/../a.tdb or
    // /t//a.tdb. The two link cases set the target inside the call that creates the link. A hard
    // link has a path of its own with nothing to resolve, so comparing cleaned paths cannot reveal
    // it; only the identity of the file can.
    if (spelling == "dots")
        target = info.path() + "/./sub/../" + info.fileName();
    else if (spelling == "slashes")
        target = info.path() + "//" + info.fileName();
    else if (spelling == "symlink")
        QVERIFY(QFile::link(live, target = info.path() + "/link.tbk"));
    else if (spelling == "hardlink")
        QVERIFY(::link(QFile::encodeName(live).constData(),
                       QFile::encodeName(target = info.path() + "/hard.tbk").constData()) == 0);
    // The system resolves ".." only through a folder that exists. Without sub the dotted path
    // would lead nowhere instead of to the live file.
    QDir().mkpath(info.path() + "/sub");
    m_fx->db.db().execute("INSERT INTO customer (uid) VALUES ('KEEP')");
    // Taken after the last preparing write, so that any later difference in the bytes comes from
    // the backup.
    const QByteArray before = [&] {
        QFile f(live);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answerFile(target);
    m_fx->window->backupData();
    QCOMPARE(script.messages(), QStringList{"Cannot backup to the Source Data! "});
    // The chosen name is kept in the settings even though the backup was refused.
    QCOMPARE(m_fx->ini("Access", "Backup"), target);
    QFile f(live);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), before);
    if (showMode)
        QCOMPARE(Connection::sqliteFile(live)->query("SELECT invno FROM so").text(u"invno"), "1S");
    else
        QCOMPARE(m_fx->db.count("customer", "uid = 'KEEP'"), 1);
}

void TestMaintenance::backupCancelledChangesNothing() {
    Dialogs::Script script;
    // An empty file name stands for a cancelled file dialog.
    script.answerFile({});
    m_fx->window->backupData();
    // value(0) gives a default-constructed call if no dialog was opened, so the title check fails
    // instead of reading past the end of the list.
    const Dialogs::Call call = script.calls(Dialogs::CallKind::SaveFile).value(0);
    QCOMPARE(call.title, "Backup Data");
    QVERIFY(call.defaultText.endsWith("tovandata.tbk"));
    QVERIFY(script.messages().isEmpty());
    QCOMPARE(m_fx->ini("Access", "Backup"), QString());
}

void TestMaintenance::backupWhileAnotherProgramPosts() {
    m_fx->db.db().close();
    QProcess writer;
    writer.start(POSTINGWRITER_PATH, {m_fx->db.dataSource()});
    QVERIFY(writer.waitForStarted());
    // The backup may start only once the writer has reported that it is posting; otherwise the
    // copy could be finished before the first order and nothing would be tested.
    QVERIFY(writer.waitForReadyRead(10000));
    QCOMPARE(writer.readLine().trimmed(), QByteArray("posting"));
    const QString target = m_fx->folder() + "/copies/company.tbk";
    QDir().mkpath(m_fx->folder() + "/copies");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answerFile(target);
    m_fx->window->backupData();
    // The newline and the end of input are sent only after backupData() has returned. The exit
    // code then shows that the writer itself did not fail because of the backup.
    writer.write("\n");
    writer.closeWriteChannel();
    QVERIFY(writer.waitForFinished(10000));
    QCOMPARE(writer.exitCode(), 0);
    QCOMPARE(script.messages(), QStringList{"Data Backup finished successfully!"});
    const auto copy = Connection::sqliteFile(target);
    QCOMPARE(copy->query("PRAGMA integrity_check").text(u"integrity_check"), "ok");
    // Whole postings only: every order has both of its lines.
    const Recordset counts = copy->query(
        "SELECT (SELECT COUNT(*) FROM so WHERE custno = 'W') AS orders, "
        "(SELECT COUNT(*) FROM sodetail WHERE itemno = 'W') AS lines");
    // At least one order is required because an empty copy would also meet the next check, with 0
    // lines for 0 orders. Three orders need 6 lines; a copy that caught a posting halfway would
    // have 5.
    QVERIFY(counts.toInt(u"orders") >= 1);
    QCOMPARE(counts.toInt(u"lines"), 2 * counts.toInt(u"orders"));
    QCOMPARE(m_fx->ini("Access", "Backup"), target);
}

void TestMaintenance::backupReplacesAnEarlierOne() {
    const QString target = m_fx->folder() + "/company.tbk";
    // Plays the part of an earlier backup's entry, from which the dialog takes its suggestion.
    IniFile::write(m_fx->configPath(), "Access", "Backup", target);
    {
        // The block closes the file, and so writes out its text, before the backup starts. The
        // text is no database, so the query for NEW below can succeed only if the file was
        // replaced.
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier backup");
    }
    m_fx->db.db().execute("INSERT INTO customer (uid) VALUES ('NEW')");
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    script.answerFile(target);
    m_fx->window->backupData();
    // The last backup preselects folder and name.
    QCOMPARE(script.calls(Dialogs::CallKind::SaveFile).value(0).defaultText,
             m_fx->folder() + "/company.tbk");
    QCOMPARE(script.messages(), QStringList{"Data Backup finished successfully!"});
    QCOMPARE(Connection::sqliteFile(target)->query("SELECT uid FROM customer").text(u"uid"), "NEW");
    // No partial file may stay beside the finished backup.
    QVERIFY(!QFileInfo::exists(target + ".part"));
}

void TestMaintenance::refreshConnection() {
    // Kept for comparing addresses only and not to be dereferenced after the refresh. The new
    // server must exist before the old one is released, or it could receive the same address.
    clsServer* before = desk::gServer.get();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    trigger("mnuDbUtilities_1");
    QCOMPARE(script.messages(), QStringList{"Refresh Successful!"});
    QVERIFY(desk::gServer && desk::gServer.get() != before);
    QCOMPARE(desk::gServer->connection().dataSource(), m_fx->db.dataSource());
    // With a show database present, the refresh connects to it.
    const QString show = m_fx->folder() + "/showdata.tdb";
    QVERIFY(QFile::copy(m_fx->db.dataSource(), show));
    IniFile::write(m_fx->configPath(), "Access", "DBNameShow", show);
    trigger("mnuDbUtilities_1");
    QCOMPARE(desk::gServer->connection().dataSource(), show);
    // A show file whose name reads like a connection text is opened as the file it is.
    const QString oddName = "DSN=showdata.tdb";
    QVERIFY(QFile::copy(m_fx->db.dataSource(), m_fx->folder() + u'/' + oddName));
    const QString cwd = QDir::currentPath();
    // The odd name is written to the settings without a folder, so it is found only from the
    // fixture's folder.
    QVERIFY(QDir::setCurrent(m_fx->folder()));
    IniFile::write(m_fx->configPath(), "Access", "DBNameShow", oddName);
    trigger("mnuDbUtilities_1");
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the later tests in a folder that belongs to this fixture.
    QDir::setCurrent(cwd);
    QCOMPARE(desk::gServer->connection().engine(), Connection::Engine::Sqlite);
    // The absolute path shows that the name was resolved as a file and not taken as connection
    // text.
    QCOMPARE(desk::gServer->connection().dataSource(),
             QFileInfo(m_fx->folder() + u'/' + oddName).absoluteFilePath());
}

void TestMaintenance::refreshOfAnUnreadableDatabaseOffersRepair_data() {
    QTest::addColumn<bool>("damaged");  // a damaged company database; else a text file
    QTest::newRow("damaged company database: the repair is offered") << true;
    QTest::newRow("no database at all: named, no repair") << false;
}

// Only a company database damaged within is offered to the repair, which salvages from it; a file
// of another kind is named as what it is. The connection in use stays either way.
void TestMaintenance::refreshOfAnUnreadableDatabaseOffersRepair() {
    QFETCH(bool, damaged);
    const QString broken = m_fx->folder() + "/broken.tdb";
    if (damaged) {
        QVERIFY(m_fx->damagedCompanyCopy(broken));
    } else {
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Long enough to hold a database header but filled with other bytes, so the file is
        // refused for its content and not for being empty.
        f.write(QByteArray(4096, 'x'));
    }
    IniFile::write(m_fx->configPath(), "Access", "DBName", broken);
    clsServer* before = desk::gServer.get();
    Dialogs::Script script;
    // The repair question is answered with No, so that the test sees the offer without starting a
    // repair; the other case shows a plain message to acknowledge.
    if (damaged)
        script.answer(MsgAnswer::No);
    else
        script.acknowledgeOkBoxes();
    trigger("mnuDbUtilities_1");
    const QString expected =
        damaged ? "Some Data files needs to be repaired.. Please close all running Merrowline on "
                  "other workstations then click Yes."
                : "Error ! The file " + broken +
                      " is not a database (it does not begin as a database file does): it is not "
                      "a company database. It was left as it is. Check that DBName names the "
                      "company database.";
    const QStringList messages = script.messages();
    QCOMPARE(messages.size(), 1);
    QVERIFY2(messages.at(0).startsWith(expected), qPrintable(messages.at(0)));
    // The same address means that the failed refresh did not replace the server in use.
    QCOMPARE(desk::gServer.get(), before);
}

// The commands that open the company database for themselves go by DBType alone: a name that
// reads like an ODBC connection text is a file that does not exist, and loads no driver.
void TestMaintenance::commandsOpenWhatTheTypeNames_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("name");  // "<driver>": "driver=" and the probe's library
    QTest::addColumn<bool>("server");
    // Two commands, three types and two names give twelve rows. Only type 1 expects the driver to
    // be loaded.
    for (const char* command : {"mnuRefreshData_1", "mnuDbUtilities_1"}) {
        for (const char* type : {"0", "1", "2"}) {
            for (const char* name : {"DSN=x", "<driver>"})
                QTest::addRow("%s, DBType %s, %s", command, type, name)
                    << QString::fromLatin1(command) << QString::fromLatin1(type)
                    << QString::fromLatin1(name) << (type[0] == '1');
        }
    }
}

void TestMaintenance::commandsOpenWhatTheTypeNames() {
    QFETCH(QString, command);
    QFETCH(QString, type);
    QFETCH(QString, name);
    QFETCH(bool, server);
    // The probe outlives the single row, so a load noted in an earlier row has to be cleared
    // first.
    m_probe->reset();
    // QFETCH makes a local variable, which is why the placeholder can be exchanged here for the
    // real text.
    name = m_probe->databaseName(name);
    IniFile::write(m_fx->configPath(), "Access", "DBType", type);
    IniFile::write(m_fx->configPath(), "Access", "DBName", name);
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    trigger(command);
    QCOMPARE(m_probe->loaded(), server);
    QCOMPARE(script.messages().size(), 1);  // the command's failure, told
    // Opening a missing SQLite file creates it by default, so a failed command must not leave a
    // new file with this name.
    QVERIFY(!QFileInfo::exists(name));
}

// The commands that open the server database for themselves (refresh, data utilities, the
// trade-show merge) log in as the start-up does: with the installation's user and password.
void TestMaintenance::serverDatabaseWithTheInstallationLogin() {
    const QString settings = m_fx->folder() + QStringLiteral("/ledger-install.ini");
    IniFile::write(settings, "Database", "User", "clerk");
    IniFile::write(settings, "Database", "Password", "s3cret");
    QVERIFY(QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner));
    // Taken before the type changes, as the value to compare with once the type is back at 0.
    const QString source = desk::companyDataSource(m_fx->configPath(), m_fx->db.dataSource());
    IniFile::write(m_fx->configPath(), "Access", "DBType", "1");
    // The file name passed in must not decide the result: with type 1 a connection text comes back
    // instead of x.tdb.
    const QString server = desk::companyDataSource(m_fx->configPath(), QStringLiteral("x.tdb"));
    QVERIFY2(server.startsWith(QStringLiteral("DSN=vk2002sql")), qPrintable(server));
    QVERIFY(server.contains(QStringLiteral("UID=clerk")));
    QVERIFY(server.contains(QStringLiteral("PWD=s3cret")));
    // The file engine has no login.
    IniFile::write(m_fx->configPath(), "Access", "DBType", "0");
    QCOMPARE(desk::companyDataSource(m_fx->configPath(), m_fx->db.dataSource()), source);
    QVERIFY(!source.contains(QStringLiteral("clerk")));
}

// Utilities > Calculator starts the first calculator found on the PATH, in the order of the
// common desktops' own.
void TestMaintenance::calculatorStartsTheFirstInstalled() {
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    for (const char* name : {"galculator", "xcalc"}) {
        QFile script(bin.filePath(QString::fromLatin1(name)));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QByteArray("#!/bin/sh\necho started > \"") + bin.path().toLocal8Bit() + "/" +
                     name + ".ran\"\n");
        // Closed before it is run: the text must be on disk, and Linux refuses to execute a file
        // that is still open for writing.
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QByteArray path = qgetenv("PATH");
    // PATH holds this folder alone, so a calculator installed on the machine cannot be found in
    // place of these.
    qputenv("PATH", bin.path().toLocal8Bit());
    // Restores PATH on every way out, including the early return of a failed check.
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    trigger("mnuUtilities_2");
    // The calculator runs as a separate process, so its marker is awaited for up to 30 seconds.
    // The check for xcalc comes after this wait.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(bin.filePath("galculator.ran")), 30000);
    QVERIFY(script.messages().isEmpty());
    QVERIFY(!QFileInfo::exists(bin.filePath("xcalc.ran")));
}

// With none installed the message says so and names the package that brings one.
void TestMaintenance::noCalculatorNamesThePackage() {
    QTemporaryDir bin;
    QVERIFY(bin.isValid());
    const QByteArray path = qgetenv("PATH");
    // The folder is empty, so the search finds no program at all. The guard is declared after the
    // folder and therefore restores PATH before the folder is removed.
    qputenv("PATH", bin.path().toLocal8Bit());
    const auto restore = qScopeGuard([&] { qputenv("PATH", path); });
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    trigger("mnuUtilities_2");
    QCOMPARE(script.messages().size(), 1);
    QVERIFY2(script.messages().first().contains(QStringLiteral("No calculator program was found")),
             qPrintable(script.messages().first()));
    QVERIFY(script.messages().first().contains(QStringLiteral("apt-get install gnome-calculator")));
}

// Supplies main() with the application object that the window needs. The moc file is included
// below because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
