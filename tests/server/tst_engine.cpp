#include <QTest>

#include "ServerFixture.h"
#include "base/Dates.h"
#include "base/SqlText.h"

// What both database engines must do alike for the company database.
class TestEngine : public QObject, private ServerFixture {
    Q_OBJECT

private slots:
    void init() { openDatabase(); }
    void cleanup() { closeAll(); }

    void textIgnoresCase() {
        Connection& db = m_tdb->db();
        db.execute(
            QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('ABC', 'Smith & Co')"));
        db.execute(QStringLiteral("INSERT INTO customer (uid, uname) VALUES ('X_1', '50% Off')"));
        QCOMPARE(m_tdb->count(QStringLiteral("customer"), QStringLiteral("uid = ?"),
                              {QStringLiteral("abc")}),
                 1);
        QCOMPARE(m_tdb->count(QStringLiteral("customer"),
                              QStringLiteral("uname LIKE ?") + sql::likeEscape(),
                              {sql::likePrefix(u"smi")}),
                 1);
        QCOMPARE(m_tdb->count(QStringLiteral("customer"),
                              QStringLiteral("uname LIKE ?") + sql::likeEscape(),
                              {sql::likePrefix(u"50%")}),
                 1);
        QCOMPARE(m_tdb->count(QStringLiteral("customer"),
                              QStringLiteral("uid LIKE ?") + sql::likeEscape(),
                              {sql::likePrefix(u"x_")}),
                 1);
        QCOMPARE(m_tdb->count(QStringLiteral("customer"),
                              QStringLiteral("uid LIKE ?") + sql::likeEscape(),
                              {sql::likePrefix(u"XY")}),
                 0);
        try {
            db.execute(QStringLiteral("INSERT INTO customer (uid) VALUES ('abc')"));
            QFAIL("a key in other case must be refused");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::DuplicateKey);
        }
        // Ordering ignores case too.
        Recordset rs = db.query(QStringLiteral("SELECT uid FROM customer ORDER BY uname"));
        QCOMPARE(rs.text(u"uid"), QStringLiteral("X_1"));
    }

    void moneyIsExact() {
        Connection& db = m_tdb->db();
        Recordset rs = db.openForAdd(QStringLiteral("so"));
        rs.addNew();
        rs.setValue(u"invno", QStringLiteral("SO1"));
        rs.setValue(u"total", QVariant::fromValue(Money::fromRaw(123456789)));
        rs.update();
        db.execute(QStringLiteral("UPDATE so SET balance = total - ?"),
                   {QVariant::fromValue(Money::fromRaw(12345))});
        Recordset back = db.openTable(QStringLiteral("so"), QStringLiteral("invno = 'SO1'"));
        QCOMPARE(back.money(u"total"), Money::fromRaw(123456789));
        QCOMPARE(back.money(u"balance"), Money::fromRaw(123444444));
        // The optimistic check finds the row by the amounts it read.
        back.setValue(u"balance", QVariant::fromValue(Money::fromCents(1)));
        back.update();
        QCOMPARE(m_tdb->count(QStringLiteral("so"), QStringLiteral("balance = ?"),
                              {QVariant::fromValue(Money::fromCents(1))}),
                 1);
    }

    void datesCompareByValue() {
        Connection& db = m_tdb->db();
        for (const QDate& d : {QDate(2005, 3, 31), QDate(2005, 4, 1), QDate(2005, 12, 1)})
            db.execute(QStringLiteral("INSERT INTO so (invno, invdate) VALUES (?, ?)"),
                       {Dates::toIso(d), d});
        QCOMPARE(m_tdb->count(QStringLiteral("so"), QStringLiteral("invdate BETWEEN ? AND ?"),
                              {QDate(2005, 4, 1), QDate(2005, 12, 31)}),
                 2);
        Recordset rs = db.query(QStringLiteral("SELECT invdate FROM so ORDER BY invdate DESC"));
        QCOMPARE(rs.date(u"invdate"), QDate(2005, 12, 1));
    }

    // A statement the caller expects may fail runs inside a savepoint: its failure takes back
    // only itself, and the transaction goes on to its commit.
    void savepointTakesBackOnlyItsStatement() {
        Connection& db = m_tdb->db();
        const QString insert = QStringLiteral("INSERT INTO customer (uid, uname) VALUES (?, ?)");
        db.begin();
        db.execute(insert, {QStringLiteral("A1"), QStringLiteral("first")});
        try {
            Savepoint sp(db);
            db.execute(insert, {QStringLiteral("a1"), QStringLiteral("again")});
            sp.release();
            QFAIL("the key is taken");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::DuplicateKey);
        }
        {
            Savepoint kept(db);
            db.execute(insert, {QStringLiteral("B1"), QStringLiteral("kept")});
            kept.release();
        }
        db.execute(insert, {QStringLiteral("C1"), QStringLiteral("after")});
        db.commit();
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 3);
        QCOMPARE(
            db.query(QStringLiteral("SELECT uname FROM customer WHERE uid = 'A1'")).text(u"uname"),
            QStringLiteral("first"));
    }

    // On the server a failed statement spoils its transaction: a commit after it saves
    // nothing, and says so instead of reporting success.
    void failedStatementLeavesNothingToCommit() {
        if (!TestDatabase::onServer())
            QSKIP("a failed statement spoils only a server transaction");
        Connection& db = m_tdb->db();
        const QString insert = QStringLiteral("INSERT INTO customer (uid) VALUES (?)");
        db.begin();
        db.execute(insert, {QStringLiteral("A1")});
        try {
            db.execute(insert, {QStringLiteral("A1")});
            QFAIL("the key is taken");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::DuplicateKey);
        }
        QVERIFY_THROWS_EXCEPTION(DbError, db.commit());
        QVERIFY(!db.inTransaction());
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 0);
        db.begin();
        db.execute(insert, {QStringLiteral("A1")});
        db.commit();
        QCOMPARE(m_tdb->count(QStringLiteral("customer")), 1);
    }

    // A statement kept prepared on the server from before another program changed its table
    // reads the table as it is now, alone or in a transaction (which a posting runs again from
    // the start).
    void readAfterAnotherProgramChangedTheTable() {
        if (!TestDatabase::onServer())
            QSKIP("the server's kept plans");
        Connection& db = m_tdb->db();
        const QString read = QStringLiteral("SELECT * FROM customer WHERE uid = ?");
        db.execute(QStringLiteral("INSERT INTO customer (uid) VALUES ('X1')"));
        QVERIFY(!db.query(read, {QStringLiteral("X1")}).hasField(u"extra1"));
        auto other = m_tdb->connect();
        other->execute(QStringLiteral("ALTER TABLE customer ADD COLUMN extra1 INTEGER"));
        QVERIFY(db.query(read, {QStringLiteral("X1")}).hasField(u"extra1"));

        other->execute(QStringLiteral("ALTER TABLE customer ADD COLUMN extra2 INTEGER"));
        db.begin();
        try {
            QVERIFY(db.query(read, {QStringLiteral("X1")}).hasField(u"extra2"));
            db.commit();
        } catch (const DbError&) {
            QVERIFY(db.transactionBrokenOff());
            db.rollback();
            db.begin();
            QVERIFY(db.query(read, {QStringLiteral("X1")}).hasField(u"extra2"));
            db.commit();
        }
    }

    // Installed workstations name the server database by its data source alone.
    void plainDataSourceName() {
        if (!TestDatabase::onServer())
            QSKIP("needs the server database");
        QString dsn;
        for (const QString& part : m_tdb->dataSource().split(u';')) {
            if (part.startsWith(QLatin1String("DSN="), Qt::CaseInsensitive) ||
                part.startsWith(QLatin1String("UID="), Qt::CaseInsensitive) ||
                part.startsWith(QLatin1String("PWD="), Qt::CaseInsensitive))
                dsn += part + u';';
        }
        auto c = Connection::forDataSource(dsn);
        QCOMPARE(c->engine(), Connection::Engine::Odbc);
        QCOMPARE(c->query(QStringLiteral("SELECT 1 AS one")).toInt(u"one"), 1);
    }

    void unreachableDatabaseAnswersWithItsFault() {
        const QString source = TestDatabase::onServer()
                                   ? QStringLiteral(
                                         "Driver={PostgreSQL Unicode};Server=127.0.0.1;"
                                         "Port=1;Uid=ledger;Pwd=;Database=none")
                                   : m_tdb->folder() + QStringLiteral("/missing.tdb");
        clsServer server;
        server.setDataSource(source);
        const QString status = server.Get_ConnStatus(false);
        const QStringList parts = status.split(u'|');
        QCOMPARE(parts.size(), 2);
        QVERIFY(!parts[1].isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestEngine)
#include "tst_engine.moc"
