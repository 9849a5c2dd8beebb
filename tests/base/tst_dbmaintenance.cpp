/*
 * Runs the check, compaction, salvage and exclusive hold of DatabaseMaintenance against real
 * SQLite files in a temporary directory. Each test builds its database with the fixtures, damages
 * it or fills it with garbage where the case asks, calls one operation and inspects the resulting
 * files. Digests taken before and after show that compaction and salvage leave the source as it
 * was. The last tests show that a maintenance hold and another user of the database exclude each
 * other, whichever came first.
 */
#include <sqlite3.h>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "base/Connection.h"
#include "base/DatabaseLockFile.h"
#include "base/DatabaseMaintenance.h"
#include "tests/support/MaintenanceFixtures.h"

#ifndef LOCKHOLDER_PATH
#error "LOCKHOLDER_PATH must name the lock holder helper program"
#endif

namespace dm = DatabaseMaintenance;
using namespace fixtures;

class TestDbMaintenance : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this before every test and every data row. Replacing m_dir destroys the
    // previous QTemporaryDir, which removes its files, so no row meets a leftover copy of another.
    // Only the path is set here; the test creates the file, or leaves it missing.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = m_dir->filePath("tovandata.tdb");
    }

    void check_data();
    void check();
    void compactionShrinksAndKeepsRows();
    void compactionRefusesExistingCopy_data();
    void compactionRefusesExistingCopy();
    void salvage_data();
    void salvage();
    void salvageCountsRowsTheCopyRefuses_data();
    void salvageCountsRowsTheCopyRefuses();
    void holdRefusedWhileAnotherProgramHasItOpen();
    void sharedLockRefusedWhileHeldExclusively();
    void programConnectionRefusedWhileHeldExclusively();
    void openProgramConnectionRefusesTheHold();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
};

// A firstNumber of 0 stands for no errors at all. The SQLite rows give primary result codes, while
// the missing file has a number of the maintenance code's own.
void TestDbMaintenance::check_data() {
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("firstNumber");
    QTest::addColumn<bool>("severalErrors");
    QTest::newRow("sound") << "sound" << 0 << false;
    QTest::newRow("damaged page") << "damaged" << int(SQLITE_CORRUPT) << true;
    QTest::newRow("not a database") << "garbage" << int(SQLITE_NOTADB) << false;
    QTest::newRow("missing") << "missing" << dm::kFileNotFound << false;
}

void TestDbMaintenance::check() {
    QFETCH(QString, state);
    QFETCH(int, firstNumber);
    QFETCH(bool, severalErrors);
    if (state == u"garbage") {
        writeGarbage(m_db);
    } else if (state != u"missing") {
        makeDatabase(m_db, 3000);
        if (state == u"damaged")
            damagePage(m_db);
    }
    const QList<DbError> errors = dm::check(m_db);
    if (firstNumber == 0) {
        // The message may be evaluated even when the check passes, so the condition keeps first()
        // away from an empty list.
        QVERIFY2(errors.isEmpty(), errors.isEmpty() ? "" : qPrintable(errors.first().text()));
        return;
    }
    QVERIFY(!errors.isEmpty());
    const int number = errors.first().number();
    // SQLite's extended codes carry the primary code in their low byte: 779 & 0xff is 11,
    // SQLITE_CORRUPT. An expected number above 255 is compared whole, since masking would change
    // it.
    QCOMPARE(firstNumber > 255 ? number : number & 0xff, firstNumber);
    // The list is known not to be empty here, so false means exactly one error.
    QCOMPARE(errors.size() > 1, severalErrors);
    for (const DbError& e : errors)
        QVERIFY(!e.text().isEmpty());
    if (state == u"missing")
        QCOMPARE(errors.first().text(), QStringLiteral("Couldn't find file ") + m_db);
}

void TestDbMaintenance::compactionShrinksAndKeepsRows() {
    makeDatabase(m_db, 3000);
    // Only rows whose rowid divides by 3 stay, about a third. SQLite by default keeps the freed
    // pages in the file, so the size taken next is still the large one, and a compacted copy
    // should come in under half of it.
    run(m_db, "DELETE FROM item WHERE rowid % 3 <> 0");
    const qint64 before = QFileInfo(m_db).size();
    const QByteArray original = digest(m_db);
    const QString copy = m_dir->filePath("tovandb.cdb");
    dm::compactInto(m_db, copy);
    QCOMPARE(digest(m_db), original);
    QVERIFY(QFileInfo(copy).size() < before / 2);
    QVERIFY(dm::check(copy).isEmpty());
    QCOMPARE(count(copy, "item"), count(m_db, "item"));
    QCOMPARE(count(copy, "note"), 2);
}

void TestDbMaintenance::compactionRefusesExistingCopy_data() {
    QTest::addColumn<QString>("copyName");
    QTest::addColumn<bool>("leftover");
    QTest::newRow("leftover copy") << "tovandb.cdb" << true;
    QTest::newRow("no copy path") << "" << false;
}

void TestDbMaintenance::compactionRefusesExistingCopy() {
    QFETCH(QString, copyName);
    QFETCH(bool, leftover);
    makeDatabase(m_db, 100);
    // filePath with an empty name would give the directory itself, so the case without a path
    // passes an empty string instead.
    const QString copy = copyName.isEmpty() ? QString() : m_dir->filePath(copyName);
    if (leftover) {
        QFile file(copy);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("left from an earlier run");
    }
    const QByteArray leftDigest = leftover ? digest(copy) : QByteArray();
    const QByteArray original = digest(m_db);
    // Both cases must throw, and the refusal must leave no trace: the source keeps its digest, and
    // an existing file at the copy's path is neither overwritten nor changed.
    QVERIFY_THROWS_EXCEPTION(DbError, dm::compactInto(m_db, copy));
    QCOMPARE(digest(m_db), original);
    if (leftover)
        QCOMPARE(digest(copy), leftDigest);
}

void TestDbMaintenance::salvage_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("damaged page") << "damaged";
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("sound") << "sound";
}

void TestDbMaintenance::salvage() {
    QFETCH(QString, state);
    if (state == u"garbage") {
        writeGarbage(m_db);
    } else {
        makeDatabase(m_db, 3000);
        if (state == u"damaged")
            damagePage(m_db);
    }
    const QString templ = m_dir->filePath("veskdata.org");
    makeTemplate(templ);
    const QByteArray original = digest(m_db);
    const QString salvaged = m_dir->filePath("tovandata-salvaged.tdb");
    const dm::SalvageResult result = dm::salvageInto(m_db, salvaged, templ);
    QCOMPARE(digest(m_db), original);
    // The finished file must stand alone, with no .part file left beside it.
    QVERIFY(!QFileInfo::exists(salvaged + ".part"));
    QVERIFY(dm::check(salvaged).isEmpty());
    QCOMPARE(count(salvaged, "fixed"), 1);  // the template's own contents
    // The company's rows, without the template's placeholders beside them.
    if (state == u"sound") {
        QCOMPARE(count(salvaged, "item"), 3000);
        QCOMPARE(count(salvaged, "note"), 2);
        QVERIFY(result.lostTables.isEmpty());
        QVERIFY(result.losses.isEmpty());
        // 3000 items and 2 notes. The template's own row in table fixed is in the file but not in
        // this count.
        QCOMPARE(result.rows, 3002);
    } else if (state == u"damaged") {
        QVERIFY(count(salvaged, "item") > 0);
        QVERIFY(count(salvaged, "item") < 3000);
        QCOMPARE(count(salvaged, "note"), 2);
        // A table counts as lost even when part of it was kept. The damage touches item alone, so
        // note comes through whole.
        QCOMPARE(result.lostTables, QStringList({"item"}));
        QCOMPARE(result.losses.size(), 1);
        QCOMPARE(result.losses.first().kept, count(salvaged, "item"));
        // Kept rows and atMost add up to the 3000 rows written: with 2900 kept, atMost would be
        // 100.
        QCOMPARE(result.losses.first().atMost, 3000 - count(salvaged, "item"));
        QVERIFY(!result.losses.first().templateRows);
    } else {
        // Nothing read: the template's rows stand in, and every table is lost.
        QCOMPARE(count(salvaged, "item"), 1);
        QCOMPARE(count(salvaged, "note"), 1);
        QVERIFY(!result.sourceReadable);
        QVERIFY(result.lostTables.contains("item"));
        QCOMPARE(result.rows, 0);
        for (const dm::TableLoss& loss : result.losses)
            QVERIFY(loss.templateRows);
    }
    // A second salvage never overwrites the first.
    QVERIFY_THROWS_EXCEPTION(DbError, dm::salvageInto(m_db, salvaged, templ));
}

// Both sources hold 40 rows in a table without constraints, so SQLite takes them all there. In the
// first, i = 13, 26 and 39 have no amount, and 37 rows remain. In the second, i = 37 to 40 become
// P007 to P010, which earlier rows already have, and 36 remain.
void TestDbMaintenance::salvageCountsRowsTheCopyRefuses_data() {
    QTest::addColumn<QByteArray>("source");  // the file's table pay, of an earlier make
    QTest::addColumn<QByteArray>("target");  // the empty company database's
    QTest::addColumn<int>("refused");        // of the 40 rows
    // 3 rows without an amount, which the company database's table requires.
    QTest::newRow("values the copy requires missing")
        << QByteArray(
               "CREATE TABLE pay (transnum TEXT, amount NUMERIC); "
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
               "40) INSERT INTO pay SELECT printf('P%03d', i), CASE WHEN i % 13 = 0 THEN "
               "NULL ELSE i END FROM n;")
        << QByteArray("CREATE TABLE pay (transnum TEXT PRIMARY KEY, amount NUMERIC NOT NULL);")
        << 3;
    // 4 rows whose number another row has, which the company database's key refuses.
    QTest::newRow("a key another row has")
        << QByteArray(
               "CREATE TABLE pay (transnum TEXT, amount NUMERIC); "
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
               "40) INSERT INTO pay SELECT printf('P%03d', CASE WHEN i > 36 THEN i - 30 "
               "ELSE i END), i FROM n;")
        << QByteArray("CREATE TABLE pay (transnum TEXT PRIMARY KEY, amount NUMERIC NOT NULL);")
        << 4;
}

// A row the copy's constraints refuse is not kept, and not left out without a word: its table is
// named with what it kept and what it refused, also where every row read.
void TestDbMaintenance::salvageCountsRowsTheCopyRefuses() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(int, refused);
    makeDatabase(m_db, 100);
    run(m_db, source.constData());
    const QString templ = m_dir->filePath("veskdata.org");
    makeTemplate(templ);
    // The stricter pay table goes into the template, because the salvaged file gets its
    // constraints from there and not from the damaged source.
    run(templ, target.constData());
    const QString salvaged = m_dir->filePath("tovandata-salvaged.tdb");
    const dm::SalvageResult result = dm::salvageInto(m_db, salvaged, templ);
    QCOMPARE(count(salvaged, "pay"), 40 - refused);
    QCOMPARE(count(salvaged, "item"), 100);
    QCOMPARE(result.lostTables, QStringList({"pay"}));
    QCOMPARE(result.losses.size(), 1);
    const dm::TableLoss& loss = result.losses.first();
    QCOMPARE(loss.kept, 40 - refused);
    QCOMPARE(loss.refused, refused);
    QVERIFY(loss.complete);
    QVERIFY(!loss.templateRows);
    // 100 items, 2 notes and the pay rows kept: 139 with 3 refused, 138 with 4.
    QCOMPARE(result.rows, 100 + 2 + 40 - refused);
}

void TestDbMaintenance::holdRefusedWhileAnotherProgramHasItOpen() {
    makeDatabase(m_db, 10);
    QProcess holder;
    holder.setProgram(QStringLiteral(LOCKHOLDER_PATH));
    holder.setArguments({m_db});
    holder.start();
    QVERIFY(holder.waitForStarted(10000));
    QVERIFY(holder.waitForReadyRead(10000));
    // The helper's line tells that it has its lock. Trying the hold before it arrives could
    // succeed merely because the helper was not ready.
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    {
        // The block ends this refused hold before a new one is tried below.
        dm::ExclusiveHold hold(m_db);
        QVERIFY(!hold.take());
        QVERIFY(hold.refusal().contains(m_db));
    }
    holder.write("\n");
    holder.closeWriteChannel();
    // The second hold may be tried only once the helper has ended, since its lock can last until
    // then.
    QVERIFY(holder.waitForFinished(10000));
    dm::ExclusiveHold hold(m_db);
    QVERIFY2(hold.take(), qPrintable(hold.refusal()));
}

void TestDbMaintenance::sharedLockRefusedWhileHeldExclusively() {
    makeDatabase(m_db, 10);
    dm::ExclusiveHold hold(m_db);
    QVERIFY(hold.take());
    DatabaseLockFile other(m_db);
    // The hold came first here, so the shared lock is the one refused, and othersHaveOpen must
    // report the database as in use.
    QVERIFY(!other.acquire());
    QVERIFY(DatabaseLockFile::othersHaveOpen(m_db));
}

// The report and print programs' connections hold the presence lock (DirectTable,
// report::clsServer); a held database is neither opened by them nor taken from under them.
void TestDbMaintenance::programConnectionRefusedWhileHeldExclusively() {
    makeDatabase(m_db, 10);
    dm::ExclusiveHold hold(m_db);
    QVERIFY(hold.take());
    const auto conn = Connection::sqliteFile(m_db);
    conn->setHoldsPresenceLock(true);
    try {
        conn->ensureOpen();
        QFAIL("opened a database held by a maintenance program");
    } catch (const DbError& e) {
        QVERIFY(e.text().contains("is being maintained"));
    }
    QVERIFY(!conn->isOpen());
    // SQLite puts its write-ahead log beside the database under this name. Its absence shows that
    // the refused open left none behind.
    QVERIFY(!QFileInfo::exists(m_db + "-wal"));
}

void TestDbMaintenance::openProgramConnectionRefusesTheHold() {
    makeDatabase(m_db, 10);
    const auto conn = Connection::sqliteFile(m_db);
    conn->setHoldsPresenceLock(true);
    conn->ensureOpen();
    // The connection must still be open when the hold is tried, as its presence lock is what
    // refuses it; hence close() comes last.
    dm::ExclusiveHold hold(m_db);
    QVERIFY(!hold.take());
    conn->close();
}

QTEST_GUILESS_MAIN(TestDbMaintenance)
#include "tst_dbmaintenance.moc"
