// The terminal programs' configuration and their one database connection.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "../support/TestDatabase.h"
#include "base/Connection.h"
#include "base/IniFile.h"
#include "server/clsServer.h"
#include "terminal/common/TerminalConfig.h"
#include "terminal/common/TerminalDatabase.h"

using namespace Qt::StringLiterals;

// Tests the path from a VeskAcc.INI on disk to an open database. Each test writes the file into a
// temporary Apps folder, has it found from the AdModule/Host folder below, and checks what
// terminaldb makes of its entries: a file name, a second file for DBNameShow, or an ODBC
// connection text. The temporary folder belongs to the test object, so files outlive a single test
// and its data rows. The connection is shared through terminaldb, so it is released after each
// test.
class TestTerminalDb : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_apps;

    // Removes the old file first, because a key that is not written again would otherwise survive
    // from an earlier test. A null dbType leaves the DBType key out altogether. A failing QVERIFY
    // in here returns only from this helper: the test is marked failed, but its caller runs on.
    void writeConfig(const QString& dbName, const QString& dbNameShow, const QString& dbType) {
        const QString ini = QDir(m_apps).filePath(u"VeskAcc.INI"_s);
        QFile::remove(ini);
        QVERIFY(IniFile::write(ini, u"Access"_s, u"DBName"_s, dbName));
        QVERIFY(IniFile::write(ini, u"Access"_s, u"DBNameShow"_s, dbNameShow));
        if (!dbType.isNull())
            QVERIFY(IniFile::write(ini, u"Access"_s, u"DBType"_s, dbType));
    }
    // Dereferences the found path unchecked, so writeConfig() has to come first.
    TerminalConfig config() const {
        return TerminalConfig::read(*TerminalConfig::configPathFor(m_apps + u"/AdModule/Host"_s));
    }

private slots:
    void init() {
        m_apps = m_dir.filePath(u"Apps"_s);
        QVERIFY(QDir().mkpath(m_apps + u"/AdModule/Host"_s));
    }
    void cleanup() { terminaldb::release(); }

    void configBesideAdmodule();
    void withoutAdmodule();
    void tradeShow_data();
    void tradeShow();
    void dataSource();
    void connStatus();
    void serverThroughTheDataSource();
};

void TestTerminalDb::configBesideAdmodule() {
    writeConfig(u"/data/Company.tdb"_s, QString(), u"0"_s);
    const auto path = TerminalConfig::configPathFor(m_apps + u"/AdModule/Host"_s);
    QVERIFY(path);
    // Found in the case it is written in, kept as written.
    QCOMPARE(*path, QDir(m_apps).filePath(u"VeskAcc.INI"_s));
    const TerminalConfig c = TerminalConfig::read(*path);
    QCOMPARE(c.dbName, u"/data/Company.tdb"_s);
    QCOMPARE(c.installationFolder(), m_apps);
    QVERIFY(!c.serverDatabase());
}

void TestTerminalDb::withoutAdmodule() {
    QVERIFY(!TerminalConfig::configPathFor(m_dir.filePath(u"Apps/Host"_s)));
    // A folder whose name merely begins like the expected one is no match.
    QVERIFY(!TerminalConfig::configPathFor(m_dir.filePath(u"Apps/admodules/Host"_s)));
    QVERIFY(TerminalConfig::missingConfigMessage(u"/opt/x"_s).contains(u"veskacc.ini"_s));
}

void TestTerminalDb::tradeShow_data() {
    QTest::addColumn<bool>("showFile");  // DBNameShow names an existing file
    QTest::addColumn<bool>("showName");  // DBNameShow is not empty
    QTest::addColumn<bool>("tradeShow");
    QTest::newRow("existing file") << true << true << true;
    QTest::newRow("no such file") << false << true << false;
    QTest::newRow("empty") << false << false << false;
}

void TestTerminalDb::tradeShow() {
    QFETCH(bool, showFile);
    QFETCH(bool, showName);
    QFETCH(bool, tradeShow);
    // The path is fixed but the file is created just for showFile. In the row "no such file"
    // DBNameShow thus names a path with nothing behind it, tradeShow() is false and the source
    // falls back to house.tdb.
    const QString show = m_dir.filePath(u"show.tdb"_s);
    if (showFile) {
        QFile f(show);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    writeConfig(m_dir.filePath(u"house.tdb"_s), showName ? show : QString(), QString());
    const TerminalConfig c = config();
    QCOMPARE(c.tradeShow(), tradeShow);
    QCOMPARE(terminaldb::dataSourceFor(c, c.tradeShow()),
             tradeShow ? show : m_dir.filePath(u"house.tdb"_s));
    // The rows share m_dir: left in place, this file would make "no such file" find one.
    QFile::remove(show);
}

void TestTerminalDb::dataSource() {
    // DBType 1: the data source whatever DBName holds, with the installation's login.
    writeConfig(u"DSN=other;Driver=X"_s, QString(), u"1"_s);
    const QString settings = QDir(m_apps).filePath(u"ledger-install.ini"_s);
    QVERIFY(IniFile::write(settings, u"Database"_s, u"User"_s, u"clerk"_s));
    QVERIFY(IniFile::write(settings, u"Database"_s, u"Password"_s, u"s;cret"_s));
    QFile::setPermissions(settings, QFile::ReadOwner | QFile::WriteOwner);
    // The semicolon separates the parts of an ODBC connection text, so the password s;cret has to
    // stand in braces or it would end after the s.
    QCOMPARE(terminaldb::dataSourceFor(config(), false), u"DSN=vk2002sql;UID=clerk;PWD={s;cret}"_s);
    // A type that is no number is the file.
    writeConfig(u"/data/c.tdb"_s, QString(), u"x"_s);
    QCOMPARE(terminaldb::dataSourceFor(config(), false), u"/data/c.tdb"_s);
}

void TestTerminalDb::connStatus() {
    writeConfig(m_dir.filePath(u"nofile.tdb"_s), QString(), u"0"_s);
    // A failure is reported as a non-zero number and a message with one bar between them, while an
    // open connection gives an empty text.
    const QString failed = terminaldb::create(config(), false).Get_ConnStatus(false);
    const QStringList parts = failed.split(u'|');
    QCOMPARE(parts.size(), 2);
    QVERIFY(parts[0].toInt() != 0);
    QVERIFY(!parts[1].isEmpty());

    if (TestDatabase::onServer())
        return;
    TestDatabase db;
    writeConfig(db.dataSource(), QString(), QString());
    // Created again without a release in between: the new configuration has to take effect, and
    // server() has to hand out this same object.
    clsServer& s = terminaldb::create(config(), false);
    QCOMPARE(&terminaldb::server(), &s);
    QCOMPARE(s.Get_ConnStatus(false), QString());
    QVERIFY(s.connection().isOpen());
    // Asking again must leave the open connection open.
    QCOMPARE(s.Get_ConnStatus(false), QString());
    QVERIFY(s.connection().isOpen());
}

// The server database through the ODBC data source vk2002sql: on the database server of the
// test run, the data source defined as a copy of the run's own with the test's database, the
// login from the installation settings.
void TestTerminalDb::serverThroughTheDataSource() {
    if (!TestDatabase::onServer())
        QSKIP("the server database is tested with LEDGER_TEST_ODBC");
    TestDatabase db;
    db.db().execute(u"INSERT INTO customer (uid, uname) VALUES ('C1', 'Ann')"_s);
    QString dsn, user, database;
    for (const auto& [key, value] : Connection::splitConnectionText(db.dataSource())) {
        if (key == u"DSN")
            dsn = value;
        else if (key == u"UID")
            user = value;
        else if (key == u"DATABASE")
            database = value;
    }
    const QString runIni = qEnvironmentVariable("ODBCINI");
    QString text = u"[vk2002sql]\n"_s;
    // The run's own Database entry is left out in whatever case it is written, as the test's
    // database is added below.
    for (const QString& key : IniFile(runIni).keys(dsn))
        if (key.compare(u"Database", Qt::CaseInsensitive) != 0)
            text += key + u'=' + IniFile::read(runIni, dsn, key) + u'\n';
    text += u"Database="_s + database + u'\n';
    const QString ini = m_dir.filePath(u"odbc.ini"_s);
    QFile f(ini);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text.toUtf8());
    // Closed before connecting, so that the text is on disk when the ODBC driver manager reads it.
    f.close();
    const QByteArray saved = qgetenv("ODBCINI");
    // Has to be set before the connection opens, since vk2002sql is defined only in this file.
    qputenv("ODBCINI", ini.toLocal8Bit());
    writeConfig(u"not a file"_s, QString(), u"1"_s);
    const QString settings = QDir(m_apps).filePath(u"ledger-install.ini"_s);
    QVERIFY(IniFile::write(settings, u"Database"_s, u"User"_s, user));
    clsServer& s = terminaldb::create(config(), false);
    // Results are kept in locals and compared last: a failing QCOMPARE returns at once and would
    // skip restoring ODBCINI.
    const QString status = s.Get_ConnStatus(false);
    const QString name =
        s.Get_sqlResult(u"SELECT uname FROM customer WHERE uid = ?"_s, {u"C1"_s}).text(u"uname");
    terminaldb::release();
    qputenv("ODBCINI", saved);
    QCOMPARE(status, QString());
    QCOMPARE(name, u"Ann"_s);
}

QTEST_MAIN(TestTerminalDb)
#include "tst_terminaldb.moc"
