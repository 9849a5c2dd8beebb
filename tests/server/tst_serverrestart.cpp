// The database server restarted under a workstation at work: a save while it is down is refused
// with the message and stores nothing, the same save once it is back stores the document once,
// and a posting the break cut off stays wholly unsaved. The test runs its own PostgreSQL
// server (scripts/test-server with a folder and port of its own), which it stops and starts.
#include <unistd.h>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "OrderFixture.h"
#include "base/OdbcConnection.h"
#include "base/SessionHolder.h"
#include "server/clsServer.h"
#include "tests/support/CompanyUser.h"
#include "tests/support/OwnTestServer.h"
#include "tests/support/TestDatabase.h"

class TestServerRestart : public QObject {
    Q_OBJECT

    std::unique_ptr<OwnTestServer> m_pg;
    QString m_source;
    std::unique_ptr<clsServer> m_server;

    int orders() {
        auto c = Connection::forDataSource(m_source);
        return c->queryValue(QStringLiteral("SELECT COUNT(*) FROM so"))->toInt();
    }

    QString post() {
        QString number = Posting::kAutoNo;
        Recordset lines = fixture::orderLines();
        fixture::addLine(lines, QStringLiteral("WIDGET"), 2);
        return fixture::postOrder(*m_server, number, 1,
                                  fixture::orderHeader(QStringLiteral("C1"), QDate(2026, 3, 2)),
                                  lines);
    }

private slots:
    void initTestCase() {
        if (!TestDatabase::onServer())
            QSKIP("a test of the server database");
        m_pg = std::make_unique<OwnTestServer>(56000);
        m_pg->start();
        qputenv("ODBCINI", m_pg->odbcIni().toLocal8Bit());
        m_source = m_pg->odbc() + QStringLiteral(";Database=ledger_template");
        auto c = Connection::forDataSource(m_source);
        c->execute(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, onso) VALUES "
                           "('WIDGET', '', '', 0)"));
        // The workstation's user, whose postings pass as an administrator's.
        testsupport::addCompanyUser(*c, QStringLiteral("MARY"));
    }

    void cleanupTestCase() {
        m_server.reset();
        m_pg.reset();
    }

    void init() {
        m_server = std::make_unique<clsServer>();
        m_server->setDataSource(m_source);
        m_server->setIdentity(QStringLiteral("WS1"), QStringLiteral("MARY"));
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
    }

    void saveWaitsForTheServer() {
        QCOMPARE(post(), QString());
        const int before = orders();

        m_pg->stop();
        const QString refused = post();
        QVERIFY2(refused.startsWith(Posting::kServerUnreachable), qPrintable(refused));
        QVERIFY(refused.endsWith(u'.'));
        // Asked again while it is still down, it says the same.
        QVERIFY(post().startsWith(Posting::kServerUnreachable));

        m_pg->resume();
        QCOMPARE(orders(), before);
        QCOMPARE(post(), QString());
        QCOMPARE(orders(), before + 1);
        // Its locks and session go on under the same name: the program has not gone.
        QCOMPARE(m_server->Sets_User(1, QStringLiteral("WS1"), QStringLiteral("MARY")), QString());
        QCOMPARE(m_server->connectedComputers(QStringLiteral("WS2")), 1);
    }

    void restartedWhileIdle() {
        QCOMPARE(post(), QString());
        const int before = orders();
        m_pg->stop();
        m_pg->resume();
        // The old connection is gone: the first call after the restart opens a new one.
        QCOMPARE(post(), QString());
        QCOMPARE(orders(), before + 1);
    }

    void commitWhoseAnswerWasLost() {
        const int before = orders();
        // The server stored the posting, but its answer went with the connection: the posting
        // finds out on a new connection and says it was saved, so that no one saves it again.
        OdbcConnection::loseNextCommitAnswerForTesting();
        QCOMPARE(post(), QString());
        QCOMPARE(orders(), before + 1);
    }

    void postingCutOffStoresNothing() {
        Connection& c = m_server->connection();
        const int before = orders();
        c.begin();
        c.execute(QStringLiteral("INSERT INTO so (invno, custno) VALUES ('CUT1', 'C1')"));
        // The server ends this connection in the middle of the transaction.
        auto other = Connection::forDataSource(m_source);
        other->query(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                    "WHERE application_name = ? AND pid <> pg_backend_pid()"),
                     {session::ownHolder()});
        bool lost = false;
        try {
            c.execute(QStringLiteral("INSERT INTO so (invno, custno) VALUES ('CUT2', 'C1')"));
        } catch (const DbError& e) {
            lost = e.kind() == DbError::Kind::ConnectionLost;
        }
        QVERIFY(lost);
        // What comes after the break never runs outside the transaction that died.
        QVERIFY_THROWS_EXCEPTION(
            DbError,
            c.execute(QStringLiteral("INSERT INTO so (invno, custno) VALUES ('CUT3', 'C1')")));
        c.rollback();
        QCOMPARE(orders(), before);
        QCOMPARE(post(), QString());
        QCOMPARE(orders(), before + 1);
    }
};

QTEST_GUILESS_MAIN(TestServerRestart)
#include "tst_serverrestart.moc"
