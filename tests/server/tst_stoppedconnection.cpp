// A workstation whose connection stops answering in the middle of a posting (its cable pulled)
// holds the rows it changed only until the server ends its session, within the keepalive and
// idle-transaction limits every connection sets: then the other workstations' postings on
// those items go through again. A proxy that the test pauses stands for the cable.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <QDir>
#include <QTest>

#include "OrderFixture.h"
#include "ServerFixture.h"
#include "base/OdbcConnection.h"
#include "server/Posting.h"
#include "tests/support/PausableProxy.h"

namespace {

// The TCP options of this process's sockets connected to the port.
struct SocketOptions {
    int keepalive = 0, idle = 0, interval = 0, count = 0;
    unsigned userTimeout = 0;
};
QList<SocketOptions> socketsTo(int port) {
    QList<SocketOptions> found;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System)) {
        bool ok = false;
        const int n = fd.fileName().toInt(&ok);
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        if (!ok || ::getpeername(n, reinterpret_cast<sockaddr*>(&peer), &length) != 0 ||
            peer.sin_family != AF_INET || ntohs(peer.sin_port) != port)
            continue;
        SocketOptions o;
        socklen_t size = sizeof(int);
        ::getsockopt(n, SOL_SOCKET, SO_KEEPALIVE, &o.keepalive, &size);
        ::getsockopt(n, IPPROTO_TCP, TCP_KEEPIDLE, &o.idle, &size);
        ::getsockopt(n, IPPROTO_TCP, TCP_KEEPINTVL, &o.interval, &size);
        ::getsockopt(n, IPPROTO_TCP, TCP_KEEPCNT, &o.count, &size);
        size = sizeof o.userTimeout;
        ::getsockopt(n, IPPROTO_TCP, TCP_USER_TIMEOUT, &o.userTimeout, &size);
        found << o;
    }
    return found;
}

}  // namespace

class TestStoppedConnection : public QObject, private ServerFixture {
    Q_OBJECT

    QString postOrder() {
        QString number = Posting::kAutoNo;
        Recordset lines = fixture::orderLines();
        fixture::addLine(lines, QStringLiteral("WIDGET"), 1);
        return fixture::postOrder(*m_server, number, 1,
                                  fixture::orderHeader(QStringLiteral("C1"), QDate(2026, 3, 2)),
                                  lines);
    }
    bool sessionLives(qint64 pid) {
        return db()
            .queryValue(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE pid = ?"), {pid})
            .has_value();
    }

private slots:
    void initTestCase() {
        if (!TestDatabase::onServer())
            QSKIP("a test of the server database's connections");
    }
    void init() {
        openDatabaseAndServer();
        exec(
            QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, onso) VALUES "
                           "('WIDGET', '', '', 0)"));
    }
    void cleanup() { closeAll(); }

    // Both ends watch every connection: the server's session and this program's socket.
    void everyConnectionIsWatched() {
        Connection& c = m_server->connection();
        const auto setting = [&](const char* name) {
            return c.queryValue(QStringLiteral("SELECT current_setting(?)"), {QLatin1String(name)})
                ->toString();
        };
        QCOMPARE(setting("tcp_keepalives_idle"), QStringLiteral("10"));
        QCOMPARE(setting("tcp_keepalives_interval"), QStringLiteral("5"));
        QCOMPARE(setting("tcp_keepalives_count"), QStringLiteral("4"));
        QCOMPARE(setting("tcp_user_timeout"), QStringLiteral("30000"));
        QCOMPARE(setting("idle_in_transaction_session_timeout"), QStringLiteral("30s"));
        const QList<SocketOptions> sockets = socketsTo(PausableProxy::portOf(m_tdb->dataSource()));
        QVERIFY(!sockets.isEmpty());
        for (const SocketOptions& o : sockets) {
            QCOMPARE(o.keepalive, 1);
            QCOMPARE(o.idle, OdbcConnection::kKeepaliveIdleSeconds);
            QCOMPARE(o.interval, OdbcConnection::kKeepaliveIntervalSeconds);
            QCOMPARE(o.count, OdbcConnection::kKeepaliveCount);
            QCOMPARE(o.userTimeout, 30000u);
        }
        // A report's snapshot may lie idle between its reads; it holds no row locks.
        c.beginRead();
        QCOMPARE(setting("idle_in_transaction_session_timeout"), QStringLiteral("0"));
        c.rollback();
        QCOMPARE(setting("idle_in_transaction_session_timeout"), QStringLiteral("30s"));
    }

    void stoppedConnectionFreesItsRowLocks() {
        PausableProxy cable(PausableProxy::portOf(m_tdb->dataSource()));
        auto cut = Connection::forDataSource(cable.through(m_tdb->dataSource()));
        cut->begin();
        cut->execute(QStringLiteral("UPDATE item SET onso = onso + 5 WHERE uid = 'WIDGET'"));
        const qint64 pid = cut->queryValue(QStringLiteral("SELECT pg_backend_pid()"))->toLongLong();
        cable.pause();

        // Meanwhile a posting on the item waits for its row and is refused.
        QVERIFY2(postOrder().contains(Posting::kRecordInUse + QStringLiteral(" (item 'WIDGET'")),
                 "refused while the row is held");
        // The server ends the session that stopped answering by itself.
        QTRY_VERIFY_WITH_TIMEOUT(!sessionLives(pid),
                                 (OdbcConnection::kIdleInTransactionSeconds + 60) * 1000);
        QCOMPARE(postOrder(), QString());
        QCOMPARE(m_tdb->cellQuantity(QStringLiteral("onso"), QStringLiteral("WIDGET")), 1.0);

        // Back on the cable, the workstation finds its transaction gone, nothing of it stored.
        cable.resume();
        bool lost = false;
        try {
            cut->execute(QStringLiteral("UPDATE item SET onso = onso + 5 WHERE uid = 'WIDGET'"));
            cut->commit();
        } catch (const DbError& e) {
            lost = e.isServerUnreachable();
        }
        QVERIFY(lost);
        cut->rollback();
        QCOMPARE(m_tdb->cellQuantity(QStringLiteral("onso"), QStringLiteral("WIDGET")), 1.0);
    }

    // This workstation paused inside a posting's transaction past the server's limit (here made
    // short for the session), and the server ended its session: the posting says so, not that
    // the server cannot be reached, and stores nothing; the next posting works on a new
    // connection.
    void pauseInsideASaveIsSaidSo() {
        Connection& c = m_server->connection();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        c.execute(QStringLiteral(
            "SELECT set_config('idle_in_transaction_session_timeout', '100', false)"));
        const qint64 pid = c.queryValue(QStringLiteral("SELECT pg_backend_pid()"))->toLongLong();
        c.begin();
        c.execute(QStringLiteral("INSERT INTO so (invno, custno) VALUES ('PAUSED', 'C1')"));
        QTRY_VERIFY_WITH_TIMEOUT(!sessionLives(pid), 30000);
        QString said;
        bool asked = false;
        try {
            c.commitKnowingOutcome([&asked]() -> std::optional<bool> {
                asked = true;
                return std::nullopt;
            });
        } catch (const DbError& e) {
            QVERIFY(e.isPausedInTransaction());
            said = clsServer::Gets_ErrorText(QStringLiteral("Sales Order No."), e);
        }
        c.rollback();
        // Nothing to ask: the ended session took the transaction with it.
        QVERIFY(!asked);
        QCOMPARE(said, QStringLiteral("This workstation paused for more than 30 seconds in the "
                                      "middle of a save, and the database server ended its "
                                      "session: nothing was saved."));
        QCOMPARE(m_tdb->count(QStringLiteral("so"), QStringLiteral("invno = 'PAUSED'")), 0);
        QCOMPARE(postOrder(), QString());
    }
};

QTEST_GUILESS_MAIN(TestStoppedConnection)
#include "tst_stoppedconnection.moc"
