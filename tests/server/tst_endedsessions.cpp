// A workstation program that is killed leaves its edit lock, the stock update lock and its
// session behind; none of them may block the others for long once the program has gone, and
// the next desktop start removes them, while the rows of programs still at work stay.
#include <QProcess>
#include <QTest>
#include <csignal>

#include "ServerFixture.h"
#include "base/SessionHolder.h"
#include "tests/support/PausableProxy.h"

class TestEndedSessions : public QObject, private ServerFixture {
    Q_OBJECT

    QString editCustomer(clsServer& server, const QString& computer) {
        return server.Sets_Lock(QStringLiteral("customer"), QStringLiteral("Customer No."),
                                QStringLiteral("Customer Maintenance"), QStringLiteral("C00005"), 1,
                                computer, QStringLiteral("BOB"));
    }
    QString stockLock(clsServer& server, const QString& computer) {
        return server.Sets_UpdateLock(QStringLiteral("stock_update"), {}, {},
                                      QStringLiteral("update"), 1, computer, QStringLiteral("BOB"));
    }
    int rowsOf(const QString& computer) {
        return m_tdb->count(QStringLiteral("locktable"), QStringLiteral("computername = ?"),
                            {computer}) +
               m_tdb->count(QStringLiteral("loginuser"), QStringLiteral("computername = ?"),
                            {computer});
    }

    // A workstation program in a process of its own holding all three rows.
    void startHolder(QProcess& holder, const QString& computer) {
        holder.start(QStringLiteral(WORKSTATION_PATH),
                     {QStringLiteral("holdall"), m_tdb->dataSource(), computer});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("ready"));
    }
    void kill(QProcess& holder) {
        ::kill(pid_t(holder.processId()), SIGKILL);
        QVERIFY(holder.waitForFinished(30000));
    }

    // A workstation program of another computer (WS3, TOM), in a process of its own, holding an
    // edit lock, the adjustments' lock and the stock update lock; its holder text.
    // source: the database as that program reaches it, by default as the test does.
    QString startElsewhere(QProcess& holder, const QString& source = {}) {
        holder.start(
            QStringLiteral(WORKSTATION_PATH),
            {QStringLiteral("holdelsewhere"), source.isEmpty() ? m_tdb->dataSource() : source,
             QStringLiteral("WS3"), QStringLiteral("far-away")});
        if (!holder.waitForReadyRead(30000))
            return {};
        if (holder.readLine().trimmed() != QByteArray("ready"))
            return {};
        return rows(QStringLiteral("SELECT holder FROM loginuser WHERE computername = 'WS3'"))
            .text(u"holder");
    }
    // What WS2 meets taking the three locks WS3 holds.
    QStringList takeThree() {
        return {
            editCustomer(*m_server, QStringLiteral("WS2")),
            m_server->Sets_Lock(QStringLiteral("stock"), QStringLiteral("Adjustment Register No."),
                                QStringLiteral("Inventory Adjustment"), QStringLiteral("ALL"), 1,
                                QStringLiteral("WS2"), QStringLiteral("BOB")),
            stockLock(*m_server, QStringLiteral("WS2"))};
    }
    bool connected(const QString& holder) {
        return !rows(QStringLiteral("SELECT 1 FROM pg_stat_activity WHERE application_name = ?"),
                     {holder})
                    .eof();
    }

private slots:
    void init() {
        openDatabase();
        startServerNotSignedIn();
    }
    void cleanup() { closeAll(); }

    void killedWorkstationBlocksNoOne() {
        QProcess holder;
        startHolder(holder, QStringLiteral("WS1"));
        QCOMPARE(rowsOf(QStringLiteral("WS1")), 3);
        // While it is at work its locks hold and it counts as connected.
        QCOMPARE(editCustomer(*m_server, QStringLiteral("WS2")),
                 QStringLiteral("Customer No.: 'C00005' is being used in the Customer "
                                "Maintenance by User 'MARY' on Machine : 'WS1'"));
        QVERIFY(stockLock(*m_server, QStringLiteral("WS2")).startsWith(u"stock_update:"));
        QCOMPARE(m_server->connectedComputers(QStringLiteral("WS2")), 1);

        kill(holder);
        // The server ends the killed program's connection as soon as it sees it gone.
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectedComputers(QStringLiteral("WS2")), 0, 20000);
        QCOMPARE(editCustomer(*m_server, QStringLiteral("WS2")), QString());
        QCOMPARE(stockLock(*m_server, QStringLiteral("WS2")), QString());
        const Recordset held = rows(QStringLiteral("SELECT computername FROM locktable"));
        QCOMPARE(held.recordCount(), 2);
        QCOMPARE(held.text(u"computername"), QStringLiteral("WS2"));
    }

    // A program of another computer gone from the server: killed, or its cable cut (the server
    // ends a silent workstation's connections within half a minute; here the cut ends them at
    // once). As soon as the server has seen its connections end, the stock update lock it held
    // for a save is free, and the next stock save takes it at once instead of waiting its
    // second. Its edit locks wait out their lease: a workstation cut off for a moment comes
    // back to the records it was editing; past the lease they are free.
    void goneElsewhere_data() {
        QTest::addColumn<bool>("cableCut");
        QTest::newRow("killed") << false;
        QTest::newRow("cable cut") << true;
    }
    void goneElsewhere() {
        QFETCH(bool, cableCut);
        if (!TestDatabase::onServer())
            QSKIP("a company file serves the programs of one computer only");
        PausableProxy cable(PausableProxy::portOf(m_tdb->dataSource()));
        QProcess holder;
        const QString name =
            startElsewhere(holder, cableCut ? cable.through(m_tdb->dataSource()) : QString());
        QVERIFY(name.endsWith(u"@far-away"));
        QVERIFY(connected(name));
        for (const QString& refused : takeThree())
            QVERIFY2(refused.contains(u"'TOM'") && !refused.contains(u"answered"),
                     qPrintable(refused));

        // The database's clock stands still from here: only the end of the connections counts,
        // until the clock is moved past the lease.
        const double renewed =
            rows(QStringLiteral("SELECT MAX(renewed) AS r FROM locktable")).toDouble(u"r");
        Connection::setClockForTesting(renewed);
        if (cableCut)
            cable.cut();
        else
            kill(holder);
        QTRY_VERIFY_WITH_TIMEOUT(!connected(name), 60000);
        const QStringList taken = takeThree();
        QVERIFY2(taken[0].contains(u"'TOM'") && taken[1].contains(u"'TOM'"), qPrintable(taken[0]));
        QCOMPARE(taken[2], QString());

        Connection::setClockForTesting(renewed + session::kLeaseSeconds + 1);
        QCOMPARE(takeThree(), QStringList(3, QString()));
        const Recordset held = rows(QStringLiteral("SELECT DISTINCT computername FROM locktable"));
        QCOMPARE(held.recordCount(), 1);
        QCOMPARE(held.text(u"computername"), QStringLiteral("WS2"));
        QCOMPARE(m_server->connectedComputers(QStringLiteral("WS2")), 0);
        if (cableCut)
            kill(holder);
    }

    // A program of another computer that stops answering while its connections stay (stopped,
    // or cut off until the server ends them): its locks hold for its lease, and the refusal
    // says how long it has been silent; past the lease they are free.
    void silentElsewhereKeepsItsLease() {
        if (!TestDatabase::onServer())
            QSKIP("a company file serves the programs of one computer only");
        QProcess holder;
        const QString name = startElsewhere(holder);
        QVERIFY(!name.isEmpty());
        ::kill(pid_t(holder.processId()), SIGSTOP);
        const double renewed =
            rows(QStringLiteral("SELECT MAX(renewed) AS r FROM locktable")).toDouble(u"r");
        Connection::setClockForTesting(renewed + 40);
        const QStringList refused = takeThree();
        for (const QString& r : refused)
            QVERIFY2(r.endsWith(u"'WS3', which has not answered for 40 s; try again shortly"),
                     qPrintable(r));
        QVERIFY(connected(name));
        Connection::setClockForTesting(renewed + session::kLeaseSeconds + 1);
        QCOMPARE(takeThree(), QStringList(3, QString()));
        ::kill(pid_t(holder.processId()), SIGCONT);
        kill(holder);
    }

    void startRemovesOnlyRowsOfGonePrograms() {
        QProcess gone, living;
        startHolder(gone, QStringLiteral("WS1"));
        kill(gone);
        // Another program at work keeps the company open, so the start clears rows one by one.
        std::unique_ptr<clsServer> other =
            workstation(QStringLiteral("WS3"), QStringLiteral("ANN"));
        QCOMPARE(other->Sets_User(1, QStringLiteral("WS3"), QStringLiteral("ANN")), QString());
        QCOMPARE(other->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                                  QStringLiteral("Sales Order Entry"), QStringLiteral("SO7"), 1,
                                  QStringLiteral("WS3"), QStringLiteral("ANN")),
                 QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_server->connectedComputers(QStringLiteral("WS9")), 1, 20000);

        std::unique_ptr<clsServer> restarted = workstation();
        QCOMPARE(restarted->Get_ConnStatus(false), QString());
        restarted->clearEndedSessions();
        QCOMPARE(rowsOf(QStringLiteral("WS1")), 0);
        QCOMPARE(rowsOf(QStringLiteral("WS3")), 2);
    }

    void rowsWithoutHolderKeepTheirAgeRule() {
        // Written by an earlier release: nothing says who wrote it, so it holds as before.
        exec(QStringLiteral(
                 "INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, "
                 "formname, computername, username, lockedtime) VALUES ('customerC00005', "
                 "'customer', 'Customer No.', 'C00005', 'Customer Maintenance', 'WS1', "
                 "'MARY', ?)"),
             {Clock::now()});
        QVERIFY(!editCustomer(*m_server, QStringLiteral("WS2")).isEmpty());
        m_server->clearEndedSessions();
        QCOMPARE(rowsOf(QStringLiteral("WS1")), 1);
    }
};

QTEST_GUILESS_MAIN(TestEndedSessions)
#include "tst_endedsessions.moc"
