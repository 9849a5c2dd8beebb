#include <QTest>

#include "../support/ScriptedNotifier.h"
#include "../support/WritingStatements.h"
#include "ServerFixture.h"

// Statements handed in as text (a form's SELECT, a stored lookup statement) only read: one that
// would write is refused and changes nothing, on either engine.
class TestReadOnly : public QObject, private ServerFixture {
    Q_OBJECT

    enum class Route { SqlResult, ListData, BrowseData };

    // What the database holds that a writing statement would change.
    QString state() {
        QStringList parts;
        Recordset rs = db().query(QStringLiteral("SELECT uid, uname FROM customer ORDER BY uid"));
        for (; !rs.eof(); rs.moveNext())
            parts << rs.text(u"uid") + u'=' + rs.text(u"uname");
        parts << QString::number(db().tableNames().size());
        if (db().engine() == Connection::Engine::Sqlite)
            parts << db().query(QStringLiteral("PRAGMA user_version")).text(u"user_version");
        return parts.join(u';');
    }

private slots:
    // One database for every case: each leaves it as it found it.
    void initTestCase() {
        openDatabase();
        startServer();
        for (const char* uid : {"A", "B", "C"})
            exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES (?, ?)"),
                 {QString::fromLatin1(uid), QStringLiteral("Name ") + QLatin1String(uid)});
        createWritingFunction(db());
        // The server's first statement opens the company file, which records there that it is
        // up to date: that write comes before any case looks.
        m_server->Get_sqlResult(QStringLiteral("SELECT uid FROM customer"));
    }

    void cleanupTestCase() { closeAll(); }

    void writingStatementsAreRefused_data() {
        QTest::addColumn<int>("route");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<int>("rows");  // -1: refused
        const struct {
            const char* name;
            Route route;
        } routes[] = {{"Get_sqlResult", Route::SqlResult},
                      {"Get_ListData", Route::ListData},
                      {"Get_BrowseData", Route::BrowseData}};
        for (const auto& r : routes) {
            for (const auto& s : kTextStatements)
                QTest::addRow("%s: %s", r.name, s.name)
                    << int(r.route) << QString::fromLatin1(s.sql) << s.rows;
        }
    }

    void writingStatementsAreRefused() {
        QFETCH(int, route);
        QFETCH(QString, sql);
        QFETCH(int, rows);
        if (callsWritingFunction(sql) && db().engine() == Connection::Engine::Sqlite)
            QSKIP("SQL cannot define a function on SQLite");
        const QString before = state();
        ScriptedNotifier user;
        switch (Route(route)) {
            case Route::SqlResult: {
                const Recordset rs = m_server->Get_sqlResult(sql);
                QCOMPARE(rs.recordCount(), std::max(rows, 0));
                if (rows < 0)
                    QCOMPARE(rs.field(0).name, QStringLiteral("blankfield"));
                break;
            }
            case Route::ListData: {
                const Recordset rs =
                    m_server->Get_ListData({}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, sql);
                QCOMPARE(rs.recordCount(), std::max(rows, 0));
                // The failure is told as any failed list is.
                QCOMPARE(user.log().isEmpty(), rows >= 0);
                break;
            }
            case Route::BrowseData: {
                QString key = QStringLiteral("A");
                const QString found = m_server->Get_BrowseData(
                    key, {}, {}, {}, {}, {}, {}, QStringLiteral("uid"), {}, {}, {}, {}, sql);
                QCOMPARE(found.isEmpty(), rows < 0);
                break;
            }
        }
        QCOMPARE(state(), before);
        // The connection is fit for the next statement, and writes still work where they may.
        QCOMPARE(m_server->Get_sqlResult(QStringLiteral("SELECT uid FROM customer")).recordCount(),
                 3);
        QCOMPARE(m_server->Delete_A_Record(QStringLiteral("DELETE FROM customer WHERE uid = 'C'")),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 2);
        exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('C', 'Name C')"));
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
        QCOMPARE(state().section(u';', 0, 0), QStringLiteral("C=Name C"));
        exec(
            QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('A', 'Name A'), "
                           "('B', 'Name B')"));
    }
};

QTEST_GUILESS_MAIN(TestReadOnly)
#include "tst_readonly.moc"
