/*
 * Runs the report server class against a small company database that is rebuilt for each test row.
 * init() makes a fixture, fills the customer table and builds a server from the fixture's
 * configuration; cleanup() drops both. Tests of the plain queries, the list query and the user
 * right use that server, while tests that change the database type or path rewrite the
 * configuration and build a server of their own, because the constructor is what reads it.
 * Failures are expected as a stand-by result that isBlank() recognises, or as a DbError when the
 * configuration has no usable type.
 */
#include <QFile>
#include <QTest>

#include "../support/RecordsetChecks.h"

#include "common/ReportBase.h"
#include "common/ReportServer.h"
#include "common/UserPassword.h"
#include "tests/common/ReportFixture.h"
#include "ui/Dialogs.h"

using report::clsServer;

// Qt Test pairs a slot with its _data slot by name and runs it once for each row, with init() and
// cleanup() around every row. A renamed slot needs its _data slot renamed too, or it finds no rows
// to fetch.
class TestReportServer : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void creationReadsDatabaseType_data();
    void creationReadsDatabaseType();
    void creationFailsWithoutNumericType_data();
    void creationFailsWithoutNumericType();
    void serverDatabaseThroughTheDataSource();
    void sqlResultBindsValues();
    void failingStatementGivesStandByResult();
    void missingDatabaseFileGivesStandByResult();

    void listData_data();
    void listData();
    void listDataLimitGoesToTheEnd();

    void userRight_data();
    void userRight();
    void passwordIsComparedWithoutCase_data();
    void passwordIsComparedWithoutCase();

private:
    std::unique_ptr<ReportFixture> m_fx;
    // Declared after m_fx so that implicit destruction also ends the server before the fixture
    // whose configuration it was built from.
    std::unique_ptr<clsServer> m_server;
};

void TestReportServer::initTestCase() {
    // A skip in initTestCase() skips every test of the class, so nothing below runs when the test
    // database is on a server.
    if (TestDatabase::onServer())
        QSKIP("the report data class reads the company database file");
}

void TestReportServer::init() {
    m_fx = std::make_unique<ReportFixture>();
    Connection& c = m_fx->db.db();
    // The expected lists below depend on these rows. B and C share name and date, so only the uid
    // can order them; E has an empty name; F holds an apostrophe in its name and G'H in its key.
    // Changing a value or adding a customer shifts several expectations, among them the record
    // count of 7 in failingStatementGivesStandByResult().
    const QList<QVariantList> customers = {
        {"A", "Alpha", QDate(1999, 5, 1), 500},    {"B", "Beta", QDate(2001, 1, 1), -9999999},
        {"C", "Beta", QDate(2001, 1, 1), 0},       {"D", "Delta", QDate(2003, 7, 4), 2500},
        {"E", "", QDate(2004, 2, 29), 100},        {"F", "O'Hara", QDate(2000, 12, 31), 75},
        {"G'H", "Gamma", QDate(2002, 6, 15), 300},
    };
    // Values are bound, so O'Hara and G'H need no escaping.
    for (const QVariantList& row : customers)
        c.execute("INSERT INTO customer (uid, uname, since, creditlimit) VALUES (?, ?, ?, ?)", row);
    // Built from the configuration as the fixture leaves it. A test that calls setConfig()
    // afterwards has to construct another clsServer to see the change.
    m_server = std::make_unique<clsServer>(m_fx->configPath());
}

void TestReportServer::cleanup() {
    // The server goes first, while the fixture and its database still exist.
    m_server.reset();
    m_fx.reset();
}

void TestReportServer::creationReadsDatabaseType_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("server");
    QTest::addColumn<QString>("delimiter");
    QTest::newRow("0: the company database file") << "0" << false << "#";
    QTest::newRow("2: the company database file") << "2" << false << "#";
    QTest::newRow("1: the server database") << "1" << true << "'";
    // The type is read as a number, so " 1 " counts as 1 and selects the server database like the
    // row above.
    QTest::newRow("blanks around the number") << " 1 " << true << "'";
}

void TestReportServer::creationReadsDatabaseType() {
    QFETCH(QString, type);
    QFETCH(bool, server);
    QFETCH(QString, delimiter);
    m_fx->setConfig(type, m_fx->db.dataSource());
    // init() has already built a server in this process, so the global may hold a delimiter from
    // it. Clearing it proves that the constructor below sets the value compared.
    report::gDateDelimiter.clear();
    clsServer s(m_fx->configPath());
    QCOMPARE(s.isServerDatabase(), server);
    QCOMPARE(report::gDateDelimiter, delimiter);
    QCOMPARE(report::gConfigPath, m_fx->configPath());
    // databasePath() keeps the path from the configuration for every type; only dataSource()
    // switches to the DSN when the type is 1.
    QCOMPARE(s.databasePath(), m_fx->db.dataSource());
    QCOMPARE(s.dataSource(), server ? QStringLiteral("DSN=vk2002sql") : m_fx->db.dataSource());
}

void TestReportServer::creationFailsWithoutNumericType_data() {
    QTest::addColumn<QString>("type");
    QTest::newRow("letters") << "abc";
    QTest::newRow("empty") << "";
    // A null QString, where the row above passes an empty one. The two compare equal with ==, and
    // only isNull() tells them apart.
    QTest::newRow("missing") << QString();
}

void TestReportServer::creationFailsWithoutNumericType() {
    QFETCH(QString, type);
    m_fx->setConfig(type, m_fx->db.dataSource());
    try {
        clsServer s(m_fx->configPath());
        // Reached only if the constructor returns; the expected way out is the DbError caught
        // below.
        QFAIL("a data object without a database type was made");
    } catch (const DbError& e) {
        QCOMPARE(e.number(), 13);
        // The text has to name the setting, so that whoever reads the message knows which entry is
        // wrong.
        QVERIFY(e.text().contains("DBType"));
    }
}

// The server database through the ODBC data source vk2002sql: here a data source of the SQLite
// ODBC driver that points at the test's company database.
void TestReportServer::serverDatabaseThroughTheDataSource() {
    const QString ini = m_fx->db.folder() + QStringLiteral("/odbc.ini");
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QStringLiteral("[vk2002sql]\nDriver=SQLite3\nDatabase=%1\n")
                .arg(m_fx->db.dataSource())
                .toUtf8());
    // Closed before the server is built, so that the buffered text is on disk when the ODBC driver
    // manager reads it.
    f.close();
    // ODBCINI tells the driver manager which file lists the user's data sources. It must be set
    // before the connection is opened, otherwise vk2002sql is looked up elsewhere.
    qputenv("ODBCINI", ini.toLocal8Bit());
    // With type 1 the path is not used to connect. The query below finds a customer only if the
    // connection really goes through the DSN.
    m_fx->setConfig("1", "ignored for the server database");
    clsServer s(m_fx->configPath());
    QVERIFY(s.isServerDatabase());
    const Recordset rs = s.Get_sqlResult("SELECT uname FROM customer WHERE uid = ?", {"G'H"});
    // On failure the driver's own error text is printed, which tells a missing ODBC driver from a
    // wrong result.
    QVERIFY2(!isBlank(rs), qPrintable(s.lastError() ? s.lastError()->text() : QString()));
    QCOMPARE(rs.recordCount(), 1);
    // The user check has to work over ODBC as well: an unknown user gets the ordinary refusal, not
    // a database error.
    QCOMPARE(s.Gettf_UserRight("NOBODY", "x", "araged"),
             QStringLiteral("User ID or password is incorrect!"));
    qunsetenv("ODBCINI");
}

void TestReportServer::sqlResultBindsValues() {
    // The key goes in as a bound value. Pasted into the statement, the apostrophe in G'H would end
    // the text literal early.
    const Recordset rs =
        m_server->Get_sqlResult("SELECT uname FROM customer WHERE uid = ?", {"G'H"});
    QCOMPARE(column(rs, u"uname"), QStringList({"Gamma"}));
    QVERIFY(!m_server->lastError());
}

void TestReportServer::failingStatementGivesStandByResult() {
    Dialogs::Script script;  // nothing is shown, not even a beep
    QVERIFY(isBlank(m_server->Get_sqlResult("SELECT * FROM nosuchtable")));
    QVERIFY(isBlank(m_server->Get_Blank_Recordset()));
    // The error of the refused statement can still be read after the call of Get_Blank_Recordset()
    // in between.
    QVERIFY(m_server->lastError());
    // Get_sqlResult() fails silently, unlike Get_ListData(), which beeps once when the database
    // refuses its statement.
    QVERIFY(script.log().isEmpty());
    // The connection stays usable.
    QCOMPARE(m_server->Get_sqlResult("SELECT uid FROM customer").recordCount(), 7);
}

void TestReportServer::missingDatabaseFileGivesStandByResult() {
    m_fx->setConfig("0", m_fx->db.folder() + "/nosuch.tdb");
    clsServer s(m_fx->configPath());
    QVERIFY(isBlank(s.Get_sqlResult("SELECT uid FROM customer")));
    // SQLite by default creates a missing file on opening. A mistyped path must give the stand-by
    // result and leave no empty database behind.
    QVERIFY(!QFile::exists(m_fx->db.folder() + "/nosuch.tdb"));
}

void TestReportServer::listData_data() {
    QTest::addColumn<QString>("startId");
    QTest::addColumn<QString>("startDesc");
    QTest::addColumn<QString>("select");
    QTest::addColumn<QString>("extendedWhere");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<QString>("descField");
    QTest::addColumn<QString>("sqlStr");
    // Compared as a list, so the order of the uids counts as well as their presence.
    QTest::addColumn<QStringList>("uids");
    QTest::addColumn<int>("beeps");  // 1: the stand-by result after one beep

    // Uids above B are C, D, E, F and G'H; top 3 keeps the first three. B itself is left out
    // because the comparison is ">".
    QTest::newRow("key only") << "B"
                              << ""
                              << "select top 3"
                              << ""
                              << "order by uid"
                              << ""
                              << "" << QStringList({"C", "D", "E"}) << 0;
    // The further condition is joined to the key condition and drops E, whose name is empty.
    QTest::newRow("key only, further condition") << "B"
                                                 << ""
                                                 << "select top 15"
                                                 << "and uname <> ''"
                                                 << "order by uid"
                                                 << ""
                                                 << "" << QStringList({"C", "D", "F", "G'H"}) << 0;
    // G'H is the one uid that sorts after F. A select without top sets no limit.
    QTest::newRow("key holding an apostrophe") << "F"
                                               << ""
                                               << "select"
                                               << ""
                                               << "order by uid"
                                               << ""
                                               << "" << QStringList({"G'H"}) << 0;
    // Continues after the pair Beta/B: first the rows of the same name with a higher uid, which is
    // C, then the higher names Delta, Gamma and O'Hara. Comparing the name alone would lose C.
    QTest::newRow("continued by description") << "B"
                                              << "Beta"
                                              << "select top 15"
                                              << ""
                                              << "order by uname, uid"
                                              << "uname"
                                              << "" << QStringList({"C", "D", "G'H", "F"}) << 0;
    // One blank stands for a start at the empty name, since an empty startDesc means no
    // description at all. E has the empty name and a uid above "", then follow Alpha and Beta/B;
    // top 3 cuts off C.
    QTest::newRow("description of one blank is the empty text")
        << ""
        << " "
        << "select top 3"
        << ""
        << "order by uname, uid"
        << "uname"
        << "" << QStringList({"E", "A", "B"}) << 0;
    // F has exactly the start name and its uid is above the empty start key, so it is included. No
    // other name sorts after O'Hara.
    QTest::newRow("description holding an apostrophe") << ""
                                                       << "O'Hara"
                                                       << "select"
                                                       << ""
                                                       << "order by uname, uid"
                                                       << "uname"
                                                       << "" << QStringList({"F"}) << 0;
    // The mark ^d makes the rest a date. C has the same date as the start and a uid above B, then
    // come G'H of 2002 and D of 2003; top 3 leaves out E of 2004.
    QTest::newRow("date mark") << "B"
                               << "^d01/01/2001"
                               << "select top 3"
                               << ""
                               << "order by since, uid"
                               << "since"
                               << "" << QStringList({"C", "G'H", "D"}) << 0;
    QTest::newRow("date mark 01/01/1900 takes every date")
        << ""
        << "^d01/01/1900"
        << "select distinct top 15"
        << ""
        << "order by since, uid"
        << "since"
        << "" << QStringList({"A", "F", "B", "C", "G'H", "D", "E"}) << 0;
    // The mark ^c makes the rest a number. B lies exactly on the start value and is kept because
    // its uid is above the empty key; A with 500 and D with 2500 fail the further condition.
    QTest::newRow("number mark") << ""
                                 << "^c-9999999"
                                 << "select top 15"
                                 << "and creditlimit < 400"
                                 << "order by creditlimit, uid"
                                 << "creditlimit"
                                 << "" << QStringList({"B", "C", "F", "E", "G'H"}) << 0;
    // Marks are case-sensitive. The text is compared as it stands and finds nothing, yet the
    // statement itself runs, hence no beep.
    QTest::newRow("upper-case D is no mark") << ""
                                             << "^D01/01/2001"
                                             << "select top 15"
                                             << ""
                                             << "order by since"
                                             << "since"
                                             << "" << QStringList() << 0;
    // A filled sqlStr replaces all the other arguments. Neither the bad date mark nor the garbage
    // is noticed, and top 1 does not cut the two rows.
    QTest::newRow("complete statement wins")
        << "Z"
        << "^dnonsense"
        << "select top 1"
        << "garbage"
        << "garbage"
        << "garbage"
        << "SELECT uid FROM customer WHERE uid IN ('A', 'D') ORDER BY uid"
        << QStringList({"A", "D"}) << 0;
    // Month 31 is no date, so the call ends in one beep and the stand-by result.
    QTest::newRow("date mark without a date") << ""
                                              << "^d31/31/2001"
                                              << "select top 15"
                                              << ""
                                              << "order by since"
                                              << "since"
                                              << "" << QStringList() << 1;
    QTest::newRow("statement the database refuses") << ""
                                                    << ""
                                                    << "select top 15"
                                                    << "and nosuchcolumn = 1"
                                                    << "order by uid"
                                                    << ""
                                                    << "" << QStringList() << 1;
}

void TestReportServer::listData() {
    QFETCH(QString, startId);
    QFETCH(QString, startDesc);
    QFETCH(QString, select);
    QFETCH(QString, extendedWhere);
    QFETCH(QString, orderBy);
    QFETCH(QString, descField);
    QFETCH(QString, sqlStr);
    QFETCH(QStringList, uids);
    QFETCH(int, beeps);
    Dialogs::Script script;
    // The empty text after orderBy is the sort direction. The two ">" are the comparisons for the
    // key field uid and for descField, and "uid, uname" are the columns read.
    const Recordset rs =
        m_server->Get_ListData(startId, startDesc, select, "customer", extendedWhere, orderBy, "",
                               "uid", ">", descField, ">", "uid, uname", sqlStr);
    QCOMPARE(script.beeps(), beeps);
    // A beep is the only signal to the user; no message box may appear in any row.
    QCOMPARE(script.messages(), QStringList());
    if (beeps) {
        QVERIFY(isBlank(rs));
        return;
    }
    // Checked before the column is read, so that an unexpected stand-by result reports the
    // statement that caused it.
    QVERIFY2(rs.hasField(u"uid"), qPrintable(m_server->lastStatement()));
    QCOMPARE(column(rs, u"uid"), uids);
}

void TestReportServer::listDataLimitGoesToTheEnd() {
    // SQLite knows no TOP, so the number is taken out of the select clause and put at the end as
    // LIMIT, after the direction. DISTINCT stays in front, and the key condition is there even for
    // an empty start key.
    m_server->Get_ListData("", "", "SELECT DISTINCT TOP 2", "customer", "", "order by uid", "desc",
                           "uid", ">", "", "", "uid", "");
    const QString statement = m_server->lastStatement().simplified();
    QCOMPARE(statement,
             QString("SELECT DISTINCT uid FROM customer WHERE uid > ? order by uid desc LIMIT 2"));
    // Without top the clause comes back unchanged, trailing comma included, and limit 0 means no
    // limit.
    const clsServer::SelectClause plain = clsServer::splitTop("select uid,");
    QCOMPARE(plain.select, QString("select uid,"));
    QCOMPARE(plain.limit, 0);
}

void TestReportServer::userRight_data() {
    QTest::addColumn<QString>("userId");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("formId");
    QTest::addColumn<QString>("result");
    const QString noRight = "This User doesn't have the right for this transaction !";
    // An empty result means the right is confirmed; any other text is the refusal to show.
    QTest::newRow("confirmed") << "SUPER"
                               << "PASS1"
                               << "araged"
                               << "";
    QTest::newRow("user id in other case") << "super"
                                           << "PASS1"
                                           << "araged"
                                           << "";
    QTest::newRow("unknown user") << "NOBODY"
                                  << "PASS1"
                                  << "araged"
                                  << "User ID or password is incorrect!";
    // The same words as for an unknown user, so the answer does not tell which of the two entries
    // was wrong.
    QTest::newRow("wrong password") << "SUPER"
                                    << "PASS2"
                                    << "araged"
                                    << "User ID or password is incorrect!";
    QTest::newRow("no row for the program") << "SUPER"
                                            << "PASS1"
                                            << "arlist" << noRight;
    QTest::newRow("row without override right") << "CLERK"
                                                << "C"
                                                << "araged" << noRight;
    // The ADMIN group has no row for araged in userRight(), and the group name alone grants
    // nothing.
    QTest::newRow("ADMIN confirms only through a row") << "BOSS"
                                                       << "B"
                                                       << "araged" << noRight;
    QTest::newRow("user id holding an apostrophe") << "O'BRIEN"
                                                   << "OB"
                                                   << "araged"
                                                   << "";
    // A user without a stored hash never signs on, not even with an empty password.
    QTest::newRow("no stored password, empty typed") << "NOPASS"
                                                     << ""
                                                     << "araged"
                                                     << "User ID or password is incorrect!";
    QTest::newRow("no stored password, typed") << "NOPASS"
                                               << "X"
                                               << "araged"
                                               << "User ID or password is incorrect!";
}

void TestReportServer::userRight() {
    QFETCH(QString, userId);
    QFETCH(QString, password);
    QFETCH(QString, formId);
    QFETCH(QString, result);
    // Added in lower case while the rows type SUPER and PASS1, so the confirmed row also shows
    // that case does not matter.
    m_fx->addUser("super", "MANAGER", "pass1");
    m_fx->addUser("CLERK", "CLERK", "C");
    m_fx->addUser("BOSS", "ADMIN", "B");
    m_fx->addUser("O'BRIEN", "MANAGER", "OB");
    m_fx->addUser("NOPASS", "MANAGER", QVariant());
    // Rights belong to the group, not the user. The last number is the override right: MANAGER has
    // it for araged, while CLERK below has a row without it and is refused.
    m_fx->addRight("MANAGER", "araged", 0, 1);
    m_fx->addRight("CLERK", "araged", 1, 0);
    QCOMPARE(m_server->Gettf_UserRight(userId, password, formId), result);
}

void TestReportServer::passwordIsComparedWithoutCase_data() {
    // A QVariant rather than a QString, so that a row can pass no value at all and leave the user
    // without a stored hash.
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");
    QTest::newRow("same") << QVariant("Secret") << "Secret" << true;
    QTest::newRow("other case") << QVariant("Secret") << "SECRET" << true;
    // One letter more, and one less in the next row: a match on the common beginning is not
    // enough.
    QTest::newRow("longer") << QVariant("Secret") << "SECRETS" << false;
    QTest::newRow("shorter") << QVariant("Secret") << "SECRE" << false;
    QTest::newRow("no stored hash, empty typed") << QVariant() << "" << false;
    // The typed blank is not trimmed away to match the empty password.
    QTest::newRow("empty, blank typed") << QVariant("") << " " << false;
}

void TestReportServer::passwordIsComparedWithoutCase() {
    QFETCH(QVariant, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);
    m_fx->addUser("U1", "CLERK", stored);
    // The user is added as U1 and asked for as u1, so the id is found without regard to case too.
    QCOMPARE(verifyUserPassword(m_fx->db.db(), "u1", typed), matches);
    // A password stored as plain text (not one of our hashes) matches nothing.
    m_fx->db.db().execute("UPDATE userinfo SET password = ? WHERE uid = 'U1'", {stored});
    QVERIFY(!verifyUserPassword(m_fx->db.db(), "u1", typed));
    // There is no user U2; the answer is false and not an error.
    QVERIFY(!verifyUserPassword(m_fx->db.db(), "U2", typed));
}

// Supplies main(). The moc file has to be included after it because the Q_OBJECT class is declared
// in this source file and not in a header.
QTEST_MAIN(TestReportServer)
#include "tst_reportserver.moc"
