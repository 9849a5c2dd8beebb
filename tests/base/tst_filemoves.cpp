// The one way files are handed on: moved to another folder, copied, or written whole where they
// end, on a small disk of the test's own that has room or is full, across file systems and on
// one; and a move across file systems ended at each of its steps, then settled.
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

#include "base/FileMoves.h"
#include "tests/support/SmallDisk.h"

using namespace Qt::StringLiterals;

namespace {

const QByteArray kBytes = QByteArray(3000, 'x') + "end of the order\r\n";
const QByteArray kOld = "the file written before\r\n";

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(none)");
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// The folders of a row: the disk (the small file system's mount point) and, on it or beside it,
// the source folder and the target folder.
struct Layout {
    QString disk, source, target;
    static Layout of(const QString& base, bool sameDisk) {
        const QString disk = base + u"/disk"_s;
        return {disk, sameDisk ? disk + u"/source"_s : base + u"/source"_s, disk + u"/target"_s};
    }
};

}  // namespace

class TestFileMoves : public QObject {
    Q_OBJECT

private slots:
    void onASmallDisk_data();
    void onASmallDisk();
    void onTheDisk_data() { onASmallDisk_data(); }
    void onTheDisk();
    void endedAtAStep_data();
    void endedAtAStep();
    void endedOnTheDisk_data() { endedAtAStep_data(); }
    void endedOnTheDisk();
    void oneRenameOnOneFileSystem();
    void causeOfAFullDisk();
};

void TestFileMoves::onASmallDisk_data() {
    QTest::addColumn<QString>("operation");  // move, copy, save, beside (a writer of its own)
    QTest::addColumn<bool>("sameDisk");      // source and target on the small disk
    QTest::addColumn<bool>("full");
    QTest::addColumn<bool>("stored");
    for (const char* op : {"move", "copy", "save", "beside"}) {
        const QString o = QString::fromLatin1(op);
        QTest::addRow("%s, another disk with room", op) << o << false << false << true;
        QTest::addRow("%s, another disk full", op) << o << false << true << false;
        // One rename needs no room: only the move gets through.
        QTest::addRow("%s, the same disk full", op) << o << true << true << (o == u"move");
    }
}

// The parent: the row run on a small disk of its own.
void TestFileMoves::onASmallDisk() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in onTheDisk.");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const Layout at = Layout::of(base.path(), false);
    QVERIFY(QDir().mkpath(at.disk));
    QVERIFY(QDir().mkpath(at.source));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LEDGER_MOVES_BASE"_s, base.path());
    QString why;
    const auto run = smalldisk::run(u"onTheDisk:"_s + QString::fromLatin1(QTest::currentDataTag()),
                                    {at.disk}, 64, env, &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestFileMoves::onTheDisk("_s),
             qPrintable(run->output));
}

// The row on the small disk: nothing said stored that is not stored whole; a failure leaves the
// source (and a file written before) as it was, no part file at the target, and names the full
// disk.
void TestFileMoves::onTheDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of onASmallDisk only.");
    QFETCH(QString, operation);
    QFETCH(bool, sameDisk);
    QFETCH(bool, full);
    QFETCH(bool, stored);
    const Layout at = Layout::of(qEnvironmentVariable("LEDGER_MOVES_BASE"), sameDisk);
    QVERIFY(QDir().mkpath(at.source));
    QVERIFY(QDir().mkpath(at.target));
    const QString from = at.source + u"/order.ord"_s;
    const QString to = at.target + u"/order.ord"_s;
    const bool writes = operation == u"save" || operation == u"beside";
    QVERIFY(put(from, kBytes));
    if (writes)
        QVERIFY(put(to, kOld));
    if (full)
        QVERIFY(smalldisk::fill(at.disk));
    const QStringList targetBefore = entries(at.target);

    bool ok = false;
    QString error;
    if (operation == u"move") {
        ok = FileMoves::moveNew(from, to, error);
    } else if (operation == u"copy") {
        ok = FileMoves::copyNew(from, to, error);
    } else if (operation == u"save") {
        ok = FileMoves::saveWhole(to, kBytes, error);
    } else {
        // A library that is handed the temporary's name and writes the file itself.
        FileMoves::FileBeside file(to);
        ok = file.isValid();
        if (ok) {
            QFile own(file.path());
            ok =
                own.open(QIODevice::WriteOnly) && own.write(kBytes) == kBytes.size() && own.flush();
            own.close();
            ok = ok && file.commit();
        }
        error = ok ? file.error() : file.failed(u"the writer failed"_s);
    }
    QCOMPARE(ok, stored);
    if (stored) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(bytesOf(to), kBytes);
        QCOMPARE(QFile::exists(from), operation != u"move");
        QCOMPARE(entries(at.target), QStringList{u"order.ord"_s});
    } else {
        QVERIFY2(error.contains(FileMoves::causeText(ENOSPC, at.target)), qPrintable(error));
        QVERIFY2(error.contains(u"the disk of "_s + at.target + u" is full"_s), qPrintable(error));
        QCOMPARE(bytesOf(to), writes ? kOld : QByteArray("(none)"));
        QCOMPARE(entries(at.target), targetBefore);
    }
    if (operation != u"move" || !stored)
        QCOMPARE(bytesOf(from), kBytes);
    QCOMPARE(entries(at.source),
             (operation == u"move" && stored) ? QStringList{} : QStringList{u"order.ord"_s});
}

void TestFileMoves::endedAtAStep_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("moved");
    // Ended before the rename: undone; after it: completed.
    QTest::newRow("copy") << u"copy"_s << false;
    QTest::newRow("rename") << u"rename"_s << false;
    QTest::newRow("sync") << u"sync"_s << true;
    QTest::newRow("remove") << u"remove"_s << true;
}

void TestFileMoves::endedAtAStep() {
    if (smalldisk::inside())
        QSKIP("The row itself runs in endedOnTheDisk.");
    QTemporaryDir base;
    QVERIFY(base.isValid());
    const Layout at = Layout::of(base.path(), false);
    QVERIFY(QDir().mkpath(at.disk));
    QVERIFY(QDir().mkpath(at.source));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LEDGER_MOVES_BASE"_s, base.path());
    QString why;
    const auto run =
        smalldisk::run(u"endedOnTheDisk:"_s + QString::fromLatin1(QTest::currentDataTag()),
                       {at.disk}, 64, env, &why);
    if (!run)
        QSKIP(qPrintable(u"No small disk of the test's own can be mounted here: "_s + why));
    QVERIFY2(run->exitCode == 0, qPrintable(run->output));
    QVERIFY2(run->output.contains(u"PASS   : TestFileMoves::endedOnTheDisk("_s),
             qPrintable(run->output));
}

// A move across file systems whose program ends at a step (as kill -9 ends it): the next
// settling leaves the file in one place, whole, and nothing of the move beside it; the move
// after it goes through.
void TestFileMoves::endedOnTheDisk() {
    if (!smalldisk::inside())
        QSKIP("Runs on the small disk of endedAtAStep only.");
    QFETCH(QString, step);
    QFETCH(bool, moved);
    const Layout at = Layout::of(qEnvironmentVariable("LEDGER_MOVES_BASE"), false);
    QVERIFY(QDir().mkpath(at.target));
    const QString from = at.source + u"/Terminal3.txt"_s;
    const QString to = at.target + u"/20240315_142530T3.ord"_s;
    QVERIFY(put(from, kBytes));
    const pid_t pid = ::fork();
    if (pid == 0) {
        FileMoves::setMoveStepForTesting([&step](const char* reached) {
            if (step == QLatin1String(reached))
                ::_exit(9);
        });
        QString error;
        FileMoves::moveNew(from, to, error);
        ::_exit(0);
    }
    QVERIFY(pid > 0);
    int status = 0;
    QCOMPARE(::waitpid(pid, &status, 0), pid);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 9);
    QString went;
    QCOMPARE(FileMoves::settleMove(from, &went), moved);
    QCOMPARE(went, moved ? to : QString());
    QCOMPARE(entries(at.source), moved ? QStringList{} : QStringList{u"Terminal3.txt"_s});
    QCOMPARE(entries(at.target), moved ? QStringList{u"20240315_142530T3.ord"_s} : QStringList{});
    QCOMPARE(bytesOf(moved ? to : from), kBytes);
    // Settled once: a second settling finds nothing, and the move (again) goes through.
    QVERIFY(!FileMoves::settleMove(from));
    if (!moved) {
        QString error;
        QVERIFY2(FileMoves::moveNew(from, to, error), qPrintable(error));
        QCOMPARE(bytesOf(to), kBytes);
        QCOMPARE(entries(at.source), QStringList{});
    }
}

// Within one file system a move is one rename: no copy, no mark, the file itself moved (its
// identity kept).
void TestFileMoves::oneRenameOnOneFileSystem() {
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir(u"queue"_s));
    const QString from = dir.filePath(u"Terminal1.txt"_s);
    const QString to = dir.filePath(u"queue/x.ord"_s);
    QVERIFY(put(from, kBytes));
    const QString second = dir.filePath(u"hard"_s);
    QVERIFY(FileMoves::linkNew(from, second));
    int steps = 0;
    FileMoves::setMoveStepForTesting([&steps](const char*) { ++steps; });
    QString error;
    QVERIFY2(FileMoves::moveNew(from, to, error), qPrintable(error));
    FileMoves::setMoveStepForTesting({});
    QCOMPARE(steps, 0);
    QVERIFY(FileMoves::sameFile(to, second));
    // Never onto a file there.
    QVERIFY(put(from, "another"));
    QVERIFY(!FileMoves::moveNew(from, to, error));
    QCOMPARE(error, to + u" exists already."_s);
    QCOMPARE(bytesOf(to), kBytes);
    QCOMPARE(bytesOf(from), QByteArray("another"));
    QVERIFY(!FileMoves::moveNew(dir.filePath(u"missing"_s), to + u"2"_s, error));
    QCOMPARE(error, dir.filePath(u"missing"_s) + u" does not exist."_s);
}

void TestFileMoves::causeOfAFullDisk() {
    QCOMPARE(FileMoves::causeText(ENOSPC, u"/q/ordqueue"_s), u"the disk of /q/ordqueue is full"_s);
    QCOMPARE(FileMoves::causeText(EDQUOT, u"/q/ordqueue"_s),
             u"the disk quota of this user on /q/ordqueue is used up"_s);
    QVERIFY(FileMoves::diskFull(ENOSPC));
    QVERIFY(FileMoves::diskFull(EDQUOT));
    QVERIFY(!FileMoves::diskFull(EACCES));
    QCOMPARE(FileMoves::causeText(EACCES, u"/q"_s), QString::fromLocal8Bit(std::strerror(EACCES)));
}

QTEST_GUILESS_MAIN(TestFileMoves)
#include "tst_filemoves.moc"
