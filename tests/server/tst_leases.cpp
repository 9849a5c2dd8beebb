// The leases of lock and session rows: a program renews its rows while it runs and writes its
// session back when it finds it gone; a row of another computer whose program stopped renewing
// it is free; a save whose edit lock was taken over and let go meanwhile is refused, never
// stored over the other workstation's work. One clock judges every lease, whatever the
// workstations' clocks say, and a renewed lock is never taken for its age.
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTest>
#include <cmath>
#include <csignal>

#include "ServerFixture.h"
#include "TermRecord.h"
#include "base/SessionHolder.h"
#include "server/Leases.h"
#include "server/Posting.h"

namespace {

const QString kElsewhere = QStringLiteral("lg:1:1@elsewhere");
const QString kStockLock = QStringLiteral("stock_update");

}  // namespace

class TestLeases : public QObject, private ServerFixture {
    Q_OBJECT

    // On a server, the connection of kElsewhere's program, at work but silent.
    std::unique_ptr<Connection> m_elsewhere;
    QDateTime m_workstationStart;
    double m_databaseStart = 0;

    // The program of another computer that wrote kElsewhere's rows is connected to the server
    // (a company file has no such list: its rows live by their renewals alone).
    void connectElsewhere() {
        if (!TestDatabase::onServer())
            return;
        m_elsewhere = m_tdb->connect();
        m_elsewhere->query(QStringLiteral("SELECT set_config('application_name', ?, false)"),
                           {kElsewhere});
    }
    // Both clocks held still, then moved on by hand: the judging workstation's, which judges
    // the leases on a company file, and the database's, which judges them on a server.
    void freezeClocks() {
        Clock::setForTesting(Clock::now());
        m_workstationStart = Clock::now();
        m_databaseStart = std::floor(db().databaseClock().now);
        Connection::setClockForTesting(m_databaseStart);
    }
    void advance(int seconds) {
        m_workstationStart = m_workstationStart.addSecs(seconds);
        m_databaseStart += seconds;
        Clock::setForTesting(m_workstationStart);
        Connection::setClockForTesting(m_databaseStart);
    }
    // The three locks a workstation takes: an edit lock, the adjustments' lock on all stock
    // and the stock update lock.
    QStringList takeLocks(clsServer& server, const QString& computer) {
        return {editCustomer(server, computer),
                server.Sets_Lock(QStringLiteral("stock"), QStringLiteral("Adjustment Register No."),
                                 QStringLiteral("Inventory Adjustment"), QStringLiteral("ALL"), 1,
                                 computer, QStringLiteral("ANN")),
                server.Sets_UpdateLock(kStockLock, {}, {}, QStringLiteral("update"), 1, computer,
                                       QStringLiteral("ANN"))};
    }
    QStringList holdersOfLocks() {
        QStringList names;
        for (Recordset r = rows(QStringLiteral("SELECT computername FROM locktable ORDER BY "
                                               "tablename"));
             !r.eof(); r.moveNext())
            names << r.text(u"computername");
        return names;
    }

    QString editCustomer(clsServer& server, const QString& computer) {
        return server.Sets_Lock(QStringLiteral("customer"), QStringLiteral("Customer No."),
                                QStringLiteral("Customer Maintenance"), QStringLiteral("C00007"), 1,
                                computer, QStringLiteral("ANN"));
    }
    // Rows of a program on another computer, last renewed at renewed.
    void rowsElsewhere(double renewed) {
        exec(QStringLiteral("INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, "
                            "formname, computername, username, lockedtime, holder, renewed) "
                            "VALUES ('customerC00007', 'customer', 'Customer No.', 'C00007', "
                            "'Customer Maintenance', 'WS9', 'BOB', ?, ?, ?)"),
             {Clock::now(), kElsewhere, renewed});
        exec(QStringLiteral("INSERT INTO loginuser (computername, userid, loggeddate, holder, "
                            "renewed) VALUES ('WS9', 'BOB', ?, ?, ?)"),
             {Clock::today(), kElsewhere, renewed});
    }
    double renewedOf(const QString& table, const QString& computer) {
        return rows(QStringLiteral("SELECT renewed FROM %1 WHERE computername = ?").arg(table),
                    {computer})
            .toDouble(u"renewed");
    }

    QString lockTerm(int action) {
        return m_server->Sets_Lock(QStringLiteral("terms"), QStringLiteral("Term Code"),
                                   QStringLiteral("Term Code Maintenance"), QStringLiteral("NET30"),
                                   action, QStringLiteral("PC1"), QStringLiteral("ANN"));
    }
    QString termName() {
        return rows(QStringLiteral("SELECT uname FROM terms WHERE uid = 'NET30'")).text(u"uname");
    }
    // What the other desktop answers to a line.
    static QString ask(QProcess& desktop, const QByteArray& line) {
        desktop.write(line + '\n');
        if (!desktop.waitForReadyRead(30000))
            return QStringLiteral("(no answer)");
        return QString::fromUtf8(desktop.readLine().trimmed());
    }

private slots:
    void init() {
        openDatabaseAndServer();
        connectElsewhere();
    }
    void cleanup() {
        // What the test left held is let go, so that no renewal reaches for its database.
        Clock::setForTesting(std::nullopt);
        Connection::setClockForTesting(std::nullopt);
        for (const char* computer : {"PC1", "WS1", "WS2"}) {
            const QString pc = QLatin1String(computer);
            m_server->Sets_Lock(QStringLiteral("customer"), {}, {}, QStringLiteral("C00007"), 2, pc,
                                QStringLiteral("ANN"));
            m_server->Sets_Lock(QStringLiteral("stock"), {}, {}, QStringLiteral("ALL"), 2, pc,
                                QStringLiteral("ANN"));
            m_server->Sets_UpdateLock(kStockLock, {}, {}, QStringLiteral("update"), 2, pc,
                                      QStringLiteral("ANN"));
        }
        m_server->Sets_User(2, QStringLiteral("PC1"), QStringLiteral("ANN"));
        leases::renewNowForTesting();
        m_elsewhere.reset();
        closeAll();
    }

    void renewedRowsHold() {
        rowsElsewhere(db().databaseClock().now);
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")),
                 QStringLiteral("Customer No.: 'C00007' is being used in the Customer "
                                "Maintenance by User 'BOB' on Machine : 'WS9'"));
        QCOMPARE(m_server->connectedComputers(QStringLiteral("PC1")), 1);
        m_server->clearEndedSessions();
        QCOMPARE(m_tdb->count(QStringLiteral("loginuser")), 1);
    }

    // A program on another computer that has not renewed its rows for longer than the lease
    // has gone: its lock is free, its session not counted and removed at a start; its lock row
    // is left to be taken over, in case the program comes back.
    void runOutLeaseFrees() {
        freezeClocks();
        rowsElsewhere(m_databaseStart);
        // Seen at work, then silent for longer than the lease.
        QCOMPARE(m_server->connectedComputers(QStringLiteral("PC1")), 1);
        QVERIFY(!editCustomer(*m_server, QStringLiteral("PC1")).isEmpty());
        advance(session::kLeaseSeconds + 1);
        QCOMPARE(m_server->connectedComputers(QStringLiteral("PC1")), 0);
        m_server->clearEndedSessions();
        QCOMPARE(m_tdb->count(QStringLiteral("loginuser")), 0);
        QCOMPARE(locks(QStringLiteral("C00007")), 1);
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")), QString());
        QCOMPARE(rows(QStringLiteral("SELECT computername FROM locktable")).text(u"computername"),
                 QStringLiteral("PC1"));
    }

    // A holder whose renewals have stopped is named as silent in the refusal, for as long as
    // its lease still covers it.
    void silentHolderNamed() {
        freezeClocks();
        rowsElsewhere(m_databaseStart);
        const QString held = QStringLiteral(
            "Customer No.: 'C00007' is being used in the Customer Maintenance by User 'BOB' on "
            "Machine : 'WS9'");
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")), held);
        advance(session::kRenewSeconds);
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")), held);
        advance(40 - session::kRenewSeconds);
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")),
                 held + QStringLiteral(", which has not answered for 40 s; try again shortly"));
    }

    // Workstations whose clocks disagree, by minutes or hours either way: the lock of a program
    // at work is never taken, and however long its edit lasts, a renewed lock is never taken
    // for its age. Only when its renewals stop does its lease run out, on the one clock that
    // judges it.
    void skewedClocksKeepLivingLocks_data() {
        QTest::addColumn<int>("holderAhead");
        QTest::addColumn<int>("judgeAhead");
        QTest::newRow("holder 5 minutes ahead") << 5 * 60 << 0;
        QTest::newRow("holder 45 minutes ahead") << 45 * 60 << 0;
        QTest::newRow("holder 3 hours behind") << -3 * 3600 << 0;
        QTest::newRow("judge 5 minutes ahead") << 0 << 5 * 60;
        QTest::newRow("judge 45 minutes ahead") << 0 << 45 * 60;
        QTest::newRow("judge 3 hours behind") << 0 << -3 * 3600;
        QTest::newRow("holder 2 hours ahead, judge 2 behind") << 2 * 3600 << -2 * 3600;
    }

    void skewedClocksKeepLivingLocks() {
        QFETCH(int, holderAhead);
        QFETCH(int, judgeAhead);
        const std::unique_ptr<clsServer> holder =
            workstation(QStringLiteral("WS1"), QStringLiteral("ANN"));
        const std::unique_ptr<clsServer> judge =
            workstation(QStringLiteral("WS2"), QStringLiteral("ANN"));
        freezeClocks();
        const QDateTime now = Clock::now();
        Clock::setForTesting(now.addSecs(holderAhead));
        QCOMPARE(takeLocks(*holder, QStringLiteral("WS1")), QStringList(3, QString()));
        m_workstationStart = now.addSecs(judgeAhead);
        advance(0);
        for (const QString& refused : takeLocks(*judge, QStringLiteral("WS2")))
            QVERIFY2(refused.contains(u"'WS1'"), qPrintable(refused));

        // Half a day of one edit, the holder renewing all along.
        for (int i = 0; i < 24; ++i) {
            advance(31 * 60);
            leases::renewNowForTesting();
            for (const QString& refused : takeLocks(*judge, QStringLiteral("WS2")))
                QVERIFY2(refused.contains(u"'WS1'"), qPrintable(refused));
        }
        QCOMPARE(holdersOfLocks(), QStringList(3, QStringLiteral("WS1")));

        // Silent for longer than the lease: free.
        advance(session::kLeaseSeconds + 1);
        QCOMPARE(takeLocks(*judge, QStringLiteral("WS2")), QStringList(3, QString()));
        QCOMPARE(holdersOfLocks(), QStringList(3, QStringLiteral("WS2")));
    }

    // A release that cannot be written (the server out of reach) leaves no row behind: the
    // renewal removes it as soon as the database answers again, and does not renew it.
    void failedReleaseLeavesNoRow() {
        QCOMPARE(m_server->Sets_UpdateLock(kStockLock, {}, {}, QStringLiteral("update"), 1,
                                           QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")), QString());
        // The lock table out of reach for the release.
        exec(QStringLiteral("ALTER TABLE locktable RENAME TO locktable_away"));
        QVERIFY(!m_server
                     ->Sets_UpdateLock(kStockLock, {}, {}, QStringLiteral("update"), 2,
                                       QStringLiteral("PC1"), QStringLiteral("ANN"))
                     .isEmpty());
        exec(QStringLiteral("ALTER TABLE locktable_away RENAME TO locktable"));
        QCOMPARE(holdersOfLocks(), QStringList(2, QStringLiteral("PC1")));
        leases::renewNowForTesting();
        // The edit lock stays, renewed; the stock update lock has gone.
        QCOMPARE(rows(QStringLiteral("SELECT tablename FROM locktable")).text(u"tablename"),
                 QStringLiteral("customer"));
        QCOMPARE(holdersOfLocks(), QStringList{QStringLiteral("PC1")});
        // Taken again later, it is not removed by a renewal.
        QCOMPARE(m_server->Sets_UpdateLock(kStockLock, {}, {}, QStringLiteral("update"), 1,
                                           QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        leases::renewNowForTesting();
        QCOMPARE(holdersOfLocks(), QStringList(2, QStringLiteral("PC1")));
    }

    // A company database of an earlier release has no leases: opened, it gets them, and its
    // rows without one keep the older rules (a lock's age).
    void databaseWithoutLeasesIsUpgraded() {
        closeAll();
        openDatabase();
        for (const char* table : {"locktable", "loginuser"})
            exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN renewed").arg(QLatin1String(table)));
        exec(QStringLiteral("INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, "
                            "formname, computername, username, lockedtime, holder) VALUES "
                            "('customerC00007', 'customer', 'Customer No.', 'C00007', "
                            "'Customer Maintenance', 'WS9', 'BOB', ?, ?)"),
             {Clock::now(), kElsewhere});
        startServer();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        for (const char* table : {"locktable", "loginuser"})
            QVERIFY2(rows(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(table)))
                             .fieldIndex(u"renewed") >= 0,
                     table);
        freezeClocks();
        QVERIFY(editCustomer(*m_server, QStringLiteral("PC1")).contains(u"Machine : 'WS9'"));
        advance(31 * 60);
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")), QString());
    }

    // The program's own thread renews every row it wrote, whatever its forms are doing.
    void renewalKeepsOwnRowsAlive() {
        QCOMPARE(m_server->Sets_User(1, QStringLiteral("PC1"), QStringLiteral("ANN")), QString());
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")), QString());
        exec(QStringLiteral("UPDATE locktable SET renewed = 0"));
        exec(QStringLiteral("UPDATE loginuser SET renewed = 0"));
        leases::renewNowForTesting();
        const double now = db().databaseClock().now;
        for (const char* table : {"locktable", "loginuser"}) {
            const double renewed = renewedOf(QLatin1String(table), QStringLiteral("PC1"));
            QVERIFY2(renewed > now - session::kRenewSeconds && renewed <= now + 1, table);
        }
    }

    // The session row removed while this program could not reach the server (a start
    // elsewhere took it for gone) is written back; one that another program at work has
    // written under the same computer name meanwhile is left to it.
    void sessionTakenBack() {
        QCOMPARE(m_server->Sets_User(1, QStringLiteral("PC1"), QStringLiteral("ANN")), QString());
        exec(QStringLiteral("DELETE FROM loginuser"));
        leases::renewNowForTesting();
        Recordset back = rows(QStringLiteral("SELECT * FROM loginuser"));
        QCOMPARE(back.recordCount(), 1);
        QCOMPARE(back.text(u"userid"), QStringLiteral("ANN"));
        QCOMPARE(back.text(u"holder"), session::ownHolder());

        exec(QStringLiteral("UPDATE loginuser SET userid = 'BOB', holder = ?, renewed = ?"),
             {kElsewhere, db().databaseClock().now});
        leases::renewNowForTesting();
        back = rows(QStringLiteral("SELECT * FROM loginuser"));
        QCOMPARE(back.text(u"userid"), QStringLiteral("BOB"));
        QCOMPARE(back.text(u"holder"), kElsewhere);
    }

    // Two desktops of one computer under one user, each a program of its own: each owns the
    // edit locks it took. While the first is at work the second is refused its lock; once the
    // first has been silent past its lease the second takes it over. The first's save then is
    // refused and stores nothing, its cancel leaves the lock, and the second's save is kept.
    void desktopOfThisComputerOwnsItsLock() {
        QString number = QStringLiteral("NET30");
        QCOMPARE(m_server->Update_Term(number, 1, records::term(QStringLiteral("Net 30"))),
                 QString());
        QProcess stale;
        stale.start(QStringLiteral(WORKSTATION_PATH),
                    {QStringLiteral("editterm"), m_tdb->dataSource(), QStringLiteral("PC1"),
                     QStringLiteral("ANN")});
        QVERIFY(stale.waitForReadyRead(30000));
        QCOMPARE(stale.readLine().trimmed(), QByteArray("ready"));
        freezeClocks();
        // Stopped, as a desktop that hangs: its process and connections stay.
        ::kill(pid_t(stale.processId()), SIGSTOP);
        QCOMPARE(lockTerm(1), QStringLiteral("Term Code: 'NET30' is being used in the Term Code "
                                             "Maintenance by User 'ANN' on Machine : 'PC1'"));
        QCOMPARE(locks(number), 1);
        advance(session::kLeaseSeconds + 5);
        QCOMPARE(lockTerm(1), QString());
        ::kill(pid_t(stale.processId()), SIGCONT);

        QCOMPARE(ask(stale, "save Stale"),
                 QStringLiteral("Term Code: 'NET30' is no longer locked by this desktop: another "
                                "desktop of this workstation took the lock over and may have "
                                "changed it since. Nothing was saved; cancel, then edit it "
                                "again."));
        QCOMPARE(termName(), QStringLiteral("Net 30"));
        QCOMPARE(ask(stale, "cancel"), QStringLiteral("OK"));
        QCOMPARE(rows(QStringLiteral("SELECT holder FROM locktable WHERE uidvalue = ?"), {number})
                     .text(u"holder"),
                 session::ownHolder());

        QCOMPARE(m_server->Update_Term(number, 2, records::term(QStringLiteral("Mine"))),
                 QString());
        QCOMPARE(termName(), QStringLiteral("Mine"));
        QCOMPARE(locks(number), 0);
        stale.closeWriteChannel();
        QVERIFY(stale.waitForFinished(30000));
    }

    void lostLockNamesWhoTookIt_data() {
        QTest::addColumn<QString>("taker");    // the computer of the program that takes it over
        QTest::addColumn<bool>("takerSaved");  // before the first desktop's save
        QTest::addColumn<QString>("refusal");
        const QString byDesktop = QStringLiteral(
            "Term Code: 'NET30' is no longer locked by this desktop: another desktop of this "
            "workstation took the lock over and may have changed it since. Nothing was saved; "
            "cancel, then edit it again.");
        QTest::newRow("desktop of this computer, editing") << "PC1" << false << byDesktop;
        QTest::newRow("desktop of this computer, saved") << "PC1" << true << byDesktop;
        QTest::newRow("other workstation, editing")
            << "WS2" << false
            << "Term Code: 'NET30' is being used in the Term Code Maintenance by User 'ANN' on "
               "Machine : 'WS2'";
        QTest::newRow("other workstation, saved")
            << "WS2" << true
            << "Term Code: 'NET30' is no longer locked by this workstation: another workstation "
               "took the lock over and may have changed it since. Nothing was saved; cancel, "
               "then edit it again.";
    }
    // A desktop silent past its lease has its edit lock taken over, by another desktop of its
    // computer or by another workstation, which saves before it or after it: the first
    // desktop's save is refused with a text that says who took the lock, and asked again says
    // the same; it stores nothing, and its cancel leaves nothing of the takeover behind.
    void lostLockNamesWhoTookIt() {
        QFETCH(QString, taker);
        QFETCH(bool, takerSaved);
        QFETCH(QString, refusal);
        QString number = QStringLiteral("NET30");
        QCOMPARE(m_server->Update_Term(number, 1, records::term(QStringLiteral("Net 30"))),
                 QString());
        QProcess stale;
        stale.start(QStringLiteral(WORKSTATION_PATH),
                    {QStringLiteral("editterm"), m_tdb->dataSource(), QStringLiteral("PC1"),
                     QStringLiteral("ANN")});
        // A failed check leaves no stopped program behind.
        const auto end = qScopeGuard([&] {
            if (stale.state() != QProcess::NotRunning) {
                ::kill(pid_t(stale.processId()), SIGCONT);
                stale.kill();
                stale.waitForFinished(30000);
            }
        });
        QVERIFY(stale.waitForReadyRead(30000));
        QCOMPARE(stale.readLine().trimmed(), QByteArray("ready"));
        freezeClocks();
        ::kill(pid_t(stale.processId()), SIGSTOP);
        const std::unique_ptr<clsServer> other =
            taker == u"PC1" ? nullptr : workstation(taker, QStringLiteral("ANN"));
        clsServer& takes = other ? *other : *m_server;
        const auto take = [&] {
            return takes.Sets_Lock(QStringLiteral("terms"), QStringLiteral("Term Code"),
                                   QStringLiteral("Term Code Maintenance"), number, 1, taker,
                                   QStringLiteral("ANN"));
        };
        QCOMPARE(take(), QStringLiteral("Term Code: 'NET30' is being used in the Term Code "
                                        "Maintenance by User 'ANN' on Machine : 'PC1'"));
        advance(session::kLeaseSeconds + 5);
        QCOMPARE(take(), QString());
        if (takerSaved) {
            QCOMPARE(takes.Update_Term(number, 2, records::term(QStringLiteral("Taker's"))),
                     QString());
            QCOMPARE(locks(number), 0);
        }
        ::kill(pid_t(stale.processId()), SIGCONT);

        QCOMPARE(ask(stale, "save Stale"), refusal);
        QCOMPARE(ask(stale, "save Stale"), refusal);
        QCOMPARE(termName(), takerSaved ? QStringLiteral("Taker's") : QStringLiteral("Net 30"));
        QCOMPARE(ask(stale, "cancel"), QStringLiteral("OK"));
        if (!takerSaved) {
            QCOMPARE(takes.Update_Term(number, 2, records::term(QStringLiteral("Taker's"))),
                     QString());
            QCOMPARE(termName(), QStringLiteral("Taker's"));
        }
        QCOMPARE(locks(number), 0);
        QVERIFY(!QFileInfo::exists(qEnvironmentVariable("XDG_RUNTIME_DIR") +
                                   QStringLiteral("/ledger-takeovers")));
        stale.closeWriteChannel();
        QVERIFY(stale.waitForFinished(30000));
    }

    // Another workstation took the edit lock over and let it go (it saved): the save under the
    // lost lock is refused and stores nothing, until the edit is cancelled and begun again.
    void saveUnderLostLockRefused() {
        QString number = QStringLiteral("NET30");
        QCOMPARE(m_server->Update_Term(number, 1, records::term(QStringLiteral("Net 30"))),
                 QString());
        const auto lock = [&](int action) {
            return m_server->Sets_Lock(QStringLiteral("terms"), QStringLiteral("Term Code"),
                                       QStringLiteral("Term Code Maintenance"), number, action,
                                       QStringLiteral("PC1"), QStringLiteral("ANN"));
        };
        QCOMPARE(lock(1), QString());
        exec(QStringLiteral("DELETE FROM locktable"));
        const QString refused =
            m_server->Update_Term(number, 2, records::term(QStringLiteral("Mine")));
        QCOMPARE(refused, QStringLiteral("Term Code: 'NET30' is no longer locked by this "
                                         "workstation: another workstation took the lock over "
                                         "and may have changed it since. Nothing was saved; "
                                         "cancel, then edit it again."));
        // Asked again, the same.
        QCOMPARE(m_server->Update_Term(number, 2, records::term(QStringLiteral("Mine"))), refused);
        QCOMPARE(
            rows(QStringLiteral("SELECT uname FROM terms WHERE uid = ?"), {number}).text(u"uname"),
            QStringLiteral("Net 30"));
        QCOMPARE(lock(2), QString());
        QCOMPARE(lock(1), QString());
        QCOMPARE(m_server->Update_Term(number, 2, records::term(QStringLiteral("Mine"))),
                 QString());
        QCOMPARE(
            rows(QStringLiteral("SELECT uname FROM terms WHERE uid = ?"), {number}).text(u"uname"),
            QStringLiteral("Mine"));
        QCOMPARE(locks(number), 0);
        // A save after the lock went with the last save is no lost lock.
        QCOMPARE(m_server->Update_Term(number, 2, records::term(QStringLiteral("Again"))),
                 QString());
    }
};

QTEST_GUILESS_MAIN(TestLeases)
#include "tst_leases.moc"
