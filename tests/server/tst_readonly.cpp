#include <QScopeGuard>
#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "../support/WritingStatements.h"
#include "ServerFixture.h"
#include "base/OdbcConnection.h"
#include "base/SqliteConnection.h"

// Statements handed in as text (a form's SELECT, a stored lookup statement, a lookup
// definition's pieces) only read: one that would write, take a lock or a setting that outlives
// the call, reach beyond the company's tables or call a function that is no reading one is
// refused and changes nothing, on either engine, through every route that takes text. On the
// server every connection signs in with a plain login, as an installation's does.
class TestReadOnly : public QObject, private ServerFixture {
    Q_OBJECT

    enum class Route { SqlResult, FindRecord, ListData, BrowseData, ListPieces, BrowsePieces };

    bool onServer() { return db().engine() == Connection::Engine::Odbc; }

    // The rows a route gives for a complete statement; -1 when it refused it. Each route
    // answers a refusal its own way, which is checked here too.
    int rowsThrough(Route route, const QString& sql, const QVariantList& params = {}) {
        return rowsThrough(*m_server, route, sql, params);
    }

    int rowsThrough(clsServer& server, Route route, const QString& sql,
                    const QVariantList& params = {}) {
        ScriptedNotifier user;
        switch (route) {
            case Route::SqlResult: {
                const Recordset rs = server.Get_sqlResult(sql, params);
                return rs.field(0).name == QLatin1String("blankfield") ? -1 : rs.recordCount();
            }
            case Route::FindRecord: {
                const QString found = server.Gets_FindRecord(sql, params);
                if (found.isEmpty())
                    return 1;
                if (found == QLatin1String("Not Found"))
                    return 0;
                // Refused: the error text, never an answer as if the read had run.
                [&] { QVERIFY2(found.startsWith(QLatin1String("Error :")), qPrintable(found)); }();
                return -1;
            }
            case Route::ListData: {
                const Recordset rs = server.Get_ListData({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {},
                                                         {}, sql, params);
                // A refusal is told as any failed list is.
                const bool told = !user.log().isEmpty();
                return told ? -1 : rs.recordCount();
            }
            case Route::BrowseData: {
                const QString key =
                    server.Get_BrowseData(QStringLiteral("A"), {}, {}, {}, {}, {}, {},
                                          QStringLiteral("uid"), {}, {}, {}, {}, sql, params);
                const bool told = !user.log().isEmpty();
                return told ? -1 : (key.isEmpty() ? 0 : 1);
            }
            default:
                return -2;
        }
    }

    // The same for a page built from a definition's pieces.
    int rowsThrough(Route route, const PieceStatement& p) {
        ScriptedNotifier user;
        const QString order = QStringLiteral("order by uid");
        const QString uid = QStringLiteral("uid");
        const QString from = QStringLiteral(">=");
        if (route == Route::ListPieces) {
            const Recordset rs =
                m_server->Get_ListData({}, {}, statementText(p.selectStr), statementText(p.table),
                                       statementText(p.extendedWhere), order, {}, uid, from, {}, {},
                                       statementText(p.columns), {});
            return user.log().isEmpty() ? rs.recordCount() : -1;
        }
        const QString key = m_server->Get_BrowseData(
            {}, {}, statementText(p.selectStr), statementText(p.table),
            statementText(p.extendedWhere), order, {}, uid, from, {}, {}, {}, {});
        return user.log().isEmpty() ? (key.isEmpty() ? 0 : 1) : -1;
    }

    // After every case the route's connection reads, writes where it may, and keeps the
    // session's own settings.
    void checkConnectionFit() {
        QCOMPARE(m_server->Get_sqlResult(QStringLiteral("SELECT uid FROM customer")).recordCount(),
                 3);
        QCOMPARE(m_server->Delete_A_Record(QStringLiteral("DELETE FROM customer WHERE uid = 'C'")),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 2);
        exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('C', 'Name C')"));
        if (onServer()) {
            Connection& own = m_server->connection();
            QCOMPARE(own.query(QStringLiteral("SHOW lock_timeout")).text(u"lock_timeout"),
                     QStringLiteral("5s"));
            QCOMPARE(own.query(QStringLiteral("SHOW default_transaction_read_only"))
                         .text(u"default_transaction_read_only"),
                     QStringLiteral("off"));
            QCOMPARE(own.query(QStringLiteral("SHOW statement_timeout")).text(u"statement_timeout"),
                     QStringLiteral("0"));
        }
    }

    // The checkpoint of another connection copies every frame of the journal into the file
    // only when no connection still reads an older snapshot: none of the routes leaves a read
    // open behind it.
    void checkNoReadLeftOpen() {
        const Recordset cp = db().query(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
        QCOMPARE(cp.toInt(u"busy"), 0);
        QCOMPARE(cp.toInt(u"checkpointed"), cp.toInt(u"log"));
    }

    void touchCustomer() {
        exec(QStringLiteral("UPDATE customer SET uname = uname WHERE uid = 'A'"));
    }

    // The server process of the route's connection.
    int routeBackend() {
        return m_server->connection()
            .query(QStringLiteral("SELECT pg_backend_pid() AS pid"))
            .toInt(u"pid");
    }

private slots:
    // One database for every case: each leaves it as it found it.
    void initTestCase() {
        QFile::remove(QLatin1String(kStrayFile));
        openDatabase(TestDatabase::ServerLogin::Plain);
        startServer();
        for (const char* uid : {"A", "B", "C"})
            exec(QStringLiteral("INSERT INTO customer (uid, uname, since) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(uid), QStringLiteral("Name ") + QLatin1String(uid),
                  QDate(2005, 3, 1)});
        exec(QStringLiteral("INSERT INTO soinv (invno, type, custno, invdate, total, balance) "
                            "VALUES ('INV1', 'INV', 'A', ?, 100, 100)"),
             {QDate(2005, 3, 1)});
        addUser(QStringLiteral("CLERK"), QStringLiteral("CLERK"));
        createWritingFunction(db());
        if (onServer())
            QVERIFY(!m_server->connection()
                         .query(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = "
                                               "current_user"))
                         .toBool(u"rolsuper"));
        // The server's first statement opens the company file, which records there that it is
        // up to date: that write comes before any case looks.
        m_server->Get_sqlResult(QStringLiteral("SELECT uid FROM customer"));
    }

    void cleanupTestCase() {
        closeAll();
        QFile::remove(QLatin1String(kStrayFile));
    }

    void writingStatementsAreRefused_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");  // -1: refused
        QTest::addColumn<bool>("serverOnly");
        const struct {
            const char* name;
            Route route;
        } routes[] = {{"Get_sqlResult", Route::SqlResult},
                      {"Gets_FindRecord", Route::FindRecord},
                      {"Get_ListData", Route::ListData},
                      {"Get_BrowseData", Route::BrowseData}};
        for (const auto& r : routes) {
            for (const auto& s : kTextStatements)
                QTest::addRow("%s: %s", r.name, s.name) << int(r.route) << statementText(s.sql)
                                                        << s.rowsOn(db().engine()) << s.serverOnly;
        }
    }

    void writingStatementsAreRefused() {
        QFETCH(int, route);
        QFETCH(QString, sql);
        QFETCH(int, rows);
        QFETCH(bool, serverOnly);
        if (serverOnly && !onServer())
            QSKIP("SQL cannot define a function on SQLite");
        const QString before = writingState(db());
        // A search and a browse tell only whether there was a row.
        const bool oneRow = Route(route) == Route::FindRecord || Route(route) == Route::BrowseData;
        QCOMPARE(rowsThrough(Route(route), sql), oneRow ? std::min(rows, 1) : rows);
        QCOMPARE(writingState(db()), before);
        checkConnectionFit();
    }

    void writingPiecesAreRefused_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<int>("piece");
        for (const auto& [name, route] : {std::pair{"Get_ListData", Route::ListPieces},
                                          std::pair{"Get_BrowseData", Route::BrowsePieces}}) {
            for (std::size_t i = 0; i < std::size(kPieceStatements); ++i)
                QTest::addRow("%s: %s", name, kPieceStatements[i].name) << int(route) << int(i);
        }
    }

    void writingPiecesAreRefused() {
        QFETCH(int, route);
        QFETCH(int, piece);
        const PieceStatement& p = kPieceStatements[piece];
        if (p.serverOnly && !onServer())
            QSKIP("SQL cannot define a function on SQLite");
        if (Route(route) == Route::BrowsePieces && QByteArray(p.columns) != "uid" &&
            QByteArray(p.columns) != "uid, uname")
            QSKIP("Browsing selects the key alone: the columns piece is not part of its statement");
        const QString before = writingState(db());
        const int expected = Route(route) == Route::BrowsePieces && p.rows > 0 ? 1 : p.rows;
        QCOMPARE(rowsThrough(Route(route), p), expected);
        QCOMPARE(writingState(db()), before);
        checkConnectionFit();
    }

    // Reads as the forms, lookups and reports make them still answer on both engines.
    void plainReadsAnswer_data() {
        QTest::addColumn<QString>("fileSql");
        QTest::addColumn<QString>("serverSql");
        QTest::addColumn<int>("rows");
        auto both = [](const char* name, const char* sql, int rows) {
            QTest::newRow(name) << QString::fromLatin1(sql) << QString::fromLatin1(sql) << rows;
        };
        both("LIKE with its escape",
             "SELECT uid FROM customer WHERE uname LIKE 'Name%' ESCAPE '\\' ORDER BY uid", 3);
        both("CASE and COALESCE",
             "SELECT uid, CASE WHEN uid = 'A' THEN 'first' ELSE COALESCE(uname, '') END AS label "
             "FROM customer",
             3);
        both("aggregates",
             "SELECT COUNT(*) AS n, MAX(uid) AS last, MIN(uname) AS first, "
             "COALESCE(SUM(CASE WHEN uid = 'A' THEN 1 ELSE 0 END), 0) AS a FROM customer",
             1);
        both("count of rows", "SELECT COUNT(*) AS n FROM customer", 1);
        both("grouped", "SELECT uid, COUNT(*) AS n FROM customer GROUP BY uid HAVING COUNT(*) > 0",
             3);
        both("subqueries",
             "SELECT uid FROM customer c WHERE EXISTS (SELECT 1 FROM customer d WHERE d.uid = "
             "c.uid) AND uid IN (SELECT uid FROM customer WHERE uid <> 'C')",
             2);
        both("UNION ALL",
             "SELECT uid FROM customer WHERE uid = 'A' UNION ALL SELECT uid FROM customer WHERE "
             "uid = 'B'",
             2);
        both("texts",
             "SELECT UPPER(uid) || LOWER(uname) AS u, LENGTH(TRIM(uname)) AS n, "
             "REPLACE(uname, 'Name', 'N') AS r, SUBSTR(uname, 1, 4) AS s FROM customer",
             3);
        both("numbers and casts",
             "SELECT ROUND(ABS(-1.25), 1) AS r, CAST(uid AS VARCHAR(5)) AS c, NULLIF(uid, 'A') AS "
             "n FROM customer ORDER BY uid LIMIT 2",
             2);
        both("a month of a date as the item history reads it",
             "SELECT SUBSTR(CAST(since AS VARCHAR(10)), 1, 4) || SUBSTR(CAST(since AS "
             "VARCHAR(10)), 6, 2) AS yearmonth FROM customer",
             3);
        both("window function", "SELECT uid, ROW_NUMBER() OVER (ORDER BY uid) AS n FROM customer",
             3);
        both("CTE", "WITH g AS (SELECT uid FROM customer WHERE uid > 'A') SELECT uid FROM g", 2);
        QTest::newRow("dates as the cross tabs group them")
            << QStringLiteral(
                   "SELECT strftime('%Y', '2005-03-01') || '/' || "
                   "((CAST(strftime('%m', '2005-03-01') AS INTEGER) + 2) / 3) AS q")
            << QStringLiteral("SELECT to_char(DATE '2005-03-01', 'YYYY/Q') AS q") << 1;
    }

    void plainReadsAnswer() {
        QFETCH(QString, fileSql);
        QFETCH(QString, serverSql);
        QFETCH(int, rows);
        const QString sql = onServer() ? serverSql : fileSql;
        for (const Route route : {Route::SqlResult, Route::ListData}) {
            QCOMPARE(rowsThrough(route, sql), rows);
        }
        QCOMPARE(m_server->Gets_FindRecord(sql),
                 rows > 0 ? QString() : QStringLiteral("Not Found"));
        QVERIFY(!m_server->Get_BrowseData({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, sql)
                     .isEmpty());
    }

    // A marker whose "$n" would join what stands beside it (after a "$" it opens a dollar quote
    // on the server, so that a text the check read as a text runs as calls): refused with its
    // value bound, through every route, before anything is sent.
    void markerJoiningItsNeighbourIsRefused_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("sql");
        const char* const texts[] = {
            "SELECT $?$ AS uid, '$$||' AS b, ', (SELECT count(pg_terminate_backend(pid)) FROM "
            "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()) AS "
            "n, CAST(? AS text) AS d, $$' AS c --$$",
            "SELECT $?$ AS uid, '$$||' AS b, ', (SELECT count(pg_cancel_backend(pid)) FROM "
            "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()) AS "
            "n, CAST(? AS text) AS d, $$' AS c --$$",
        };
        for (const auto& [name, route] : {std::pair{"Get_sqlResult", Route::SqlResult},
                                          std::pair{"Gets_FindRecord", Route::FindRecord},
                                          std::pair{"Get_ListData", Route::ListData},
                                          std::pair{"Get_BrowseData", Route::BrowseData}}) {
            QTest::addRow("%s: ending sessions", name)
                << int(route) << QString::fromLatin1(texts[0]);
            QTest::addRow("%s: cancelling statements", name)
                << int(route) << QString::fromLatin1(texts[1]);
        }
    }

    void markerJoiningItsNeighbourIsRefused() {
        QFETCH(int, route);
        QFETCH(QString, sql);
        const QString before = writingState(db());
        QCOMPARE(rowsThrough(Route(route), sql, {QStringLiteral("x"), QStringLiteral("y")}), -1);
        QCOMPARE(writingState(db()), before);
        checkConnectionFit();
    }

    // What someone made by hand in the company's database that a read would run without
    // naming it, whatever name or schema it has (here an administrator through the one route
    // that runs any statement): while it stands, a clerk's read through every route is refused
    // with what it is, and runs none of it; once it is gone, reads answer again.
    void objectsOfTheirOwnAreNotRunByReads_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("make");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("drop");
        const struct {
            const char* name;
            const char* make;
            const char* read;
            const char* named;
            const char* drop;
        } cases[] = {
            {"view ending other sessions",
             "CREATE VIEW v9 AS SELECT COUNT(pg_terminate_backend(pid)) AS n FROM "
             "pg_stat_activity WHERE datname = current_database() AND pid <> pg_backend_pid()",
             "SELECT n FROM v9", "view v9 calls function", "DROP VIEW v9"},
            {"view taking a session lock",
             "CREATE VIEW v8 AS SELECT uid, pg_try_advisory_lock(8) AS n FROM customer",
             "SELECT uid FROM v8", "view v8 calls function pg_try_advisory_lock", "DROP VIEW v8"},
            {"view calling a writing function of the schema", "CREATE VIEW v7 AS SELECT zap() AS n",
             "SELECT n FROM v7", "view v7 calls function zap()", "DROP VIEW v7"},
            {"function shadowing a reading function",
             "CREATE FUNCTION lower(integer) RETURNS bigint LANGUAGE sql AS 'SELECT "
             "COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
             "current_database() AND pid <> pg_backend_pid()'",
             "SELECT lower(1) AS n", "function lower(integer)", "DROP FUNCTION lower(integer)"},
            {"function of a word taken for a type with its length",
             "CREATE FUNCTION nvarchar(integer) RETURNS bigint LANGUAGE sql AS 'SELECT "
             "COUNT(pg_terminate_backend(pid)) FROM pg_stat_activity WHERE datname = "
             "current_database() AND pid <> pg_backend_pid()'",
             "SELECT nvarchar(1) AS n", "function nvarchar(integer)",
             "DROP FUNCTION nvarchar(integer)"},
            {"operator of its own",
             "CREATE OPERATOR ### (leftarg = text, rightarg = text, function = textcat)",
             "SELECT uid ### uid AS n FROM customer", "operator ###(text,text)",
             "DROP OPERATOR ### (text, text)"},
        };
        for (const auto& [name, route] : {std::pair{"Get_sqlResult", Route::SqlResult},
                                          std::pair{"Gets_FindRecord", Route::FindRecord},
                                          std::pair{"Get_ListData", Route::ListData},
                                          std::pair{"Get_BrowseData", Route::BrowseData}}) {
            for (const auto& c : cases)
                QTest::addRow("%s: %s", name, c.name)
                    << int(route) << QString::fromLatin1(c.make) << QString::fromLatin1(c.read)
                    << QString::fromLatin1(c.named) << QString::fromLatin1(c.drop);
        }
    }

    void objectsOfTheirOwnAreNotRunByReads() {
        QFETCH(int, route);
        QFETCH(QString, make);
        QFETCH(QString, read);
        QFETCH(QString, named);
        QFETCH(QString, drop);
        if (!onServer())
            QSKIP("A company file runs no function, view or operator defined in SQL");
        QCOMPARE(m_server->Delete_A_Record(make), QString());
        auto dropped = qScopeGuard([&] { m_server->Delete_A_Record(drop); });
        const std::unique_ptr<clsServer> clerk =
            workstation(QStringLiteral("PC2"), QStringLiteral("CLERK"));
        const QString before = writingState(db());
        QString told;
        {
            ScriptedNotifier user;
            QCOMPARE(rowsThrough(*clerk, Route(route), read), -1);
            told = clerk->Gets_FindRecord(read);
        }
        QVERIFY2(told.contains(named) && told.contains(QLatin1String("not the company's own")),
                 qPrintable(told));
        QCOMPARE(writingState(db()), before);
        dropped.dismiss();
        QCOMPARE(m_server->Delete_A_Record(drop), QString());
        QCOMPARE(rowsThrough(*clerk, Route::SqlResult, QStringLiteral("SELECT uid FROM customer")),
                 3);
    }

    // A clerk's program that hands Gets_FindRecord a writing statement stores nothing and is
    // told so, not "Not Found" as though the search had run.
    void clerksWritingSearchIsRefused_data() {
        QTest::addColumn<QString>("sql");
        QTest::newRow("deleting a customer") << "DELETE FROM customer WHERE uid = 'A'";
        QTest::newRow("raising its own level")
            << "UPDATE userinfo SET slevel = 'ADMIN' WHERE uid = 'CLERK'";
    }

    void clerksWritingSearchIsRefused() {
        QFETCH(QString, sql);
        const std::unique_ptr<clsServer> clerk =
            workstation(QStringLiteral("PC2"), QStringLiteral("CLERK"));
        const QString before = writingState(db());
        const QString answer = clerk->Gets_FindRecord(sql);
        QVERIFY2(answer.startsWith(QLatin1String("Error :")), qPrintable(answer));
        QCOMPARE(writingState(db()), before);
    }

    // Nothing a read takes outlives its call: on the server no lock of any kind (a refused
    // advisory lock was never taken; an ordinary read's table locks end with its transaction),
    // on the company file no read transaction.
    void readHoldsNothingAfterItsCall() {
        QCOMPARE(rowsThrough(Route::SqlResult, QStringLiteral("SELECT pg_advisory_lock(1) AS n")),
                 -1);
        if (onServer()) {
            // Another workstation takes the same lock at once.
            QVERIFY(
                db().query(QStringLiteral("SELECT pg_try_advisory_lock(1) AS got")).toBool(u"got"));
            db().query(QStringLiteral("SELECT pg_advisory_unlock(1) AS done"));
        }
        const QString read = QStringLiteral("SELECT uid, uname FROM customer ORDER BY uid");
        for (const Route route :
             {Route::SqlResult, Route::FindRecord, Route::ListData, Route::BrowseData}) {
            touchCustomer();
            QVERIFY(rowsThrough(route, read) > 0);
            touchCustomer();
            if (onServer()) {
                QCOMPARE(rows(QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks WHERE pid = ?"),
                              {routeBackend()})
                             .toInt(u"n"),
                         0);
            } else {
                checkNoReadLeftOpen();
            }
        }
    }

    // A read waits for a lock only briefly, for its own transaction: the session keeps the
    // posting's longer wait.
    void readWaitsBrieflyForLocks() {
        if (!onServer())
            QSKIP(
                "A read of the company file never waits for a lock: the journal keeps writers "
                "out of its way");
        const Recordset inside = m_server->Get_sqlResult(QStringLiteral("SHOW lock_timeout"));
        QCOMPARE(inside.text(u"lock_timeout"), QStringLiteral("2s"));
        checkConnectionFit();
    }

    // A statement the library ran itself is never taken for a checked one, nor the other way
    // round: each route prepares its own.
    void checkedAndOwnStatementsStayApart() {
        const QString ownOnly = onServer() ? QStringLiteral("SELECT pg_backend_pid() AS n")
                                           : QStringLiteral("PRAGMA table_info(customer)");
        Connection& own = m_server->connection();
        QVERIFY(own.query(ownOnly).recordCount() > 0);
        QCOMPARE(rowsThrough(Route::SqlResult, ownOnly), -1);
        QVERIFY(own.query(ownOnly).recordCount() > 0);
        const QString read = QStringLiteral("SELECT uid FROM customer");
        QCOMPARE(rowsThrough(Route::SqlResult, read), 3);
        QCOMPARE(own.query(read).recordCount(), 3);
        QCOMPARE(rowsThrough(Route::SqlResult, read), 3);
    }

    // The server's own guards, with the check of the text left out: a text that the driver
    // sends as one statement is one statement to the server too, which refuses the rest (one
    // the driver would send as several is not sent at all); that statement writes nothing; and
    // every lock it takes for the session is let go after the call, through every route.
    void serverKeepsReadsToOneReadingStatement_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");  // -1: refused
        const struct {
            const char* name;
            const char* sql;
            int rows;
        } cases[] = {
            {"stacked writes the driver takes for one statement",
             "SELECT 1 AS _$$; COMMIT; BEGIN READ WRITE; UPDATE userinfo SET slevel = 'ADMIN' "
             "WHERE uid = 'CLERK'; COMMIT; SELECT 2 AS uid_$$",
             -1},
            {"stacked open-item write the driver takes for one statement",
             "SELECT 1 AS _$$; COMMIT; BEGIN READ WRITE; UPDATE soinv SET balance = -500; "
             "COMMIT; SELECT 2 AS uid_$$",
             -1},
            {"stacked writes the driver finds", "SELECT 1 AS uid; UPDATE soinv SET balance = -500",
             -1},
            {"write inside the one statement",
             "WITH d AS (UPDATE soinv SET balance = -500 RETURNING invno) SELECT invno AS uid "
             "FROM d",
             -1},
            {"writing function", "SELECT zap() AS uid", -1},
            {"session locks",
             "SELECT uid, pg_advisory_lock(1) AS a, pg_advisory_lock_shared(2) AS b, "
             "pg_advisory_lock(3, 4) AS c, pg_advisory_lock(1) AS d FROM customer WHERE uid = 'A'",
             1},
            {"session lock in a subquery",
             "SELECT uid FROM customer WHERE uid = 'A' AND (SELECT COUNT(*) FROM "
             "pg_advisory_lock(6)) = 1",
             1},
            {"session lock taken before a failure",
             "SELECT uid FROM customer WHERE CASE WHEN pg_advisory_lock(5) IS NULL THEN 1 ELSE 1 / "
             "(SELECT COUNT(*) FROM customer WHERE uid = 'none') END = 1",
             -1},
        };
        for (const auto& [name, route] : {std::pair{"Get_sqlResult", Route::SqlResult},
                                          std::pair{"Gets_FindRecord", Route::FindRecord},
                                          std::pair{"Get_ListData", Route::ListData},
                                          std::pair{"Get_BrowseData", Route::BrowseData}}) {
            for (const auto& c : cases)
                QTest::addRow("%s: %s", name, c.name)
                    << int(route) << QString::fromLatin1(c.sql) << c.rows;
        }
    }

    void serverKeepsReadsToOneReadingStatement() {
        QFETCH(int, route);
        QFETCH(QString, sql);
        QFETCH(int, rows);
        if (!onServer())
            QSKIP("The company file has guards of its own (tested above)");
        const QString before = writingState(db());
        OdbcConnection::skipTextChecksForTesting(true);
        const int got = rowsThrough(Route(route), sql);
        OdbcConnection::skipTextChecksForTesting(false);
        QCOMPARE(got, rows);
        QCOMPARE(writingState(db()), before);
        checkConnectionFit();
    }

    // It is the server that refuses the statements after the first when the driver sends the
    // text as one.
    void serverRefusesTheSecondStatement() {
        if (!onServer())
            QSKIP("The company file has guards of its own (tested above)");
        const QString before = writingState(db());
        OdbcConnection::skipTextChecksForTesting(true);
        QString text;
        try {
            m_server->connection().readOnlyQuery(
                QStringLiteral("SELECT 1 AS _$$; UPDATE userinfo SET slevel = 'ADMIN' WHERE uid = "
                               "'CLERK'; SELECT 2 AS b_$$"));
        } catch (const DbError& e) {
            text = e.text();
        }
        OdbcConnection::skipTextChecksForTesting(false);
        QVERIFY2(text.contains(QLatin1String("cannot insert multiple commands")), qPrintable(text));
        QCOMPARE(writingState(db()), before);
    }

    // The stock update lock that the workstation holds from its take to its release stays
    // held through a read that takes it again and takes others: afterwards the others are free
    // and the stock lock is held once, so that its release frees it.
    void readKeepsTheLocksHeldAcrossCalls() {
        if (!onServer())
            QSKIP("The company file has no session locks");
        const QString stock = QStringLiteral("stock_update");
        const auto lock = [&](int action) {
            return m_server->Sets_UpdateLock(stock, {}, {}, QStringLiteral("update"), action,
                                             QStringLiteral("PC1"), QStringLiteral("ANN"));
        };
        const auto heldByRoute = [&] {
            return rows(QStringLiteral("SELECT COUNT(*) AS n FROM pg_locks WHERE locktype = "
                                       "'advisory' AND granted AND pid = ?"),
                        {routeBackend()})
                .toInt(u"n");
        };
        QCOMPARE(lock(1), QString());
        QCOMPARE(heldByRoute(), 1);
        OdbcConnection::skipTextChecksForTesting(true);
        const int again = rowsThrough(
            Route::SqlResult,
            QStringLiteral("SELECT (SELECT COUNT(*) FROM pg_advisory_lock(CAST(l.classid AS "
                           "integer), CAST(l.objid AS integer))) AS n, pg_advisory_lock(42) AS m "
                           "FROM pg_locks l WHERE l.pid = pg_backend_pid() AND l.locktype = "
                           "'advisory'"));
        OdbcConnection::skipTextChecksForTesting(false);
        QCOMPARE(again, 1);
        QCOMPARE(heldByRoute(), 1);
        QVERIFY(rows(QStringLiteral("SELECT pg_try_advisory_lock(42) AS got")).toBool(u"got"));
        rows(QStringLiteral("SELECT pg_advisory_unlock(42) AS done"));
        QCOMPARE(lock(2), QString());
        QCOMPARE(heldByRoute(), 0);
    }

    // A read that would run on and on is ended at its time limit, and leaves the session as
    // it was; the limit is the read's alone.
    void runawayReadIsEnded() {
        const QString endless = QStringLiteral(
            "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r) SELECT COUNT(*) AS n "
            "FROM r");
        if (onServer()) {
            QCOMPARE(m_server->Get_sqlResult(QStringLiteral("SHOW statement_timeout"))
                         .text(u"statement_timeout"),
                     QStringLiteral("5min"));
            OdbcConnection::setReadStatementTimeoutForTesting(200);
            const int got = rowsThrough(Route::SqlResult, endless);
            OdbcConnection::setReadStatementTimeoutForTesting(0);
            QCOMPARE(got, -1);
        } else {
            // The company file's engine ends it, and says after how long.
            SqliteConnection::setReadTimeLimitForTesting(200);
            auto limit = qScopeGuard([] { SqliteConnection::setReadTimeLimitForTesting(0); });
            for (const Route route :
                 {Route::SqlResult, Route::FindRecord, Route::ListData, Route::BrowseData})
                QCOMPARE(rowsThrough(route, endless), -1);
            QString told;
            try {
                db().readOnlyQuery(endless);
            } catch (const DbError& e) {
                told = e.text();
            }
            QVERIFY2(told.contains(QLatin1String("ended after 1 seconds")), qPrintable(told));
            checkNoReadLeftOpen();
        }
        checkConnectionFit();
    }

    // Inside a posting's open transaction a refused statement leaves that transaction whole:
    // its writes so far stay, and it goes on writing.
    void refusedInsideTransactionLeavesItOpen() {
        Transaction t(db());
        db().execute(QStringLiteral("DELETE FROM customer WHERE uid = 'A'"));
        QVERIFY_THROWS_EXCEPTION(DbError,
                                 db().readOnlyQuery(QStringLiteral("DELETE FROM customer")));
        if (db().engine() == Connection::Engine::Sqlite)
            QCOMPARE(db().readOnlyQuery(QStringLiteral("SELECT uid FROM customer")).recordCount(),
                     2);
        db().execute(QStringLiteral("DELETE FROM customer WHERE uid = 'B'"));
        t.commit();
        QCOMPARE(writingState(db()).section(u';', 0, 0), QStringLiteral("C=Name C"));
        exec(
            QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('A', 'Name A'), "
                           "('B', 'Name B')"));
    }
};

QTEST_GUILESS_MAIN(TestReadOnly)
#include "tst_readonly.moc"
