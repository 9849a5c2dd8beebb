// The database server restarted under a workstation at work: a save while it is down is refused
// with the message and stores nothing, the same save once it is back stores the document once,
// a posting the break cut off stays wholly unsaved, and the locks and sessions of the programs
// at work outlive the restart. The test runs its own PostgreSQL server (scripts/test-server
// with a folder and port of its own), which it stops and starts.
#include <unistd.h>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <thread>

#include "OrderFixture.h"
#include "base/OdbcConnection.h"
#include "base/SessionHolder.h"
#include "server/clsServer.h"
#include "tests/support/CompanyUser.h"
#include "tests/support/OwnTestServer.h"
#include "tests/support/ScriptedNotifier.h"
#include "tests/support/ServerBackup.h"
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
        return post(number);
    }
    QString post(QString& number) {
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
        QVERIFY(DbError::withoutDetails(refused).endsWith(u'.'));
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

    // The server restarted while a save waits for a row another workstation holds: the save
    // says in the system's words what happened, the server's and the driver's words only on the
    // details line, without the server's context line (the row it waited for); nothing of it
    // is stored, and once the server is back the save goes through.
    void restartWhileASaveWaitsForARow() {
        const int before = orders();
        auto holder = Connection::forDataSource(m_source);
        holder->begin();
        holder->execute(QStringLiteral("UPDATE item SET onso = onso WHERE uid = 'WIDGET'"));
        // Restarted as soon as the save waits for the row.
        std::thread restart([this] {
            auto watch = Connection::forDataSource(m_source);
            QDeadlineTimer giveUp(std::chrono::seconds(30));
            while (!giveUp.hasExpired() &&
                   !watch->queryValue(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE "
                                                     "wait_event_type = 'Lock'")))
                QThread::yieldCurrentThread();
            watch.reset();
            m_pg->stop();
            m_pg->resume();
        });
        const QString said = post();
        restart.join();
        holder.reset();
        // The server's word that it is stopping reaches the driver unless the connection is
        // closed first, while the driver is still sending the statement: either cause says the
        // server went away and to try again.
        const bool stopped = said.startsWith(
            Posting::kServerUnreachable +
            QStringLiteral("it was stopped, or is starting again. Try again when the server is "
                           "back.\nDetails: "));
        const bool brokeOff = said.startsWith(
            Posting::kServerUnreachable +
            QStringLiteral("the connection to it broke off (the server was stopped or restarted, "
                           "or the network broke). Try again when the server is back.\nDetails: "));
        QVERIFY2(stopped || brokeOff, qPrintable(said));
        for (const char* word : {"CONTEXT", "tuple", "probably", "UPDATE", "SELECT"})
            QVERIFY2(!said.contains(QLatin1String(word)), qPrintable(said));
        QCOMPARE(orders(), before);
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

    // A workstation program holding an edit lock and its session, in a process of its own.
    void startHolder(QProcess& holder, const QString& computer) {
        holder.start(QStringLiteral(WORKSTATION_PATH),
                     {QStringLiteral("hold"), m_source, computer});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
    }
    QString editHeldOrder(clsServer& server, const QString& computer) {
        return server.Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                                QStringLiteral("Sales Order Entry"), QStringLiteral("SO-HELD"), 1,
                                computer, QStringLiteral("MARY"));
    }
    int rowsOf(const QString& computer) {
        auto c = Connection::forDataSource(m_source);
        int n = 0;
        for (const char* table : {"locktable", "loginuser"})
            n += c->queryValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE computername = ?")
                                   .arg(QLatin1String(table)),
                               {computer})
                     ->toInt();
        return n;
    }

    // A workstation at work keeps its lock and session through a restart of the server, though
    // its connection has gone with it: a second workstation is refused the record after the
    // restart and after a desktop started elsewhere has cleared what ended programs left.
    void lockOutlivesRestart() {
        QProcess holder;
        startHolder(holder, QStringLiteral("WS2"));
        const int connected = m_server->connectedComputers(QStringLiteral("WS3"));
        QVERIFY(connected >= 1);
        const QString held = QStringLiteral(
            "Sales Order No.: 'SO-HELD' is being used in the Sales Order Entry by User 'JOE' on "
            "Machine : 'WS2'");
        QCOMPARE(editHeldOrder(*m_server, QStringLiteral("WS3")), held);

        m_pg->stop();
        m_pg->resume();
        QCOMPARE(editHeldOrder(*m_server, QStringLiteral("WS3")), held);

        clsServer desktop;
        desktop.setDataSource(m_source);
        QCOMPARE(desktop.Get_ConnStatus(false), QString());
        desktop.clearEndedSessions();
        QCOMPARE(rowsOf(QStringLiteral("WS2")), 2);
        QCOMPARE(editHeldOrder(*m_server, QStringLiteral("WS3")), held);
        QCOMPARE(desktop.connectedComputers(QStringLiteral("WS3")), connected);

        holder.write("\n");
        QVERIFY(holder.waitForFinished(30000));
    }

    // The time the server was down does not count as absence: a row of another computer renewed
    // long before the restart still holds after it.
    void leaseCountsOnlyWhileTheServerRuns() {
        auto c = Connection::forDataSource(m_source);
        const auto lockOf = [&](const QString& uid, double renewed) {
            c->execute(
                QStringLiteral(
                    "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, "
                    "formname, computername, username, lockedtime, holder, renewed) VALUES "
                    "(?, 'customer', 'Customer No.', ?, 'Customer Maintenance', 'WS9', "
                    "'ANN', ?, 'lg:1:1@elsewhere', ?)"),
                {QStringLiteral("customer") + uid, uid, QDateTime::currentDateTime(), renewed});
        };
        const auto edit = [&](const QString& uid) {
            return m_server->Sets_Lock(QStringLiteral("customer"), QStringLiteral("Customer No."),
                                       QStringLiteral("Customer Maintenance"), uid, 1,
                                       QStringLiteral("WS1"), QStringLiteral("MARY"));
        };
        const double now = c->databaseClock().now;
        // Renewed an hour ago, long before the server's next start.
        lockOf(QStringLiteral("C00002"), now - 3600);
        lockOf(QStringLiteral("C00003"), now);
        c.reset();
        m_pg->stop();
        m_pg->resume();
        QVERIFY(edit(QStringLiteral("C00002")).contains(u"on Machine : 'WS9'"));
        QVERIFY(edit(QStringLiteral("C00003")).contains(u"on Machine : 'WS9'"));
    }

    // While the server is down every call says so the one way, without any statement; the first
    // call after it is back opens a new connection and works.
    void everyPathSaysTheServerIsAway_data() {
        QTest::addColumn<int>("path");
        QTest::newRow("edit lock") << 0;
        QTest::newRow("stock update lock") << 1;
        QTest::newRow("sign-out") << 2;
        QTest::newRow("find") << 3;
        QTest::newRow("description") << 4;
        QTest::newRow("delete") << 5;
        QTest::newRow("finder") << 6;
    }
    void everyPathSaysTheServerIsAway() {
        QFETCH(int, path);
        ScriptedNotifier notifier;
        const auto call = [&]() -> QString {
            QString description;
            switch (path) {
                case 0:
                    return editHeldOrder(*m_server, QStringLiteral("WS1"));
                case 1:
                    return m_server->Sets_UpdateLock(QStringLiteral("stock_update"), {}, {},
                                                     QStringLiteral("update"), 1,
                                                     QStringLiteral("WS1"), QStringLiteral("MARY"));
                case 2:
                    return m_server->Sets_User(2, QStringLiteral("WS1"), QStringLiteral("MARY"));
                case 3: {
                    const QString found = m_server->Gets_FindRecord(
                        QStringLiteral("SELECT uid FROM item WHERE uid = ?"),
                        {QStringLiteral("WIDGET")});
                    return found == u"Not Found" ? QString() : found;
                }
                case 4:
                    return m_server->Gets_Description(
                        QStringLiteral("item"), QStringLiteral("uid"), QStringLiteral("uid"),
                        QStringLiteral("WIDGET"), description, QStringLiteral("Item"));
                case 5:
                    return m_server->Delete_A_Record(
                        QStringLiteral("DELETE FROM locktable WHERE uidvalue = ?"),
                        {QStringLiteral("NONE")});
                default: {
                    const qsizetype before = notifier.log().size();
                    m_server->Get_A_Customer(QStringLiteral("C1"));
                    return notifier.log().size() == before ? QString() : notifier.log().last().text;
                }
            }
        };
        QCOMPARE(call(), QString());
        m_pg->stop();
        const QString said = call();
        m_pg->resume();
        QVERIFY2(said.startsWith(Posting::kServerUnreachable) &&
                     DbError::withoutDetails(said).endsWith(u'.'),
                 qPrintable(said));
        for (const char* word : {"SELECT", "DELETE", "locktable", "QODBC"})
            QVERIFY2(!said.contains(QLatin1String(word)), qPrintable(said));
        // Idle through a restart, the connection that went is replaced at the first call.
        m_pg->stop();
        m_pg->resume();
        QCOMPARE(call(), QString());
    }

    // The commit's answer was lost and the server stayed away: the save says that it may have
    // been stored; asked once the server is back, it was, and it is not stored again.
    void commitAnswerLostWhileTheServerStaysAway() {
        const int before = orders();
        OdbcConnection::loseNextCommitAnswerForTesting([this] { m_pg->stop(); });
        QString number = Posting::kAutoNo;
        const QString said = post(number);
        QVERIFY2(said.startsWith(Posting::kServerUnreachable) &&
                     DbError::withoutDetails(said).endsWith(Posting::kSaveOutcomeUnknown),
                 qPrintable(said));
        QCOMPARE(number, Posting::kAutoNo);
        const std::optional<clsServer::UnsettledSave> unsettled = m_server->takeUnsettledSave();
        QVERIFY(unsettled);
        QVERIFY(!unsettled->number.isEmpty());
        QString why;
        QCOMPARE(m_server->saveOutcome(*unsettled, why), clsServer::SaveOutcome::Unknown);
        QVERIFY2(why.startsWith(Posting::kServerUnreachable), qPrintable(why));

        m_pg->resume();
        QCOMPARE(m_server->saveOutcome(*unsettled, why), clsServer::SaveOutcome::Saved);
        QCOMPARE(orders(), before + 1);
        auto c = Connection::forDataSource(m_source);
        QCOMPARE(c->queryValue(QStringLiteral("SELECT COUNT(*) FROM so WHERE invno = ?"),
                               {unsettled->number})
                     ->toInt(),
                 1);
    }

    // The answer to a save was lost, and the company then moved to a server restored from its
    // last backup at the same address (the server's transaction ids now name other work or
    // none): a backup from before the save holds no such order, which is said, and the next
    // save posts it once; one from after the save holds it, and it is reported saved.
    void lostAnswerAskedOfARestoredServer_data() {
        QTest::addColumn<bool>("backupHoldsTheSave");
        QTest::newRow("backup before the save") << false;
        QTest::newRow("backup after the save") << true;
    }
    void lostAnswerAskedOfARestoredServer() {
        QFETCH(bool, backupHoldsTheSave);
        ServerBackup backup(m_source);
        if (!backupHoldsTheSave)
            backup.take();
        const int before = orders();
        OdbcConnection::loseNextCommitAnswerForTesting([this] { m_pg->stop(); });
        QString number = Posting::kAutoNo;
        QVERIFY(DbError::withoutDetails(post(number)).endsWith(Posting::kSaveOutcomeUnknown));
        const std::optional<clsServer::UnsettledSave> unsettled = m_server->takeUnsettledSave();
        QVERIFY(unsettled);
        m_pg->resume();
        QCOMPARE(orders(), before + 1);  // stored on the server that went away
        if (backupHoldsTheSave)
            backup.take();
        // More work on the old server, then the move.
        QCOMPARE(post(), QString());
        backup.restore();

        QString why;
        QCOMPARE(m_server->saveOutcome(*unsettled, why), backupHoldsTheSave
                                                             ? clsServer::SaveOutcome::Saved
                                                             : clsServer::SaveOutcome::NotSaved);
        QCOMPARE(orders(), backupHoldsTheSave ? before + 1 : before);
        if (!backupHoldsTheSave)
            QCOMPARE(post(number = Posting::kAutoNo), QString());
        QCOMPARE(orders(), before + 1);
        auto c = Connection::forDataSource(m_source);
        QCOMPARE(c->queryValue(QStringLiteral("SELECT COUNT(*) FROM so WHERE invno = ?"),
                               {unsettled->number})
                     ->toInt(),
                 1);
        // Settled: its token is gone with it.
        QCOMPARE(c->queryValue(QStringLiteral("SELECT COUNT(*) FROM savetoken WHERE token = ?"),
                               {unsettled->token})
                     ->toInt(),
                 0);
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
