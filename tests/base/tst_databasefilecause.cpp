#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>

#include "base/Connection.h"
#include "tests/support/DiskSyncs.h"
#include "tests/support/EngineWriteFault.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyFolder.h"

// What keeps a program from the company database file is named in what it is told, whatever the
// engine's own words: one row per cause, each met by a program opening, reading or saving
// through the connection every program uses. Permissions are held for root too
// (otheruser::PermissionsHold), so that the rows mean the same as root and as a plain user.
class TestDatabaseFileCause : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void causeIsNamed_data();
    void causeIsNamed();

private:
    QString folder() const { return m_dir->filePath("company"); }
    QString dbPath() const { return folder() + "/tovandata.tdb"; }
    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

enum class Cause {
    ReadOnlyFolder,
    ReadOnlyFile,
    JournalNotWritable,
    IndexNotWritable,
    FullDisk,
    MissingFile,
    MissingFolder,
    FolderNotEnterable,
    JournalCutUnderAnotherProgram,
    FileCutShort,
    FailingDisk,
    IndexIsAFolder,
    QuotaUsedUp,
};

void setMode(const QString& path, mode_t mode) {
    QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// The error of a read of the company database, then (save) of a save in it; empty when both
// went through.
struct Outcome {
    int number = 0;
    QString text;
};
// beforeSave, when given, sets up a fault for the save alone; the fault it returns ends with it.
using Fault = std::shared_ptr<void>;
Outcome attempt(const QString& db, bool save, const std::function<Fault()>& beforeSave = {}) {
    try {
        const auto c = Connection::sqliteFile(db);
        c->setHoldsPresenceLock(true);
        c->query(QStringLiteral("SELECT COUNT(*) FROM saved"));
        if (save) {
            const Fault fault = beforeSave ? beforeSave() : Fault();
            Transaction t(*c);
            c->execute(QStringLiteral("INSERT INTO saved (n, body) VALUES (NULL, ?)"),
                       {QString(2000, u'x')});
            t.commit();
        }
        c->close();
        return {};
    } catch (const DbError& e) {
        return {e.number(), e.text()};
    }
}

// Another program of the system with the database open, which saves as told.
class OtherProgram {
public:
    explicit OtherProgram(const QString& db) {
        m_process.start(QStringLiteral(DBPEER_PATH), {QStringLiteral("hold"), db});
    }
    ~OtherProgram() {
        m_process.kill();
        m_process.waitForFinished(30000);
    }
    QString save(int n) {
        m_process.write(QStringLiteral("save %1\n").arg(n).toUtf8());
        while (!m_process.canReadLine()) {
            if (!m_process.waitForReadyRead(30000))
                return {};
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }

private:
    QProcess m_process;
};

// The user this test runs as, whose disk quota counts.
QString userName() {
    const struct passwd* pw = ::getpwuid(::geteuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::geteuid());
}

}  // namespace

Q_DECLARE_METATYPE(Cause)

void TestDatabaseFileCause::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir().mkdir(folder()));
    const auto db = Connection::createSqliteFile(dbPath());
    db->execute(QStringLiteral("CREATE TABLE saved (n INTEGER PRIMARY KEY, body TEXT)"));
    db->execute(QStringLiteral("INSERT INTO saved (n) VALUES (1)"));
    db->close();
}

void TestDatabaseFileCause::cleanup() {
    // Modes taken away are given back, so that the folder can be removed.
    for (const QString& path : {folder(), dbPath(), dbPath() + "-wal", dbPath() + "-shm"}) {
        if (QFileInfo::exists(path))
            ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0755 : 0644);
    }
    m_dir.reset();
}

void TestDatabaseFileCause::causeIsNamed_data() {
    QTest::addColumn<Cause>("cause");
    QTest::addColumn<bool>("save");       // met by a save; else already by the opening read
    QTest::addColumn<int>("code");        // the engine's primary result code kept as the number
    QTest::addColumn<QString>("named");   // the text's beginning; %1 the file, %2 its folder
    QTest::addColumn<QString>("engine");  // the engine's words, in brackets at its end

    const QString readonly = QStringLiteral("attempt to write a readonly database");
    QTest::newRow("read-only company folder")
        << Cause::ReadOnlyFolder << false << 8
        << "The folder %2 of the company database cannot be written to (Permission denied): "
           "the programs keep the database's journal, its index and its lock file there. Give "
           "the users of the system write access to the folder, then start again."
        << readonly;
    QTest::newRow("read-only company file")
        << Cause::ReadOnlyFile << true << 8
        << "The company database file %1 is read-only (Permission denied): nothing can be "
           "saved into it. Give the users of the system write access to the file, then start "
           "again."
        << readonly;
    QTest::newRow("journal not writable")
        << Cause::JournalNotWritable << true << 8
        << "The journal file %1-wal of the company database cannot be written (Permission "
           "denied): nothing can be saved. Give the users of the system write access to it, "
           "then start again."
        << readonly;
    QTest::newRow("journal's index not writable")
        << Cause::IndexNotWritable << true << 8
        << "The file %1-shm, the index of the company database's journal, cannot be written "
           "(Permission denied): nothing can be saved. Give the users of the system write "
           "access to it, then start again."
        << readonly;
    QTest::newRow("full disk") << Cause::FullDisk << true << 13
                               << "The disk that holds the company database %1 is full: "
                                  "nothing more can be saved on it. Make room on it, then try "
                                  "again."
                               << "database or disk is full";
    QTest::newRow("missing file") << Cause::MissingFile << false << 14
                                  << "The company database file %1 does not exist."
                                  << "unable to open database file: '%1'";
    QTest::newRow("missing folder") << Cause::MissingFolder << false << 14
                                    << "The folder %2 of the company database does not exist."
                                    << "unable to open database file: '%1'";
    QTest::newRow("folder that cannot be entered")
        << Cause::FolderNotEnterable << false << 14
        << "The folder %2 of the company database cannot be entered (Permission denied): give "
           "the users of the system access to it, then start again."
        << "unable to open database file: '%1'";
    // Not the engine's "disk I/O error" of the read that met the cut: what may be lost.
    QTest::newRow("journal cut short under another program")
        << Cause::JournalCutUnderAnotherProgram << false << 10
        << "The journal file %1-wal of the company database was cut short or overwritten while "
           "this program had the database open. What was asked for could not be read, and "
           "nothing will be saved until the program is started again. What was saved into the "
           "journal since it was last written into the company database may be lost"
        << QString();
    // Told from its first bytes before the engine reads it, as the maintenance programs tell it.
    QTest::newRow("company file cut inside its first page")
        << Cause::FileCutShort << false << 26
        << "The file %1 is cut short: it holds 50 bytes, less than the first page of a database "
           "(4096 bytes). It is no company database any more, and nothing can be salvaged from "
           "it. It was left as it is. Put the company database back from its backup."
        << QString();
    // Not the engine's "disk I/O error": each sync of the save's commit fails as a failing disk
    // fails it, or one whose storage behind it is full.
    QTest::newRow("disk that fails a save's sync")
        << Cause::FailingDisk << true << 10
        << "The disk that holds the company database %1 failed to write it (Input/output error): "
           "the disk, or the storage behind it, is failing or has no room left. What was being "
           "saved may not be on the disk: have the disk checked, then check the documents saved "
           "last."
        << "disk I/O error";
    QTest::newRow("folder where the journal's index goes")
        << Cause::IndexIsAFolder << true << 8
        << "There is a folder %1-shm where the index of the company database's journal goes: the "
           "database engine cannot make that file, so nothing can be saved. Move the folder away "
           "(it is no part of the company database), then start again."
        << readonly;
    // No quota can be set up for a test: each write of the save fails as a used-up quota fails
    // it (EDQUOT), which is not a full disk.
    QTest::newRow("disk quota used up")
        << Cause::QuotaUsedUp << true << 10
        << "The disk quota of the user %3 is used up on the disk that holds the company database "
           "%1 (Disk quota exceeded): nothing more can be saved there, though the disk itself "
           "may have room. Make room within the quota or have it raised, then try again."
        << "disk I/O error";
}

void TestDatabaseFileCause::causeIsNamed() {
    QFETCH(Cause, cause);
    QFETCH(bool, save);
    QFETCH(int, code);
    QFETCH(QString, named);
    QFETCH(QString, engine);
    QString db = dbPath();
    QString dbFolder = folder();
    std::unique_ptr<OtherProgram> other;
    std::function<Fault()> beforeSave;
    Outcome outcome;
    if (cause == Cause::FullDisk) {
        // A disk of its own that the saves fill, in a child process; its answer is written
        // beside.
        const QString small = m_dir->filePath("small");
        QVERIFY(QDir().mkdir(small));
        db = small + "/tovandata.tdb";
        dbFolder = small;
        const QString said = m_dir->filePath("said");
        const std::optional<int> done = inSmallFolder(small, 256, [&]() -> int {
            if (!QFile::copy(dbPath(), db))
                return 10;
            Outcome last;
            for (int k = 0; k < 1000 && last.text.isEmpty(); ++k)
                last = attempt(db, true);
            QFile out(said);
            if (!out.open(QIODevice::WriteOnly))
                return 11;
            out.write(QByteArray::number(last.number) + '\n' + last.text.toUtf8());
            return 0;
        });
        if (!done)
            QSKIP("no file system of its own can be mounted here (needs a mount namespace)");
        QCOMPARE(*done, 0);
        QFile in(said);
        QVERIFY(in.open(QIODevice::ReadOnly));
        outcome.number = in.readLine().trimmed().toInt();
        outcome.text = QString::fromUtf8(in.readAll());
    } else {
        switch (cause) {
            case Cause::ReadOnlyFolder:
                setMode(folder(), 0555);
                break;
            case Cause::ReadOnlyFile:
                setMode(dbPath(), 0444);
                break;
            case Cause::JournalNotWritable:
            case Cause::IndexNotWritable:
                // The other program keeps both open, and in place.
                other = std::make_unique<OtherProgram>(dbPath());
                QCOMPARE(other->save(2), QStringLiteral("saved 2"));
                setMode(dbPath() + (cause == Cause::JournalNotWritable ? "-wal" : "-shm"), 0444);
                break;
            case Cause::MissingFile:
                QVERIFY(QFile::remove(dbPath()));
                break;
            case Cause::MissingFolder:
                dbFolder = folder() + "/moved";
                db = dbFolder + "/tovandata.tdb";
                break;
            case Cause::FolderNotEnterable:
                setMode(folder(), 0);
                break;
            case Cause::JournalCutUnderAnotherProgram: {
                other = std::make_unique<OtherProgram>(dbPath());
                const auto reader = Connection::sqliteFile(dbPath());
                // The other program saves last: what this one reads next is read from the
                // journal, past the cut.
                for (int n = 2; n < 30; ++n) {
                    reader->execute(QStringLiteral("INSERT INTO saved (n) VALUES (?)"), {100 + n});
                    QCOMPARE(other->save(n), QStringLiteral("saved %1").arg(n));
                }
                QFile journal(dbPath() + "-wal");
                QVERIFY(journal.open(QIODevice::ReadWrite));
                QVERIFY(journal.resize(journal.size() / 2));
                journal.close();
                try {
                    reader->query(QStringLiteral("SELECT COUNT(*), SUM(n) FROM saved"));
                } catch (const DbError& e) {
                    outcome = {e.number(), e.text()};
                }
                break;
            }
            case Cause::FileCutShort: {
                QFile file(dbPath());
                QVERIFY(file.open(QIODevice::ReadWrite));
                QVERIFY(file.resize(50));
                break;
            }
            case Cause::FailingDisk:
                beforeSave = [] {
                    disksyncs::failFileSyncs(EIO);
                    return Fault(nullptr, [](void*) { disksyncs::failFileSyncs(0); });
                };
                break;
            case Cause::IndexIsAFolder:
                QVERIFY(QDir().mkdir(dbPath() + "-shm"));
                break;
            case Cause::QuotaUsedUp: {
                if (!EngineWriteFault(EDQUOT).active())
                    QSKIP("the database engine's writes cannot be swapped here");
                beforeSave = [] { return Fault(std::make_shared<EngineWriteFault>(EDQUOT)); };
                break;
            }
            case Cause::FullDisk:
                break;
        }
        if (cause != Cause::JournalCutUnderAnotherProgram) {
            const otheruser::PermissionsHold permissions;
            outcome = attempt(db, save, beforeSave);
            // A read alone goes through where only saving is refused.
            if (save)
                QCOMPARE(attempt(db, false).text, QString());
        }
    }
    QVERIFY2(!outcome.text.isEmpty(), "the program was not refused");
    QCOMPARE(outcome.number & 0xff, code);
    const QString expected =
        QString(named).replace("%1", db).replace("%2", dbFolder).replace("%3", userName());
    QVERIFY2(outcome.text.startsWith(expected), qPrintable(outcome.text));
    if (!engine.isEmpty())
        QCOMPARE(outcome.text.mid(expected.size()),
                 " (" + QString(engine).replace("%1", db) + u')');
}

QTEST_GUILESS_MAIN(TestDatabaseFileCause)
#include "tst_databasefilecause.moc"
