/*
 * Tests who may take, keep and release rows of locktable when every call names its own computer
 * and user. Mostly one server object plays all the workstations, so a conflict comes from the
 * names passed in, not from separate programs. Time is set by hand through at(), and the tests
 * then read the table back to compare it with the answer the server gave. Locks are judged by
 * their age once withoutLeases() has stripped them, and by renewal otherwise. The later tests put
 * an older table layout in place before the server starts and check that rows survive the upgrade.
 */
#include <QTest>

#include "ServerFixture.h"
#include "server/Leases.h"
#include "server/schema/Schema.h"

// Qt Test runs init() and cleanup() around each test and each data row, so no lock or clock
// setting is meant to carry over. Keep parameterless helpers out of the private slots, or they
// would run as tests.
class TestLocks : public QObject, private ServerFixture {
    Q_OBJECT

    QDateTime m_start{QDate(2025, 6, 2), QTime(9, 0, 0)};

    // Action 1 takes the lock and 2 releases it. An empty answer means the call was accepted;
    // otherwise the answer is the refusal text for the user. Table and form are fixed, so two
    // calls with the same number compete for one row.
    QString lockOrder(const QString& number, int action, const QString& pc, const QString& user) {
        return m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                                   QStringLiteral("Sales Order Entry"), number, action, pc, user);
    }

    // There is a single key, 'update', so all callers compete for the same row. The empty field
    // and form names are why the refusal below reads "is being used (  )".
    QString stockLock(int action, const QString& pc, const QString& user) {
        return m_server->Sets_UpdateLock(QStringLiteral("stock_update"), QString(), QString(),
                                         QStringLiteral("update"), action, pc, user);
    }

    // No order is asked for, so reading a field straight from the result is only meaningful while
    // the table holds one row. Each call queries again; a Recordset kept from before does not
    // follow later changes.
    Recordset locks() { return db().query(QStringLiteral("SELECT * FROM locktable")); }

    // The workstations' clock and the database's, both at the same time.
    void at(int seconds) {
        // The offset counts from m_start, not from the previous call: at(60) then at(61) moves on
        // by one second, and at(0) goes back to 9:00:00.
        Clock::setForTesting(m_start.addSecs(seconds));
        Connection::setClockForTesting(double(m_start.addSecs(seconds).toSecsSinceEpoch()));
    }
    // The locks as a release before leases wrote them: nothing says which program holds them,
    // so the age rules decide.
    void withoutLeases() {
        // Changes every row in the table but leaves lockedtime alone, so the age still counts from
        // when the lock was taken. Call it after taking the lock and before the attempt that is to
        // be judged by age.
        exec(QStringLiteral("UPDATE locktable SET holder = '', renewed = NULL"));
    }

private slots:
    void init() {
        openDatabase();
        startServerNotSignedIn();
        at(0);
    }

    void cleanup() { closeAll(); }

    // Follows one lock through being taken, refused to another computer and taken again by its
    // own, checking the stored row as well as the answers.
    void takeAndRefuse() {
        QCOMPARE(
            lockOrder(QStringLiteral("SO00123"), 1, QStringLiteral("PC1"), QStringLiteral("ANN")),
            QString());
        Recordset row = locks();
        QCOMPARE(row.recordCount(), 1);
        // The lockid is the table name and the key joined: "so" and "SO00123" give "soSO00123".
        QCOMPARE(row.text(u"lockid"), QStringLiteral("soSO00123"));
        QCOMPARE(row.text(u"fieldname"), QStringLiteral("Sales Order No."));
        QCOMPARE(row.dateTime(u"lockedtime"), m_start);

        at(29 * 60);
        QCOMPARE(
            lockOrder(QStringLiteral("SO00123"), 1, QStringLiteral("PC2"), QStringLiteral("BOB")),
            QStringLiteral("Sales Order No.: 'SO00123' is being used in the Sales Order Entry "
                           "by User 'ANN' on Machine : 'PC1'"));
        // The same computer may take it again, under another user, and the time restarts.
        QCOMPARE(
            lockOrder(QStringLiteral("SO00123"), 1, QStringLiteral("pc1"), QStringLiteral("CAL")),
            QString());
        // 'pc1' is accepted against the stored 'PC1', so the case of a computer name does not
        // matter. The existing row is rewritten, not joined by a second one.
        QCOMPARE(locks().text(u"username"), QStringLiteral("CAL"));
        QCOMPARE(locks().dateTime(u"lockedtime"), m_start.addSecs(29 * 60));
        QCOMPARE(locks().recordCount(), 1);
    }

    // The age counts in whole minutes and must exceed 30: 1859 seconds is still 30 minutes and
    // holds, 1860 seconds is 31 and frees the lock.
    void staleAfterThirtyMinuteMarks_data() {
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<bool>("leased");
        QTest::addColumn<bool>("takenOver");
        QTest::newRow("30 minutes") << 30 * 60 << false << false;
        QTest::newRow("30 minutes 59") << 30 * 60 + 59 << false << false;
        QTest::newRow("31 minutes") << 31 * 60 << false << true;
        // A lock whose program renews its lease is never taken for its age.
        QTest::newRow("31 minutes, renewed") << 31 * 60 << true << false;
        QTest::newRow("9 hours, renewed") << 9 * 3600 << true << false;
    }

    void staleAfterThirtyMinuteMarks() {
        QFETCH(int, elapsed);
        QFETCH(bool, leased);
        QFETCH(bool, takenOver);
        lockOrder(QStringLiteral("SO1"), 1, QStringLiteral("PC1"), QStringLiteral("ANN"));
        if (!leased)
            withoutLeases();
        // The clock moves before the renewal, so that the lease is renewed at the later time. The
        // other way round, the lock would be renewed at 9:00:00 and then left silent for the whole
        // span.
        at(elapsed);
        if (leased)
            leases::renewNowForTesting();
        QCOMPARE(lockOrder(QStringLiteral("SO1"), 1, QStringLiteral("PC2"), QStringLiteral("BOB"))
                     .isEmpty(),
                 takenOver);
        // Checks that the row agrees with the answer: a refused caller must not have changed the
        // holder.
        QCOMPARE(locks().text(u"computername"), takenOver ? "PC2" : "PC1");
    }

    void stockUpdateLock() {
        QCOMPARE(stockLock(1, QStringLiteral("PC2"), QStringLiteral("ANN")), QString());
        // Renewed, it stays PC2's however long PC2 takes.
        at(3600);
        leases::renewNowForTesting();
        QVERIFY(stockLock(1, QStringLiteral("PC1"), QStringLiteral("BOB"))
                    .startsWith(u"stock_update:"));
        QCOMPARE(stockLock(2, QStringLiteral("PC2"), QStringLiteral("ANN")), QString());

        // The clock may go back here because the lock was released just above, so no row dated an
        // hour ahead is left to confuse the ages.
        at(0);
        QCOMPARE(stockLock(1, QStringLiteral("PC2"), QStringLiteral("ANN")), QString());
        withoutLeases();
        // Without a lease this lock lasts 60 seconds, not 30 minutes: at 60 it still holds, at 61
        // it can be taken.
        at(60);
        QCOMPARE(stockLock(1, QStringLiteral("PC1"), QStringLiteral("BOB")),
                 QStringLiteral("stock_update: is being used (  ) by User 'ANN' on Machine : "
                                "'PC2'"));
        at(61);
        QCOMPARE(stockLock(1, QStringLiteral("PC1"), QStringLiteral("BOB")), QString());
        QCOMPARE(locks().text(u"computername"), QStringLiteral("PC1"));
    }

    void releaseRemovesOnlyTheCallersLock() {
        lockOrder(QStringLiteral("SO1"), 1, QStringLiteral("PC1"), QStringLiteral("ANN"));
        // Someone else's release leaves it.
        QCOMPARE(lockOrder(QStringLiteral("SO1"), 2, QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QString());
        QCOMPARE(locks().recordCount(), 1);
        // Taken over after 31 minutes: the old holder's release leaves the new holder's lock.
        withoutLeases();
        at(31 * 60);
        lockOrder(QStringLiteral("SO1"), 1, QStringLiteral("PC2"), QStringLiteral("BOB"));
        // The answer is empty although nothing was removed, so an empty answer to a release does
        // not prove that the row is gone.
        QCOMPARE(lockOrder(QStringLiteral("SO1"), 2, QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        QCOMPARE(locks().text(u"username"), QStringLiteral("BOB"));
        QCOMPARE(lockOrder(QStringLiteral("SO1"), 2, QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QString());
        QCOMPARE(locks().recordCount(), 0);
        // Releasing a lock that is not there is no error.
        QCOMPARE(lockOrder(QStringLiteral("SO1"), 2, QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QString());

        // The stock update lock: the same rule, whatever key.
        stockLock(1, QStringLiteral("PC1"), QStringLiteral("ANN"));
        withoutLeases();
        // The clock already stood at 31 minutes when PC1 took this lock, so the extra 61 seconds
        // are its age, just past the 60 it is allowed.
        at(31 * 60 + 61);
        stockLock(1, QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(stockLock(2, QStringLiteral("PC1"), QStringLiteral("ANN")), QString());
        QCOMPARE(locks().text(u"username"), QStringLiteral("BOB"));
        QCOMPARE(stockLock(2, QStringLiteral("PC2"), QStringLiteral("BOB")), QString());
        QCOMPARE(locks().recordCount(), 0);
    }

    void postingLockByUser() {
        // Inside a posting the holder is the user, whatever computer.
        m_server->connection().begin();
        // This call runs within the transaction begun by the caller, which also has to commit it
        // or roll it back.
        QCOMPARE(m_server->Sets_LockWithoutOpenConn(
                     QStringLiteral("so"), QStringLiteral("Sales Order No."),
                     QStringLiteral("Sales Order Entry"), QStringLiteral("SO1"), 1,
                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        QCOMPARE(m_server->Sets_LockWithoutOpenConn(
                     QStringLiteral("so"), QStringLiteral("Sales Order No."),
                     QStringLiteral("Sales Order Entry"), QStringLiteral("SO1"), 1,
                     QStringLiteral("PC2"), QStringLiteral("ANN")),
                 QString());
        // Only the user differs from the accepted call before it. The refusal names neither the
        // key nor the machine, unlike the one from Sets_Lock.
        QCOMPARE(m_server->Sets_LockWithoutOpenConn(
                     QStringLiteral("so"), QStringLiteral("Sales Order No."),
                     QStringLiteral("Sales Order Entry"), QStringLiteral("SO1"), 1,
                     QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QStringLiteral("Sales Order No. is being used in the Sales Order Entry by User "
                                "'ANN'"));
        m_server->connection().commit();
    }

    void postingReleaseRefusedWhenTakenOver() {
        // The release further down passes neither computer nor user, so the server is told
        // beforehand for whom it works.
        m_server->setIdentity(QStringLiteral("PC1"), QStringLiteral("ANN"));
        lockOrder(QStringLiteral("SO1"), 1, QStringLiteral("PC1"), QStringLiteral("ANN"));
        withoutLeases();
        at(31 * 60);
        lockOrder(QStringLiteral("SO1"), 1, QStringLiteral("PC2"), QStringLiteral("BOB"));
        m_server->connection().begin();
        // Where Sets_Lock answers a release of someone else's lock with an empty text, this call
        // reports the new holder, so the posting can tell that it lost the lock and be rolled
        // back.
        QCOMPARE(m_server->Sets_LockWithoutOpenConn(
                     QStringLiteral("so"), QStringLiteral("Sales Order No."),
                     QStringLiteral("Sales Order Entry"), QStringLiteral("SO1"), 2, {}, {}),
                 QStringLiteral("Sales Order No.: 'SO1' is being used in the Sales Order Entry by "
                                "User 'BOB' on Machine : 'PC2'"));
        m_server->connection().rollback();
        QCOMPARE(locks().text(u"username"), QStringLiteral("BOB"));
    }

    void tableAndKeyAreTwoValues() {
        // Joined, both locks would read "soinv7"; they are locks on different records.
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("so"), QStringLiteral("Sales Order No."),
                                     QStringLiteral("Sales Order Entry"), QStringLiteral("INV7"), 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("soinv"), QStringLiteral("Invoice No."),
                                     QStringLiteral("Sales Invoice"), QStringLiteral("7"), 1,
                                     QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QString());
        QCOMPARE(locks().recordCount(), 2);
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("soinv"), QStringLiteral("Invoice No."),
                                     QStringLiteral("Sales Invoice"), QStringLiteral("7"), 2,
                                     QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QString());
        const Recordset left = locks();
        QCOMPARE(left.recordCount(), 1);
        QCOMPARE(left.text(u"tablename"), QStringLiteral("so"));
        // The joined id is still stored, but the release picked its row by table and key; the lock
        // on "so" stays.
        QCOMPARE(left.text(u"lockid"), QStringLiteral("soINV7"));
    }

    void databaseWithTheJoinedKeyIsUpgraded() {
        // A company database of the earlier release: the lock table keyed by the joined id,
        // with a lock held in it.
        closeAll();
        // The current layout is created first and its lock table then replaced by the old one.
        // This has to happen before the server starts, so that the server meets the old layout.
        openDatabase();
        const schema::Model earlier = schema::parse(QStringLiteral(R"(
table locktable key(lockid)
  lockid               text(120)
  tablename            text(50)
  fieldname            text(50)
  uidvalue             text(70)
  formname             text(50)
  computername         text(50)
  username             text(20)
  lockedtime           date-time
index tableidx on locktable(tablename, uidvalue)
)"),
                                                    QStringLiteral("earlier"));
        exec(QStringLiteral("DROP TABLE locktable"));
        for (const QString& statement : schema::createStatements(earlier, db().engine()))
            exec(statement);
        // No lockedtime is given, so JOE's lock has no age by which it could be taken over.
        exec(
            QStringLiteral("INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, "
                           "formname, computername, username) VALUES ('soINV7', 'so', "
                           "'Sales Order No.', 'INV7', 'Sales Order Entry', 'PC9', 'JOE')"));
        QCOMPARE(m_tdb->connect()->primaryKey(QStringLiteral("locktable")),
                 QStringList{QStringLiteral("lockid")});

        startServerNotSignedIn();
        // The refusal shows that JOE's row came through the upgrade with its holder intact.
        QCOMPARE(lockOrder(QStringLiteral("INV7"), 1, QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QStringLiteral("Sales Order No.: 'INV7' is being used in the Sales Order Entry by "
                                "User 'JOE' on Machine : 'PC9'"));
        QCOMPARE(m_server->Sets_Lock(QStringLiteral("soinv"), QStringLiteral("Invoice No."),
                                     QStringLiteral("Sales Invoice"), QStringLiteral("7"), 1,
                                     QStringLiteral("PC1"), QStringLiteral("ANN")),
                 QString());
        QCOMPARE(locks().recordCount(), 2);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(m_tdb->connect()->primaryKey(QStringLiteral("locktable")),
                 (QStringList{QStringLiteral("tablename"), QStringLiteral("uidvalue")}));

        // A second program on the upgraded database finds nothing left to do.
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
        QCOMPARE(locks().recordCount(), 2);
    }

    void databaseWithoutTheShowMarksIsUpgraded() {
        // A company database of the earlier release: the merge's marks were not there yet.
        closeAll();
        openDatabase();
        for (const char* table : {"customer", "so", "sovoid"})
            exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN showmark").arg(QLatin1String(table)));
        // Written while the column is missing, so that the upgrade has an existing row to keep.
        exec(QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('C1', 'Kept')"));
        startServerNotSignedIn();
        QCOMPARE(m_server->Get_ConnStatus(false), QString());
        for (const char* table : {"customer", "so", "sovoid"}) {
            // The condition matches no row, yet the result still carries its columns, so the check
            // works on empty tables too.
            const Recordset r = m_tdb->connect()->query(
                QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(QLatin1String(table)));
            QVERIFY2(r.fieldIndex(u"showmark") >= 0, table);
        }
        const Recordset kept = m_tdb->connect()->query(
            QStringLiteral("SELECT uname, showmark FROM customer WHERE uid = 'C1'"));
        QCOMPARE(kept.text(u"uname"), QStringLiteral("Kept"));
        // The added column is left null in old rows; the upgrade fills in no value.
        QVERIFY(kept.isNull(u"showmark"));
        // A second program finds nothing left to do.
        const auto second = workstation(QStringLiteral("PC2"), QStringLiteral("BOB"));
        QCOMPARE(second->Get_ConnStatus(false), QString());
    }

    void keysWithApostrophesAndMissingHolders() {
        QCOMPARE(
            lockOrder(QStringLiteral("O'NEIL-1"), 1, QStringLiteral("PC1"), QStringLiteral("ANN")),
            QString());
        // The refusal shows that the key with its apostrophe is found again as well as stored;
        // pasted into the statement's text, it would end the string early.
        QVERIFY(
            !lockOrder(QStringLiteral("O'NEIL-1"), 1, QStringLiteral("PC2"), QStringLiteral("BOB"))
                 .isEmpty());
        // The row's own field name 'f' does not appear in the refusal, which takes "Sales Order
        // No." from the caller but the form name 'Form' from the row.
        db().execute(
            QStringLiteral("INSERT INTO locktable (lockid, tablename, fieldname, "
                           "uidvalue, formname) VALUES ('soX', 'so', 'f', 'X', "
                           "'Form')"));
        // No holder and no time: only the holder test counts, and the message shows empty
        // quotes in their place.
        QCOMPARE(lockOrder(QStringLiteral("X"), 1, QStringLiteral("PC2"), QStringLiteral("BOB")),
                 QStringLiteral("Sales Order No.: 'X' is being used in the Form by User '' on "
                                "Machine : ''"));
    }
};

// Runs the tests without a graphical application. The moc file is included because the Q_OBJECT
// class is declared in this source file, not in a header.
QTEST_GUILESS_MAIN(TestLocks)
#include "tst_locks.moc"
