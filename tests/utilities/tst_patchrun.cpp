#include <sodium.h>
#include <sys/stat.h>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "base/DatabaseLockFile.h"
#include "base/IniFile.h"
#include "base/ProgramInfo.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "utilities/patchrun/Form1.h"
#include "utilities/patchrun/ProgramUpdate.h"
#include "utilities/patchrun/UpdateManifest.h"

namespace {

struct KeyPair {
    QByteArray publicKey;
    QByteArray secretKey;
    KeyPair() {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        unsigned char sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        publicKey = QByteArray(reinterpret_cast<char*>(pk), sizeof pk);
        secretKey = QByteArray(reinterpret_cast<char*>(sk), sizeof sk);
    }
};

QByteArray sha256(const QByteArray& data) {
    return QCryptographicHash::hash(data, QCryptographicHash::Sha256);
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every entry under a folder with its content (a link by its target).
QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        entries[path] = info.isSymLink() ? info.symLinkTarget().toUtf8()
                        : info.isDir()   ? QByteArray("dir")
                                         : readFile(path);
    }
    return entries;
}

const QStringList kReports = {"custlist", "itemlist", "custlabel"};

}  // namespace

class TestPatchrun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void installsExactlyTheListedFiles();
    void reportProgramsPlacedGoIntoTheCatalogue();
    void refusals_data();
    void refusals();
    void nameListedTwiceIsRefused_data();
    void nameListedTwiceIsRefused();
    void failedMovePutsBackOnlyTheOriginals_data();
    void failedMovePutsBackOnlyTheOriginals();
    void missingConfigurationEndsTheProgram();
    void formLooksRight();

private:
    // Writes the four program files, the files the manifest does not list, the manifest
    // and its signature.
    void writeUpdate(const QString& version = "1.2.0");
    void writeManifest(const QList<UpdateManifest::Entry>& entries);
    ProgramUpdate::Settings settings() const;

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_db;
    QString m_update;
    KeyPair m_key;
    QList<UpdateManifest::Entry> m_entries;
};

void TestPatchrun::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_program = m_dir->filePath("program");
    m_db = m_dir->filePath("data/tovandata.tdb");
    m_update = m_dir->filePath("data/tovanupd");
    QVERIFY(QDir().mkpath(m_program + "/Reports"));
    QVERIFY(QDir().mkpath(m_update));
    writeFile(m_db, "database");
    writeFile(m_program + "/ledgerdesk", "old desktop");
    writeFile(m_program + "/Reports/custlist", "old list");
    IniFile::write(m_program + "/veskacc.ini", "Access", "DBName", m_db);
}

void TestPatchrun::writeUpdate(const QString& version) {
    const QList<std::pair<QString, QByteArray>> files = {{"ledgerdesk", "new desktop"},
                                                         {"libbizserver.so", "new library"},
                                                         {"custlist", "new customer list"},
                                                         {"itemlist", "new item list"}};
    m_entries.clear();
    for (const auto& [name, content] : files) {
        writeFile(m_update + u'/' + name, content);
        m_entries.append({name, sha256(content)});
    }
    writeFile(m_update + "/notes.txt", "notes");
    writeFile(m_update + "/araged.txt", "a report's text");
    writeFile(m_update + "/LEDGERDESK", "an upper-case desktop");
    const UpdateManifest manifest{version, m_entries};
    writeFile(m_update + "/manifest", manifest.text());
    writeFile(m_update + "/manifest.sig", UpdateSignature::sign(manifest.text(), m_key.secretKey));
}

void TestPatchrun::writeManifest(const QList<UpdateManifest::Entry>& entries) {
    const UpdateManifest manifest{"1.2.0", entries};
    writeFile(m_update + "/manifest", manifest.text());
    writeFile(m_update + "/manifest.sig", UpdateSignature::sign(manifest.text(), m_key.secretKey));
}

ProgramUpdate::Settings TestPatchrun::settings() const {
    ProgramUpdate::Settings s;
    s.programFolder = m_program;
    s.dbName = m_db;
    s.publicKey = m_key.publicKey;
    s.reportIds = kReports;
    return s;
}

void TestPatchrun::installsExactlyTheListedFiles() {
    writeUpdate();
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(outcome.message, QStringLiteral("Update Completed! 4 Out of 4 files updated. It's OK "
                                             "to use Quillory Program!"));
    QCOMPARE(outcome.ignored, QStringList({"LEDGERDESK", "araged.txt", "notes.txt"}));
    const QStringList targets = {"ledgerdesk", "libbizserver.so", "Reports/custlist",
                                 "Reports/itemlist"};
    for (int i = 0; i < targets.size(); ++i) {
        const QString path = m_program + u'/' + targets.at(i);
        QCOMPARE(sha256(readFile(path)), m_entries.at(i).sha256);
        struct stat st {};
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
        QCOMPARE(int(st.st_mode & 07777), 0755);
    }
    QStringList left = QDir(m_program).entryList(QDir::Files | QDir::Hidden);
    QCOMPARE(left,
             QStringList({"installed.manifest", "ledgerdesk", "libbizserver.so", "veskacc.ini"}));
    QCOMPARE(QDir(m_program + "/Reports").entryList(QDir::Files | QDir::Hidden),
             QStringList({"custlist", "itemlist"}));
    QCOMPARE(ProgramUpdate::installedVersion(m_program), QString("1.2.0"));
}

// Where the Reports folder has the catalogue of its programs' records, the report programs the
// update placed there are read into it.
void TestPatchrun::reportProgramsPlacedGoIntoTheCatalogue() {
    const QString reports = m_program + "/Reports";
    QVERIFY(programinfo::updateCatalogue(reports, {"custlist"}, true));
    writeUpdate();
    ProgramInfo info;
    info.comments = "AR";
    info.fileDescription = "Customer List";
    info.productName = "01";
    info.companyName = "General";
    const QByteArray list = "new customer list " + programinfo::encode(info);
    writeFile(m_update + "/custlist", list);
    m_entries[2].sha256 = sha256(list);
    writeManifest(m_entries);
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QFile file(reports + u'/' + QLatin1String(programinfo::kCatalogueName));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject programs =
        QJsonDocument::fromJson(file.readAll()).object().value("programs").toObject();
    QCOMPARE(programs.keys(), QStringList({"custlist", "itemlist"}));
    const QJsonObject custlist = programs.value("custlist").toObject();
    QCOMPARE(custlist.value("size").toInteger(), qint64(list.size()));
    QCOMPARE(custlist.value("record").toObject().value("FileDescription").toString(),
             QString("Customer List"));
    QCOMPARE(programs.value("itemlist").toObject().value("size").toInteger(),
             QFileInfo(reports + "/itemlist").size());
    const QList<programinfo::ReadResult> read =
        programinfo::readPrograms(reports, {"custlist", "itemlist"});
    QCOMPARE(read.at(0).info.fileDescription, std::optional<QString>("Customer List"));
    QCOMPARE(read.at(1).status, programinfo::ReadStatus::NoRecord);
    QCOMPARE(QDir(reports).entryList(QDir::Files | QDir::Hidden),
             QStringList({"custlist", "itemlist", programinfo::kCatalogueName}));
}

void TestPatchrun::refusals_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("named");  // what the message names
    QTest::newRow("tampered file") << "tampered"
                                   << "Updating " + QString("%P/Reports/custlist");
    QTest::newRow("bad signature") << "badsig"
                                   << "signature";
    QTest::newRow("entry ../ledgerdesk") << "dotdot"
                                         << "../ledgerdesk";
    QTest::newRow("symbolic link") << "symlink"
                                   << "not a regular file";
    QTest::newRow("older version") << "older"
                                   << "older than the installed version 2.0";
    QTest::newRow("empty DBName") << "nodb"
                                  << "empty or not a full path";
    QTest::newRow("desktop running") << "running"
                                     << "open in a program";
    QTest::newRow("report running") << "report"
                                    << "custlist is running";
    QTest::newRow("third write fails") << "write3"
                                       << "Updating " + QString("%P/Reports/custlist");
    QTest::newRow("name outside the rules") << "outside"
                                            << "notes.txt";
}

void TestPatchrun::refusals() {
    QFETCH(QString, fault);
    QFETCH(QString, named);
    named.replace("%P", m_program);
    writeUpdate();
    ProgramUpdate::Settings s = settings();
    std::unique_ptr<DatabaseLockFile> lock;
    if (fault == u"tampered") {
        writeFile(m_update + "/custlist", "a changed customer list");
    } else if (fault == u"badsig") {
        const KeyPair other;
        writeFile(m_update + "/manifest.sig",
                  UpdateSignature::sign(readFile(m_update + "/manifest"), other.secretKey));
    } else if (fault == u"dotdot" || fault == u"outside") {
        QList<UpdateManifest::Entry> entries = m_entries;
        entries.append({fault == u"dotdot" ? "../ledgerdesk" : "notes.txt", sha256("notes")});
        writeManifest(entries);
    } else if (fault == u"symlink") {
        QFile::remove(m_update + "/ledgerdesk");
        QVERIFY(QFile::link(m_update + "/notes.txt", m_update + "/ledgerdesk"));
    } else if (fault == u"older") {
        writeFile(m_program + "/installed.manifest", "version 2.0\n");
    } else if (fault == u"nodb") {
        s.dbName.clear();
    } else if (fault == u"running") {
        lock = std::make_unique<DatabaseLockFile>(m_db);
        QVERIFY(lock->acquire());
    } else if (fault == u"report") {
        IniFile::write(m_program + "/veskRpt.ini", "Running", "custlist", "4711");
    } else if (fault == u"write3") {
        int writes = 0;
        s.beforeWrite = [&writes](const QString&) { return ++writes != 3; };
    }
    const auto program = snapshot(m_program);
    const auto update = snapshot(m_update);
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(s);
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.contains(named), qPrintable(outcome.message));
    QCOMPARE(snapshot(m_program), program);
    QCOMPARE(snapshot(m_update), update);
}

void TestPatchrun::nameListedTwiceIsRefused_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("message");
    QTest::newRow("same name") << "ledgerdesk"
                               << "ledgerdesk"
                               << "The update lists the file ledgerdesk more than once. The "
                                  "update was not installed.";
    QTest::newRow("other letter case")
        << "ledgerdesk"
        << "LEDGERDESK"
        << "The update lists the file ledgerdesk more than once, the second time as LEDGERDESK. "
           "The update was not installed.";
    QTest::newRow("report in other letter case")
        << "custlist"
        << "CustList"
        << "The update lists the file custlist more than once, the second time as CustList. The "
           "update was not installed.";
}

void TestPatchrun::nameListedTwiceIsRefused() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, message);
    writeUpdate();
    // The second listing comes last, after files that would otherwise be copied first; its
    // file and digest are sound, so only the name stops the update.
    QList<UpdateManifest::Entry> entries = m_entries;
    if (second == first) {
        entries.append({second, sha256(readFile(m_update + u'/' + first))});
    } else {
        writeFile(m_update + u'/' + second, "a second " + second.toUtf8());
        entries.append({second, sha256("a second " + second.toUtf8())});
    }
    writeManifest(entries);
    const auto program = snapshot(m_program);
    const auto update = snapshot(m_update);
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, message);
    QCOMPARE(outcome.copied, 0);
    QCOMPARE(snapshot(m_program), program);
    QCOMPARE(snapshot(m_update), update);
    QCOMPARE(readFile(m_program + "/ledgerdesk"), QByteArray("old desktop"));
    QCOMPARE(ProgramUpdate::installedVersion(m_program), QString());
}

void TestPatchrun::failedMovePutsBackOnlyTheOriginals_data() {
    QTest::addColumn<int>("failing");  // the move that fails, from 1
    QTest::addColumn<QString>("target");
    // The four files go in the manifest's order: ledgerdesk and Reports/custlist replace
    // originals, libbizserver.so and Reports/itemlist are new.
    QTest::newRow("first move") << 1 << "ledgerdesk";
    QTest::newRow("second move") << 2 << "libbizserver.so";
    QTest::newRow("third move") << 3 << "Reports/custlist";
    QTest::newRow("last move") << 4 << "Reports/itemlist";
}

void TestPatchrun::failedMovePutsBackOnlyTheOriginals() {
    QFETCH(int, failing);
    QFETCH(QString, target);
    writeUpdate();
    // Side files that an interrupted earlier run could have left: none of them is an original
    // of this run, so none may be put back or changed.
    writeFile(m_program + "/.ledgerdesk.patchrun-old", "an earlier run's kept file");
    writeFile(m_program + "/.ledgerdesk.patchrun-new", "an earlier run's new file");
    writeFile(m_program + "/.ledgerdesk.patchrun-old-0000000000000000", "another kept file");
    writeFile(m_program + "/Reports/.custlist.patchrun-old", "an earlier run's kept list");
    ProgramUpdate::Settings s = settings();
    int moves = 0;
    QStringList moved;
    s.beforePlace = [&](const QString& path) {
        moved << path;
        return ++moves != failing;
    };
    const auto program = snapshot(m_program);
    const auto update = snapshot(m_update);
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(s);
    QVERIFY(!outcome.ok);
    QCOMPARE(moved.size(), failing);
    QCOMPARE(outcome.message, "move failed Updating " + m_program + u'/' + target +
                                  " aborted ! Press any key to continue.. ");
    QCOMPARE(snapshot(m_program), program);
    QCOMPARE(snapshot(m_update), update);
    QCOMPARE(readFile(m_program + "/ledgerdesk"), QByteArray("old desktop"));
    QCOMPARE(readFile(m_program + "/Reports/custlist"), QByteArray("old list"));

    // The same update then installs, and takes none of the earlier run's side files.
    const ProgramUpdate::Outcome again = ProgramUpdate::run(settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    QCOMPARE(readFile(m_program + "/ledgerdesk"), QByteArray("new desktop"));
    QCOMPARE(readFile(m_program + "/.ledgerdesk.patchrun-old"),
             QByteArray("an earlier run's kept file"));
    QCOMPARE(readFile(m_program + "/.ledgerdesk.patchrun-new"),
             QByteArray("an earlier run's new file"));
    QCOMPARE(readFile(m_program + "/Reports/.custlist.patchrun-old"),
             QByteArray("an earlier run's kept list"));
}

void TestPatchrun::missingConfigurationEndsTheProgram() {
    QFile::remove(m_program + "/veskacc.ini");
    Form1 form(settings());
    form.show();
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    form.Command1_Click();
    QCOMPARE(script.messages(), QStringList({"Quillory has to be setup first!"}));
    QVERIFY(!form.isVisible());
}

void TestPatchrun::formLooksRight() {
    writeUpdate();
    Form1 form(settings());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.grab().save(renderPath("patchrun.png"));
    Dialogs::Script script;
    script.acknowledgeOkBoxes();
    form.findChild<QPushButton*>("Command1")->click();
    QCOMPARE(script.messages().size(), 2);
    QVERIFY(script.messages().at(0).contains("LEDGERDESK, araged.txt, notes.txt"));
    QCOMPARE(script.messages().at(1), QStringLiteral("Update Completed! 4 Out of 4 files "
                                                     "updated. It's OK to use Quillory Program!"));
    QVERIFY(form.isVisible());
}

QTEST_MAIN(TestPatchrun)
#include "tst_patchrun.moc"
