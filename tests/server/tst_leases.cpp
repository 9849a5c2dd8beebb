// The leases of lock and session rows: a program renews its rows while it runs and writes its
// session back when it finds it gone; a row of another computer whose program stopped renewing
// it is free; a save whose edit lock was taken over and let go meanwhile is refused, never
// stored over the other workstation's work.
#include <QTest>

#include "ServerFixture.h"
#include "base/SessionHolder.h"
#include "server/Leases.h"
#include "server/Posting.h"

namespace {

const QString kElsewhere = QStringLiteral("lg:1:1@elsewhere");

Recordset termRecord(const QString& name) {
    Recordset rs = Recordset::inMemory({{QStringLiteral("uname"), FieldType::Text, 30},
                                        {QStringLiteral("Option"), FieldType::Text, 1},
                                        {QStringLiteral("tdays"), FieldType::Integer, 0},
                                        {QStringLiteral("ddays"), FieldType::Integer, 0},
                                        {QStringLiteral("dc"), FieldType::Double, 0}});
    rs.addNew();
    rs.setValue(u"uname", name);
    rs.setValue(u"Option", QStringLiteral("0"));
    rs.setValue(u"tdays", 30);
    rs.setValue(u"ddays", 0);
    rs.setValue(u"dc", 0.0);
    rs.update();
    return rs;
}

}  // namespace

class TestLeases : public QObject, private ServerFixture {
    Q_OBJECT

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

private slots:
    void init() { openDatabaseAndServer(); }
    void cleanup() {
        // What the test left held is let go, so that no renewal reaches for its database.
        m_server->Sets_Lock(QStringLiteral("customer"), {}, {}, QStringLiteral("C00007"), 2,
                            QStringLiteral("PC1"), QStringLiteral("ANN"));
        m_server->Sets_User(2, QStringLiteral("PC1"), QStringLiteral("ANN"));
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
        const Connection::Clock clock = db().databaseClock();
        if (clock.runningSince > clock.now - session::kLeaseSeconds - 60)
            QSKIP("the database server started less than a lease ago");
        rowsElsewhere(clock.now - session::kLeaseSeconds - 60);
        QCOMPARE(m_server->connectedComputers(QStringLiteral("PC1")), 0);
        m_server->clearEndedSessions();
        QCOMPARE(m_tdb->count(QStringLiteral("loginuser")), 0);
        QCOMPARE(locks(QStringLiteral("C00007")), 1);
        QCOMPARE(editCustomer(*m_server, QStringLiteral("PC1")), QString());
        QCOMPARE(rows(QStringLiteral("SELECT computername FROM locktable")).text(u"computername"),
                 QStringLiteral("PC1"));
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
        QVERIFY(editCustomer(*m_server, QStringLiteral("PC1")).contains(u"Machine : 'WS9'"));
        Clock::setForTesting(Clock::now().addSecs(31 * 60));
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

    // Another workstation took the edit lock over and let it go (it saved): the save under the
    // lost lock is refused and stores nothing, until the edit is cancelled and begun again.
    void saveUnderLostLockRefused() {
        QString number = QStringLiteral("NET30");
        QCOMPARE(m_server->Update_Term(number, 1, termRecord(QStringLiteral("Net 30"))), QString());
        const auto lock = [&](int action) {
            return m_server->Sets_Lock(QStringLiteral("terms"), QStringLiteral("Term Code"),
                                       QStringLiteral("Term Code Maintenance"), number, action,
                                       QStringLiteral("PC1"), QStringLiteral("ANN"));
        };
        QCOMPARE(lock(1), QString());
        exec(QStringLiteral("DELETE FROM locktable"));
        const QString refused =
            m_server->Update_Term(number, 2, termRecord(QStringLiteral("Mine")));
        QCOMPARE(refused, QStringLiteral("Term Code: 'NET30' is no longer locked by this "
                                         "workstation: another workstation took the lock over "
                                         "and may have changed it since. Nothing was saved; "
                                         "cancel, then edit it again."));
        // Asked again, the same.
        QCOMPARE(m_server->Update_Term(number, 2, termRecord(QStringLiteral("Mine"))), refused);
        QCOMPARE(
            rows(QStringLiteral("SELECT uname FROM terms WHERE uid = ?"), {number}).text(u"uname"),
            QStringLiteral("Net 30"));
        QCOMPARE(lock(2), QString());
        QCOMPARE(lock(1), QString());
        QCOMPARE(m_server->Update_Term(number, 2, termRecord(QStringLiteral("Mine"))), QString());
        QCOMPARE(
            rows(QStringLiteral("SELECT uname FROM terms WHERE uid = ?"), {number}).text(u"uname"),
            QStringLiteral("Mine"));
        QCOMPARE(locks(number), 0);
        // A save after the lock went with the last save is no lost lock.
        QCOMPARE(m_server->Update_Term(number, 2, termRecord(QStringLiteral("Again"))), QString());
    }
};

QTEST_GUILESS_MAIN(TestLeases)
#include "tst_leases.moc"
