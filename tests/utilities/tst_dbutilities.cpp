#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/CompanyFile.h"
#include "base/DatabaseMaintenance.h"
#include "base/FileAccess.h"
#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "tests/support/DiskSyncs.h"
#include "tests/support/MaintenanceFixtures.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/RenderPath.h"
#include "utilities/dbmender/Repair.h"
#include "utilities/dbshrink/Compaction.h"
#include "utilities/frame/MaintenanceWindow.h"
#include "utilities/frame/UtilityConfig.h"

using namespace fixtures;

namespace {

const QString kRepaired =
    QStringLiteral("Please restart Tovan.. \nIt's ok to run the Program on other workstations.");
const QString kCompacted =
    QStringLiteral("Please restart Tovan.. \nIt's ok to run the program on other workstations.");

// A program holding the database's shared lock, as every program of the system does while
// it has the file open.
class OpenElsewhere {
public:
    explicit OpenElsewhere(const QString& db) {
        m_holder.setProgram(QStringLiteral(LOCKHOLDER_PATH));
        m_holder.setArguments({db});
        m_holder.start();
        m_ok = m_holder.waitForStarted(10000) && m_holder.waitForReadyRead(10000) &&
               m_holder.readLine().trimmed() == "locked";
    }
    ~OpenElsewhere() {
        m_holder.write("\n");
        m_holder.closeWriteChannel();
        m_holder.waitForFinished(10000);
    }
    bool ok() const { return m_ok; }

private:
    QProcess m_holder;
    bool m_ok = false;
};

int blockCount(const QString& text, const QString& title) {
    return int(text.count(title));
}

// The first value of a statement's first row.
qint64 rowsWhere(const QString& path, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* stmt = nullptr;
    qint64 n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK &&
        sqlite3_step(stmt) == SQLITE_ROW)
        n = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return n;
}

}  // namespace

class TestDbUtilities : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = m_dir->filePath("tovandata.tdb");
        m_template = m_dir->filePath("veskdata.org");
        makeTemplate(m_template);
    }

    void repair_data();
    void repair();
    void noCompanyDatabaseLeftByteForByte_data();
    void noCompanyDatabaseLeftByteForByte();
    void soundFileWithJournalLeftByteForByte();
    void companyFolderOutOfReachIsNamed_data();
    void companyFolderOutOfReachIsNamed();
    void salvageNamesCopyAndLosses();
    void salvageOfAFileCutInsideItsLastPage();
    void salvageOnFullDiskLeavesNothing_data();
    void salvageOnFullDiskLeavesNothing();
    void repairRefusedWhileOpenElsewhere();
    void compaction();
    void compactionMissingFile();
    void compactionLeftoverCopy();
    void compactionOnAFailingDiskSaysSo();
    void copyOnAFullDiskLeavesNothing_data();
    void copyOnAFullDiskLeavesNothing();
    void compactionRefusedWhileOpenElsewhere();
    void compactionRenameFailureKeepsOriginal();
    void compactionKeepsWhoMayUseTheFile_data();
    void compactionKeepsWhoMayUseTheFile();
    void configForServerDatabase();
    void serverDatabaseChangesNothing();
    void windowRunsOnceAndOkEnds();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_db;
    QString m_template;
};

void TestDbUtilities::repair_data() {
    QTest::addColumn<QString>("state");
    QTest::newRow("sound") << "sound";
    QTest::newRow("damaged page") << "damaged";
    QTest::newRow("missing") << "missing";
}

void TestDbUtilities::repair() {
    QFETCH(QString, state);
    if (state != u"missing") {
        makeDatabase(m_db, 3000);
        if (state == u"damaged")
            damagePage(m_db);
    }
    const QByteArray original = digest(m_db);
    const QString text = Repair::run(m_db, m_template);
    const QString salvaged = m_dir->filePath("tovandata-salvaged.tdb");
    QCOMPARE(digest(m_db), original);
    if (state == u"sound") {
        QCOMPARE(text, kRepaired);
        QVERIFY(!QFileInfo::exists(salvaged));
        return;
    }
    if (state == u"missing") {
        QCOMPARE(text, QStringLiteral("Repair unsuccessful!\nError number: 3024\nCouldn't find "
                                      "file ") +
                           m_db);
        return;
    }
    QVERIFY(text.startsWith(QStringLiteral("Repair unsuccessful!\nError number: ")));
    if (state == u"damaged") {
        QVERIFY(blockCount(text, "Repair unsuccessful!") > 1);
        // One block right after the other: a description runs straight into the next title.
        QVERIFY(!text.contains("\n\nRepair unsuccessful!"));
    }
    QVERIFY(QFileInfo(salvaged).isFile());
    QVERIFY(text.contains(salvaged));
    QVERIFY(text.contains(m_db + QStringLiteral(" is kept")));
    if (state == u"damaged") {
        MaintenanceWindow window("Data Repairing Utility", [&text] { return text; });
        window.show();
        QTRY_VERIFY(window.ran());
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.grab().save(renderPath("dbmender-damaged.png"));
    }
}

enum class Utility { Repair, Compaction };
Q_DECLARE_METATYPE(Utility)

void TestDbUtilities::noCompanyDatabaseLeftByteForByte_data() {
    QTest::addColumn<Utility>("utility");
    QTest::addColumn<QString>("state");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("said");  // what the file is, after its path
    const QString left = QStringLiteral(" It was left as it is.");
    for (const Utility utility : {Utility::Repair, Utility::Compaction}) {
        const char* name = utility == Utility::Repair ? "dbmender" : "dbshrink";
        QTest::addRow("%s: empty", name)
            << utility << "empty" << 26
            << " is empty (0 bytes): it holds no company database, and nothing can be salvaged "
               "from it." +
                   left;
        QTest::addRow("%s: cut to 50 bytes", name)
            << utility << "cut" << 26
            << " is cut short: it holds 50 bytes, less than the first page of a database (4096 "
               "bytes). It is no company database any more, and nothing can be salvaged from "
               "it." +
                   left;
        QTest::addRow("%s: not a database", name)
            << utility << "text" << 26
            << " is not a database (it does not begin as a database file does): it is not a "
               "company database." +
                   left;
        QTest::addRow("%s: a database without tables", name)
            << utility << "no tables" << 26
            << " is a database without any table: it is not a company database." + left;
        QTest::addRow("%s: a database of another kind", name)
            << utility << "foreign" << 26
            << " is a database of another kind: none of the company database's tables is in "
               "it." +
                   left;
        QTest::addRow("%s: the journal of an unfinished change beside it", name)
            << utility << "unfinished change" << 8
            << " has beside it the journal %1-journal of a change that a program began and did "
               "not finish: the file reads only once that change is undone, which writes into "
               "it. Both were left as they are. Start the desktop program once, which undoes the "
               "change as it opens the company database, then run this again.";
    }
    // The repair salvages such a file (salvageNamesCopyAndLosses); the compaction refuses it.
    QTest::newRow("dbshrink: damaged, with its journal")
        << Utility::Compaction << "damaged with journal" << 11 << QString();
}

// Neither utility writes into a file before it knows it is a sound company database: what it
// was asked to work on is refused as what it is, and the folder is as it was, byte for byte
// (the engine's shared index beside a journal aside, whose content is the engine's own).
void TestDbUtilities::noCompanyDatabaseLeftByteForByte() {
    QFETCH(Utility, utility);
    QFETCH(QString, state);
    QFETCH(int, number);
    QFETCH(QString, said);
    if (state == u"empty") {
        writeBytes(m_db, {});
    } else if (state == u"cut") {
        makeDatabase(m_db, 100);
        cutTo(m_db, 50);
    } else if (state == u"text") {
        writeBytes(m_db, "[Access]\nDBName=tovandata.tdb\n");
    } else if (state == u"no tables") {
        run(m_db, "PRAGMA user_version = 7");
        QCOMPARE(QFileInfo(m_db).size(), 4096);
    } else if (state == u"foreign") {
        run(m_db, "CREATE TABLE songs (title TEXT); INSERT INTO songs VALUES ('a');");
    } else if (state == u"unfinished change") {
        makeDatabaseWithUnfinishedChange(m_db, 3000);
        said = said.arg(m_db);
    } else {
        makeDatabaseWithJournal(m_db, 3000);
        damagePage(m_db);
    }
    const QMap<QString, QByteArray> before = folderDigests(m_dir->path());
    const QString text = utility == Utility::Repair
                             ? Repair::run(m_db, m_template)
                             : Compaction::run(m_db, Compaction::renameFile, m_template);
    QCOMPARE(folderDigests(m_dir->path()), before);
    const QString title = utility == Utility::Repair
                              ? QStringLiteral("Repair unsuccessful!")
                              : QStringLiteral("Optimizing Data unsuccessful!");
    const QString numbered = title + QStringLiteral("\nError number: ");
    QVERIFY2(text.startsWith(numbered), qPrintable(text));
    QCOMPARE(text.mid(numbered.size()).section(u'\n', 0, 0).toInt() & 0xff, number);
    if (!said.isEmpty()) {
        QVERIFY2(text.contains(u'\n' + QStringLiteral("The file ") + m_db + said),
                 qPrintable(text));
        QVERIFY2(blockCount(text, title) == 1, qPrintable(text));
    } else {
        QVERIFY2(text.endsWith(QStringLiteral("\nThe file ") + m_db +
                               QStringLiteral(" was left as it is; the Data Repairing Utility "
                                              "salvages what of it still reads.")),
                 qPrintable(text));
    }
    QVERIFY(!text.contains(kRepaired) && !text.contains(kCompacted));
}

// A sound company file beside the journal of a program that was killed: the repair checks it
// with its journal and writes neither.
void TestDbUtilities::soundFileWithJournalLeftByteForByte() {
    makeDatabaseWithJournal(m_db, 500);
    const QMap<QString, QByteArray> before = folderDigests(m_dir->path());
    QVERIFY(before.contains("tovandata.tdb-wal"));
    QCOMPARE(Repair::run(m_db, m_template), kRepaired);
    QCOMPARE(folderDigests(m_dir->path()), before);
    // What the journal holds is part of the database that was checked.
    QCOMPARE(count(m_db, "note"), 3);
}

void TestDbUtilities::companyFolderOutOfReachIsNamed_data() {
    QTest::addColumn<Utility>("utility");
    QTest::addColumn<int>("mode");  // of the company folder
    QTest::addColumn<QString>("said");
    const QString readOnly = QStringLiteral(
        " of the company database cannot be written to (Permission denied): the programs keep "
        "the database's journal, its index and its lock file there. Give the users of the system "
        "write access to the folder, then start again.");
    const QString closed = QStringLiteral(
        " of the company database cannot be entered (Permission denied): give the users of the "
        "system access to it, then start again.");
    QTest::newRow("dbmender: read-only folder") << Utility::Repair << 0500 << readOnly;
    QTest::newRow("dbshrink: read-only folder") << Utility::Compaction << 0500 << readOnly;
    // Not "Couldn't find file": the file may well be there.
    QTest::newRow("dbmender: folder that cannot be entered") << Utility::Repair << 0600 << closed;
    QTest::newRow("dbshrink: folder that cannot be entered")
        << Utility::Compaction << 0600 << closed;
}

// A company folder without write access, or one that cannot be entered, is named as such, not as
// a database another program has open or a file that is not there.
void TestDbUtilities::companyFolderOutOfReachIsNamed() {
    QFETCH(Utility, utility);
    QFETCH(int, mode);
    QFETCH(QString, said);
    makeDatabase(m_db, 100);
    const QMap<QString, QByteArray> before = folderDigests(m_dir->path());
    const QByteArray folder = QFile::encodeName(m_dir->path());
    QCOMPARE(::chmod(folder.constData(), mode_t(mode)), 0);
    QString text;
    {
        const otheruser::PermissionsHold permissions;
        text = utility == Utility::Repair ? Repair::run(m_db, m_template) : Compaction::run(m_db);
    }
    QCOMPARE(::chmod(folder.constData(), 0700), 0);
    QCOMPARE(folderDigests(m_dir->path()), before);
    const QString title = utility == Utility::Repair
                              ? QStringLiteral("Repair unsuccessful!")
                              : QStringLiteral("Optimizing Data unsuccessful!");
    QCOMPARE(text,
             title + QStringLiteral("\nError number: 14\nThe folder ") + m_dir->path() + said);
}

// A salvage copies what still reads of a damaged file and its journal into a copy beside it,
// without the empty company database's placeholder rows where the company's own are; the text
// names the copy, each table that lost rows and how many, and how to go on with the copy; the
// damaged file and its journal stay as they were.
void TestDbUtilities::salvageNamesCopyAndLosses() {
    makeDatabaseWithJournal(m_db, 3000);
    damagePage(m_db);
    const QString ini = m_dir->filePath("veskacc.ini");
    IniFile::write(ini, "Access", "DBName", m_db);
    const QByteArray db = digest(m_db);
    const QByteArray journal = digest(m_db + "-wal");
    const QString text = Repair::runConfigured(m_dir->path());
    QCOMPARE(digest(m_db), db);
    QCOMPARE(digest(m_db + "-wal"), journal);

    const QString salvaged = m_dir->filePath("tovandata-salvaged.tdb");
    QVERIFY(QFileInfo(salvaged).isFile());
    QVERIFY(!QFileInfo::exists(salvaged + ".part"));
    QVERIFY(DatabaseMaintenance::check(salvaged).isEmpty());
    const qint64 items = count(salvaged, "item");
    QVERIFY(items > 0 && items < 3000);
    // The company's rows only, those of the journal with them; the template's own table kept.
    QCOMPARE(count(salvaged, "note"), 3);
    QCOMPARE(rowsWhere(salvaged, "SELECT COUNT(*) FROM item WHERE uid = 'TEMPLATE'"), 0);
    QCOMPARE(rowsWhere(salvaged, "SELECT COUNT(*) FROM note WHERE body = 'placeholder'"), 0);
    QCOMPARE(rowsWhere(salvaged, "SELECT COUNT(*) FROM note WHERE body = 'in the journal'"), 1);
    QCOMPARE(rowsWhere(salvaged, "SELECT COUNT(*) FROM item WHERE descr = 'changed'"), 1);
    QCOMPARE(count(salvaged, "fixed"), 1);

    const QLocale english(QLocale::English);
    QVERIFY2(text.startsWith("Repair unsuccessful!\nError number: "), qPrintable(text));
    QVERIFY2(text.contains(QStringLiteral("\nThe %1 rows that could still be read are in the "
                                          "salvaged copy %2. The damaged file %3 and its journal "
                                          "%3-wal are kept as they were.")
                               .arg(english.toString(items + 3), salvaged, m_db)),
             qPrintable(text));
    // Every row lost lies between the last read from either end: with rowids one after the
    // other, the bound is the count.
    QVERIFY2(text.contains(QStringLiteral("\nTables that lost rows:\n- item: %1 rows kept, at most "
                                          "%2 rows lost\n")
                               .arg(english.toString(items), english.toString(3000 - items))),
             qPrintable(text));
    QVERIFY2(!text.contains("- note:"), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("\nTo work on with the salvaged copy: end the programs "
                                          "of the system on every workstation, then set DBName in "
                                          "section [Access] of %1 to %2 (and so on every "
                                          "workstation whose veskacc.ini names %3).")
                               .arg(ini, salvaged, m_db)),
             qPrintable(text));
    // Done as it says, the next start opens the copy.
    IniFile::write(ini, "Access", "DBName", salvaged);
    QCOMPARE(Repair::runConfigured(m_dir->path()), kRepaired);
    MaintenanceWindow window("Data Repairing Utility", [&text] { return text; });
    window.show();
    QTRY_VERIFY(window.ran());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.grab().save(renderPath("dbmender-salvaged.png"));
    // Its end, where the copy and the way on with it are told, is reached by scrolling.
    auto* box = window.findChild<QScrollArea*>();
    QVERIFY(box);
    QTRY_VERIFY_WITH_TIMEOUT(box->verticalScrollBar()->isVisible(), 30000);
    box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
    window.grab().save(renderPath("dbmender-salvaged-end.png"));
}

// A file cut inside its last page reads to its end, the cells past the cut zeroed (rows without
// their values, out of their table's order): each is left out of the copy and counted with its
// table, never dropped without a word; the tables the cut did not reach lose nothing.
void TestDbUtilities::salvageOfAFileCutInsideItsLastPage() {
    const char* payments =
        "CREATE TABLE pay (transnum TEXT NOT NULL PRIMARY KEY, amount NUMERIC NOT NULL DEFAULT 0, "
        "memo TEXT);";
    run(m_template, payments);
    makeDatabase(m_db, 100);
    run(m_db, payments);
    run(m_db,
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "INSERT INTO pay SELECT printf('P%06d', i), i * 1.25, hex(randomblob(20)) FROM n;");
    cutTo(m_db, QFileInfo(m_db).size() - 1500);
    const QString text = Repair::run(m_db, m_template);
    const QString salvaged = m_dir->filePath("tovandata-salvaged.tdb");
    QVERIFY2(QFileInfo(salvaged).isFile(), qPrintable(text));
    const qint64 kept = count(salvaged, "pay");
    QVERIFY(kept > 2900 && kept < 3000);
    QCOMPARE(rowsWhere(salvaged, "SELECT COUNT(*) FROM pay WHERE transnum LIKE 'P%'"), kept);
    const QLocale english(QLocale::English);
    // Every row the cut took read back as one without its values.
    QVERIFY2(text.contains(QStringLiteral("\nTables that lost rows:\n- pay: %1 rows kept, %2 rows "
                                          "read back damaged and left out\n")
                               .arg(english.toString(kept), english.toString(3000 - kept))),
             qPrintable(text));
    QVERIFY2(!text.contains("- item:") && !text.contains("- note:"), qPrintable(text));
    QCOMPARE(count(salvaged, "item"), 100);
}

// A salvage whose copy does not fit on the disk leaves no part of it, keeps the damaged file
// and says that the disk is full.
void TestDbUtilities::salvageOnFullDiskLeavesNothing_data() {
    QTest::addColumn<int>("room");  // kilobytes beside the damaged file and the template
    QTest::newRow("room for the template, not for the rows") << 48;
    QTest::newRow("no room for the template") << 4;
}

void TestDbUtilities::salvageOnFullDiskLeavesNothing() {
    QFETCH(int, room);
    makeDatabase(m_db, 3000);
    damagePage(m_db);
    const QString small = m_dir->filePath("small");
    QVERIFY(QDir().mkdir(small));
    // Room for the damaged file, the template and a few kilobytes more, not for the copy.
    const int kilobytes =
        int((QFileInfo(m_db).size() + QFileInfo(m_template).size()) / 1024) + room;
    const QString db = small + "/tovandata.tdb";
    const QString templ = small + "/veskdata.org";
    const std::optional<int> outcome = inSmallFolder(small, kilobytes, [&]() -> int {
        if (!QFile::copy(m_db, db) || !QFile::copy(m_template, templ))
            return 10;
        const QByteArray original = digest(db);
        const QString text = Repair::run(db, templ);
        const QString salvaged = small + "/tovandata-salvaged.tdb";
        const QString full = QStringLiteral(
                                 "Repair unsuccessful!\nError number: 13\nThe salvaged copy %1 "
                                 "could not be written: the disk is full (")
                                 .arg(salvaged);
        if (!text.contains(full))
            return 11;
        if (!text.endsWith(QStringLiteral("\nThe damaged file %1 is kept as it was.").arg(db)))
            return 12;
        if (digest(db) != original)
            return 13;
        if (QDir(small).entryList(QDir::Files | QDir::Hidden) !=
            QStringList({"tovandata.tdb", "veskdata.org"}))
            return 14;
        return 0;
    });
    if (!outcome)
        QSKIP("no file system of its own can be mounted here (needs a mount namespace)");
    QCOMPARE(*outcome, 0);
}

void TestDbUtilities::repairRefusedWhileOpenElsewhere() {
    makeDatabase(m_db, 10);
    OpenElsewhere other(m_db);
    QVERIFY(other.ok());
    const QString text = Repair::run(m_db, m_template);
    QVERIFY(text.startsWith("Repair unsuccessful!\nError number: "));
    QVERIFY(text.contains("is open in another program"));
}

void TestDbUtilities::compaction() {
    makeDatabase(m_db, 3000);
    run(m_db, "PRAGMA journal_mode=WAL; DELETE FROM item WHERE rowid % 4 <> 0");
    const qint64 before = QFileInfo(m_db).size() + QFileInfo(m_db + "-wal").size();
    const qint64 items = count(m_db, "item");
    QCOMPARE(Compaction::run(m_db), kCompacted);
    QVERIFY(QFileInfo(m_db).size() < before / 2);
    QVERIFY(DatabaseMaintenance::check(m_db).isEmpty());
    QCOMPARE(count(m_db, "item"), items);
    QCOMPARE(count(m_db, "note"), 2);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList({"tovandata.tdb", "veskdata.org"}));
}

void TestDbUtilities::compactionMissingFile() {
    const QString text = Compaction::run(m_db);
    QCOMPARE(text.split(u'\n'), QStringList({"Optimizing Data unsuccessful!", "Error number: 3024",
                                             "Couldn't find file " + m_db}));
}

void TestDbUtilities::compactionLeftoverCopy() {
    makeDatabase(m_db, 100);
    const QString copy = m_dir->filePath("tovandb.cdb");
    // What a compaction killed part-way leaves: the first half of its copy.
    DatabaseMaintenance::compactInto(m_db, copy);
    QVERIFY(QFile::resize(copy, QFileInfo(copy).size() / 2));
    const QByteArray left = digest(copy);
    const QByteArray original = digest(m_db);
    const QString text = Compaction::run(m_db);
    const QStringList lines = text.split(u'\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0), QStringLiteral("Optimizing Data unsuccessful!"));
    QVERIFY(lines.at(1).startsWith("Error number: "));
    QCOMPARE(lines.at(2), "output file already exists: " + copy);
    QCOMPARE(lines.at(3), QStringLiteral("It is the copy of a compaction that did not finish or "
                                         "is still running; it may be removed once no "
                                         "compaction is running."));
    QCOMPARE(digest(m_db), original);
    QCOMPARE(digest(copy), left);

    MaintenanceWindow window("Data Optimizing Utility", [&text] { return text; });
    window.show();
    QTRY_VERIFY(window.ran());
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The text is longer than the box: it scrolls inside it.
    auto* box = window.findChild<QScrollArea*>();
    QVERIFY(box);
    QTRY_VERIFY_WITH_TIMEOUT(box->verticalScrollBar()->isVisible(), 30000);
    window.grab().save(renderPath("dbshrink-leftover.png"));

    // Once the file is removed, the next run compacts.
    QVERIFY(QFile::remove(copy));
    QCOMPARE(Compaction::run(m_db), kCompacted);
    QVERIFY(!QFileInfo::exists(copy));
}

// A compaction whose disk fails its syncs (a failing disk, or a device whose storage behind it is
// full) names the failing disk, not the engine's "disk I/O error", and leaves the database as it
// was and no copy beside it.
void TestDbUtilities::compactionOnAFailingDiskSaysSo() {
    makeDatabase(m_db, 3000);
    run(m_db, "DELETE FROM item WHERE rowid % 2 = 0");
    const QByteArray original = digest(m_db);
    disksyncs::failFileSyncs(EIO);
    const QString text = Compaction::run(m_db);
    disksyncs::failFileSyncs(0);
    QVERIFY2(text.startsWith("Optimizing Data unsuccessful!\nError number: 1034\nThe disk that "
                             "holds the company database " +
                             m_db +
                             " failed to write it (Input/output error): the disk, or the storage "
                             "behind it, is failing or has no room left."),
             qPrintable(text));
    QVERIFY2(text.endsWith(" (disk I/O error)"), qPrintable(text));
    QCOMPARE(digest(m_db), original);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList({"tovandata.tdb", "veskdata.org"}));
}

void TestDbUtilities::copyOnAFullDiskLeavesNothing_data() {
    QTest::addColumn<bool>("backup");  // the desktop's backup onto another disk, else dbshrink
    QTest::newRow("backup onto another disk that is full") << true;
    QTest::newRow("compaction on the company database's full disk") << false;
}

// A copy of the company database that the disk cannot take (the backup, the compaction's copy)
// leaves nothing of itself, the database as it was, and says which disk is full.
void TestDbUtilities::copyOnAFullDiskLeavesNothing() {
    QFETCH(bool, backup);
    // Larger than the engine's page cache, so that the copy spills into the file and its journal
    // before the disk is found full.
    makeDatabase(m_db, 12000);
    const QString small = m_dir->filePath("small");
    QVERIFY(QDir().mkdir(small));
    // Room for a tenth of the copy (beside the database itself where the copy goes beside it).
    const int size = int(QFileInfo(m_db).size() / 1024);
    const int kilobytes = size / 10 + (backup ? 0 : size);
    const std::optional<int> outcome = inSmallFolder(small, kilobytes, [&]() -> int {
        const QString db = backup ? m_db : small + "/tovandata.tdb";
        if (!backup && !QFile::copy(m_db, db))
            return 10;
        const QByteArray original = digest(db);
        const QString text =
            backup ? CompanyFile::copy(db, small + "/backup.tbk") : Compaction::run(db);
        const QString full = backup ? FileMoves::causeText(ENOSPC, small)
                                    : "The disk that holds the company database " + db + " is full";
        if (!text.contains(full)) {
            qWarning("%s", qPrintable(text));
            return 11;
        }
        if (digest(db) != original)
            return 12;
        const QStringList left = QDir(small).entryList(QDir::Files | QDir::Hidden);
        if (left != (backup ? QStringList() : QStringList{"tovandata.tdb"})) {
            qWarning("%s", qPrintable(left.join(", ")));
            return 13;
        }
        return 0;
    });
    if (!outcome)
        QSKIP("no file system of its own can be mounted here (needs a mount namespace)");
    QCOMPARE(*outcome, 0);
}

void TestDbUtilities::compactionRefusedWhileOpenElsewhere() {
    makeDatabase(m_db, 100);
    const QByteArray original = digest(m_db);
    OpenElsewhere other(m_db);
    QVERIFY(other.ok());
    const QString text = Compaction::run(m_db);
    QVERIFY(text.startsWith("Optimizing Data unsuccessful!\nError number: "));
    QVERIFY(text.contains("is open in another program"));
    QCOMPARE(digest(m_db), original);
    QVERIFY(!QFileInfo::exists(m_dir->filePath("tovandb.cdb")));
}

void TestDbUtilities::compactionRenameFailureKeepsOriginal() {
    makeDatabase(m_db, 500);
    run(m_db, "DELETE FROM item WHERE rowid % 2 = 0");
    const QByteArray original = digest(m_db);
    const QString text =
        Compaction::run(m_db, [](const QString&, const QString&) { return false; });
    QVERIFY(text.startsWith("Optimizing Data unsuccessful!\nError number: "));
    QCOMPARE(digest(m_db), original);
    QCOMPARE(count(m_db, "item"), 250);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files),
             QStringList({"tovandata.tdb", "veskdata.org"}));
}

namespace {

// An access list that gives one more user (postgres's uid here, any other would do) the file:
// the owner, that user, the group and the mask read and write, others nothing.
QByteArray aclForOneMoreUser(uid_t user) {
    QByteArray acl;
    const auto word32 = [&acl](quint32 v) {
        for (int i = 0; i < 4; ++i)
            acl.append(char((v >> (8 * i)) & 0xff));
    };
    const auto entry = [&](quint16 tag, quint16 perm, quint32 id) {
        acl.append(char(tag & 0xff)).append(char(tag >> 8));
        acl.append(char(perm & 0xff)).append(char(perm >> 8));
        word32(id);
    };
    constexpr quint32 kUndefined = 0xffffffff;
    word32(2);                   // the version of the list's format
    entry(0x01, 6, kUndefined);  // the owner
    entry(0x02, 6, user);        // one more user
    entry(0x04, 6, kUndefined);  // the group
    entry(0x10, 6, kUndefined);  // the mask
    entry(0x20, 0, kUndefined);  // others
    return acl;
}

}  // namespace

void TestDbUtilities::compactionKeepsWhoMayUseTheFile_data() {
    QTest::addColumn<uint>("owner");
    QTest::addColumn<uint>("group");
    QTest::addColumn<uint>("mode");
    QTest::addColumn<bool>("acl");
    QTest::addColumn<bool>("asOther");  // compacted by the other user (nobody), else by root
    QTest::addColumn<int>("number");    // 0: compacted
    QTest::addColumn<QString>("said");  // what the refusal says after the file's path
    const uint root = 0;
    const uint nobody = otheruser::kUid;
    const uint nogroup = otheruser::kGid;
    QTest::newRow("group-shared, another user's, compacted by root")
        << nobody << nogroup << 0660u << false << false << 0 << QString();
    QTest::newRow("group-shared with an access list, compacted by root")
        << root << nogroup << 0660u << true << false << 0 << QString();
    QTest::newRow("group-shared, the compacting user's own")
        << nobody << nogroup << 0660u << false << true << 0 << QString();
    QTest::newRow("group-shared, another user's, compacted by a plain user")
        << root << nogroup << 0660u << false << true << 3
        << " was left as it is (owner root, group nogroup, rw-rw----): its compacted copy would "
           "take its place with the owner, group and mode of the user who compacts, and it "
           "belongs to the user root, and the user nobody cannot give a file another owner than "
           "itself. Run the compaction as the file's owner (a member of its group) or as root.";
    QTest::newRow("of a group the compacting user is no member of")
        << nobody << root << 0660u << false << true << 3
        << " was left as it is (owner nobody, group root, rw-rw----): its compacted copy would "
           "take its place with the owner, group and mode of the user who compacts, and it "
           "belongs to the group root, of which the user nobody is no member. Run the "
           "compaction as the file's owner (a member of its group) or as root.";
    const QString readOnly =
        " is read-only (owner %1, group %2, r--r--r--): it was left as it is. A compaction "
        "writes the file anew, which its mode forbids; if it is to be compacted, make it "
        "writable for the users of the system first.";
    QTest::newRow("read-only, compacted by root")
        << root << root << 0444u << false << false << 8 << readOnly.arg("root", "root");
    QTest::newRow("read-only, the compacting user's own")
        << nobody << nogroup << 0444u << false << true << 8 << readOnly.arg("nobody", "nogroup");
    QTest::newRow("not writable by the compacting user")
        << root << nogroup << 0640u << false << true << 8
        << " cannot be written by the user nobody (owner root, group nogroup, rw-r-----): it "
           "was left as it is. Run the compaction as a user who may write it.";
}

// The compacted copy takes the company file's place with the file's owner, group, mode and
// access list, or the file is not compacted: refused before anything is written, byte for byte
// as it was, with the reason: a file no one may write (a read-only file stays read-only), one the
// user who compacts may not write, one whose owner or group that user cannot give a file.
void TestDbUtilities::compactionKeepsWhoMayUseTheFile() {
    QFETCH(uint, owner);
    QFETCH(uint, group);
    QFETCH(uint, mode);
    QFETCH(bool, acl);
    QFETCH(bool, asOther);
    QFETCH(int, number);
    QFETCH(QString, said);
    if (::geteuid() != 0)
        QSKIP("Files of other users and groups are made as root only.");
    const otheruser::ReachableFolder reachable;
    QVERIFY2(reachable.isValid(), qPrintable(reachable.error()));
    // The company folder, the other user's to write in.
    const QString folder = reachable.filePath("company");
    QVERIFY(QDir().mkdir(folder));
    QCOMPARE(::chown(QFile::encodeName(folder).constData(), otheruser::kUid, otheruser::kGid), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
    const QString db = folder + "/tovandata.tdb";
    makeDatabase(db, 3000);
    run(db, "DELETE FROM item WHERE rowid % 4 <> 0");
    const QByteArray native = QFile::encodeName(db);
    QCOMPARE(::chown(native.constData(), owner, group), 0);
    QCOMPARE(::chmod(native.constData(), mode), 0);
    const QByteArray list = acl ? aclForOneMoreUser(101) : QByteArray();
    if (acl && ::setxattr(native.constData(), "system.posix_acl_access", list.constData(),
                          size_t(list.size()), 0) != 0)
        QSKIP("The file system of the temporary folder keeps no access lists.");
    QString error;
    const std::optional<FileAccess::Access> before = FileAccess::of(db, &error);
    QVERIFY2(before, qPrintable(error));
    QCOMPARE(before->acl, list);
    const QMap<QString, QByteArray> digests = folderDigests(folder);
    const qint64 items = count(db, "item");
    const qint64 size = QFileInfo(db).size();

    QString text;
    if (asOther) {
        const std::optional<QByteArray> out =
            otheruser::run([&db] { return Compaction::run(db).toUtf8(); });
        QVERIFY(out);
        text = QString::fromUtf8(*out);
    } else {
        text = Compaction::run(db);
    }
    const std::optional<FileAccess::Access> after = FileAccess::of(db, &error);
    QVERIFY2(after, qPrintable(error));
    QCOMPARE(after->owner, before->owner);
    QCOMPARE(after->group, before->group);
    QCOMPARE(after->mode, before->mode);
    QCOMPARE(after->acl, before->acl);
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"tovandata.tdb"});
    if (number == 0) {
        QCOMPARE(text, kCompacted);
        QVERIFY(QFileInfo(db).size() < size / 2);
        QCOMPARE(count(db, "item"), items);
    } else {
        QCOMPARE(text, QStringLiteral("Optimizing Data unsuccessful!\nError number: %1\n"
                                      "The company database ")
                               .arg(number) +
                           db + said);
        QCOMPARE(folderDigests(folder), digests);
        if (number == 3 && owner == 0) {
            // The longest of the reasons, as the window shows it.
            MaintenanceWindow window("Data Optimizing Utility", [&text] { return text; });
            window.show();
            QTRY_VERIFY(window.ran());
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Longer than the box: it scrolls inside it.
            auto* box = window.findChild<QScrollArea*>();
            QVERIFY(box);
            QTRY_VERIFY_WITH_TIMEOUT(box->verticalScrollBar()->isVisible(), 30000);
            window.grab().save(renderPath("dbshrink-owner.png"));
        }
    }
}

void TestDbUtilities::configForServerDatabase() {
    const QString ini = m_dir->filePath("veskacc.ini");
    IniFile::write(ini, "Access", "DBName", m_db);
    QVERIFY(!UtilityConfig::read(m_dir->path() + u'/').serverDatabase);
    IniFile::write(ini, "Access", "DBType", "1");
    const UtilityConfig config = UtilityConfig::read(m_dir->path() + u'/');
    QVERIFY(config.found);
    QVERIFY(config.serverDatabase);
    QCOMPARE(config.dbName, m_db);
}

void TestDbUtilities::serverDatabaseChangesNothing() {
    // DBName names a damaged file with space to gain: neither utility may touch it.
    makeDatabase(m_db, 500);
    run(m_db, "DELETE FROM item");
    damagePage(m_db);
    const QString ini = m_dir->filePath("veskacc.ini");
    IniFile::write(ini, "Access", "DBName", m_db);
    IniFile::write(ini, "Access", "DBType", "1");
    const QByteArray original = digest(m_db);
    const QStringList files = QDir(m_dir->path()).entryList(QDir::Files);
    QCOMPARE(Repair::runConfigured(m_dir->path()), UtilityText::serverMaintainsItself());
    QCOMPARE(Compaction::runConfigured(m_dir->path()), UtilityText::serverMaintainsItself());
    QCOMPARE(digest(m_db), original);
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files), files);
}

void TestDbUtilities::windowRunsOnceAndOkEnds() {
    int runs = 0;
    MaintenanceWindow window("Data Repairing Utility", [&runs] {
        ++runs;
        return kRepaired;
    });
    auto* ok = window.findChild<QPushButton*>("Command1");
    auto* label = window.findChild<QLabel*>("Label1");
    QVERIFY(ok && label);
    QVERIFY(!ok->isEnabled());
    window.show();
    QTRY_COMPARE(runs, 1);
    QCOMPARE(label->text(), kRepaired);
    QVERIFY(ok->isEnabled());
    window.hide();
    window.show();
    // The run the show queued comes before this call: once it is made, the window has looked.
    bool looked = false;
    QTimer::singleShot(0, &window, [&looked] { looked = true; });
    QTRY_VERIFY_WITH_TIMEOUT(looked, 30000);
    QCOMPARE(runs, 1);
    window.grab().save(renderPath("dbmender.png"));
    QTest::mouseClick(ok, Qt::LeftButton);
    QVERIFY(!window.isVisible());
}

QTEST_MAIN(TestDbUtilities)
#include "tst_dbutilities.moc"
