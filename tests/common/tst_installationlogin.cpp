/*
 * Checks how the connection text of the server database is built from the installation settings,
 * how such text is split and quoted, and that a real connection opens with it. The database type
 * and name come from veskacc.ini, the login from ledger-install.ini in the same folder, and the
 * password is used only if no one but the owner can read that file. The last test writes a data
 * source file of its own and points ODBC to it before opening the table. writeSettings makes the
 * login file for the tests, with the readers asked for.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"
#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "common/ReportServer.h"
#include "tests/common/ReportFixture.h"

using report::clsServer;

// The login of the server database from the installation settings, as every program builds it.
class TestInstallationLogin : public QObject {
    Q_OBJECT

public:
    // Who may read the settings file.
    enum Readers { Owner, Group, Everyone };
    // Registers the enum with Qt's meta-object system, which then knows its value names.
    Q_ENUM(Readers)

private slots:
    void dataSourceText_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("user");  // null: no settings file
        QTest::addColumn<QString>("password");
        QTest::addColumn<Readers>("readers");
        QTest::addColumn<QString>("source");
        QTest::newRow("no settings") << "1" << QString() << QString() << Owner << "DSN=vk2002sql";
        // An empty user still gets a settings file written, unlike the null user above; both must
        // give the bare data source.
        QTest::newRow("no login in them") << "1"
                                          << ""
                                          << "" << Owner << "DSN=vk2002sql";
        QTest::newRow("user and password")
            << "1"
            << "clerk"
            << "s3cret" << Owner << "DSN=vk2002sql;UID=clerk;PWD=s3cret";
        QTest::newRow("user only") << "1"
                                   << "clerk"
                                   << "" << Owner << "DSN=vk2002sql;UID=clerk";
        // A semicolon would end the value, so the value is put in braces, and a closing brace
        // inside is doubled: a;b}c becomes {a;b}}c}.
        QTest::newRow("password with ; and }")
            << "1"
            << "clerk"
            << "a;b}c" << Owner << "DSN=vk2002sql;UID=clerk;PWD={a;b}}c}";
        // The password is left out when others can read the file, but the user name is still used.
        QTest::newRow("settings others can read")
            << "1"
            << "clerk"
            << "s3cret" << Everyone << "DSN=vk2002sql;UID=clerk";
        // Read access for the group alone is enough to drop the password.
        QTest::newRow("settings their group can read")
            << "1"
            << "clerk"
            << "s3cret" << Group << "DSN=vk2002sql;UID=clerk";
        // Type 0 gives the path of the company file itself, although the settings hold a full
        // login.
        QTest::newRow("the company file has no login") << "0"
                                                       << "clerk"
                                                       << "s3cret" << Owner << "FILE";
    }
    void dataSourceText() {
        QFETCH(QString, type);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(Readers, readers);
        QFETCH(QString, source);
        QTemporaryDir dir;
        const QString file = dir.filePath("company.tdb");
        if (!user.isNull())
            writeSettings(dir.path(), user, password, readers);
        // The path is known only once the temporary folder exists, so the table says FILE and it
        // is replaced here.
        const QString expected = source == u"FILE" ? file : source;
        // The same text is expected three ways: from the function directly, from clsServer reading
        // veskacc.ini, and from the connection that DirectTable opens with that file.
        QCOMPARE(clsServer::dataSourceFor(type, file, dir.path()), expected);
        IniFile::write(dir.filePath("veskacc.ini"), "Access", "DBType", type);
        IniFile::write(dir.filePath("veskacc.ini"), "Access", "DBName", file);
        QCOMPARE(clsServer(dir.filePath("veskacc.ini")).dataSource(), expected);
        QCOMPARE(
            DirectTable::openFromConfig(dir.filePath("veskacc.ini"))->connection().dataSource(),
            expected);
    }

    void connectionTextParts_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("plain") << "DSN=vk2002sql;UID=clerk;PWD=x"
                               << QStringList{"DSN", "vk2002sql", "UID", "clerk", "PWD", "x"};
        // Keywords come back in capitals and the blanks around the parts are dropped. Inside
        // braces the semicolon does not separate and }} stands for one }.
        QTest::newRow("braced") << "dsn=a; pwd={a;b}}c} ;uid=u"
                                << QStringList{"DSN", "a", "PWD", "a;b}c", "UID", "u"};
        // A part without an equals sign is kept, with an empty value.
        QTest::newRow("keyword alone") << "DSN=a;TRUSTED" << QStringList{"DSN", "a", "TRUSTED", ""};
    }
    void connectionTextParts() {
        QFETCH(QString, text);
        QFETCH(QStringList, parts);
        QStringList actual;
        for (const auto& [key, value] : Connection::splitConnectionText(text))
            actual << key << value;
        QCOMPARE(actual, parts);
        // Round trip of quoting and splitting, over a separator with a closing brace, a leading
        // blank, an opening brace and a value without special characters.
        for (const QString& v :
             {QString("a;b}c"), QString(" x"), QString("{y"), QString("plain")}) {
            const auto back =
                Connection::splitConnectionText("PWD=" + Connection::quoteConnectionValue(v));
            // value(0) gives an empty pair if nothing was split off, so the comparison fails
            // instead of reading past the end.
            QCOMPARE(back.value(0).second, v);
        }
    }

    // DBType "1": the print programs' database opened through the data source vk2002sql with
    // the installation's login. On the database server the data source names no user, so only
    // the settings' login lets the connection in.
    void serverDatabaseWithTheInstallationLogin() {
        ReportFixture fx;
        // The row looked up at the end; finding it shows that the data source leads to the
        // fixture's own database.
        fx.db.db().execute("INSERT INTO customer (uid, uname) VALUES ('K1', 'Kay')");
        // Used as they are with SQLite; on a server the login of the fixture's connection text
        // replaces them.
        QString user = "clerk", password = "s3cret";
        QByteArray dsn = "[vk2002sql]\n";
        if (TestDatabase::onServer()) {
            const QString defined = qEnvironmentVariable("ODBCINI");
            QString name;
            // Takes the fixture's connection text apart: the login goes to the settings file, the
            // rest into the new data source, which must not name a user itself.
            for (const auto& [key, value] : Connection::splitConnectionText(fx.db.dataSource())) {
                if (key == u"DSN")
                    name = value;
                else if (key == u"UID")
                    user = value;
                else if (key == u"PWD")
                    password = value;
                else if (key == u"SERVER")
                    dsn += "Servername=" + value.toUtf8() + "\n";
                else
                    dsn += key.toUtf8() + "=" + value.toUtf8() + "\n";
            }
            // The defined data source's own settings, without its login.
            for (const char* key : {"Driver", "Servername", "Port", "Database"}) {
                const QString v = IniFile::read(defined, name, key);
                // A Servername already taken from the connection text is kept and not added a
                // second time.
                if (!v.isEmpty() && !dsn.contains(QByteArray(key) + "="))
                    dsn += QByteArray(key) + "=" + v.toUtf8() + "\n";
            }
        } else {
            dsn += "Driver=SQLite3\nDatabase=" + fx.db.dataSource().toUtf8() + "\n";
        }
        const QString ini = fx.db.folder() + "/odbc.ini";
        QFile f(ini);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(dsn);
        f.close();
        const QByteArray before = qgetenv("ODBCINI");
        // ODBC looks data sources up in the file this variable names, so it has to be set before
        // openFromConfig connects.
        qputenv("ODBCINI", QFile::encodeName(ini));
        // Owner is needed here, since with wider read access the password would be left out of the
        // connection text.
        writeSettings(fx.db.folder(), user, password, Owner);
        // The second value is no database path, so the customer can be found only through the data
        // source.
        fx.setConfig("1", "ignored for the server database");
        try {
            auto table = DirectTable::openFromConfig(fx.configPath());
            QVERIFY(table->connection().dataSource().contains("UID=" + user));
            QVERIFY(table->seekEqual("customer", "uididx", "K1"));
        } catch (const DbError& e) {
            // Put back before QFAIL, because QFAIL returns from the test at once.
            qputenv("ODBCINI", before);
            QFAIL(qPrintable(e.text()));
        }
        qputenv("ODBCINI", before);
    }

private:
    static void writeSettings(const QString& folder, const QString& user, const QString& password,
                              Readers readers) {
        const QString path = folder + "/ledger-install.ini";
        IniFile::write(path, "Installation", "BootstrapUser", "SETUP");
        IniFile::write(path, "Database", "User", user);
        IniFile::write(path, "Database", "Password", password);
        // The permissions are set after the last write, so that writing cannot change them again.
        QFile::Permissions p = QFile::ReadOwner | QFile::WriteOwner;
        // The rights add up: Group adds reading for the group, Everyone adds that and reading for
        // others.
        if (readers != Owner)
            p |= QFile::ReadGroup;
        if (readers == Everyone)
            p |= QFile::ReadOther;
        QVERIFY(QFile::setPermissions(path, p));
    }
};

QTEST_MAIN(TestInstallationLogin)
#include "tst_installationlogin.moc"
