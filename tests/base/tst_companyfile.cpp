/*
 * Checks that a process which has its SQLite company database open does not lose its file locks
 * through its own other file work. On POSIX, closing any descriptor of a file drops the fcntl
 * locks the whole process has on it, so a plain open, read and close is enough to lose them.
 * Before each test a fresh database is made and held through HeldCompanyFile. The tests then show
 * that loss on purpose, run the file-level calls of base against the held file, and ask whether
 * the locks are still there.
 */
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "base/CompanyFile.h"
#include "base/Connection.h"
#include "base/DatabaseLockFile.h"
#include "base/DatabaseMaintenance.h"
#include "base/ProgramInfo.h"
#include "tests/support/HeldCompanyFile.h"

using Step = std::function<void(const QString& db)>;
// Lets a std::function travel through a QTest data column, so that a row can carry the code it
// runs.
Q_DECLARE_METATYPE(Step)

// A program that holds its company database open keeps its hold whatever else it does with
// files: the file-level paths of base either refuse the held file or reach it through SQLite.
class TestCompanyFile : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void fileOpenedByHandLosesTheHold_data();
    void fileOpenedByHandLosesTheHold();
    void heldFilesKnown_data();
    void heldFilesKnown();
    void pathsKeepTheHold_data();
    void pathsKeepTheHold();
    void heldFileNotReadAsAFile();
    void copyIsTheWholeDatabase();

private:
    QString dbPath() const { return m_dir->filePath("tovandata.tdb"); }
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared after m_dir, so it is destroyed first and the database closes before its folder is
    // removed.
    std::unique_ptr<HeldCompanyFile> m_held;
};

namespace {

// The loss comes from the QFile closing at the end of this function, not from the bytes read.
void readByHand(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    file.read(100);
}

}  // namespace

void TestCompanyFile::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Connection::createSqliteFile(dbPath())->close();
    m_held = std::make_unique<HeldCompanyFile>(dbPath());
    // A test starts only with the locks in place, so a later loss is due to what the test did.
    QVERIFY(m_held->locksHeld());
}

void TestCompanyFile::cleanup() {
    // Closes the held database while its folder still exists.
    m_held.reset();
    m_dir.reset();
}

// What the rule guards against, so that the checks below are known to catch it.
void TestCompanyFile::fileOpenedByHandLosesTheHold_data() {
    QTest::addColumn<QString>("suffix");
    QTest::newRow("the database file") << "";
    QTest::newRow("its shared memory file") << "-shm";
}

void TestCompanyFile::fileOpenedByHandLosesTheHold() {
    QFETCH(QString, suffix);
    readByHand(dbPath() + suffix);
    QVERIFY(!m_held->locksHeld());
    // For the -shm row only the lost locks are checked.
    if (suffix.isEmpty())
        QVERIFY(!m_held->othersAgree().isEmpty());
}

void TestCompanyFile::heldFilesKnown_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("held");
    QTest::newRow("the database") << "tovandata.tdb" << true;
    QTest::newRow("its journal") << "tovandata.tdb-wal" << true;
    QTest::newRow("its shared memory") << "tovandata.tdb-shm" << true;
    // Same inode under another name, so comparing paths would not find it.
    QTest::newRow("by a second name (hard link)") << "second.tdb" << true;
    QTest::newRow("another database") << "other.tdb" << false;
    QTest::newRow("a file that does not exist") << "missing.tdb" << false;
    QTest::newRow("the folder") << "" << false;
}

void TestCompanyFile::heldFilesKnown() {
    QFETCH(QString, name);
    QFETCH(bool, held);
    QVERIFY(::link(QFile::encodeName(dbPath()).constData(),
                   QFile::encodeName(m_dir->filePath("second.tdb")).constData()) == 0);
    Connection::createSqliteFile(m_dir->filePath("other.tdb"))->close();
    // The row with the empty name asks about the folder itself.
    QCOMPARE(CompanyFile::isOpenHere(name.isEmpty() ? m_dir->path() : m_dir->filePath(name)), held);
    VERIFY_HOLD_KEPT(*m_held);
}

// Each path of base that may meet the company database, run while it is held.
void TestCompanyFile::pathsKeepTheHold_data() {
    QTest::addColumn<Step>("step");
    QTest::newRow("copy") << Step(
        [](const QString& db) { QCOMPARE(CompanyFile::copy(db, db + ".tbk"), QString()); });
    QTest::newRow("integrity check")
        << Step([](const QString& db) { QVERIFY(DatabaseMaintenance::check(db).isEmpty()); });
    QTest::newRow("compacted copy")
        << Step([](const QString& db) { DatabaseMaintenance::compactInto(db, db + ".cdb"); });
    QTest::newRow("version information of a listed file") << Step([](const QString& db) {
        QCOMPARE(programinfo::read(db).status, programinfo::ReadStatus::NoRecord);
    });
    QTest::newRow("guarded read") << Step([](const QString& db) {
        QFile file(db);
        QVERIFY(!CompanyFile::openForReading(file));
    });
    QTest::newRow("presence lock of a database named .ldb") << Step([](const QString& db) {
        // Dropping the four characters of ".tdb" gives tovandata.ldb. A rename keeps the inode, so
        // the locks go with the file.
        const QString named = db.chopped(4) + ".ldb";
        QVERIFY(QFile::rename(db, named));  // the held file, by its new name
        {
            DatabaseLockFile lock(named);
            QVERIFY(lock.acquire());
            lock.release();
        }
        QVERIFY(QFile::rename(named, db));
    });
}

void TestCompanyFile::pathsKeepTheHold() {
    QFETCH(Step, step);
    step(dbPath());
    // A QVERIFY or QCOMPARE that fails inside the step returns from the lambda only, so the
    // failure has to be looked up here.
    if (QTest::currentTestFailed())
        return;
    VERIFY_HOLD_KEPT(*m_held);
}

void TestCompanyFile::heldFileNotReadAsAFile() {
    QFile held(dbPath());
    QString error;
    QVERIFY(!CompanyFile::openForReading(held, &error));
    // A refusal that opened the file and closed it again would already have cost the locks.
    QVERIFY(!held.isOpen());
    QCOMPARE(error, CompanyFile::heldRefusal(dbPath()));
    // A file nobody holds opens as usual.
    const QString other = m_dir->filePath("notes.txt");
    {
        QFile f(other);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("text");
    }
    QFile free(other);
    QVERIFY(CompanyFile::openForReading(free, &error));
    QCOMPARE(free.readAll(), QByteArray("text"));
    QFile missing(m_dir->filePath("missing.txt"));
    QVERIFY(!CompanyFile::openForReading(missing, &error));
    QVERIFY(!error.isEmpty());
}

void TestCompanyFile::copyIsTheWholeDatabase() {
    // The target already exists with other content, so the copy has to replace it.
    const QString target = m_dir->filePath("backup.tbk");
    {
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("an earlier backup");
    }
    // Rows still in the held journal are in the copy.
    m_held->connection().execute("INSERT INTO heldwitness (n) VALUES (42)");
    QCOMPARE(CompanyFile::copy(dbPath(), target), QString());
    QVERIFY(!QFileInfo::exists(target + ".part"));
    // 42 was inserted through the held connection. A copy of the main file's bytes alone would
    // miss a row that is still in the -wal file.
    QCOMPARE(HeldCompanyFile::peerReads(target, "SELECT MAX(n) FROM heldwitness"), QString("42"));
    // A copy that cannot be made leaves the earlier one.
    QVERIFY(!CompanyFile::copy(m_dir->filePath("missing.tdb"), target).isEmpty());
    // Still 42: the failed copy from missing.tdb neither removed nor emptied the target.
    QCOMPARE(HeldCompanyFile::peerReads(target, "SELECT MAX(n) FROM heldwitness"), QString("42"));
    VERIFY_HOLD_KEPT(*m_held);
}

QTEST_GUILESS_MAIN(TestCompanyFile)
#include "tst_companyfile.moc"
