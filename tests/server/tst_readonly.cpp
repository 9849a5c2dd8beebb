#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "../support/WritingStatements.h"
#include "ServerFixture.h"

// Statements handed in as text (a form's SELECT, a stored lookup statement, a lookup
// definition's pieces) only read: one that would write, take a lock or a setting that outlives
// the call, reach beyond the company's tables or call a function that is no reading one is
// refused and changes nothing, on either engine, through every route that takes text.
class TestReadOnly : public QObject, private ServerFixture {
    Q_OBJECT

    enum class Route { SqlResult, FindRecord, ListData, BrowseData, ListPieces, BrowsePieces };

    bool onServer() { return db().engine() == Connection::Engine::Odbc; }

    // The rows a route gives for a complete statement; -1 when it refused it. Each route
    // answers a refusal its own way, which is checked here too.
    int rowsThrough(Route route, const QString& sql) {
        ScriptedNotifier user;
        switch (route) {
            case Route::SqlResult: {
                const Recordset rs = m_server->Get_sqlResult(sql);
                return rs.field(0).name == QLatin1String("blankfield") ? -1 : rs.recordCount();
            }
            case Route::FindRecord: {
                const QString found = m_server->Gets_FindRecord(sql);
                if (found.isEmpty())
                    return 1;
                if (found == QLatin1String("Not Found"))
                    return 0;
                // Refused: the error text, never an answer as if the read had run.
                [&] { QVERIFY2(found.startsWith(QLatin1String("Error :")), qPrintable(found)); }();
                return -1;
            }
            case Route::ListData: {
                const Recordset rs =
                    m_server->Get_ListData({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, sql);
                // A refusal is told as any failed list is.
                const bool told = !user.log().isEmpty();
                return told ? -1 : rs.recordCount();
            }
            case Route::BrowseData: {
                const QString key =
                    m_server->Get_BrowseData(QStringLiteral("A"), {}, {}, {}, {}, {}, {},
                                             QStringLiteral("uid"), {}, {}, {}, {}, sql);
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
            const Recordset rs = m_server->Get_ListData(
                {}, {}, QString::fromLatin1(p.selectStr), QString::fromLatin1(p.table),
                QString::fromLatin1(p.extendedWhere), order, {}, uid, from, {}, {},
                QString::fromLatin1(p.columns), {});
            return user.log().isEmpty() ? rs.recordCount() : -1;
        }
        const QString key = m_server->Get_BrowseData(
            {}, {}, QString::fromLatin1(p.selectStr), QString::fromLatin1(p.table),
            QString::fromLatin1(p.extendedWhere), order, {}, uid, from, {}, {}, {}, {});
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
        openDatabase();
        startServer();
        for (const char* uid : {"A", "B", "C"})
            exec(QStringLiteral("INSERT INTO customer (uid, uname, since) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(uid), QStringLiteral("Name ") + QLatin1String(uid),
                  QDate(2005, 3, 1)});
        addUser(QStringLiteral("CLERK"), QStringLiteral("CLERK"));
        createWritingFunction(db());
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
                QTest::addRow("%s: %s", r.name, s.name)
                    << int(r.route) << QString::fromLatin1(s.sql) << s.rows << s.serverOnly;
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
