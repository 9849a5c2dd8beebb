/*
 * Checks the login rows in loginuser and the work queue in transtable by calling the server and
 * then reading the tables directly. The first argument of both calls picks the action: 1 adds a
 * row, 2 ends a login or marks a queue row. The clock is fixed, so stored times can be compared
 * exactly.
 */
#include <QTest>

#include "ServerFixture.h"

class TestSessions : public QObject, private ServerFixture {
    Q_OBJECT

private slots:
    void init() {
        openDatabase();
        startServerNotSignedIn();
        // Set again before each test, because loginAndLogout moves the clock on by a day.
        Clock::setForTesting(QDateTime(QDate(2025, 6, 2), QTime(9, 0)));
    }

    void cleanup() { closeAll(); }

    void loginAndLogout() {
        QCOMPARE(m_server->Sets_User(1, QStringLiteral("PC1"), QStringLiteral("ANN")), QString());
        QCOMPARE(m_server->userName(), QStringLiteral("ANN"));
        // A session that survived a crash is taken over by the next login.
        Clock::setForTesting(QDateTime(QDate(2025, 6, 3), QTime(8, 0)));
        QCOMPARE(m_server->Sets_User(1, QStringLiteral("PC1"), QStringLiteral("BOB")), QString());
        Recordset rows = db().query(QStringLiteral("SELECT * FROM loginuser"));
        QCOMPARE(rows.recordCount(), 1);
        QCOMPARE(rows.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(rows.date(u"loggeddate"), QDate(2025, 6, 3));

        // PC2 gets a row of its own, so ending BOB's login on PC1 leaves just that one.
        QCOMPARE(m_server->Sets_User(1, QStringLiteral("PC2"), QStringLiteral("ANN")), QString());
        QCOMPARE(m_server->Sets_User(2, QStringLiteral("PC1"), QStringLiteral("BOB")), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("loginuser")), 1);
        // Logging out a pair that never logged in succeeds and removes nothing.
        QCOMPARE(m_server->Sets_User(2, QStringLiteral("PC9"), QStringLiteral("X")), QString());
        QCOMPARE(m_tdb->count(QStringLiteral("loginuser")), 1);
    }

    void agentQueue() {
        QCOMPARE(m_server->Sets_ServerAgent(1, QStringLiteral("SO1"), QStringLiteral("SO"),
                                            QStringLiteral("1"), QStringLiteral("1")),
                 QString());
        // The same number and type again answers FALSE and adds no row; INV under that number
        // counts as a different entry.
        QCOMPARE(m_server->Sets_ServerAgent(1, QStringLiteral("SO1"), QStringLiteral("SO"),
                                            QStringLiteral("1"), QStringLiteral("1")),
                 QStringLiteral("FALSE"));
        QCOMPARE(m_server->Sets_ServerAgent(1, QStringLiteral("SO1"), QStringLiteral("INV"), 1, 1),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("transtable")), 2);
        Recordset row = db().query(QStringLiteral("SELECT * FROM transtable WHERE trtype = 'SO'"));
        QCOMPARE(row.toInt(u"trflag"), 1);
        QCOMPARE(row.dateTime(u"trtime"), Clock::now());

        // Flag 2 sets trupd and keeps the row; for an unknown number it adds nothing and reports
        // no error.
        QCOMPARE(m_server->Sets_ServerAgent(2, QStringLiteral("SO1"), QStringLiteral("SO"), 1, 1),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("transtable"), QStringLiteral("trupd = 1")), 1);
        QCOMPARE(m_server->Sets_ServerAgent(2, QStringLiteral("NONE"), QStringLiteral("SO"), 1, 1),
                 QString());
        QCOMPARE(m_tdb->count(QStringLiteral("transtable")), 2);
    }
};

QTEST_GUILESS_MAIN(TestSessions)
#include "tst_sessions.moc"
