/*
 * Starts mkcompanydb and mksample as separate processes and judges them by exit code, by both
 * output streams and by what the database holds afterwards. For a refusal, snapshot() is taken
 * before and after the run and the two lists have to be equal. TestDatabase gives a database that
 * already has the company tables, BareServerDatabase a server database without them. Tests that
 * need the latter are skipped on a file run; the others work with the engine at hand.
 */
#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "base/Recordset.h"
#include "tests/support/TestDatabase.h"

// The tools that make a company database, mkcompanydb and mksample, on a database that is not
// empty: each says so in one line, changes nothing and fails.
class TestCompanyTools : public QObject {
    Q_OBJECT

    struct Run {
        // Stays -1 when the program did not start, ran too long or crashed, which keeps these
        // apart from the 0 and 1 the tests expect.
        int exitCode = -1;
        QString out;
        QString err;
    };

    static Run run(const QString& program, const QStringList& args) {
        QProcess p;
        p.start(program, args);
        Run r;
        // Two minutes at most. On a timeout the QProcess is destroyed on return, which kills the
        // program; the streams are not read, so both texts stay empty.
        if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit)
            return r;
        r.exitCode = p.exitCode();
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    static QString serverText() { return qEnvironmentVariable("LEDGER_TEST_ODBC"); }
    static std::unique_ptr<Connection> serverAdmin() {
        // A database is created and dropped from a connection to another one, and PostgreSQL does
        // not drop the one a session is connected to; hence the postgres database.
        return Connection::forDataSource(serverText() + QStringLiteral(";Database=postgres"));
    }

    // A database on the test server made from nothing (not from the company template), dropped
    // afterwards.
    class BareServerDatabase {
    public:
        BareServerDatabase() {
            static int n = 0;
            // Process number and counter together keep test programs running side by side apart:
            // the second database of process 4321 is tools_4321_2.
            m_name = QStringLiteral("tools_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
            auto admin = serverAdmin();
            // Process numbers come round again, so a database left by an earlier run may already
            // have this name.
            admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_name);
            admin->execute(QStringLiteral("CREATE DATABASE ") + m_name);
        }
        ~BareServerDatabase() {
            // An exception leaving a destructor would end the whole test program, so a failed drop
            // is only reported as a warning.
            try {
                // FORCE ends sessions still connected to the database, which would otherwise make
                // the server refuse the drop.
                serverAdmin()->execute(
                    QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_name));
            } catch (const DbError& e) {
                qWarning("could not drop %s: %s", qPrintable(m_name), qPrintable(e.text()));
            }
        }
        // A copy would drop the same database a second time, perhaps while the first is still in
        // use.
        BareServerDatabase(const BareServerDatabase&) = delete;
        BareServerDatabase& operator=(const BareServerDatabase&) = delete;
        QString name() const { return m_name; }
        QString dataSource() const { return serverText() + QStringLiteral(";Database=") + m_name; }

    private:
        QString m_name;
    };

    static QStringList rowsOf(Connection& db, const QString& table) {
        QStringList rows;
        // The name goes into the statement as it stands, so the caller has to pass it quoted where
        // it needs quoting.
        for (Recordset r = db.query(QStringLiteral("SELECT * FROM ") + table); !r.eof();
             r.moveNext()) {
            QStringList cells;
            // The type is kept beside the value, so that a number 1 turned into a text "1" counts
            // as a change.
            for (int i = 0; i < r.fieldCount(); ++i)
                cells << QString::fromLatin1(r.value(i).typeName()) + u'=' + r.value(i).toString();
            rows << table + QStringLiteral(": ") + cells.join(u'|');
        }
        // A SELECT without ORDER BY promises no order; sorted, two readings of the same rows
        // compare equal.
        rows.sort();
        return rows;
    }

    // What a database holds, to show that a tool changed nothing: on the server its catalogue
    // (schemas, extensions, every relation with its kind) and the rows of every table outside
    // the server's own schemas; in a file the rows of every table.
    static QStringList snapshot(const QString& dataSource) {
        // A connection of its own, closed on return, so that it is no longer open when the tool
        // runs.
        auto db = Connection::forDataSource(dataSource);
        QStringList out;
        QStringList tables;
        if (db->engine() == Connection::Engine::Sqlite) {
            tables = db->tableNames();
        } else {
            // Each relation becomes a line of its one-letter kind and its full name, such as "r
            // acct.notes" for a table or "v acct.today" for a view. Temporary schemas are left out
            // because they come and go with sessions. The backslash makes the underscore in LIKE
            // stand for itself and not for any character.
            for (Recordset r = db->query(QStringLiteral(
                     "SELECT 'schema ' || nspname AS line FROM pg_namespace UNION ALL SELECT "
                     "'extension ' || extname FROM pg_extension UNION ALL SELECT c.relkind::text "
                     "|| ' ' || n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n "
                     "ON n.oid = c.relnamespace WHERE n.nspname NOT LIKE 'pg\\_temp\\_%' AND "
                     "n.nspname NOT LIKE 'pg\\_toast\\_temp\\_%'"));
                 !r.eof(); r.moveNext())
                out << r.text(u"line");
            // quote_ident makes the names fit for rowsOf(). Only base tables are read: a view such
            // as acct.today would give another row on another day, and its presence is already in
            // the catalogue lines.
            for (Recordset r = db->query(QStringLiteral(
                     "SELECT quote_ident(table_schema) || '.' || quote_ident(table_name) AS name "
                     "FROM information_schema.tables WHERE table_type = 'BASE TABLE' AND "
                     "table_schema <> 'information_schema' AND table_schema NOT LIKE 'pg\\_%'"));
                 !r.eof(); r.moveNext())
                tables << r.text(u"name");
        }
        for (const QString& table : std::as_const(tables))
            out << rowsOf(*db, table);
        // Sorted once more as a whole, because the catalogue query sets no order either.
        out.sort();
        return out;
    }

    static QByteArray bytesOf(const QString& path) {
        QFile file(path);
        // A file that cannot be opened gives the same empty result as an empty file, so a
        // comparison means something only when the first reading holds bytes.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static const QRegularExpression& sampleRefusal() {
        // Covers the message from its start to its line end but leaves the table name open, as the
        // sample fills several tables and any of them may be the one named.
        static const QRegularExpression re(QStringLiteral(
            "^mksample: the database is not empty \\(table \\w+ holds rows of its own\\); "
            "nothing was posted\\n$"));
        return re;
    }

private slots:
    void companyDatabaseOverOneRefused() {
        TestDatabase db;
        // A row that the template does not have, so that a database made anew over this one would
        // show in the snapshot.
        db.db().execute("INSERT INTO customer (uid, uname) VALUES ('K1', 'Kay')");
        // Closed before the snapshot and the run, so the tool does not meet the test's own
        // connection.
        db.db().close();
        const QStringList before = snapshot(db.dataSource());
        // In the file form the data source is the path of the file, which allows a comparison byte
        // for byte; on the server only the snapshot can be compared.
        const QByteArray bytes = TestDatabase::onServer() ? QByteArray() : bytesOf(db.dataSource());
        Run r;
        if (TestDatabase::onServer()) {
            r = run(MKCOMPANYDB_PATH, {"--server", db.dataSource()});
            // Which table or view is found first is left open; it only has to be in the public
            // schema.
            static const QRegularExpression refusal(
                QStringLiteral("^mkcompanydb: the database is not empty \\(it holds (table|view) "
                               "public\\.\\w+\\); "
                               "nothing was created\\n$"));
            QVERIFY2(refusal.match(r.err).hasMatch(), qPrintable(r.err));
        } else {
            // The file form refuses a file that is there.
            r = run(MKCOMPANYDB_PATH, {db.dataSource()});
            // One line end in all, together with the text the output ends in, makes this a message
            // of a single line.
            QCOMPARE(r.err.count('\n'), 1);
            QVERIFY2(r.err.endsWith("exists already.\n"), qPrintable(r.err));
            QCOMPARE(bytesOf(db.dataSource()), bytes);
        }
        // Exactly 1, so that a crash, which run() reports as -1, does not pass for a refusal.
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(snapshot(db.dataSource()), before);
    }

    // A server database whose only tables or views are in a schema of their own is no empty
    // one: the tool names what it found and leaves it as it was.
    void serverDatabaseWithOthersRefused_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::addColumn<QString>("found");
        const QString schema = QStringLiteral("CREATE SCHEMA acct");
        // The statements run in the order listed: the schema has to exist before anything is put
        // into it.
        QTest::newRow("table in another schema")
            << QStringList{schema, "CREATE TABLE acct.notes (line integer, note text)",
                           "INSERT INTO acct.notes VALUES (1, 'call back')"}
            << "table acct.notes";
        QTest::newRow("view in another schema")
            << QStringList{schema, "CREATE VIEW acct.today AS SELECT CURRENT_DATE AS day"}
            << "view acct.today";
        // The extension brings a type and functions but no table, so the tool has to pass over it
        // and name acct.notes.
        QTest::newRow("table beside the citext extension")
            << QStringList{"CREATE EXTENSION citext", schema,
                           "CREATE TABLE acct.notes (note citext)"}
            << "table acct.notes";
    }
    void serverDatabaseWithOthersRefused() {
        // Comes before BareServerDatabase is made, since its constructor already connects to the
        // server.
        if (!TestDatabase::onServer())
            QSKIP("a server database");
        QFETCH(QStringList, setup);
        QFETCH(QString, found);
        BareServerDatabase db;
        {
            // The block closes this connection before the snapshot and the run.
            auto c = Connection::forDataSource(db.dataSource());
            for (const QString& statement : setup)
                c->execute(statement);
        }
        const QStringList before = snapshot(db.dataSource());
        const Run r = run(MKCOMPANYDB_PATH, {"--server", db.dataSource()});
        // Compared as a whole, so a further line would fail too. With "view acct.today" the text
        // reads "(it holds view acct.today); nothing was created".
        QCOMPARE(r.err, QString("mkcompanydb: the database is not empty (it holds %1); nothing "
                                "was created\n")
                            .arg(found));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(snapshot(db.dataSource()), before);
    }

    // What the server itself and the tool's own extension put into a new database leaves it
    // empty: the company tables are made.
    void bareServerDatabaseFilled_data() {
        QTest::addColumn<QStringList>("setup");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("citext extension") << QStringList{"CREATE EXTENSION citext"};
        // The counterpart of the refused cases above: the same schema, with nothing in it, does
        // not count as content.
        QTest::newRow("schema without tables") << QStringList{"CREATE SCHEMA acct"};
    }
    void bareServerDatabaseFilled() {
        if (!TestDatabase::onServer())
            QSKIP("a server database");
        QFETCH(QStringList, setup);
        BareServerDatabase db;
        {
            auto c = Connection::forDataSource(db.dataSource());
            for (const QString& statement : setup)
                c->execute(statement);
        }
        const Run r = run(MKCOMPANYDB_PATH, {"--server", db.dataSource()});
        // On failure the tool's own error text is shown, which a bare comparison of the exit code
        // would not give.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        auto c = Connection::forDataSource(db.dataSource());
        QVERIFY(c->tableNames().contains(QStringLiteral("customer")));
        // The new company database comes with one header row.
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM companyinfo")->toInt(), 1);
    }

    // The form the README gives: the data source, its login and the database, with the server
    // and port left to the data source in odbc.ini. Both tools work on it.
    void readmeFormFilled() {
        if (!TestDatabase::onServer())
            QSKIP("a server database");
        BareServerDatabase db;
        QString dsn, user, password;
        // Only these three values are kept; a server or port named in the test's own text is
        // dropped, so the data source has to supply them.
        for (const auto& [key, value] : Connection::splitConnectionText(serverText())) {
            if (key == u"DSN")
                dsn = value;
            else if (key == u"UID")
                user = value;
            else if (key == u"PWD")
                password = value;
        }
        // The password is quoted again because the splitting gave its plain value, and a semicolon
        // in it would end the entry early. arg() with several values fills all places in one pass,
        // so a "%4" within a password is left alone.
        const QString text =
            QStringLiteral("DSN=%1;UID=%2;PWD=%3;Database=%4")
                .arg(dsn, user, Connection::quoteConnectionValue(password), db.name());
        const Run made = run(MKCOMPANYDB_PATH, {"--server", text});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        QCOMPARE(made.err, QString());
        // Needs the company tables the first tool has just made, so the two runs cannot change
        // places.
        const Run sample = run(MKSAMPLE_PATH, {"--server", text});
        QVERIFY2(sample.exitCode == 0, qPrintable(sample.err));
        // Opened with the full connection text, which shows that the short form led both tools to
        // this same database.
        auto c = Connection::forDataSource(db.dataSource());
        QCOMPARE(c->queryValue("SELECT COUNT(*) FROM companyinfo")->toInt(), 1);
        QVERIFY(c->queryValue("SELECT COUNT(*) FROM customer")->toInt() > 0);
    }

    // The sample posted once; a second run on the same database is refused.
    void secondSampleRefused() {
        TestDatabase db;
        const Run first = run(MKSAMPLE_PATH, {"--server", db.dataSource()});
        QVERIFY2(first.exitCode == 0, qPrintable(first.err));
        // Makes sure the first run really posted something, as otherwise there would be nothing to
        // refuse the second one for.
        QVERIFY(db.count("customer") > 0);
        db.db().close();
        // Taken after the first run, so it is the posted sample that has to stay as it is.
        const QStringList before = snapshot(db.dataSource());
        const Run second = run(MKSAMPLE_PATH, {"--server", db.dataSource()});
        QCOMPARE(second.exitCode, 1);
        QCOMPARE(second.out, QString());
        QVERIFY2(sampleRefusal().match(second.err).hasMatch(), qPrintable(second.err));
        QCOMPARE(snapshot(db.dataSource()), before);
    }

    // An empty database with one row changed, added or taken away is a company's: refused in
    // the file form (the "empty database" given to copy from) and on the database itself
    // (the server's on a server run), the table named.
    void sampleIntoChangedDatabaseRefused_data() {
        QTest::addColumn<bool>("fileForm");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("found");
        // Each change touches exactly one row, which the test checks by the count execute()
        // returns. The name in capitals differs from the placeholder in case alone, so the tool
        // has to compare exactly. A deleted row is reported in words of its own, "lacks rows",
        // where the others say "holds rows".
        const struct {
            const char* name;
            const char* change;
            const char* found;
        } changes[] = {
            {"header edited",
             "UPDATE companyinfo SET CompanyName = 'Kay Supplies', tel = '555-0100'",
             "table companyinfo holds rows of its own"},
            {"header name in other case",
             "UPDATE companyinfo SET CompanyName = 'YOUR COMPANY NAME'",
             "table companyinfo holds rows of its own"},
            {"customer added", "INSERT INTO customer (uid, uname) VALUES ('K1', 'Kay')",
             "table customer holds rows of its own"},
            {"number source moved on",
             "UPDATE no_setup SET nnextno = 7 WHERE sourcename = 'no_customer'",
             "table no_setup holds rows of its own"},
            {"number source deleted", "DELETE FROM no_setup WHERE sourcename = 'no_customer'",
             "table no_setup lacks rows of the empty database"},
        };
        // Five changes in two forms give ten rows, named for example "file, header edited" and
        // "database, customer added".
        for (const bool fileForm : {true, false}) {
            for (const auto& c : changes)
                QTest::addRow("%s, %s", fileForm ? "file" : "database", c.name)
                    << fileForm << QString::fromLatin1(c.change) << QString::fromLatin1(c.found);
        }
    }
    void sampleIntoChangedDatabaseRefused() {
        QFETCH(bool, fileForm);
        QFETCH(QString, change);
        QFETCH(QString, found);
        const QString refusal =
            QStringLiteral("mksample: the database is not empty (%1); nothing was posted\n")
                .arg(found);
        if (fileForm) {
            QTemporaryDir dir;
            const QString source = dir.filePath("company.tdb");
            QVERIFY(
                QFile::copy(qEnvironmentVariable("LEDGER_STAGE_DIR") + "/veskdata.org", source));
            // QFile::copy takes over the permissions of the original, so a copy of a read-only
            // file has to be made writable before the change.
            QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner);
            // The connection lives only for this statement and is closed before the bytes are
            // read. A count of 1 shows that the change met a row; with 0 the database would still
            // be the empty one.
            QCOMPARE(Connection::sqliteFile(source)->execute(change), 1);
            const QByteArray bytes = bytesOf(source);
            // Guards the comparison at the end, which two failed readings would also pass.
            QVERIFY(!bytes.isEmpty());
            const QString target = dir.filePath("sample.tdb");
            const Run r = run(MKSAMPLE_PATH, {source, target});
            QCOMPARE(r.err, refusal);
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.out, QString());
            // A refused run must not leave a target behind, not even an unfilled copy of the
            // source.
            QVERIFY(!QFile::exists(target));
            QCOMPARE(bytesOf(source), bytes);
            // Ends the file form here; what follows makes the same change in the database itself.
            return;
        }
        TestDatabase db;
        QCOMPARE(db.db().execute(change), 1);
        // As above, the change is written and the connection closed before the snapshot and the
        // run.
        db.db().close();
        const QStringList before = snapshot(db.dataSource());
        const Run r = run(MKSAMPLE_PATH, {"--server", db.dataSource()});
        QCOMPARE(r.err, refusal);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(snapshot(db.dataSource()), before);
    }
};

QTEST_MAIN(TestCompanyTools)
#include "tst_companytools.moc"
