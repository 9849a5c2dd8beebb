#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <memory>
#include <vector>

#include "base/DatabaseLockFile.h"

#ifndef LOCKHOLDER_PATH
#error "LOCKHOLDER_PATH must name the lock holder helper program"
#endif

class TestLockFile : public QObject {
    Q_OBJECT

private slots:
    void init();

    void lockPathBesideDatabase_data();
    void lockPathBesideDatabase();
    void ownLockCreatesAndRemovesFile();
    void lockOfAnotherProcessSeen();
    void killedHolderLeavesFileButNoLock();
    void fileStaysUntilLastHolderReleases();
    void holdersComingAndGoingNeverLoseTheFile();
    void acquireFailsInMissingFolder();

private:
    // Starts the helper holding the lock of m_db; false when it did not report the lock.
    bool startHolder(QProcess& holder);
    // Lets the helper release its lock and end normally.
    static bool stopHolder(QProcess& holder);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    QString m_ldb;
};

void TestLockFile::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_db = m_dir->filePath("tovandata.tdb");
    m_ldb = m_dir->filePath("tovandata.ldb");
}

bool TestLockFile::startHolder(QProcess& holder) {
    holder.setProgram(QStringLiteral(LOCKHOLDER_PATH));
    holder.setArguments({m_db});
    holder.start();
    if (!holder.waitForStarted(10000)) {
        return false;
    }
    while (!holder.canReadLine()) {
        if (!holder.waitForReadyRead(10000)) {
            return false;
        }
    }
    return holder.readLine().trimmed() == "locked";
}

bool TestLockFile::stopHolder(QProcess& holder) {
    holder.closeWriteChannel();
    return holder.waitForFinished(10000) && holder.exitStatus() == QProcess::NormalExit &&
           holder.exitCode() == 0;
}

void TestLockFile::lockPathBesideDatabase_data() {
    QTest::addColumn<QString>("db");
    QTest::addColumn<QString>("expected");
    QTest::newRow("company database") << "/x/tovandata.tdb"
                                      << "/x/tovandata.ldb";
    QTest::newRow("last dot of the name") << "/x/a.b.tdb"
                                          << "/x/a.b.ldb";
    QTest::newRow("case of the name kept") << "/x/TOVANDATA.TDB"
                                           << "/x/TOVANDATA.ldb";
    QTest::newRow("dot only in a folder") << "/x.y/data"
                                          << "/x.y/data.ldb";
    QTest::newRow("relative path") << "tovandata.tdb"
                                   << "tovandata.ldb";
    // Never the database itself: its descriptors are SQLite's alone.
    QTest::newRow("database named .ldb") << "/x/data.ldb"
                                         << "/x/data.ldb.ldb";
}

void TestLockFile::lockPathBesideDatabase() {
    QFETCH(QString, db);
    QFETCH(QString, expected);
    QCOMPARE(DatabaseLockFile::lockPathFor(db), expected);
    QCOMPARE(DatabaseLockFile(db).path(), expected);
}

void TestLockFile::ownLockCreatesAndRemovesFile() {
    QVERIFY(!DatabaseLockFile::exists(m_db));
    QVERIFY(!DatabaseLockFile::othersHaveOpen(m_db));

    DatabaseLockFile lock(m_db);
    QVERIFY2(lock.acquire(), qPrintable(lock.errorString()));
    QVERIFY(lock.isHeld());
    QVERIFY(lock.acquire());  // held already
    QVERIFY(DatabaseLockFile::exists(m_db));
    QCOMPARE(QFileInfo(m_ldb).size(), 0);
    // The holder does not see itself through its own lock...
    QVERIFY(!lock.heldByOthers());
    // ...but the static test opens a description of its own, against which this process's
    // lock counts like anyone else's; the start-up asks before it acquires.
    QVERIFY(DatabaseLockFile::othersHaveOpen(m_db));

    lock.release();
    QVERIFY(!lock.isHeld());
    QVERIFY(!DatabaseLockFile::exists(m_db));
    QVERIFY(!DatabaseLockFile::othersHaveOpen(m_db));
}

void TestLockFile::lockOfAnotherProcessSeen() {
    QProcess holder;
    QVERIFY(startHolder(holder));
    QVERIFY(DatabaseLockFile::exists(m_db));
    QVERIFY(DatabaseLockFile::othersHaveOpen(m_db));

    DatabaseLockFile lock(m_db);
    QVERIFY(lock.heldByOthers());                              // also before this object holds it
    QVERIFY2(lock.acquire(), qPrintable(lock.errorString()));  // shared with the helper
    QVERIFY(lock.heldByOthers());
    lock.release();
    QVERIFY(DatabaseLockFile::exists(m_db));  // the helper still holds it
    QVERIFY(DatabaseLockFile::othersHaveOpen(m_db));

    QVERIFY(stopHolder(holder));
    QVERIFY(!DatabaseLockFile::othersHaveOpen(m_db));
    QVERIFY(!DatabaseLockFile::exists(m_db));  // the last holder removed it
}

void TestLockFile::killedHolderLeavesFileButNoLock() {
    QProcess holder;
    QVERIFY(startHolder(holder));
    QVERIFY(DatabaseLockFile::othersHaveOpen(m_db));
    holder.kill();  // SIGKILL: no chance to release
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(holder.exitStatus(), QProcess::CrashExit);

    QVERIFY(DatabaseLockFile::exists(m_db));
    QVERIFY(!DatabaseLockFile::othersHaveOpen(m_db));

    // The next program takes the left-over file, and removes it when it is done.
    DatabaseLockFile lock(m_db);
    QVERIFY(lock.acquire());
    QVERIFY(!lock.heldByOthers());
    lock.release();
    QVERIFY(!DatabaseLockFile::exists(m_db));
}

void TestLockFile::fileStaysUntilLastHolderReleases() {
    QProcess first;
    QProcess second;
    QVERIFY(startHolder(first));
    QVERIFY(startHolder(second));
    {
        DatabaseLockFile lock(m_db);
        QVERIFY(lock.acquire());
    }  // released by the destructor
    QVERIFY(DatabaseLockFile::exists(m_db));

    QVERIFY(stopHolder(first));
    QVERIFY(DatabaseLockFile::exists(m_db));
    QVERIFY(DatabaseLockFile::othersHaveOpen(m_db));

    QVERIFY(stopHolder(second));
    QVERIFY(!DatabaseLockFile::exists(m_db));
    QVERIFY(!DatabaseLockFile::othersHaveOpen(m_db));
}

void TestLockFile::holdersComingAndGoingNeverLoseTheFile() {
    // Releases remove the file while other holders are taking it; whoever holds a lock must
    // always hold it on the file that the path names, or the database would look unused.
    constexpr int kThreads = 4;
    constexpr int kRounds = 1000;
    QAtomicInt lost = 0;
    QAtomicInt failed = 0;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back(QThread::create([&] {
            for (int i = 0; i < kRounds; ++i) {
                DatabaseLockFile lock(m_db);
                if (!lock.acquire()) {
                    failed.ref();
                    continue;
                }
                if (!DatabaseLockFile::othersHaveOpen(m_db)) {
                    lost.ref();
                }
                lock.release();
            }
        }));
    }
    for (auto& t : threads) {
        t->start();
    }
    for (auto& t : threads) {
        QVERIFY(t->wait(60000));
    }
    QCOMPARE(failed.loadRelaxed(), 0);
    QCOMPARE(lost.loadRelaxed(), 0);
    QVERIFY(!DatabaseLockFile::exists(m_db));
}

void TestLockFile::acquireFailsInMissingFolder() {
    const QString db = m_dir->filePath("missing/tovandata.tdb");
    DatabaseLockFile lock(db);
    QVERIFY(!lock.acquire());
    QVERIFY(!lock.isHeld());
    QVERIFY(lock.errorString().contains(lock.path()));
    QVERIFY(!DatabaseLockFile::othersHaveOpen(db));
}

QTEST_GUILESS_MAIN(TestLockFile)
#include "tst_lockfile.moc"
