#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "base/DatabaseMaintenance.h"
#include "base/IniFile.h"
#include "tests/support/MaintenanceFixtures.h"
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
    void repairRefusedWhileOpenElsewhere();
    void compaction();
    void compactionMissingFile();
    void compactionLeftoverCopy();
    void compactionRefusedWhileOpenElsewhere();
    void compactionRenameFailureKeepsOriginal();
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
    QTest::newRow("not a database") << "garbage";
    QTest::newRow("missing") << "missing";
}

void TestDbUtilities::repair() {
    QFETCH(QString, state);
    if (state == u"garbage") {
        writeGarbage(m_db);
    } else if (state != u"missing") {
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
