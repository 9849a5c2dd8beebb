/*
 * Checks DirectTable against a fresh database for every test: seeking rows by key, running queries
 * with bound values, writing rows back, and setting or taking back the printed mark. Tests act
 * through m_table and often count rows through m_db, so the result is judged by what reached the
 * database. Two tests hold a lock from another connection to drive the retries of markPrinted. The
 * last test opens a table from a configuration file, on a fixture of its own.
 */
#include <QTest>
#include <future>
#include <thread>

#include "common/DirectTable.h"
#include "tests/common/ReportFixture.h"

Q_DECLARE_METATYPE(DbError::Kind)

class TestDirectTable : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // QTest runs init and cleanup around each data row, not just each function, so no row sees
    // what an earlier one wrote.
    void init();
    void cleanup();

    void seekEqual_data();
    void seekEqual();
    void seekRefusesNamesOutsideSchema_data();
    void seekRefusesNamesOutsideSchema();
    void queriesBindTheirValues();
    void dynasetWritesBack();
    void markPrintedSetsOneRow();
    void markPrintedRefuses_data();
    void markPrintedRefuses();
    void resetPrintedTakesMarksBack();
    void markPrintedGivesUpWhileLocked();
    void markPrintedRetriesUntilLockIsFree();
    void openedFromConfiguration_data();
    void openedFromConfiguration();

private:
    // m_table works on the database that m_db provides, so m_db must outlive it. cleanup resets
    // the table first, and the declaration order gives the same order on destruction.
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<DirectTable> m_table;
};

// Runs once before everything else, and a skip here skips every test of the class.
void TestDirectTable::initTestCase() {
    if (TestDatabase::onServer())
        QSKIP("the print programs' direct access is tested on the company database file");
}

void TestDirectTable::init() {
    m_db = std::make_unique<TestDatabase>();
    Connection& c = m_db->db();
    // The uids go in unsorted, so a sorted result proves the ORDER BY: ABC, O'NEIL, SMITH. The
    // O'NEIL row puts an apostrophe both in a key and in a name.
    for (const auto& [uid, name] :
         {std::pair{"SMITH", "Smith Hardware"}, std::pair{"O'NEIL", "O'Neil & Sons"},
          std::pair{"ABC", "Abc Supply"}})
        c.execute("INSERT INTO customer (uid, uname) VALUES (?, ?)", {uid, name});
    for (const char* invno : {"10250", "10251"})
        c.execute("INSERT INTO so (invno, custno, ordstatus) VALUES (?, 'SMITH', 0)", {invno});
    m_table = DirectTable::openFile(m_db->dataSource(), 50);
}

void TestDirectTable::cleanup() {
    m_table.reset();
    m_db.reset();
}

void TestDirectTable::seekEqual_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("found");  // empty: no match
    QTest::newRow("customer by uid") << "customer"
                                     << "uididx"
                                     << "SMITH"
                                     << "Smith Hardware";
    QTest::newRow("key in other letter case") << "customer"
                                              << "uididx"
                                              << "smith"
                                              << "Smith Hardware";
    QTest::newRow("key with apostrophe") << "customer"
                                         << "uididx"
                                         << "O'NEIL"
                                         << "O'Neil & Sons";
    // SMITHS extends a stored key by one letter; a seek that settled for the nearest entry would
    // return a row here.
    QTest::newRow("no match") << "customer"
                              << "uididx"
                              << "SMITHS"
                              << "";
    QTest::newRow("names in other case") << "Customer"
                                         << "UIDIDX"
                                         << "ABC"
                                         << "Abc Supply";
    QTest::newRow("order by invno") << "so"
                                    << "invnoidx"
                                    << "10251"
                                    << "10251";
}

void TestDirectTable::seekEqual() {
    QFETCH(QString, table);
    QFETCH(QString, index);
    QFETCH(QString, key);
    QFETCH(QString, found);
    const std::optional<Recordset> rs = m_table->seekEqual(table, index, key);
    // The two must agree before anything is read: the return below then keeps the later checks
    // from reading through an optional without a value.
    QCOMPARE(rs.has_value(), !found.isEmpty());
    if (!rs)
        return;
    QCOMPARE(rs->recordCount(), 1);
    QCOMPARE(
        table.compare("so", Qt::CaseInsensitive) == 0 ? rs->text(u"invno") : rs->text(u"uname"),
        found);
}

void TestDirectTable::seekRefusesNamesOutsideSchema_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("index");
    QTest::newRow("unknown table") << "customers"
                                   << "uididx";
    QTest::newRow("index of another table") << "customer"
                                            << "invnoidx";
    QTest::newRow("unknown index") << "customer"
                                   << "unameidx";
    // If the name were pasted into the SQL, the second statement could empty customer; the row
    // count at the end of the test would show it.
    QTest::newRow("statement text as table") << "customer; DELETE FROM customer"
                                             << "uididx";
}

void TestDirectTable::seekRefusesNamesOutsideSchema() {
    QFETCH(QString, table);
    QFETCH(QString, index);
    try {
        m_table->seekEqual(table, index, "SMITH");
        // QFAIL returns from the test and does not throw, so the catch below sees only what
        // seekEqual throws.
        QFAIL("a name outside the schema was accepted");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::MissingField);
    }
    QCOMPARE(m_db->count("customer"), 3);
}

void TestDirectTable::queriesBindTheirValues() {
    const QString sql = "SELECT uid FROM customer WHERE uname = ? ORDER BY uid";
    Recordset forward = m_table->forwardQuery(sql, {"O'Neil & Sons"});
    QCOMPARE(forward.recordCount(), 1);
    QCOMPARE(forward.text(u"uid"), QString("O'NEIL"));
    Recordset snapshot = m_table->snapshotQuery("SELECT uid FROM customer ORDER BY uid");
    QCOMPARE(snapshot.recordCount(), 3);
    snapshot.moveLast();
    QCOMPARE(snapshot.text(u"uid"), QString("SMITH"));
    QVERIFY(!snapshot.isUpdatable());
}

void TestDirectTable::dynasetWritesBack() {
    Recordset rs = m_table->dynaset("so", "invno = ?", {"10250"});
    QCOMPARE(rs.recordCount(), 1);
    // The count below is made while rs is still open, so update() itself must have written the row
    // by then.
    rs.setValue(u"custno", "ABC");
    rs.update();
    QCOMPARE(m_db->count("so", "invno = '10250' AND custno = 'ABC'"), 1);
}

// Nothing holds a lock here, so the first attempt must succeed. Order 10251 shows that only the
// given key is changed, and no transaction may stay open, as it could hold up other users of the
// file.
void TestDirectTable::markPrintedSetsOneRow() {
    m_table->markPrinted("so", "10250");
    QCOMPARE(m_table->lastAttempts(), 1);
    QCOMPARE(m_db->count("so", "invno = '10250' AND ordstatus = 1"), 1);
    QCOMPARE(m_db->count("so", "invno = '10251' AND ordstatus = 0"), 1);
    QVERIFY(!m_table->connection().inTransaction());
}

void TestDirectTable::markPrintedRefuses_data() {
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("key");
    QTest::addColumn<DbError::Kind>("kind");
    // A missing row is a Conflict, whereas a table that cannot carry the mark is a MissingField,
    // whether it exists, as customer does, or not.
    QTest::newRow("no such document") << "so"
                                      << "99999" << DbError::Kind::Conflict;
    QTest::newRow("table without printed mark") << "customer"
                                                << "SMITH" << DbError::Kind::MissingField;
    QTest::newRow("unknown table") << "sox"
                                   << "10250" << DbError::Kind::MissingField;
}

void TestDirectTable::markPrintedRefuses() {
    QFETCH(QString, table);
    QFETCH(QString, key);
    QFETCH(DbError::Kind, kind);
    try {
        m_table->markPrinted(table, key);
        QFAIL("the mark was written");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), kind);
    }
    QCOMPARE(m_db->count("so", "ordstatus = 1"), 0);
    QVERIFY(!m_table->connection().inTransaction());
}

// Both orders are marked first because init creates them with ordstatus 0: without the marks the
// count of 2 would prove nothing.
void TestDirectTable::resetPrintedTakesMarksBack() {
    m_table->markPrinted("so", "10250");
    m_table->markPrinted("so", "10251");
    m_table->resetPrinted("so", {"10250", "10251"});
    QCOMPARE(m_db->count("so", "ordstatus = 0"), 2);
    // An empty key list is accepted: it must neither throw nor leave a transaction open.
    m_table->resetPrinted("so", {});
    QVERIFY(!m_table->connection().inTransaction());
    try {
        m_table->resetPrinted("customer", {"SMITH"});
        QFAIL("a table without printed mark was reset");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::MissingField);
    }
}

void TestDirectTable::markPrintedGivesUpWhileLocked() {
    // Another program is in the middle of a posting.
    auto other = m_db->connect();
    other->begin();
    // The update touches customer while the mark goes to so. They still collide, because SQLite
    // locks the whole file for writing and not single tables.
    other->execute("UPDATE customer SET uname = 'x' WHERE uid = 'ABC'");
    m_table->setRetryPolicy({3, 10});
    try {
        m_table->markPrinted("so", "10250");
        QFAIL("the mark was written while the database was locked");
    } catch (const DbError& e) {
        QCOMPARE(e.kind(), DbError::Kind::Busy);
    }
    QCOMPARE(m_table->lastAttempts(), 3);
    other->rollback();
    QCOMPARE(m_db->count("so", "ordstatus = 1"), 0);
}

void TestDirectTable::markPrintedRetriesUntilLockIsFree() {
    // Two signals fix the order: locked tells the test that the lock is held, marking tells the
    // holder that the mark is about to start. Without the second, the 250 ms could run out before
    // the first attempt.
    std::promise<void> locked;
    std::promise<void> marking;
    std::thread holder([&, path = m_db->dataSource()] {
        auto other = Connection::sqliteFile(path);
        // No statement follows, so the test relies on begin() taking the write lock by itself.
        other->begin();
        locked.set_value();
        // The other program keeps its lock for a while after the mark has been started, so
        // that the first attempt meets it however late this thread or the mark is scheduled.
        marking.get_future().wait();
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        other->rollback();
    });
    locked.get_future().wait();
    // Retries for far longer than the other program holds the lock, even on a loaded machine.
    m_table->setRetryPolicy({500, 20});
    marking.set_value();
    m_table->markPrinted("so", "10250");
    // Joined before the checks: a failed check returns at once, and destroying a std::thread that
    // is still joinable ends the program.
    holder.join();
    QVERIFY2(m_table->lastAttempts() > 1, "the first attempt should have found the lock");
    QCOMPARE(m_db->count("so", "invno = '10250' AND ordstatus = 1"), 1);
}

void TestDirectTable::openedFromConfiguration_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<int>("kind");  // -1: opens and finds the row
    QTest::newRow("company database file") << "0" << -1;
    // No data source vk2002sql is defined on this machine: the first read cannot open it.
    QTest::newRow("server database without its data source")
        << "1" << int(DbError::Kind::CannotOpen);
    QTest::newRow("no number") << "abc" << int(DbError::Kind::Other);
}

void TestDirectTable::openedFromConfiguration() {
    QFETCH(QString, type);
    QFETCH(int, kind);
    ReportFixture fx;
    fx.setConfig(type, fx.db.dataSource());
    fx.db.db().execute("INSERT INTO customer (uid, uname) VALUES ('K1', 'Kay')");
    // Opening and seeking share one try block because an error may come from either. A row that
    // expects an error but gets none fails on the comparison with -1; an unexpected error fails in
    // the catch.
    try {
        auto table = DirectTable::openFromConfig(fx.configPath());
        QVERIFY(table->seekEqual("customer", "uididx", "K1"));
        QCOMPARE(kind, -1);
    } catch (const DbError& e) {
        QCOMPARE(int(e.kind()), kind);
        if (type == QLatin1String("abc"))
            QCOMPARE(e.number(), 13);
    }
}

// The .moc include below is needed because a Q_OBJECT class is defined in a .cpp; without it the
// class lacks its meta-object code and the program does not link.
QTEST_MAIN(TestDirectTable)
#include "tst_directtable.moc"
