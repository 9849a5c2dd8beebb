#include <sodium.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <future>
#include <optional>
#include <utility>

#include "base/DatabaseLockFile.h"
#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "base/ProgramInfo.h"
#include "base/ProgramRunLock.h"
#include "base/ProgramStart.h"
#include "base/ProgramUpdateJournal.h"
#include "base/ProgramUpdateSideFiles.h"
#include "tests/support/DiskSyncs.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyFolder.h"
#include "tests/support/RenderPath.h"
#include "tests/support/SmallDisk.h"
#include "ui/Dialogs.h"
#include "ui/StartWait.h"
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

const QStringList kReports = {"custlist", "itemlist", "custlabel"};

// Every file below a folder by its path there, with its content; the Reports folder's catalogue
// is checked on its own (it records the files' times).
QMap<QString, QByteArray> filesBelow(const QString& folder) {
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = path.mid(folder.size() + 1);
        // The run lock's file is made by the first program of the folder started, and stays.
        if (relative != "Reports/" + QLatin1String(programinfo::kCatalogueName) &&
            relative != QLatin1String(ProgramRunLock::kFileName))
            files.insert(relative, readFile(path));
    }
    return files;
}

// The first file in which two folders' files differ, in words; empty when they are alike byte
// for byte.
QString firstDifference(const QMap<QString, QByteArray>& actual,
                        const QMap<QString, QByteArray>& expected) {
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        if (!actual.contains(it.key()))
            return it.key() + " is missing";
        if (actual.value(it.key()) != it.value())
            return it.key() + " is not the expected file";
    }
    for (auto it = actual.cbegin(); it != actual.cend(); ++it) {
        if (!expected.contains(it.key()))
            return it.key() + " is left over";
    }
    return {};
}

bool sameFile(const QString& a, const QString& b) {
    struct stat sa {
    }, sb{};
    return ::stat(QFile::encodeName(a).constData(), &sa) == 0 &&
           ::stat(QFile::encodeName(b).constData(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

// A program folder of thirteen programs and modules, eight of them in Reports/, four new to the
// folder (dbshrink, the printer setup module, r07, r08), with a signed update of all thirteen,
// and the folder's files before and after it. With the staged desktop, ledgerdesk, the two
// modules it loads when it needs them and the first report program are the staged files (the
// update's: the same with a few bytes added, which leaves them files that load); with the
// staged patchrun, that program is in the folder too (the update leaves it).
struct UpdateFixture {
    // inMemory: on a file system in memory where there is one, where the syncs of a test that
    // makes thousands of updates cost nothing; runsPrograms: one that lets the folder's programs
    // run. A desktop started during an update waits for it only so long
    // (ProgramStart::begin): an update that has to wait for a busy disk would outlast that.
    explicit UpdateFixture(bool inMemory = false, bool runsPrograms = false)
        : dir(inMemory && inMemoryUsable(runsPrograms)
                  ? QStringLiteral("/dev/shm/tst_patchrun-XXXXXX")
                  : QDir::tempPath() + QStringLiteral("/tst_patchrun-XXXXXX")) {}

    static bool inMemoryUsable(bool runsPrograms) {
        struct statvfs st {};
        return QFileInfo("/dev/shm").isDir() && QFileInfo("/dev/shm").isWritable() &&
               ::statvfs("/dev/shm", &st) == 0 && (!runsPrograms || (st.f_flag & ST_NOEXEC) == 0);
    }

    QTemporaryDir dir;
    QString program = dir.filePath("program");
    QString db = dir.filePath("data/tovandata.tdb");
    QString update = dir.filePath("data/tovanupd");
    KeyPair key;
    QStringList reportIds;
    QMap<QString, QByteArray> before;
    QMap<QString, QByteArray> after;
    QStringList newToTheFolder = {"dbshrink", "libledgerprintersetup.so", "Reports/r07",
                                  "Reports/r08"};
    // ledgerdesk the start probe (a small program that starts as every program does, and says
    // how that went), and its update the same with a few bytes added.
    bool probeDesktop = false;

    // The staged file a target of the fixture stands for with the staged desktop; empty for one
    // that is no staged file.
    static QString stagedFileOf(const QString& target) {
        if (target == u"Reports/r01")
            return QStringLiteral("Reports/custlist");
        if (target == u"ledgerdesk" || target.startsWith(u"libledger"))
            return target;
        return {};
    }

    void build(bool stagedDesktop, bool stagedPatchrun) {
        const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
        QVERIFY(dir.isValid());
        QVERIFY(QDir().mkpath(program + "/Reports"));
        QVERIFY(QDir().mkpath(update));
        writeFile(db, "database");
        QStringList targets = {"ledgerdesk", "libledgerodbc.so", "libledgerprintersetup.so",
                               "dbmender", "dbshrink"};
        for (int i = 1; i <= 8; ++i) {
            reportIds << QString("r%1").arg(i, 2, 10, QChar('0'));
            targets << "Reports/" + reportIds.last();
        }
        UpdateManifest manifest{"1.1.0", {}};
        QStringList catalogued;
        for (const QString& target : std::as_const(targets)) {
            QByteArray old = "old " + target.toUtf8();
            QByteArray fresh = "new " + target.toUtf8() + " of 1.1.0";
            if (probeDesktop && target == u"ledgerdesk") {
                old = readFile(QStringLiteral(STARTPROBE_PATH));
                QVERIFY(!old.isEmpty());
                fresh = old + "\nbuilt again for 1.1.0\n";
            } else if (const QString staged = stagedFileOf(target);
                       stagedDesktop && !staged.isEmpty()) {
                old = readFile(stage + u'/' + staged);
                QVERIFY2(!old.isEmpty(), qPrintable(stage + u'/' + staged));
                fresh = old + "\nbuilt again for 1.1.0\n";
            }
            if (!newToTheFolder.contains(target)) {
                writeFile(program + u'/' + target, old);
                QVERIFY(QFile::setPermissions(
                    program + u'/' + target,
                    QFile::permissions(program + u'/' + target) | QFile::ExeOwner));
                if (target.startsWith("Reports/"))
                    catalogued << target.mid(8);
            }
            const QString name = target.section(u'/', -1);
            writeFile(update + u'/' + name, fresh);
            manifest.entries.append({name, sha256(fresh)});
        }
        if (stagedPatchrun) {
            QVERIFY(QFile::copy(stage + "/patchrun", program + "/patchrun"));
        }
        writeFile(program + "/installed.manifest", UpdateManifest{"1.0.0", {}}.text());
        QVERIFY(programinfo::updateCatalogue(program + "/Reports", catalogued, true));
        writeFile(update + "/manifest", manifest.text());
        writeFile(update + "/manifest.sig", UpdateSignature::sign(manifest.text(), key.secretKey));
        before = filesBelow(program);
        after = before;
        for (const QString& target : std::as_const(targets))
            after.insert(target, readFile(update + u'/' + target.section(u'/', -1)));
        after.insert("installed.manifest", manifest.text());
    }

    ProgramUpdate::Settings settings() const {
        ProgramUpdate::Settings s;
        s.programFolder = program;
        s.dbName = db;
        s.publicKey = key.publicKey;
        s.reportIds = reportIds;
        return s;
    }

    QString journal() const {
        return program + u'/' + QLatin1String(ProgramUpdateJournal::kFileName);
    }

    // The update run in a child process that stops (SIGSTOP) as it comes to step at, its
    // lock on the folder held; pid is the stopped process, for the caller to let go on.
    void pauseAt(int at, pid_t& pid) const {
        pid = ::fork();
        if (pid == 0) {
            ProgramUpdate::Settings s = settings();
            int index = 0;
            s.atStep = [&](const QString&) {
                if (index++ == at)
                    ::raise(SIGSTOP);
            };
            ::_exit(ProgramUpdate::run(s).ok ? 0 : 1);
        }
        QVERIFY(pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, WUNTRACED), pid);
        QVERIFY2(WIFSTOPPED(status), "the update did not stop");
    }

    // The update run in a child process that kills itself (SIGKILL) as it comes to a step.
    void killAt(const std::function<bool(int index, const QString& step)>& here) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ProgramUpdate::Settings s = settings();
            int index = 0;
            s.atStep = [&](const QString& step) {
                if (here(index++, step))
                    ::raise(SIGKILL);
            };
            ProgramUpdate::run(s);
            ::_exit(0);
        }
        QVERIFY(pid > 0);
        int status = 0;
        QCOMPARE(::waitpid(pid, &status, 0), pid);
        QVERIFY2(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL, "the update was not killed");
    }

    // The recovery a program's start makes, run in a child process that kills itself (SIGKILL)
    // as it comes to its step at; false when it ended before that step.
    bool recoverKilledAt(int at) const {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const ProgramUpdateJournal::Lock lock(program);
            int index = 0;
            ProgramUpdateJournal::recover(lock, [&](const QString&) {
                if (index++ == at)
                    ::raise(SIGKILL);
            });
            ::_exit(0);
        }
        int status = 0;
        return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFSIGNALED(status) &&
               WTERMSIG(status) == SIGKILL;
    }

    // The folder holds exactly the files of one set, and the Reports folder's catalogue lists
    // its programs as they are.
    void verifyWhole(const QMap<QString, QByteArray>& expected) const {
        const QString difference = firstDifference(filesBelow(program), expected);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
        QFile file(program + "/Reports/" + QLatin1String(programinfo::kCatalogueName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QJsonObject programs =
            QJsonDocument::fromJson(file.readAll()).object().value("programs").toObject();
        QStringList present = QDir(program + "/Reports").entryList(QDir::Files, QDir::Name);
        present.removeOne(QLatin1String(programinfo::kCatalogueName));
        QCOMPARE(programs.keys(), present);
        for (const QString& name : std::as_const(present))
            QCOMPARE(programs.value(name).toObject().value("size").toInteger(),
                     QFileInfo(program + "/Reports/" + name).size());
    }
};

// A fixture folder that has every library already (only programs are new to it).
const QStringList kEveryLibraryThere = {"dbshrink", "Reports/r07", "Reports/r08"};

// The steps of the fixture's update, in order.
QStringList updateSteps(const std::optional<QStringList>& newToTheFolder = std::nullopt) {
    UpdateFixture fx;
    if (newToTheFolder)
        fx.newToTheFolder = *newToTheFolder;
    fx.build(false, false);
    QStringList steps;
    ProgramUpdate::Settings s = fx.settings();
    s.atStep = [&steps](const QString& step) { steps << step; };
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(s);
    if (!outcome.ok)
        qWarning("%s", qPrintable(outcome.message));
    return steps;
}

// Leaves the fixture's folder with an update that can be neither finished nor undone: killed
// with Reports/r03 placed, its journal then cut short.
void interruptBeyondRepair(const UpdateFixture& fx) {
    fx.killAt([](int, const QString& step) { return step == u"place Reports/r03"; });
    if (QTest::currentTestFailed())
        return;
    QFile journal(fx.journal());
    QVERIFY(journal.resize(journal.size() / 2));
}

// The steps of the fixture's update installed again over an update that can be neither finished
// nor undone.
QStringList reinstallSteps() {
    UpdateFixture fx;
    fx.build(false, false);
    interruptBeyondRepair(fx);
    QStringList steps;
    ProgramUpdate::Settings s = fx.settings();
    s.atStep = [&steps](const QString& step) { steps << step; };
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(s);
    if (!outcome.ok)
        qWarning("%s", qPrintable(outcome.message));
    return steps;
}

// The files of the Reports folder that a writer of its catalogue made beside it.
QStringList catalogueSideFiles(const QString& reports) {
    QStringList left =
        QDir(reports).entryList({QLatin1String(programinfo::kCatalogueName) + u'*',
                                 u'.' + QLatin1String(programinfo::kCatalogueName) + u'*'},
                                QDir::Files | QDir::Hidden);
    left.removeOne(QLatin1String(programinfo::kCatalogueName));
    return left;
}

// The files a process has mapped, by path ("<path> (deleted)" for one removed since).
QStringList mappedFiles(qint64 pid) {
    QStringList files;
    const QList<QByteArray> lines = readFile(QString("/proc/%1/maps").arg(pid)).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype slash = line.indexOf(" /");
        if (slash >= 0 && !files.contains(QString::fromLocal8Bit(line.mid(slash + 1))))
            files << QString::fromLocal8Bit(line.mid(slash + 1));
    }
    return files;
}

// Whether a process has a folder open (a program's start waiting for the folder's lock).
bool holdsFolderOpen(qint64 pid, const QString& folder) {
    const QString fds = QString("/proc/%1/fd").arg(pid);
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        if (QFileInfo(fds + u'/' + fd).symLinkTarget() == folder)
            return true;
    }
    return false;
}

// Whether every file of the folder that a process has mapped is the file now at its path, and
// the one it has mapped is the desktop's own file.
bool runsTheFolderAsItIs(qint64 pid, const QString& folder) {
    QStringList replaced;
    QStringList mapped;
    return ProgramStart::replacedMappings(folder, replaced, pid, &mapped) && replaced.isEmpty() &&
           mapped == QStringList{folder + "/ledgerdesk"};
}

}  // namespace

class TestPatchrun : public QObject {
    Q_OBJECT

private slots:
    void init();
    void installsExactlyTheListedFiles();
    void reportProgramsPlacedGoIntoTheCatalogue();
    void refusals_data();
    void refusals();
    void recordOfAReportThatRunsNoMoreKeepsNothingOut_data();
    void recordOfAReportThatRunsNoMoreKeepsNothingOut();
    void failedCatalogueWriteKeepsTheOldOneAndSaysSo_data();
    void failedCatalogueWriteKeepsTheOldOneAndSaysSo();
    void nameListedTwiceIsRefused_data();
    void nameListedTwiceIsRefused();
    void failedMovePutsBackOnlyTheOriginals_data();
    void failedMovePutsBackOnlyTheOriginals();
    void killedUpdateIsFinishedOrUndone_data();
    void killedUpdateIsFinishedOrUndone();
    void installingAgainKilledKeepsTheRecordOfTheUpdate();
    void installingAgainKilledAtAnyStepLeavesNoStartOnItsSideFiles_data();
    void installingAgainKilledAtAnyStepLeavesNoStartOnItsSideFiles();
    void postingLibraryUpdate_data();
    void postingLibraryUpdate();
    void unreadableUpdateFolderIsNamed();
    void startDuringASlowUpdateWaitsAndRunsTheNewVersion();
    void startGivesUpOnAnUpdateThatStopsMovingOn_data();
    void startGivesUpOnAnUpdateThatStopsMovingOn();
    void slowWriteCountsAsMovingOn();
    void catalogueKillPointsLeaveNothingToWaitFor_data();
    void catalogueKillPointsLeaveNothingToWaitFor();
    void startBesideARecoveryWaitingForTheCatalogueWaits();
    void startWaitBoxLooksRight_data();
    void startWaitBoxLooksRight();
    void startFinishingAnUpdatePaintsItsBoxWhileASyncHangs();
    void killedRecoveryIsTakenUpAgain_data();
    void killedRecoveryIsTakenUpAgain();
    void folderStartsAfterKilledUpdateAndRecovery_data();
    void folderStartsAfterKilledUpdateAndRecovery();
    void refusedWhileADesktopOfAServerCompanyRuns();
    void fullDiskIsNamed_data();
    void fullDiskIsNamed();
    void unreadableFolderIsNamed();
    void fileCopiedBackByHandIsPutRightByInstallingAgain();
    void recoveryThatFailsSaysSoAndIsTriedAgain();
    void updateUnderWayKeepsOthersOut();
    void programsStartedSideBySideWaitForEachOther();
    void sideFilesWithoutJournalAreCleared();
    void keptOriginalBesideItsTargetIsNeverRemoved();
    void desktopStartedDuringUpdateRunsOneVersion_data();
    void desktopStartedDuringUpdateRunsOneVersion();
    void readOnlyReportsFolderRefusesTheUpdate();
    void journalGoneOrCutAfterKill_data();
    void journalGoneOrCutAfterKill();
    void installingAgainNeedsEveryFileOfTheInterruptedUpdate();
    void linkedReportsFolderIsRefused();
    void overlayFolderIsFinishedOrUndone();
    void overlayFolderAtEveryStep_data();
    void overlayFolderAtEveryStep();
    void missingConfigurationEndsTheProgram();
    void formLooksRight();

private:
    // Writes the four program files, the files the manifest does not list, the manifest
    // and its signature.
    void writeUpdate(const QString& version = "1.2.0");
    void writeManifest(const QList<UpdateManifest::Entry>& entries);
    ProgramUpdate::Settings settings() const;
    // The test's folders made in base (empty: the test's temporary folder).
    void setUpIn(const QString& base);
    // The test's folders made again where the user the work runs as reaches them; false (the
    // test skipped) where there is no such place.
    bool placeWhereOthersReach();

    std::unique_ptr<otheruser::ReachableFolder> m_reachable;
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_program;
    QString m_db;
    QString m_update;
    KeyPair m_key;
    QList<UpdateManifest::Entry> m_entries;
};

void TestPatchrun::init() {
    m_dir.reset();
    m_reachable.reset();
    setUpIn(QString());
}

void TestPatchrun::setUpIn(const QString& base) {
    m_dir = base.isEmpty()
                ? std::make_unique<QTemporaryDir>()
                : std::make_unique<QTemporaryDir>(base + QStringLiteral("/tst_patchrun-XXXXXX"));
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

bool TestPatchrun::placeWhereOthersReach() {
    m_dir.reset();
    m_reachable = std::make_unique<otheruser::ReachableFolder>();
    if (!m_reachable->isValid())
        return false;
    setUpIn(m_reachable->path());
    return !QTest::currentTestFailed();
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
    QTest::newRow("version of letters") << "letters"
                                        << "The update's version 1.2.x is not a version number";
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
    QTest::newRow("listed file missing")
        << "missing"
        << "The update lists the file itemlist, which is not in the update folder %U.";
    QTest::newRow("update folder missing")
        << "nofolder"
        << "There is no update folder %U beside the company database %D: no update has been put "
           "there.";
    QTest::newRow("signature missing")
        << "nosig"
        << "The update folder %U holds no signature of the update's manifest (manifest.sig).";
}

void TestPatchrun::refusals() {
    QFETCH(QString, fault);
    QFETCH(QString, named);
    named.replace("%P", m_program).replace("%U", m_update).replace("%D", m_db);
    writeUpdate();
    ProgramUpdate::Settings s = settings();
    std::unique_ptr<DatabaseLockFile> lock;
    QProcess report;
    const auto endReport = qScopeGuard([&] {
        report.kill();
        report.waitForFinished();
    });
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
    } else if (fault == u"letters") {
        writeUpdate("1.2.x");
    } else if (fault == u"nodb") {
        s.dbName.clear();
    } else if (fault == u"running") {
        lock = std::make_unique<DatabaseLockFile>(m_db);
        QVERIFY(lock->acquire());
    } else if (fault == u"report") {
        // A copy of the report program that runs: its record names its live process.
        QVERIFY(QFile::remove(m_program + "/Reports/custlist"));
        QVERIFY(
            QFile::copy(QStandardPaths::findExecutable("sleep"), m_program + "/Reports/custlist"));
        report.start(m_program + "/Reports/custlist", {"60"});
        QVERIFY(report.waitForStarted());
        IniFile::write(m_program + "/Reports/veskRpt.ini", "Running", "custlist",
                       QString::number(report.processId()));
    } else if (fault == u"missing") {
        QVERIFY(QFile::remove(m_update + "/itemlist"));
    } else if (fault == u"nofolder") {
        QVERIFY(QDir(m_update).removeRecursively());
    } else if (fault == u"nosig") {
        QVERIFY(QFile::remove(m_update + "/manifest.sig"));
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

void TestPatchrun::recordOfAReportThatRunsNoMoreKeepsNothingOut_data() {
    QTest::addColumn<QString>("record");  // what the report program's Running key holds
    QTest::newRow("a process that has ended") << "gone";
    // Its id given to another program since (after a crash, a restart of the computer).
    QTest::newRow("an id another program has now") << "reused";
}

// A report program that ended without emptying its Running key (killed, crashed) leaves a
// record that names no live copy of it: the update is not refused for it, and installs.
void TestPatchrun::recordOfAReportThatRunsNoMoreKeepsNothingOut() {
    QFETCH(QString, record);
    writeUpdate();
    QProcess other;
    if (record == u"gone") {
        other.start(QStandardPaths::findExecutable("true"));
        QVERIFY(other.waitForFinished());
    } else {
        other.start(QStandardPaths::findExecutable("sleep"), {"60"});
        QVERIFY(other.waitForStarted());
    }
    const auto end = qScopeGuard([&] {
        other.kill();
        other.waitForFinished();
    });
    IniFile::write(m_program + "/Reports/veskRpt.ini", "Running", "custlist",
                   QString::number(other.processId()));
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(readFile(m_program + "/Reports/custlist"), QByteArray("new customer list"));
}

void TestPatchrun::failedCatalogueWriteKeepsTheOldOneAndSaysSo_data() {
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("cause");  // as the message names it
    QTest::newRow("sync of the new catalogue fails") << "sync"
                                                     << "Input/output error";
    QTest::newRow("disk full") << "full"
                               << "is full";
}

// The catalogue of the report programs that the update cannot write (a disk that fails its sync,
// a disk full at that moment) stays as it was, the new one's temporary goes, and the update says
// what failed: every program is in place, and installing the update again writes the list.
void TestPatchrun::failedCatalogueWriteKeepsTheOldOneAndSaysSo() {
    QFETCH(QString, fault);
    QFETCH(QString, cause);
    if (fault == u"full" && !smalldisk::inside()) {
        QString why;
        const auto run =
            smalldisk::run(QStringLiteral("failedCatalogueWriteKeepsTheOldOneAndSaysSo:") +
                               QTest::currentDataTag(),
                           {}, 0, QProcessEnvironment::systemEnvironment(), &why);
        if (!run)
            QSKIP(qPrintable("No small disk of the test's own can be mounted here: " + why));
        QVERIFY2(run->exitCode == 0 &&
                     run->output.contains("PASS   : TestPatchrun::"
                                          "failedCatalogueWriteKeepsTheOldOneAndSaysSo(disk full)"),
                 qPrintable(run->output));
        return;
    }
    if (fault != u"full" && smalldisk::inside())
        QSKIP("Only the row of the full disk runs on the small disk.");
    UpdateFixture fx;
    const QString reports = fx.program + "/Reports";
    if (fault == u"full") {
        QVERIFY(QDir().mkpath(fx.program));
        QVERIFY(smalldisk::mountAt(fx.program, 1024));
    }
    const auto unmount = qScopeGuard([&] {
        if (fault == u"full")
            smalldisk::unmountAt(fx.program);
    });
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    const QString catalogue = reports + u'/' + QLatin1String(programinfo::kCatalogueName);
    const QByteArray old = readFile(catalogue);
    QVERIFY(!old.isEmpty());
    ProgramUpdate::Settings s = fx.settings();
    if (fault == u"full") {
        // The disk full from the catalogue's write on, room made again for what follows it.
        s.atStep = [&](const QString& step) {
            if (step == u"catalogue")
                QVERIFY(smalldisk::fill(fx.program));
            else if (step == u"manifest")
                QVERIFY(QFile::remove(fx.program + "/filler"));
        };
    } else {
        disksyncs::setSyncGate([&](const QString& path, bool folder) {
            return folder || !path.startsWith(reports + "/." +
                                              QLatin1String(programinfo::kCatalogueName) + u'.');
        });
    }
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(s);
    disksyncs::setSyncGate({});
    QVERIFY(!outcome.ok);
    QVERIFY2(outcome.message.startsWith("The new programs are in place (13 Out of 13 files "
                                        "updated), but the list of the report programs could not "
                                        "be written: " +
                                        catalogue + " could not be written: "),
             qPrintable(outcome.message));
    QVERIFY2(outcome.message.contains(cause), qPrintable(outcome.message));
    QVERIFY2(outcome.message.endsWith(" The old list is kept, and the desktop reads each report "
                                      "program from its own file until it is written. Put the "
                                      "cause right and start the update again."),
             qPrintable(outcome.message));
    QCOMPARE(readFile(catalogue), old);
    QVERIFY2(catalogueSideFiles(reports).isEmpty(),
             qPrintable(catalogueSideFiles(reports).join(", ")));
    // Every program is the new one; the old list serves none of them.
    QVERIFY(!QFileInfo::exists(fx.journal()));
    const QString difference = firstDifference(filesBelow(fx.program), fx.after);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
    QCOMPARE(programinfo::readPrograms(reports, {"r01"}).at(0).status,
             programinfo::ReadStatus::NoRecord);
    // Installed again once the disk is well, the update writes the list.
    const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    fx.verifyWhole(fx.after);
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
    // Files named like side files of an earlier run, but not exactly as a run names them: none
    // of them is an original of this run, so none may be put back or changed.
    writeFile(m_program + "/.ledgerdesk.patchrun-old", "an earlier run's kept file");
    writeFile(m_program + "/.ledgerdesk.patchrun-new", "an earlier run's new file");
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

void TestPatchrun::killedUpdateIsFinishedOrUndone_data() {
    QTest::addColumn<int>("kill");           // the step the update is killed at, from 0
    QTest::addColumn<bool>("placed");        // whether its journal was marked placed by then
    QTest::addColumn<QString>("recoverer");  // the staged program that recovers; empty: in process
    // A file of the old version copied over the new one by hand after the kill (as cp writes
    // it, into the file); empty: none.
    QTest::addColumn<QString>("copiedBack");
    const QStringList steps = updateSteps();
    for (const char* step : {"journal", "write Reports/r08", "keep ledgerdesk", "place dbshrink",
                             "place Reports/r08", "commit rename", "remove Reports/r06",
                             "catalogue", "catalogue rename", "manifest", "finish"})
        QVERIFY2(steps.contains(step), qPrintable(step));
    const qsizetype mark = steps.indexOf("commit rename");
    for (qsizetype i = 0; i < steps.size(); ++i)
        QTest::newRow(qPrintable(steps.at(i))) << int(i) << (i > mark) << QString() << QString();
    // Past the mark, with the old desktop (or a report program) copied back by hand: finishing
    // would leave that file among the new ones.
    for (qsizetype i = mark + 1; i < steps.size(); ++i)
        QTest::addRow("ledgerdesk copied back after %s", qPrintable(steps.at(i)))
            << int(i) << true << QString() << QString("ledgerdesk");
    QTest::newRow("Reports/r01 copied back after the mark")
        << int(mark + 1) << true << QString() << QString("Reports/r01");
    // Each real program recovers a run killed before the mark and one killed after it: a report
    // program missing between its two moves; the desktop's own file new, to be undone; the
    // catalogue and installed.manifest not yet written.
    const QList<std::pair<QString, QString>> real = {{"patchrun", "place Reports/r03"},
                                                     {"patchrun", "catalogue"},
                                                     {"ledgerdesk", "commit"},
                                                     {"ledgerdesk", "manifest"}};
    for (const auto& [program, step] : real) {
        const qsizetype at = steps.indexOf(step);
        QTest::addRow("%s recovers, killed at %s", qPrintable(program), qPrintable(step))
            << int(at) << (at > mark) << program << QString();
    }
}

// An update killed at each of its steps is undone (before its journal is marked placed) or
// finished (after), by the next run's recovery or by the start of patchrun or ledgerdesk: the
// folder is wholly the old programs or wholly the new ones, with no side file or journal left,
// and the update then installs.
void TestPatchrun::killedUpdateIsFinishedOrUndone() {
    QFETCH(int, kill);
    QFETCH(bool, placed);
    QFETCH(QString, recoverer);
    QFETCH(QString, copiedBack);
    UpdateFixture fx;
    fx.probeDesktop = !copiedBack.isEmpty();
    fx.build(recoverer == u"ledgerdesk", recoverer == u"patchrun");
    if (QTest::currentTestFailed())
        return;
    fx.killAt([kill](int index, const QString&) { return index == kill; });
    if (QTest::currentTestFailed())
        return;
    if (!copiedBack.isEmpty()) {
        // The old file over the new one: a program started then refuses to run on the mix and
        // says to install the update again, which ends the folder wholly new.
        writeFile(fx.program + u'/' + copiedBack, fx.before.value(copiedBack));
        QProcess probe;
        probe.setProgram(fx.program + "/ledgerdesk");
        probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        probe.start();
        QVERIFY(probe.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(probe.canReadLine() || probe.state() == QProcess::NotRunning,
                                 60000);
        const QString said = QString::fromUtf8(probe.readLine().trimmed());
        probe.closeWriteChannel();
        QVERIFY(probe.waitForFinished(60000));
        QCOMPARE(said,
                 "refused The last update of the programs was interrupted, and it can be "
                 "neither finished nor undone: it was past the point where every new file "
                 "was in place, but " +
                     fx.program + u'/' + copiedBack +
                     " is not the file it installed (copied there since). The programs "
                     "in " +
                     fx.program +
                     " may be a mix of old and new versions. Start patchrun and press "
                     "\"Click here to start Updating\": it installs the update from the "
                     "update folder again.");
        QVERIFY(QFileInfo::exists(fx.journal()));
        const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
        QVERIFY2(again.ok, qPrintable(again.message));
        fx.verifyWhole(fx.after);
        return;
    }
    if (recoverer.isEmpty()) {
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        QVERIFY2(recovery.ok, qPrintable(recovery.message));
    } else {
        QVERIFY(QFileInfo::exists(fx.journal()));
        QProcess process;
        process.setProgram(fx.program + u'/' + recoverer);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start();
        QVERIFY(process.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(fx.journal()), 60000);
        // The desktop undid its own new file: it runs the one now in the folder.
        if (recoverer == u"ledgerdesk" && !placed)
            QTRY_VERIFY_WITH_TIMEOUT(sameFile(QString("/proc/%1/exe").arg(process.processId()),
                                              fx.program + "/ledgerdesk"),
                                     60000);
        QCOMPARE(process.state(), QProcess::Running);
        process.kill();
        QVERIFY(process.waitForFinished(60000));
    }
    fx.verifyWhole(placed ? fx.after : fx.before);
    if (QTest::currentTestFailed())
        return;
    const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    fx.verifyWhole(fx.after);
}

// The update installed again over a file copied back after its mark, killed before its own
// mark: undone, it leaves the record of the first update, so that the folder, still a mix, is
// refused again until an update again installs it whole.
void TestPatchrun::installingAgainKilledKeepsTheRecordOfTheUpdate() {
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([](int, const QString& step) { return step == u"remove Reports/r03"; });
    if (QTest::currentTestFailed())
        return;
    writeFile(fx.program + "/ledgerdesk", fx.before.value("ledgerdesk"));
    fx.killAt([](int, const QString& step) { return step == u"place Reports/r03"; });
    if (QTest::currentTestFailed())
        return;
    for (int start = 0; start < 2; ++start) {
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        QVERIFY(!recovery.ok);
        QVERIFY(recovery.reinstall);
        QVERIFY2(recovery.message.contains(fx.program + "/ledgerdesk is not the file it installed"),
                 qPrintable(recovery.message));
    }
    QCOMPARE(readFile(fx.program + "/ledgerdesk"), fx.before.value("ledgerdesk"));
    const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    fx.verifyWhole(fx.after);
}

void TestPatchrun::installingAgainKilledAtAnyStepLeavesNoStartOnItsSideFiles_data() {
    QTest::addColumn<int>("kill");
    const QStringList steps = reinstallSteps();
    QVERIFY(steps.contains("journal rename") && steps.contains("commit rename"));
    for (qsizetype i = 0; i < steps.size(); ++i)
        QTest::newRow(qPrintable(steps.at(i))) << int(i);
}

// The update installed again over one that can be neither finished nor undone, killed at any of
// its steps: the next start runs only on a folder wholly new with no side file left; until then
// it refuses and says to install the update again, which then puts the folder right.
void TestPatchrun::installingAgainKilledAtAnyStepLeavesNoStartOnItsSideFiles() {
    QFETCH(int, kill);
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    interruptBeyondRepair(fx);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([kill](int index, const QString&) { return index == kill; });
    if (QTest::currentTestFailed())
        return;
    for (int start = 0; start < 2; ++start) {
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        if (recovery.ok) {
            const QStringList left = ProgramUpdateJournal::SideFiles::all(fx.program);
            QVERIFY2(left.isEmpty(), qPrintable("a start runs beside " + left.join(", ")));
            fx.verifyWhole(fx.after);
            return;
        }
        QVERIFY2(recovery.reinstall, qPrintable(recovery.message));
        QVERIFY2(recovery.message.endsWith("Start patchrun and press \"Click here to start "
                                           "Updating\": it installs the update from the update "
                                           "folder again."),
                 qPrintable(recovery.message));
    }
    const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    fx.verifyWhole(fx.after);
}

void TestPatchrun::postingLibraryUpdate_data() {
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<bool>("terminals");   // handorder and radiolink in the folder
    QTest::addColumn<QString>("message");  // %P: the program folder
    const QString refused =
        "The update lists libbizserver.so without ledgerdesk, and it would reach no program: no "
        "program of the folder loads libbizserver.so, every program that posts carries the "
        "posting library in its own file. A change of the posting library comes as a new "
        "ledgerdesk. The update was not installed.";
    const QString note =
        " The posting library is also in admodule/terminal/handorder and "
        "admodule/terminal/radiolink, which no update replaces: until their new versions are "
        "copied there by hand, with every program of the system closed, they post as before.";
    QTest::newRow("library alone") << QStringList{"libbizserver.so"} << false << refused;
    QTest::newRow("library with a report program")
        << QStringList{"libbizserver.so", "custlist"} << true << refused;
    QTest::newRow("library with the desktop")
        << QStringList{"ledgerdesk", "libbizserver.so"} << false
        << "Update Completed! 2 Out of 2 files updated. It's OK to use Quillory Program!";
    QTest::newRow("library with the desktop, terminal programs in the folder")
        << QStringList{"ledgerdesk", "libbizserver.so"} << true
        << "Update Completed! 2 Out of 2 files updated. It's OK to use Quillory Program!" + note;
    QTest::newRow("desktop, terminal programs in the folder")
        << QStringList{"ledgerdesk"} << true
        << "Update Completed! 1 Out of 1 files updated. It's OK to use Quillory Program!" + note;
    QTest::newRow("report program, terminal programs in the folder")
        << QStringList{"custlist"} << true
        << "Update Completed! 1 Out of 1 files updated. It's OK to use Quillory Program!";
}

// No program of the folder loads libbizserver.so: an update of it alone is refused, and one
// with the desktop installs and names the programs it does not reach.
void TestPatchrun::postingLibraryUpdate() {
    QFETCH(QStringList, listed);
    QFETCH(bool, terminals);
    QFETCH(QString, message);
    writeUpdate();
    QList<UpdateManifest::Entry> entries;
    for (const UpdateManifest::Entry& entry : std::as_const(m_entries)) {
        if (listed.contains(entry.name))
            entries.append(entry);
    }
    writeManifest(entries);
    if (terminals) {
        QVERIFY(QDir().mkpath(m_program + "/admodule/terminal"));
        writeFile(m_program + "/admodule/terminal/handorder", "old handorder");
        writeFile(m_program + "/admodule/terminal/radiolink", "old radiolink");
    }
    const auto program = snapshot(m_program);
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QCOMPARE(outcome.message, message);
    const bool installs = !message.endsWith("The update was not installed.");
    QCOMPARE(outcome.ok, installs);
    if (!installs) {
        QCOMPARE(snapshot(m_program), program);
        return;
    }
    for (const UpdateManifest::Entry& entry : std::as_const(entries)) {
        const QString target =
            m_program + (entry.name == u"custlist" ? "/Reports/" : "/") + entry.name;
        QCOMPARE(sha256(readFile(target)), entry.sha256);
    }
    QCOMPARE(QFileInfo::exists(m_program + "/libbizserver.so"), listed.contains("libbizserver.so"));
    if (terminals) {
        QCOMPARE(readFile(m_program + "/admodule/terminal/handorder"), QByteArray("old handorder"));
        QCOMPARE(readFile(m_program + "/admodule/terminal/radiolink"), QByteArray("old radiolink"));
    }
}

// An update folder this user may not read is named as the cause, not as a folder without a
// manifest.
void TestPatchrun::unreadableUpdateFolderIsNamed() {
    if (!placeWhereOthersReach())
        QSKIP(qPrintable(m_reachable->error()));
    writeUpdate();
    for (const QString& folder :
         {m_dir->path(), m_program, m_program + "/Reports", m_dir->filePath("data")})
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_update).constData(), ::getuid() == 0 ? 0700 : 0), 0);
    const auto restore =
        qScopeGuard([&] { ::chmod(QFile::encodeName(m_update).constData(), 0755); });
    const auto program = snapshot(m_program);
    // Another user than the folder's owner; as root, permissions would not stop the reading.
    const std::optional<QByteArray> said =
        otheruser::run([&] { return ProgramUpdate::run(settings()).message.toUtf8(); });
    QVERIFY(said);
    if (::getuid() != 0 && ::access(QFile::encodeName(m_update).constData(), R_OK) == 0 &&
        QString::fromUtf8(*said).contains("signature"))
        QSKIP("This user can read any folder (a capability that overrides permissions).");
    QCOMPARE(QString::fromUtf8(*said), "The update folder " + m_update +
                                           " cannot be read (Permission denied). The update was "
                                           "not installed.");
    QCOMPARE(snapshot(m_program), program);
}

// A program started during an update that takes longer than a start's patience (here slowed at
// each of its steps, the update of every replaceable file of the folder) waits as long as the
// update moves on, says so, and then runs the version the update installed.
void TestPatchrun::startDuringASlowUpdateWaitsAndRunsTheNewVersion() {
    UpdateFixture fx(true);
    fx.probeDesktop = true;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    const int steps = int(updateSteps().size());
    // Longer in all than the 5 s a start used to wait (6 s of pauses alone), with every step
    // short.
    const int pauseUs = 6000000 / steps + 1;
    const pid_t update = ::fork();
    if (update == 0) {
        ProgramUpdate::Settings s = fx.settings();
        s.atStep = [pauseUs](const QString&) { ::usleep(useconds_t(pauseUs)); };
        ::_exit(ProgramUpdate::run(s).ok ? 0 : 1);
    }
    QVERIFY(update > 0);
    // Under way: its journal written.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(fx.journal()), 60000);
    QProcess probe;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("STARTPROBE_WAITING", "1");
    probe.setProcessEnvironment(env);
    probe.setProgram(fx.program + "/ledgerdesk");
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start();
    QVERIFY(probe.waitForStarted());
    int status = 0;
    QCOMPARE(::waitpid(update, &status, 0), update);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the update did not finish");
    QTRY_VERIFY_WITH_TIMEOUT(probe.canReadLine() || probe.state() == QProcess::NotRunning, 60000);
    QCOMPARE(QString::fromUtf8(probe.readLine().trimmed()),
             "waiting An update of the programs in " + fx.program +
                 " is being installed. This program starts once the update is done.");
    QTRY_VERIFY_WITH_TIMEOUT(probe.canReadLine() || probe.state() == QProcess::NotRunning, 60000);
    QCOMPARE(QString::fromUtf8(probe.readLine().trimmed()), QStringLiteral("started"));
    // The new version runs: the process's file is the one now at its path.
    QVERIFY(sameFile(QString("/proc/%1/exe").arg(probe.processId()), fx.program + "/ledgerdesk"));
    QCOMPARE(readFile(QString("/proc/%1/exe").arg(probe.processId())),
             fx.after.value("ledgerdesk"));
    probe.closeWriteChannel();
    QVERIFY(probe.waitForFinished(60000));
    fx.verifyWhole(fx.after);
}

void TestPatchrun::startGivesUpOnAnUpdateThatStopsMovingOn_data() {
    QTest::addColumn<bool>("journal");  // the holder has written an update's journal
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("error");
    QTest::newRow("update")
        << true
        << "An update of the programs in %P is being installed. This program starts once the "
           "update is done."
        << "An update of the programs in %P is being installed, but it has stopped moving on: "
           "its program may have stopped or hung.";
    QTest::newRow("no journal")
        << false
        << "Another program is looking at the programs in %P as it starts, or finishing an "
           "update of them that was interrupted. This program starts once it is done."
        << "Another program that looks at the programs in %P, or finishes an interrupted update "
           "of them, has stopped moving on: it may have stopped or hung.";
}

// A holder of the folder's lock that makes no change to the folder (stopped, hung) is not
// waited for without end: the start gives up and says why. Meanwhile its box said what it waited
// for, with or without an update's journal.
void TestPatchrun::startGivesUpOnAnUpdateThatStopsMovingOn() {
    QFETCH(bool, journal);
    QFETCH(QString, box);
    QFETCH(QString, error);
    const ProgramUpdateJournal::Lock underWay(m_program);
    QVERIFY(underWay.held());
    // An update's journal, written as its first step.
    if (journal)
        writeFile(m_program + u'/' + QLatin1String(ProgramUpdateJournal::kFileName), "begun");
    QStringList told;
    const ProgramUpdateJournal::Lock lock(m_program, 1000,
                                          [&told](const QString& text) { told << text; });
    QVERIFY(!lock.held());
    QCOMPARE(lock.error(), error.replace("%P", m_program));
    // The box said what the start waited for, and was closed.
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first(), box.replace("%P", m_program));
    QCOMPARE(told.last(), QString());
}

// A step of the update that lasts longer than a start's patience (a write that the disk takes
// its time over, here held until the start has waited three times its patience) counts as
// moving on: the start waits for the update and then gets the folder.
void TestPatchrun::slowWriteCountsAsMovingOn() {
    UpdateFixture fx(true);
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    int inWrite[2];
    int go[2];
    QVERIFY(::pipe(inWrite) == 0 && ::pipe(go) == 0);
    const pid_t update = ::fork();
    if (update == 0) {
        ProgramUpdate::Settings s = fx.settings();
        int writes = 0;
        s.beforeWrite = [&](const QString&) {
            char byte = 'w';
            if (writes++ == 0 && ::write(inWrite[1], &byte, 1) == 1)
                (void)::read(go[0], &byte, 1);
            return true;
        };
        ::_exit(ProgramUpdate::run(s).ok ? 0 : 1);
    }
    QVERIFY(update > 0);
    char byte = 0;
    QCOMPARE(::read(inWrite[0], &byte, 1), ssize_t(1));
    bool released = false;
    auto release = [&] {
        if (!released && ::write(go[1], "g", 1) == 1)
            released = true;
    };
    QElapsedTimer waited;
    waited.start();
    QStringList told;
    bool held = false;
    {
        const ProgramUpdateJournal::Lock start(fx.program, 1000, [&](const QString& text) {
            told << text;
            if (waited.elapsed() >= 3000)
                release();
        });
        held = start.held();
        release();
    }
    int status = 0;
    QCOMPARE(::waitpid(update, &status, 0), update);
    for (int fd : {inWrite[0], inWrite[1], go[0], go[1]})
        ::close(fd);
    QVERIFY2(held, "the start gave up on an update that was writing");
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QVERIFY(!told.isEmpty());
    QCOMPARE(told.first(), "An update of the programs in " + fx.program +
                               " is being installed. This program starts once the update is "
                               "done.");
    fx.verifyWhole(fx.after);
}

void TestPatchrun::catalogueKillPointsLeaveNothingToWaitFor_data() {
    QTest::addColumn<QString>("step");      // the update killed as it comes to it
    QTest::addColumn<QStringList>("left");  // lock files of an earlier writer left beside
    const QStringList steps = updateSteps();
    for (const char* step : {"catalogue", "catalogue locked", "catalogue rename"}) {
        QVERIFY2(steps.contains(step), step);
        QTest::newRow(step) << QString(step) << QStringList();
    }
    // An earlier version's writer took its turn by a lock file, killed before it wrote its
    // process id (an empty file) or while it removed a stale one.
    QTest::newRow("empty lock file of an earlier writer")
        << "catalogue" << QStringList{"programinfo.json.lock"};
    QTest::newRow("lock files of an earlier writer removing a stale one")
        << "catalogue" << QStringList{"programinfo.json.lock", "programinfo.json.lock.rmlock"};
}

// An update killed around the write of the report catalogue, and then its recovery killed at
// each of its own steps in turn: the next recovery takes the catalogue's turn at once (its
// holder is gone), never waits, ends the folder wholly new and leaves no file of the lock.
void TestPatchrun::catalogueKillPointsLeaveNothingToWaitFor() {
    QFETCH(QString, step);
    QFETCH(QStringList, left);
    for (int at = 0;; ++at) {
        UpdateFixture fx(true);
        fx.build(false, false);
        if (QTest::currentTestFailed())
            return;
        fx.killAt([&step](int, const QString& here) { return here == step; });
        if (QTest::currentTestFailed())
            return;
        const QString reports = fx.program + "/Reports";
        for (const QString& name : std::as_const(left))
            writeFile(reports + u'/' + name, QByteArray());
        const bool killed = fx.recoverKilledAt(at);
        const QString where = QString("its recovery killed at its step %1: ").arg(at);
        QStringList steps;
        QStringList told;
        {
            const ProgramUpdateJournal::Lock lock(fx.program);
            const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(
                lock, [&steps](const QString& s) { steps << s; },
                [&told](const QString& text) { told << text; });
            QVERIFY2(recovery.ok, qPrintable(where + recovery.message));
        }
        QVERIFY2(!steps.contains("catalogue wait"), qPrintable(where + steps.join(", ")));
        QVERIFY2(catalogueSideFiles(reports).isEmpty(),
                 qPrintable(where + catalogueSideFiles(reports).join(", ")));
        fx.verifyWhole(fx.after);
        if (QTest::currentTestFailed() || !killed)
            return;
    }
}

// A recovery that waits for a live writer of the report catalogue says so in its start's box,
// and a program started beside it waits for it, however long that lasts (here until the program
// beside has waited three times its patience), instead of taking it for hung.
void TestPatchrun::startBesideARecoveryWaitingForTheCatalogueWaits() {
    UpdateFixture fx(true);
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([](int, const QString& step) { return step == u"catalogue"; });
    if (QTest::currentTestFailed())
        return;
    const QString reports = fx.program + "/Reports";
    // The live writer: at work on the catalogue until it is let go.
    std::promise<void> writing;
    std::promise<void> letGo;
    std::shared_future<void> goOn = letGo.get_future().share();
    std::future<bool> writer = std::async(std::launch::async, [&] {
        programinfo::CatalogueSteps steps;
        steps.locked = [&] {
            writing.set_value();
            goOn.wait();
        };
        return programinfo::updateCatalogue(reports, {}, false, steps);
    });
    writing.get_future().wait();
    bool released = false;
    auto release = [&] {
        if (!released)
            letGo.set_value();
        released = true;
    };
    // The recovery, its lock on the folder taken before the program beside starts.
    std::promise<void> recovering;
    QStringList steps;
    QStringList told;
    std::future<ProgramUpdateJournal::Recovery> recovery = std::async(std::launch::async, [&] {
        const ProgramUpdateJournal::Lock lock(fx.program);
        return ProgramUpdateJournal::recover(
            lock,
            [&](const QString& s) {
                if (steps.isEmpty())
                    recovering.set_value();
                steps << s;
            },
            [&told](const QString& text) { told << text; });
    });
    recovering.get_future().wait();
    QElapsedTimer waited;
    waited.start();
    bool held = false;
    {
        const ProgramUpdateJournal::Lock beside(fx.program, 1000, [&](const QString&) {
            if (waited.elapsed() >= 3000)
                release();
        });
        held = beside.held();
        release();
    }
    const ProgramUpdateJournal::Recovery recovered = recovery.get();
    QVERIFY(writer.get());
    QVERIFY2(held, "the program beside gave up on the recovery");
    QVERIFY2(recovered.ok, qPrintable(recovered.message));
    QVERIFY(steps.contains("catalogue wait"));
    QVERIFY2(told.contains("The last update of the programs in " + fx.program +
                           " was interrupted, and is being finished: it waits for another "
                           "program that writes the list of the report programs in " +
                           reports + ". This program starts once that is done."),
             qPrintable(told.join(" | ")));
    QCOMPARE(told.last(), QString());
    QVERIFY(catalogueSideFiles(reports).isEmpty());
    fx.verifyWhole(fx.after);
}

void TestPatchrun::startWaitBoxLooksRight_data() {
    QTest::addColumn<QString>("text");  // %P: the program folder
    QTest::addColumn<QString>("picture");
    QTest::newRow("update")
        << "An update of the programs in %P is being installed. This program starts once the "
           "update is done."
        << "patchrun-startwait.png";
    QTest::newRow("another start")
        << "Another program is looking at the programs in %P as it starts, or finishing an "
           "update of them that was interrupted. This program starts once it is done."
        << "patchrun-startwait-other.png";
    QTest::newRow("recovery waiting for the catalogue")
        << "The last update of the programs in %P was interrupted, and is being finished: it "
           "waits for another program that writes the list of the report programs in "
           "%P/Reports. This program starts once that is done."
        << "patchrun-startwait-catalogue.png";
}

// The box a start shows while it waits: the whole text, on the screen.
void TestPatchrun::startWaitBoxLooksRight() {
    QFETCH(QString, text);
    QFETCH(QString, picture);
    text.replace("%P", m_program);
    StartWait::show(text);
    QWidget* box = StartWait::box();
    QVERIFY(box);
    QVERIFY(box->isVisible());
    auto* label = box->findChild<QLabel*>("text");
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QVERIFY(label->height() >= label->heightForWidth(label->width()));
    QVERIFY(box->screen()->availableGeometry().contains(box->frameGeometry()));
    QVERIFY(box->grab().save(renderPath(picture)));
    StartWait::show(QString());
    QVERIFY(!StartWait::box());
}

// A start that finishes an update killed past its mark, whose disk then holds a sync of the
// folder up (for as long as the test lets it): the start's box is shown, painted and saying what
// it waits for, while that sync still hangs; the start then goes on with the folder wholly new.
void TestPatchrun::startFinishingAnUpdatePaintsItsBoxWhileASyncHangs() {
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([](int, const QString& step) { return step.startsWith(u"clear new "); });
    if (QTest::currentTestFailed())
        return;
    // The first sync of the program folder's disk hangs until it is let go.
    std::promise<void> letGo;
    const std::shared_future<void> goOn = letGo.get_future().share();
    std::atomic<bool> hanging{false};
    bool released = false;
    const auto release = [&] {
        if (!released)
            letGo.set_value();
        released = true;
    };
    disksyncs::setSyncGate([&](const QString& path, bool) {
        if (path.startsWith(fx.program) && !hanging.exchange(true))
            goOn.wait_for(std::chrono::seconds(120));
        return true;
    });
    const QString text = "The last update of the programs in " + fx.program +
                         " was interrupted, and is being finished or undone. This program starts "
                         "once that is done.";
    // Looked at by the start's own thread, as its events run while it waits.
    QString seen;
    QDeadlineTimer deadline(std::chrono::seconds(60));
    QTimer look;
    look.setInterval(20);
    QObject::connect(&look, &QTimer::timeout, [&] {
        QWidget* box = StartWait::box();
        auto* label = box ? box->findChild<QLabel*>("text") : nullptr;
        if (hanging && label && box->isVisible() && label->text() == text) {
            // What reached the window's surface: the text drawn, dark on the box's face.
            const QImage shown = box->screen()->grabWindow(box->winId()).toImage();
            int dark = 0;
            for (int y = 0; y < shown.height(); ++y)
                for (int x = 0; x < shown.width(); ++x)
                    dark += qGray(shown.pixel(x, y)) < 96;
            if (dark > 200) {
                seen = label->text();
                QVERIFY(shown.save(renderPath("patchrun-startwait-hanging.png")));
                release();
            }
        }
        if (deadline.hasExpired())
            release();
    });
    look.start();
    const ProgramUpdateJournal::Recovery recovery =
        ProgramStart::recoverWaiting(fx.program, 30000, StartWait::show);
    look.stop();
    release();
    disksyncs::setSyncGate({});
    QVERIFY(hanging);
    QCOMPARE(seen, text);
    QVERIFY2(recovery.ok, qPrintable(recovery.message));
    QVERIFY(!StartWait::box());
    fx.verifyWhole(fx.after);
}

void TestPatchrun::killedRecoveryIsTakenUpAgain_data() {
    QTest::addColumn<int>("kill");     // the step the update is killed at, from 0
    QTest::addColumn<bool>("placed");  // whether its journal was marked placed by then
    const QStringList steps = updateSteps();
    const qsizetype mark = steps.indexOf("commit rename");
    QVERIFY(mark > 0);
    for (qsizetype i = 0; i < steps.size(); ++i)
        QTest::newRow(qPrintable(steps.at(i))) << int(i) << (i > mark);
}

// An update killed at any step (before each link, rename, removal and journal write), and then
// its recovery killed at each of its own steps in turn: the next recovery ends the folder
// wholly old (killed before the mark) or wholly new, with no side file or journal left.
void TestPatchrun::killedRecoveryIsTakenUpAgain() {
    QFETCH(int, kill);
    QFETCH(bool, placed);
    for (int at = 0;; ++at) {
        UpdateFixture fx(true);
        fx.build(false, false);
        if (QTest::currentTestFailed())
            return;
        fx.killAt([kill](int index, const QString&) { return index == kill; });
        if (QTest::currentTestFailed())
            return;
        const bool killed = fx.recoverKilledAt(at);
        const QString where = QString("its recovery killed at its step %1: ").arg(at);
        {
            const ProgramUpdateJournal::Lock lock(fx.program);
            const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
            QVERIFY2(recovery.ok, qPrintable(where + recovery.message));
        }
        const QString difference =
            firstDifference(filesBelow(fx.program), placed ? fx.after : fx.before);
        QVERIFY2(difference.isEmpty(), qPrintable(where + difference));
        if (!killed)
            break;
    }
}

void TestPatchrun::folderStartsAfterKilledUpdateAndRecovery_data() {
    QTest::addColumn<int>("kill");
    QTest::addColumn<bool>("placed");
    const QStringList steps = updateSteps(kEveryLibraryThere);
    const qsizetype mark = steps.indexOf("commit rename");
    QVERIFY(mark > 0);
    // The steps of the four staged files (the desktop, its two modules, a report program) and
    // of the journal; the other report programs' steps are like theirs, and
    // killedRecoveryIsTakenUpAgain takes each of them with each recovery step.
    const QRegularExpression staged(
        QStringLiteral("(ledgerdesk|libledger\\w+\\.so|Reports/r01)$|journal|commit"));
    for (qsizetype i = 0; i < steps.size(); ++i) {
        if (staged.match(steps.at(i)).hasMatch())
            QTest::newRow(qPrintable(steps.at(i))) << int(i) << (i > mark);
    }
}

// An update of the staged desktop, its modules and a report program killed at any step, its
// recovery then killed at its first step, at its second and at its third (each run from what
// the last left): the staged desktop started next, which maps no file of the folder but its
// own, ends the folder wholly old or wholly new with no side file or journal left, and runs on
// it.
void TestPatchrun::folderStartsAfterKilledUpdateAndRecovery() {
    QFETCH(int, kill);
    QFETCH(bool, placed);
    UpdateFixture fx(true, true);
    fx.newToTheFolder = kEveryLibraryThere;
    fx.build(true, false);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([kill](int index, const QString&) { return index == kill; });
    if (QTest::currentTestFailed())
        return;
    for (int at = 0; at < 3 && fx.recoverKilledAt(at); ++at) {
    }
    QProcess desktop;
    desktop.setProgram(fx.program + "/ledgerdesk");
    desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desktop.start();
    QVERIFY(desktop.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(desktop.state() != QProcess::Running ||
                                 (!QFileInfo::exists(fx.journal()) &&
                                  runsTheFolderAsItIs(desktop.processId(), fx.program)),
                             60000);
    QVERIFY2(desktop.state() == QProcess::Running,
             qPrintable("the desktop ended with exit code " + QString::number(desktop.exitCode())));
    desktop.kill();
    QVERIFY(desktop.waitForFinished(60000));
    fx.verifyWhole(placed ? fx.after : fx.before);
}

// A desktop of a server company (DBType 1, no company file locked) running from the folder
// keeps every update out: it holds the folder's run lock from its start. Once it has ended the
// update installs.
void TestPatchrun::refusedWhileADesktopOfAServerCompanyRuns() {
    UpdateFixture fx;
    fx.newToTheFolder = kEveryLibraryThere;
    fx.build(true, false);
    if (QTest::currentTestFailed())
        return;
    IniFile::write(fx.program + "/veskacc.ini", "Access", "DBType", "1");
    IniFile::write(fx.program + "/veskacc.ini", "Access", "DBName", fx.db);
    fx.before.insert("veskacc.ini", readFile(fx.program + "/veskacc.ini"));
    fx.after.insert("veskacc.ini", readFile(fx.program + "/veskacc.ini"));
    QProcess desktop;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("ODBCINI", fx.dir.filePath("no-odbc.ini"));
    desktop.setProcessEnvironment(env);
    desktop.setProgram(fx.program + "/ledgerdesk");
    desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desktop.start();
    QVERIFY(desktop.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(
        desktop.state() != QProcess::Running || ProgramRunLock::othersHold(fx.program), 60000);
    QCOMPARE(desktop.state(), QProcess::Running);
    QVERIFY(!DatabaseLockFile::othersHaveOpen(fx.db));
    const ProgramUpdate::Outcome refused = ProgramUpdate::run(fx.settings());
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, "A program of the system runs from " + fx.program +
                                  ". Close every program of the system on this workstation "
                                  "first. The update was not installed.");
    fx.verifyWhole(fx.before);
    desktop.kill();
    QVERIFY(desktop.waitForFinished(60000));
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(fx.settings());
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    fx.verifyWhole(fx.after);
}

void TestPatchrun::fullDiskIsNamed_data() {
    QTest::addColumn<bool>("listed");  // the large file is the one the manifest lists
    QTest::addColumn<QString>("message");
    QTest::newRow("file of the update")
        << true
        << "The disk that holds %P is full (No space left on device). The update installed "
           "nothing: every program is as it was. Make room on that disk and start the update "
           "again. Updating %P/ledgerdesk aborted ! Press any key to continue.. ";
    QTest::newRow("file changed since it was signed")
        << false
        << "Its content is not the one the manifest lists. Updating %P/ledgerdesk aborted ! "
           "Press any key to continue.. ";
}

// A disk that fills up during the update is named as the cause (a short write leaves no error
// of its own), and the folder is put back whole; a file too large for the disk that is not the
// update's anyway is named as that.
void TestPatchrun::fullDiskIsNamed() {
    QFETCH(bool, listed);
    QFETCH(QString, message);
    writeUpdate();
    writeFile(m_update + "/ledgerdesk", QByteArray(3 << 20, 'x'));
    m_entries[0].sha256 = sha256(listed ? readFile(m_update + "/ledgerdesk") : "new desktop");
    writeManifest(m_entries);
    const QString result = m_dir->filePath("outcome.txt");
    const std::optional<int> status = inSmallFolder(m_program, 1024, [&] {
        QDir().mkpath(m_program + "/Reports");
        writeFile(m_program + "/ledgerdesk", "old desktop");
        writeFile(m_program + "/Reports/custlist", "old list");
        const auto before = snapshot(m_program);
        const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
        QFile file(result);
        if (file.open(QIODevice::WriteOnly))
            file.write(outcome.message.toUtf8());
        return (outcome.ok ? 1 : 0) | (snapshot(m_program) == before ? 0 : 2);
    });
    if (!status)
        QSKIP("No mount namespace of the test's own here, to give the folder a small disk.");
    const QString said = QString::fromUtf8(readFile(result));
    QVERIFY2(*status == 0, qPrintable(QString::number(*status) + ": " + said));
    QCOMPARE(said, message.replace("%P", m_program));
}

// A program folder this user may enter but not list is named as the cause, and left as it is.
void TestPatchrun::unreadableFolderIsNamed() {
    if (!placeWhereOthersReach())
        QSKIP(qPrintable(m_reachable->error()));
    writeUpdate();
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0711), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_program).constData(), 0711), 0);
    const auto program = snapshot(m_program);
    // Another user than the folder's owner; as root, permissions would not stop the listing.
    const std::optional<QByteArray> said =
        otheruser::run([&] { return ProgramUpdate::run(settings()).message.toUtf8(); });
    QVERIFY(said);
    if (::getuid() != 0 && ::access(QFile::encodeName(m_program).constData(), R_OK) == 0)
        QSKIP("This user can list any folder (a capability that overrides permissions).");
    QCOMPARE(QString::fromUtf8(*said), "The program folder " + m_program +
                                           " cannot be read (Permission denied). The update was "
                                           "not installed.");
    QCOMPARE(snapshot(m_program), program);
}

// A file copied to its place by hand after an update was killed (neither the original nor the
// update's) makes every start say to install the update again; patchrun's update then installs
// it whole, over that file, and no side file stays.
void TestPatchrun::fileCopiedBackByHandIsPutRightByInstallingAgain() {
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([](int, const QString& step) { return step == u"keep Reports/r04"; });
    if (QTest::currentTestFailed())
        return;
    // The new file placed over the original, and a copy of the old one put over it by hand.
    const QString target = fx.program + "/Reports/r03";
    QVERIFY(QFile::remove(target));
    writeFile(target, fx.before.value("Reports/r03"));
    {
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        QVERIFY(!recovery.ok);
        QVERIFY(recovery.reinstall);
        QVERIFY2(recovery.message.contains(target + " is kept as ") &&
                     recovery.message.endsWith("Start patchrun and press \"Click here to start "
                                               "Updating\": it installs the update from the "
                                               "update folder again."),
                 qPrintable(recovery.message));
    }
    const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    fx.verifyWhole(fx.after);
}

// A recovery that cannot put an original back says so, keeps the journal, and so is tried
// again at the next start (here once the obstacle is gone); no update installs meanwhile.
void TestPatchrun::recoveryThatFailsSaysSoAndIsTriedAgain() {
    UpdateFixture fx;
    fx.build(false, false);
    // Killed with Reports/r03 placed; a folder then takes its place.
    fx.killAt([](int, const QString& step) { return step == u"keep Reports/r04"; });
    if (QTest::currentTestFailed())
        return;
    QVERIFY(QFile::remove(fx.program + "/Reports/r03"));
    QVERIFY(QDir().mkpath(fx.program + "/Reports/r03/in the way"));
    {
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        QVERIFY(!recovery.ok);
        QVERIFY2(recovery.message.startsWith("The last update of the programs was interrupted, "
                                             "and finishing or undoing it failed: The original "
                                             "of " +
                                             fx.program + "/Reports/r03 is kept as "),
                 qPrintable(recovery.message));
        QVERIFY2(recovery.message.endsWith(" may be a mix of old and new versions. Put the "
                                           "cause right and run patchrun again."),
                 qPrintable(recovery.message));
    }
    QVERIFY(QFileInfo::exists(fx.journal()));
    const ProgramUpdate::Outcome refused = ProgramUpdate::run(fx.settings());
    QVERIFY(!refused.ok);
    QVERIFY2(refused.message.contains("may be a mix of old and new versions") &&
                 refused.message.endsWith("The update was not installed."),
             qPrintable(refused.message));
    QVERIFY(QDir(fx.program + "/Reports/r03").removeRecursively());
    const ProgramUpdateJournal::Lock lock(fx.program);
    const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
    QVERIFY2(recovery.ok, qPrintable(recovery.message));
    fx.verifyWhole(fx.before);
}

// While an update works on the folder, neither a start's recovery nor another update touches it.
// Two programs started at once both look at the folder: the second waits for the first.
void TestPatchrun::programsStartedSideBySideWaitForEachOther() {
    std::optional<ProgramUpdateJournal::Lock> first(std::in_place, m_program);
    QVERIFY(first->held());
    std::promise<void> trying;
    std::future<bool> second = std::async(std::launch::async, [this, &trying] {
        trying.set_value();
        return ProgramUpdateJournal::Lock(m_program, 60000).held();
    });
    trying.get_future().wait();
    first.reset();
    QVERIFY(second.get());
}

void TestPatchrun::updateUnderWayKeepsOthersOut() {
    writeUpdate();
    const ProgramUpdateJournal::Lock underWay(m_program);
    QVERIFY(underWay.held());
    const auto program = snapshot(m_program);
    {
        const ProgramUpdateJournal::Lock lock(m_program);
        QVERIFY(!lock.held());
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        QVERIFY(!recovery.ok);
        QCOMPARE(recovery.message, "An update of the programs in " + m_program +
                                       " is being installed right now. Start the program again "
                                       "once the update is done.");
    }
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, "An update of the programs in " + m_program +
                                  " is being installed right now. The update was not installed.");
    QCOMPARE(snapshot(m_program), program);
}

// Side files of an update whose journal is gone: a new file goes, and with it the update's own
// file placed from it (a second name of it) where there was no original; a kept original goes
// back where its target is missing or is the update's own file; names not exactly a run's are
// left alone.
void TestPatchrun::sideFilesWithoutJournalAreCleared() {
    writeFile(m_program + "/.ledgerdesk.patchrun-new-0123456789abcdef", "a desktop never placed");
    writeFile(m_program + "/Reports/.custlabel.patchrun-old-00000000000000aa", "old labels");
    writeFile(m_program + "/Reports/.custlist.patchrun-new-00000000000000aa",
              "a list never placed");
    writeFile(m_program + "/Reports/.itemlist.patchrun-new-00000000000000aa", "a new item list");
    QVERIFY(FileMoves::linkNew(m_program + "/Reports/.itemlist.patchrun-new-00000000000000aa",
                               m_program + "/Reports/itemlist"));
    writeFile(m_program + "/dbmender", "old repair");
    QVERIFY(FileMoves::renameNew(m_program + "/dbmender",
                                 m_program + "/.dbmender.patchrun-old-00000000000000aa"));
    writeFile(m_program + "/.dbmender.patchrun-new-00000000000000aa", "new repair");
    QVERIFY(FileMoves::linkNew(m_program + "/.dbmender.patchrun-new-00000000000000aa",
                               m_program + "/dbmender"));
    const QStringList alone = {
        ".ledgerdesk.patchrun-old", ".ledgerdesk.patchrun-new-0123456789ABCDEF",
        ".ledgerdesk.patchrun-old-00000000", "Reports/.itemlist.patchrun-old-00000000000000aa.bak"};
    for (const QString& name : alone)
        writeFile(m_program + u'/' + name, name.toUtf8());
    auto expected = snapshot(m_program);
    for (const char* gone :
         {"/.ledgerdesk.patchrun-new-0123456789abcdef", "/.dbmender.patchrun-old-00000000000000aa",
          "/.dbmender.patchrun-new-00000000000000aa",
          "/Reports/.custlabel.patchrun-old-00000000000000aa",
          "/Reports/.custlist.patchrun-new-00000000000000aa",
          "/Reports/.itemlist.patchrun-new-00000000000000aa", "/Reports/itemlist"})
        expected.remove(m_program + gone);
    expected.insert(m_program + "/Reports/custlabel", "old labels");
    expected.insert(m_program + "/dbmender", "old repair");
    const ProgramUpdateJournal::Lock lock(m_program);
    const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
    QVERIFY2(recovery.ok, qPrintable(recovery.message));
    QVERIFY(recovery.changed);
    QCOMPARE(snapshot(m_program), expected);
    QCOMPARE(readFile(m_program + "/ledgerdesk"), QByteArray("old desktop"));
}

// A kept original beside a target that is not the update's own file may be the only copy of
// the original (its update got past its mark, or an earlier build kept no new names): it is
// never removed. The start refuses without a change and names what to do, and installing the
// update again puts the folder right.
void TestPatchrun::keptOriginalBesideItsTargetIsNeverRemoved() {
    const QString kept = m_program + "/.ledgerdesk.patchrun-old-0000000000000000";
    writeFile(kept, "a kept desktop");
    writeFile(m_program + "/Reports/.custlist.patchrun-new-0000000000000000", "a new list");
    const auto left = snapshot(m_program);
    {
        const ProgramUpdateJournal::Lock lock(m_program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        QVERIFY(!recovery.ok);
        QVERIFY(recovery.reinstall);
        QCOMPARE(recovery.message,
                 "The last update of the programs was interrupted, and it can be neither finished "
                 "nor undone: its journal is gone, and the files it left (.ledgerdesk.patchrun-"
                 "old-0000000000000000) do not show how far it got. The programs in " +
                     m_program +
                     " may be a mix of old and new versions. Start patchrun and press \"Click "
                     "here to start Updating\": it installs the update from the update folder "
                     "again.");
        QCOMPARE(snapshot(m_program), left);
    }
    writeUpdate();
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QVERIFY2(outcome.ok, qPrintable(outcome.message));
    QCOMPARE(readFile(m_program + "/ledgerdesk"), QByteArray("new desktop"));
    QCOMPARE(readFile(m_program + "/Reports/custlist"), QByteArray("new customer list"));
    QCOMPARE(QDir(m_program).entryList(QDir::Files | QDir::Hidden),
             QStringList({"installed.manifest", "ledgerdesk", "libbizserver.so", "veskacc.ini"}));
    QCOMPARE(QDir(m_program + "/Reports").entryList(QDir::Files | QDir::Hidden),
             QStringList({"custlist", "itemlist"}));
}

void TestPatchrun::desktopStartedDuringUpdateRunsOneVersion_data() {
    QTest::addColumn<int>("at");  // the step the update is stopped at while the desktop starts
    QTest::addColumn<QString>("step");
    const QStringList steps = updateSteps(kEveryLibraryThere);
    for (qsizetype i = 0; i < steps.size(); ++i)
        QTest::newRow(qPrintable(steps.at(i))) << int(i) << steps.at(i);
}

// The desktop started at any step of an update maps its own file as it is then, and no other
// file of the folder; its start waits for the update to end and then runs only files of the new
// version, started again where a file it had mapped was replaced, whether or not its own recovery
// had anything to do.
void TestPatchrun::desktopStartedDuringUpdateRunsOneVersion() {
    QFETCH(int, at);
    QFETCH(QString, step);
    UpdateFixture fx(true, true);
    fx.newToTheFolder = kEveryLibraryThere;
    fx.build(true, false);
    if (QTest::currentTestFailed())
        return;
    // The update stopped part way is never left behind by a failing check.
    struct Stopped {
        pid_t pid = 0;
        ~Stopped() {
            if (pid > 0 && ::kill(pid, SIGKILL) == 0)
                ::waitpid(pid, nullptr, 0);
        }
    } update;
    fx.pauseAt(at, update.pid);
    if (QTest::currentTestFailed())
        return;
    QProcess desktop;
    desktop.setProgram(fx.program + "/ledgerdesk");
    desktop.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    desktop.start();
    const bool started = desktop.waitForStarted();
    // Loaded, and its start waiting for the folder's lock, which the update holds.
    if (started)
        QTRY_VERIFY_WITH_TIMEOUT(desktop.state() != QProcess::Running ||
                                     holdsFolderOpen(desktop.processId(), fx.program),
                                 60000);
    // What it maps of the folder before its start has looked at it.
    QStringList early;
    if (started && desktop.state() == QProcess::Running) {
        for (const QString& file : mappedFiles(desktop.processId()))
            if (file.startsWith(fx.program + u'/'))
                early << file;
    }
    ::kill(update.pid, SIGCONT);
    int status = 0;
    QCOMPARE(::waitpid(std::exchange(update.pid, 0), &status, 0) > 0, true);
    QVERIFY2(WIFEXITED(status) && WEXITSTATUS(status) == 0, "the update did not finish");
    // Every file of the folder is whole at every step: the desktop always loads, and no file of
    // the folder but its own is mapped before its start has made the folder one version.
    QVERIFY2(started && desktop.state() == QProcess::Running,
             qPrintable("the desktop did not start at " + step));
    QCOMPARE(early, QStringList{fx.program + "/ledgerdesk"});
    QTRY_VERIFY_WITH_TIMEOUT(runsTheFolderAsItIs(desktop.processId(), fx.program), 60000);
    QCOMPARE(desktop.state(), QProcess::Running);
    desktop.kill();
    QVERIFY(desktop.waitForFinished(60000));
    fx.verifyWhole(fx.after);
}

// Where the Reports folder is read-only, the update fails at its first file there and is put
// back whole: the files it never wrote there count as absent (a read-only file system answers
// "read-only" rather than "no such file" for them too), so no journal stays and the next start
// goes on.
void TestPatchrun::readOnlyReportsFolderRefusesTheUpdate() {
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    const QString result = fx.dir.filePath("outcome.txt");
    const std::optional<int> status = inReadOnlyFolder(fx.program + "/Reports", [&] {
        const ProgramUpdate::Outcome outcome = ProgramUpdate::run(fx.settings());
        const bool journalLeft = QFileInfo::exists(fx.journal());
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery next = ProgramUpdateJournal::recover(lock);
        QFile file(result);
        if (file.open(QIODevice::WriteOnly))
            file.write((outcome.message + u'\n' + next.message).toUtf8());
        return (outcome.ok ? 1 : 0) | (journalLeft ? 2 : 0) | (next.ok ? 0 : 4) |
               (next.changed ? 8 : 0);
    });
    if (!status)
        QSKIP("No mount namespace of the test's own here, to make the Reports folder read-only.");
    const QString messages = QString::fromUtf8(readFile(result));
    QVERIFY2(*status == 0, qPrintable(QString::number(*status) + ": " + messages));
    QVERIFY2(messages.startsWith("Read-only file system Updating " + fx.program +
                                 "/Reports/r01 aborted ! Press any key to continue.. \n"),
             qPrintable(messages));
    fx.verifyWhole(fx.before);
    QVERIFY(!QFileInfo::exists(fx.journal()));
    const ProgramUpdateJournal::Lock lock(fx.program);
    const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
    QVERIFY2(recovery.ok, qPrintable(recovery.message));
    QVERIFY(!recovery.changed);
}

void TestPatchrun::journalGoneOrCutAfterKill_data() {
    QTest::addColumn<int>("kill");
    QTest::addColumn<QString>("damage");    // "deleted" or "cut"
    QTest::addColumn<QString>("expected");  // "old", "new" or "refused"
    const QStringList steps = updateSteps();
    const qsizetype written = steps.indexOf("journal rename");
    const qsizetype copied = steps.indexOf("commit copy rename");
    // From here on the copy is gone, and only the journal is left.
    const qsizetype uncopied = steps.indexOf("remove journal");
    QVERIFY(written >= 0 && copied > written && uncopied > copied);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        QTest::addRow("journal deleted, killed at %s", qPrintable(steps.at(i)))
            << int(i) << "deleted" << (i > copied ? "new" : "old");
        QTest::addRow("journal cut, killed at %s", qPrintable(steps.at(i)))
            << int(i) << "cut"
            << (i > copied && i < uncopied ? "new"
                : i > written              ? "refused"
                                           : "old");
    }
}

// An update killed at any step whose journal is then deleted or cut short leaves the folder
// wholly old or wholly new after the next start, or that start refuses without a change and
// names what to do, which then puts the folder wholly new.
void TestPatchrun::journalGoneOrCutAfterKill() {
    QFETCH(int, kill);
    QFETCH(QString, damage);
    QFETCH(QString, expected);
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([kill](int index, const QString&) { return index == kill; });
    if (QTest::currentTestFailed())
        return;
    if (QFileInfo::exists(fx.journal())) {
        if (damage == u"deleted") {
            QVERIFY(QFile::remove(fx.journal()));
        } else {
            QFile journal(fx.journal());
            QVERIFY(journal.resize(journal.size() / 2));
        }
    }
    // A write killed half way leaves its temporary, which any start removes.
    auto left = snapshot(fx.program);
    left.removeIf([](const auto& entry) { return entry.key().endsWith(".patchrun-tmp"); });
    {
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        if (expected != u"refused") {
            QVERIFY2(recovery.ok, qPrintable(recovery.message));
            fx.verifyWhole(expected == u"new" ? fx.after : fx.before);
            return;
        }
        QVERIFY(!recovery.ok);
        QVERIFY(recovery.reinstall);
        QVERIFY2(recovery.message.endsWith("Start patchrun and press \"Click here to start "
                                           "Updating\": it installs the update from the update "
                                           "folder again."),
                 qPrintable(recovery.message));
        QCOMPARE(snapshot(fx.program), left);
    }
    // What the message says to do: patchrun's update, which installs the update again.
    const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    fx.verifyWhole(fx.after);
}

// Installing again puts right only what it installs: an update that does not hold every file
// the interrupted one was installing is refused, and says which.
void TestPatchrun::installingAgainNeedsEveryFileOfTheInterruptedUpdate() {
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    fx.killAt([](int, const QString& step) { return step == u"place Reports/r03"; });
    if (QTest::currentTestFailed())
        return;
    {
        QFile journal(fx.journal());
        QVERIFY(journal.resize(journal.size() / 2));
    }
    const QByteArray full = readFile(fx.update + "/manifest");
    const QByteArray signature = readFile(fx.update + "/manifest.sig");
    UpdateManifest manifest;
    QString error;
    QVERIFY(UpdateManifest::parse(full, manifest, error));
    manifest.entries.removeIf([](const UpdateManifest::Entry& e) { return e.name == u"r03"; });
    writeFile(fx.update + "/manifest", manifest.text());
    writeFile(fx.update + "/manifest.sig",
              UpdateSignature::sign(manifest.text(), fx.key.secretKey));
    const auto left = snapshot(fx.program);
    const ProgramUpdate::Outcome refused = ProgramUpdate::run(fx.settings());
    QVERIFY(!refused.ok);
    QCOMPARE(refused.message, "The update in " + fx.update +
                                  " does not hold Reports/r03, which the interrupted update was "
                                  "installing: put that update into the update folder and start "
                                  "the update again. The update was not installed.");
    QCOMPARE(snapshot(fx.program), left);
    writeFile(fx.update + "/manifest", full);
    writeFile(fx.update + "/manifest.sig", signature);
    const ProgramUpdate::Outcome again = ProgramUpdate::run(fx.settings());
    QVERIFY2(again.ok, qPrintable(again.message));
    fx.verifyWhole(fx.after);
}

// A Reports folder that is a link to a folder elsewhere is refused before anything is
// written: nothing outside the program folder is touched.
void TestPatchrun::linkedReportsFolderIsRefused() {
    const QString outside = m_dir->filePath("outside");
    QVERIFY(QDir().rename(m_program + "/Reports", outside));
    QVERIFY(QFile::link(outside, m_program + "/Reports"));
    writeUpdate();
    const auto program = snapshot(m_program);
    const auto elsewhere = snapshot(outside);
    const ProgramUpdate::Outcome outcome = ProgramUpdate::run(settings());
    QVERIFY(!outcome.ok);
    QCOMPARE(outcome.message, "The folder " + m_program +
                                  "/Reports is a symbolic link, so the update would be installed "
                                  "outside the program folder. The update was not installed.");
    QCOMPARE(snapshot(m_program), program);
    QCOMPARE(snapshot(outside), elsewhere);
}

// The parent: every row run in a mount namespace of its own, where the fixture's program folder
// is an overlay.
void TestPatchrun::overlayFolderIsFinishedOrUndone() {
    if (smalldisk::inside())
        QSKIP("The rows themselves run in overlayFolderAtEveryStep.");
    QString why;
    const auto run = smalldisk::run(QStringLiteral("overlayFolderAtEveryStep"), {}, 0,
                                    QProcessEnvironment::systemEnvironment(), &why);
    if (!run)
        QSKIP(qPrintable("No mount namespace of the test's own can be made here: " + why));
    const QRegularExpression skipped(
        "SKIP   : TestPatchrun::overlayFolderAtEveryStep\\([^)]*\\) "
        "([^\n]*)");
    if (const QRegularExpressionMatch m = skipped.match(run->output); m.hasMatch())
        QSKIP(qPrintable(m.captured(1)));
    QVERIFY2(run->exitCode == 0 && run->output.contains("PASS   : TestPatchrun::"
                                                        "overlayFolderAtEveryStep("),
             qPrintable(run->output));
}

void TestPatchrun::overlayFolderAtEveryStep_data() {
    QTest::addColumn<int>("kill");     // the step the update is killed at, from 0
    QTest::addColumn<bool>("placed");  // whether its journal was marked placed by then
    if (!smalldisk::inside())
        return;
    const QStringList steps = updateSteps();
    const qsizetype mark = steps.indexOf("commit rename");
    QVERIFY(mark > 0);
    for (qsizetype i = 0; i < steps.size(); ++i)
        QTest::newRow(qPrintable(steps.at(i))) << int(i) << (i > mark);
}

// A program folder that is an overlay whose upper layer lies on another file system (a file
// system in memory over the disk's folder) shows a name linked to one of its files with an inode
// number of its own. An update killed at any step there is still undone before its mark and
// finished after it, as on any other folder, and leaves no side file.
void TestPatchrun::overlayFolderAtEveryStep() {
    if (!smalldisk::inside())
        QSKIP("Runs in the mount namespace of overlayFolderIsFinishedOrUndone only.");
    QFETCH(int, kill);
    QFETCH(bool, placed);
    UpdateFixture fx;
    fx.build(false, false);
    if (QTest::currentTestFailed())
        return;
    const QString upper = fx.dir.filePath("upper");
    QVERIFY(QDir().mkpath(upper));
    QVERIFY(smalldisk::mountAt(upper, 16384));
    QVERIFY(QDir().mkpath(upper + "/files") && QDir().mkpath(upper + "/work"));
    const QByteArray options = "lowerdir=" + QFile::encodeName(fx.program) +
                               ",upperdir=" + QFile::encodeName(upper + "/files") +
                               ",workdir=" + QFile::encodeName(upper + "/work");
    const bool mounted = ::mount("overlay", QFile::encodeName(fx.program).constData(), "overlay", 0,
                                 options.constData()) == 0;
    const int why = errno;
    const auto unmount = qScopeGuard([&] {
        if (mounted)
            ::umount2(QFile::encodeName(fx.program).constData(), MNT_DETACH);
        smalldisk::unmountAt(upper);
    });
    if (!mounted)
        QSKIP(qPrintable(QStringLiteral("No overlay can be mounted here (") +
                         QString::fromLocal8Bit(std::strerror(why)) + u')'));
    // The sign that the overlay is one that shows two names of a file apart.
    QVERIFY(FileMoves::linkNew(fx.program + "/dbmender", fx.program + "/.dbmender.second"));
    struct stat a {
    }, b{};
    QVERIFY(::stat(QFile::encodeName(fx.program + "/dbmender").constData(), &a) == 0 &&
            ::stat(QFile::encodeName(fx.program + "/.dbmender.second").constData(), &b) == 0);
    QVERIFY(a.st_ino != b.st_ino || a.st_dev != b.st_dev);
    QVERIFY(QFile::remove(fx.program + "/.dbmender.second"));
    fx.killAt([kill](int index, const QString&) { return index == kill; });
    if (QTest::currentTestFailed())
        return;
    {
        const ProgramUpdateJournal::Lock lock(fx.program);
        const ProgramUpdateJournal::Recovery recovery = ProgramUpdateJournal::recover(lock);
        QVERIFY2(recovery.ok, qPrintable(recovery.message));
    }
    QVERIFY(ProgramUpdateJournal::SideFiles::all(fx.program).isEmpty());
    fx.verifyWhole(placed ? fx.after : fx.before);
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
