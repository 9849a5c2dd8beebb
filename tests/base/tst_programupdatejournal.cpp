/*
 * Exercises the recovery of an interrupted program update and the start of programs whose folder
 * is changing. The journal tests build a half-done update or a link to an outside folder, take the
 * lock, call recover() and compare snapshots taken before and after. The start tests run a probe
 * program from the folder and read the one line it prints, "started" or a refusal, then close its
 * input so that it ends. Tests that need a mount namespace or another user skip themselves where
 * the system does not allow it.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>

#include "base/FileMoves.h"
#include "base/ProgramFile.h"
#include "base/ProgramStart.h"
#include "base/ProgramUpdateJournal.h"
#include "base/ProgramUpdateSideFiles.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/OtherUser.h"
#include "tests/support/ReadOnlyFolder.h"

namespace Journal = ProgramUpdateJournal;

namespace {

// The paths in an entry are relative to the program folder, and callers put m_program in front.
// The token is shared by the entries of one journal, so their side files can be told from those of
// another update.
Journal::Entry entryFor(const QString& target, bool existed, const QString& token) {
    Journal::Entry e;
    e.target = target;
    e.temporary = Journal::sideName(target, false, token);
    e.kept = Journal::sideName(target, true, token);
    e.existed = existed;
    return e;
}

}  // namespace

// Tests work on two sibling folders: m_program, which recovery may change, and m_outside, which
// must stay as it is.
class TestProgramUpdateJournal : public QObject {
    Q_OBJECT

private slots:
    void init();
    void journalCutShortOrChangedDoesNotRead_data();
    void journalCutShortOrChangedDoesNotRead();
    void journalThroughLinkDoesNotRead_data();
    void journalThroughLinkDoesNotRead();
    void sideFilesInLinkedReportsAreLeftAlone();
    void missingFileIsAbsentOnReadOnlyFolder();
    void programFolderOfProgram_data();
    void programFolderOfProgram();
    void replacedMappingsAreFound();
    void startsAgainWhenItsFileWasReplaced();
    void folderThatKeepsChangingEndsTheStart();
    void startsOnOverlayWithUpperLayerElsewhere();
    void startsInFolderThatCannotBeListed();

private:
    // An update of three files stopped half way: ledgerdesk placed over its original, the
    // customer list kept but not yet placed, the item list (new to the folder) written only.
    Journal::Journal interruptedUpdate();
    // Starts a copy of the probe from m_program and hands it the value as STARTPROBE_REPLACE; null
    // when the copy cannot be made. The process belongs to the test object, not to the caller.
    QProcess* startProbe(const QByteArray& replace);

    std::unique_ptr<QTemporaryDir> m_dir;
    // Set by init(); startsInFolderThatCannotBeListed() points it elsewhere for the length of its
    // own run.
    QString m_program;
    QString m_outside;
};

// Runs before each data row as well as each test, so damage done by one row never reaches the
// next. Assigning the new folder deletes the previous one.
void TestProgramUpdateJournal::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_program = m_dir->filePath("program");
    m_outside = m_dir->filePath("outside");
    QVERIFY(QDir().mkpath(m_program + "/Reports"));
    QVERIFY(QDir().mkpath(m_outside));
    writeFile(m_program + "/ledgerdesk", "old desktop");
    writeFile(m_program + "/Reports/custlist", "old list");
}

Journal::Journal TestProgramUpdateJournal::interruptedUpdate() {
    Journal::Journal journal;
    journal.token = Journal::newToken();
    journal.manifest = "version 1.1.0\n";
    journal.entries = {entryFor("ledgerdesk", true, journal.token),
                       entryFor("Reports/custlist", true, journal.token),
                       entryFor("Reports/itemlist", false, journal.token)};
    // All three new texts are in place under their temporary names before the journal is written
    // and the first file is placed.
    for (const Journal::Entry& e : std::as_const(journal.entries))
        writeFile(m_program + u'/' + e.temporary, "new " + e.target.toUtf8());
    QString error;
    // QVERIFY leaves its function with a bare return, which a function returning a journal cannot
    // do, so failures here are only printed. The checks in the calling test then fail.
    if (!Journal::write(m_program, journal, error))
        qWarning("%s", qPrintable(error));
    if (!Journal::place(m_program, journal.entries.at(0), error))
        qWarning("%s", qPrintable(error));
    // Done by hand to stop between the two halves of a placement: the original has its kept name,
    // and nothing lies at Reports/custlist.
    QFile::rename(m_program + "/Reports/custlist", m_program + u'/' + journal.entries.at(1).kept);
    return journal;
}

void TestProgramUpdateJournal::journalCutShortOrChangedDoesNotRead_data() {
    QTest::addColumn<QString>("damage");
    // The undamaged row is the control: it shows that the same journal does read, so the refusals
    // below come from the damage.
    QTest::newRow("as written") << "";
    QTest::newRow("empty") << "empty";
    QTest::newRow("cut short") << "cut";
    QTest::newRow("zeroed tail") << "zeroed";
    QTest::newRow("one byte flipped") << "flipped";
    QTest::newRow("half its files") << "half";
    QTest::newRow("half its files and their count") << "halfcount";
}

// A journal that was cut short or changed is never acted on: the start refuses without a
// change, names the journal, and says what puts the folder right.
void TestProgramUpdateJournal::journalCutShortOrChangedDoesNotRead() {
    QFETCH(QString, damage);
    interruptedUpdate();
    const QString path = m_program + u'/' + QLatin1String(Journal::kFileName);
    QByteArray text = readFile(path);
    QVERIFY(!text.isEmpty());
    if (damage == u"empty") {
        text.clear();
    } else if (damage == u"cut") {
        text.truncate(text.size() / 2);
    } else if (damage == u"zeroed") {
        // The length stays the same and only the last 64 bytes become zero, so a check of the size
        // alone would not notice.
        text.replace(text.size() - 64, 64, QByteArray(64, '\0'));
    } else if (damage == u"flipped") {
        // Flipping the lowest bit of the middle byte changes one character, for instance 'a'
        // (0x61) to '`' (0x60).
        text[text.size() / 2] = char(text.at(text.size() / 2) ^ 0x01);
    } else if (damage.startsWith(u"half")) {
        // The result is still well-formed JSON. Two of the three files are dropped, which leaves
        // ledgerdesk alone; "half" keeps the old count, while "halfcount" sets it to 1, so that
        // count and list agree and the change must be noticed in another way.
        QJsonObject root = QJsonDocument::fromJson(text).object();
        QJsonArray files = root.value("files").toArray();
        files.removeLast();
        files.removeLast();
        root.insert("files", files);
        if (damage == u"halfcount")
            root.insert("count", files.size());
        text = QJsonDocument(root).toJson();
    }
    writeFile(path, text);
    // Taken after the damage is written, so that the later comparison shows only what the lock and
    // recover() did.
    const auto before = snapshot(m_program);
    const Journal::Lock lock(m_program);
    // recover() takes the lock as its argument, and the lock object lives to the end of the test,
    // so the folder is also examined while it is held.
    const Journal::Recovery recovery = Journal::recover(lock);
    if (damage.isEmpty()) {
        // The update is undone, not finished: both old texts are back. The exact file lists also
        // show that itemlist, the side files and the journal are gone.
        QVERIFY2(recovery.ok, qPrintable(recovery.message));
        QCOMPARE(readFile(m_program + "/ledgerdesk"), QByteArray("old desktop"));
        QCOMPARE(readFile(m_program + "/Reports/custlist"), QByteArray("old list"));
        QCOMPARE(QDir(m_program).entryList(QDir::Files | QDir::Hidden), QStringList{"ledgerdesk"});
        QCOMPARE(QDir(m_program + "/Reports").entryList(QDir::Files | QDir::Hidden),
                 QStringList{"custlist"});
        return;
    }
    QVERIFY(!recovery.ok);
    QVERIFY(recovery.reinstall);
    // A refusal must leave the folder byte for byte usable by a later reinstall: neither the
    // damaged journal nor a side file may be removed.
    QCOMPARE(snapshot(m_program), before);
    QVERIFY2(recovery.message.startsWith("The last update of the programs was interrupted, and "
                                         "it can be neither finished nor undone: its journal " +
                                         path + " does not read: it is cut short or changed."),
             qPrintable(recovery.message));
    QVERIFY2(recovery.message.endsWith(
                 "may be a mix of old and new versions. Start patchrun and press \"Click here to "
                 "start Updating\": it installs the update from the update folder again."),
             qPrintable(recovery.message));
    // interruptedUpdate() leaves five such files: the journal, the kept ledgerdesk, the temporary
    // and the kept custlist, and the temporary itemlist. The number holds for the "half" rows too,
    // whose journal names only ledgerdesk, so it cannot come from the journal's entries.
    QCOMPARE(recovery.leftovers.size(), 5);
}

void TestProgramUpdateJournal::journalThroughLinkDoesNotRead_data() {
    QTest::addColumn<QString>("link");  // the link in the program folder to the outside folder
    QTest::newRow("Reports is a link") << "Reports";
    QTest::newRow("reports in other letter case is a link") << "REPORTS";
    QTest::newRow("a link beside Reports") << "elsewhere";
}

// A journal naming a path through a link in the program folder would move and remove files
// elsewhere: it does not read, and nothing outside the folder is touched.
void TestProgramUpdateJournal::journalThroughLinkDoesNotRead() {
    QFETCH(QString, link);
    // The real folder makes way for the link, also for "REPORTS", so that the link is the only
    // Reports folder in any letter case.
    if (link.compare("Reports", Qt::CaseInsensitive) == 0)
        QVERIFY(QDir(m_program + "/Reports").removeRecursively());
    QVERIFY(QFile::link(m_outside, m_program + u'/' + link));
    Journal::Journal journal;
    journal.token = Journal::newToken();
    journal.placed = true;
    journal.entries = {entryFor(link + "/records", true, journal.token),
                       entryFor(link + "/letters", true, journal.token)};
    writeFile(m_outside + "/records", "records kept elsewhere");
    // The part after the last slash is the side file's bare name. Put into the outside folder, it
    // lies exactly where the journal's path leads through the link, so a recovery that followed
    // the link would find a file to move or remove.
    writeFile(m_outside + u'/' + journal.entries.at(0).kept.section(u'/', -1), "a precious file");
    writeFile(m_outside + u'/' + journal.entries.at(1).temporary.section(u'/', -1),
              "another precious file");
    QString error;
    // Writing accepts these paths; the refusal tested here comes when recover() reads them back.
    QVERIFY(Journal::write(m_program, journal, error));
    const auto outside = snapshot(m_outside);
    const auto program = snapshot(m_program);
    const Journal::Lock lock(m_program);
    const Journal::Recovery recovery = Journal::recover(lock);
    QVERIFY(!recovery.ok);
    QVERIFY2(recovery.message.contains("names a file outside the program folder"),
             qPrintable(recovery.message));
    QCOMPARE(snapshot(m_outside), outside);
    QCOMPARE(snapshot(m_program), program);
}

// Without a journal, side files are looked for in the program folder and its Reports folder
// only, never through a link to a folder elsewhere.
void TestProgramUpdateJournal::sideFilesInLinkedReportsAreLeftAlone() {
    QVERIFY(QDir(m_program + "/Reports").removeRecursively());
    QVERIFY(QFile::link(m_outside, m_program + "/Reports"));
    // One kept and one temporary name, so that neither kind is picked up through the link.
    writeFile(m_outside + "/.custlist.patchrun-old-0123456789abcdef", "kept elsewhere");
    writeFile(m_outside + "/.itemlist.patchrun-new-0123456789abcdef", "new elsewhere");
    const auto outside = snapshot(m_outside);
    const Journal::Lock lock(m_program);
    const Journal::Recovery recovery = Journal::recover(lock);
    QVERIFY2(recovery.ok, qPrintable(recovery.message));
    // The run counts as a success with nothing done, since without a journal there is no update to
    // refuse.
    QVERIFY(!recovery.changed);
    QCOMPARE(snapshot(m_outside), outside);
}

// A read-only file system refuses to remove a file that is not there (EROFS, not ENOENT):
// such a file still counts as removed.
void TestProgramUpdateJournal::missingFileIsAbsentOnReadOnlyFolder() {
    const QString folder = m_program + "/Reports";
    const std::optional<int> status = inReadOnlyFolder(folder, [&] {
        // Each check has a bit of its own, so the one number returned tells which failed: 5 means
        // the first and the third.
        int faults = 0;
        if (!FileMoves::unlinkIfPresent(folder + "/never-written"))
            faults |= 1;
        // The counter-check: a file that does exist must fail to go, and with EROFS, which proves
        // that the folder really is read-only. errno is read only after the call has returned
        // false.
        if (FileMoves::unlinkIfPresent(folder + "/custlist") || errno != EROFS)
            faults |= 2;
        // Here the parent folder is missing as well, and the file still counts as absent.
        if (!FileMoves::unlinkIfPresent(folder + "/no-folder/never-written"))
            faults |= 4;
        return faults;
    });
    if (!status)
        QSKIP("No mount namespace of the test's own here, to make a folder read-only.");
    // An empty status was dealt with above; 0 means that no check set its bit.
    QCOMPARE(*status, 0);
    QCOMPARE(readFile(folder + "/custlist"), QByteArray("old list"));
}

// Reports and admodule, in any letter case shown, are parts of the program folder: one level is
// dropped for a report program, two for /opt/q/admodule/terminal/handorder. Another subfolder such
// as tools is a program folder itself.
void TestProgramUpdateJournal::programFolderOfProgram_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("folder");
    QTest::newRow("desktop") << "/opt/q/ledgerdesk"
                             << "/opt/q";
    QTest::newRow("report program") << "/opt/q/Reports/custlist"
                                    << "/opt/q";
    QTest::newRow("report program, folder in lower case") << "/opt/q/reports/custlist"
                                                          << "/opt/q";
    QTest::newRow("add-on") << "/opt/q/admodule/terminal/handorder"
                            << "/opt/q";
    QTest::newRow("add-on folder in other case") << "/opt/q/AdModule/terminal/radiolink"
                                                 << "/opt/q";
    QTest::newRow("a folder of its own") << "/opt/q/tools/dbmender"
                                         << "/opt/q/tools";
}

void TestProgramUpdateJournal::programFolderOfProgram() {
    QFETCH(QString, program);
    QFETCH(QString, folder);
    QCOMPARE(ProgramFile::folderOf(program), folder);
}

// A library of the folder that was replaced or removed after it was mapped is found; one that
// is still the file at its path is not.
void TestProgramUpdateJournal::replacedMappingsAreFound() {
    // The variable must name the folder holding the built library, or the copy below fails. A copy
    // is loaded so that it can be replaced and removed without touching the original.
    const QString stage = qEnvironmentVariable("LEDGER_STAGE_DIR");
    const QString library = m_program + "/libcopy.so";
    QVERIFY(QFile::copy(stage + "/libledgerprintersetup.so", library));
    // The handle stays open until the last check: closing it could unmap the library, and there
    // would be no mapping left to find.
    void* handle = ::dlopen(QFile::encodeName(library).constData(), RTLD_NOW | RTLD_LOCAL);
    QVERIFY2(handle, ::dlerror());
    QStringList replaced;
    QStringList mapped;
    QVERIFY(ProgramStart::replacedMappings(m_program, replaced, 0, &mapped));
    QCOMPARE(replaced, QStringList());
    // The mapped list shows that the library was seen and judged current, so the empty list above
    // is not just a search that found nothing.
    QCOMPARE(mapped, QStringList{library});

    // The new file has the same bytes but another inode, so comparing contents would not reveal
    // the replacement; the mapping still holds the old inode.
    QVERIFY(QFile::copy(library, library + ".new"));
    QVERIFY(FileMoves::renameOver(library + ".new", library));
    QVERIFY(ProgramStart::replacedMappings(m_program, replaced));
    QCOMPARE(replaced, QStringList{library});

    QVERIFY(QFile::remove(library));
    replaced.clear();
    QVERIFY(ProgramStart::replacedMappings(m_program, replaced));
    // Linux adds " (deleted)" to the mapped path of a file that is gone, yet the plain path is
    // expected here.
    QCOMPARE(replaced, QStringList{library});
    replaced.clear();
    // The stale mapping still exists, but it lies in another folder and must not be reported for
    // this one.
    QVERIFY(ProgramStart::replacedMappings(m_outside, replaced));
    QCOMPARE(replaced, QStringList());
    ::dlclose(handle);
}

QProcess* TestProgramUpdateJournal::startProbe(const QByteArray& replace) {
    const QString probe = m_program + "/startprobe";
    // QFile::copy() does not overwrite, so an existing probe is used as it is.
    if (!QFile::exists(probe) && !QFile::copy(QStringLiteral(STARTPROBE_PATH), probe))
        return nullptr;
    auto* process = new QProcess(this);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("STARTPROBE_REPLACE", QString::fromLocal8Bit(replace));
    process->setProcessEnvironment(env);
    process->setProgram(probe);
    // Only the error output is passed on to the test's own, which leaves standard output to the
    // line the tests read.
    process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process->start();
    return process;
}

// A program whose file was replaced while it was being loaded starts again, once, and then
// runs the file at its path.
void TestProgramUpdateJournal::startsAgainWhenItsFileWasReplaced() {
    // The marker lies beside the program folder, not in it, so creating it is no change to the
    // folder under test.
    const QString marker = m_dir->filePath("replaced");
    QProcess* process = startProbe(QFile::encodeName(marker));
    QVERIFY(process);
    QVERIFY(process->waitForStarted());
    // The macro runs the event loop between its tries, which lets QProcess receive the output.
    QTRY_VERIFY_WITH_TIMEOUT(process->canReadLine(), 60000);
    QCOMPARE(process->readLine().trimmed(), QByteArray("started"));
    QVERIFY(QFileInfo::exists(marker));
    struct stat running {
    }, atPath{};
    // /proc/<pid>/exe leads to the file the process really runs, even when its path now holds
    // another. Equal inodes therefore mean that the probe was started again from the new file,
    // under the process id it began with.
    QCOMPARE(::stat(qPrintable(QString("/proc/%1/exe").arg(process->processId())), &running), 0);
    QCOMPARE(::stat(qPrintable(m_program + "/startprobe"), &atPath), 0);
    QCOMPARE(running.st_ino, atPath.st_ino);
    process->closeWriteChannel();
    QVERIFY(process->waitForFinished(60000));
}

// A folder that changes at every start ends the start with a message rather than a loop.
void TestProgramUpdateJournal::folderThatKeepsChangingEndsTheStart() {
    // The word stands in the place of the marker path, for a replacement at each start instead of
    // a single one.
    QProcess* process = startProbe("always");
    QVERIFY(process);
    QVERIFY(process->waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process->canReadLine(), 60000);
    QCOMPARE(QString::fromUtf8(process->readLine().trimmed()),
             "refused The programs in " + m_program +
                 " changed again and again while this program started (" + m_program +
                 "/startprobe). Start it again once no update is being installed.");
    process->closeWriteChannel();
    QVERIFY(process->waitForFinished(60000));
}

// The probe on an overlay whose upper layer lies on another file system (a tmpfs over this
// disk, as a live system or a container has it), where the maps name the layer's device and
// stat() the overlay's: the probe, its own file the one file of the folder it maps, starts at
// once.
void TestProgramUpdateJournal::startsOnOverlayWithUpperLayerElsewhere() {
    // The probe goes into the lower layer and is started through the view.
    QVERIFY(QFile::copy(QStringLiteral(STARTPROBE_PATH), m_program + "/startprobe"));
    const QString layers = m_dir->filePath("layers");
    const QString view = m_dir->filePath("view");
    QVERIFY(QDir().mkpath(layers) && QDir().mkpath(view));
    // The "sh" after the script fills $0, so $1 is the layers folder, $2 the program folder and $3
    // the view. A failed mount ends with code 99 and no output. exec keeps the process id, which
    // the look into /proc further down relies on.
    const QString script = QStringLiteral(
        "mount -t tmpfs layers \"$1\" && mkdir \"$1/upper\" \"$1/work\" && "
        "mount -t overlay view -o lowerdir=\"$2\",upperdir=\"$1/upper\",workdir=\"$1/work\" "
        "\"$3\" || exit 99; exec \"$3/startprobe\"");
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    probe.start("unshare", {"--mount", "--propagation", "private", "--", "/bin/sh", "-c", script,
                            "sh", layers, m_program, view});
    QVERIFY(probe.waitForStarted());
    // Waiting also stops when the process has ended, so a system without such mounts leads to the
    // skip at once and not to a timeout.
    QTRY_VERIFY_WITH_TIMEOUT(probe.canReadLine() || probe.state() == QProcess::NotRunning, 60000);
    if (!probe.canReadLine())
        QSKIP("No overlay mount in a mount namespace of the test's own here.");
    QCOMPARE(QString::fromUtf8(probe.readLine().trimmed()), QStringLiteral("started"));
    const QStringList mapped =
        QString::fromLocal8Bit(readFile(QString("/proc/%1/maps").arg(probe.processId())))
            .split(u'\n');
    // Guards the test's own set-up: a probe started from the lower layer directly would print
    // "started" too and prove nothing about the overlay.
    QVERIFY2(std::any_of(mapped.cbegin(), mapped.cend(),
                         [&](const QString& line) { return line.endsWith(view + "/startprobe"); }),
             "the probe's file is not mapped from the overlay");
    probe.closeWriteChannel();
    QVERIFY(probe.waitForFinished(60000));
}

// A folder this user may enter but not list (mode 711, another owner) is no update under way:
// the program starts at once.
void TestProgramUpdateJournal::startsInFolderThatCannotBeListed() {
    // A program folder where the other user reaches it.
    const otheruser::ReachableFolder reachable;
    if (!reachable.isValid())
        QSKIP(qPrintable(reachable.error()));
    // m_dir will not do here: QTemporaryDir makes folders that only their owner may enter.
    m_program = reachable.filePath("program");
    QVERIFY(QDir().mkpath(m_program + "/Reports"));
    QVERIFY(QFile::copy(QStringLiteral(STARTPROBE_PATH), m_program + "/startprobe"));
    // Others get the execute bit without the read bit: they can open startprobe by its name, but
    // not list what lies beside it.
    QCOMPARE(::chmod(QFile::encodeName(m_program).constData(), 0711), 0);
    QProcess probe;
    probe.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Another user than the folder's owner; as root, permissions would not stop the listing.
    probe.setChildProcessModifier([] {
        // Runs in the child before the program is loaded. The groups and the group id go first,
        // because after setuid() the process no longer has the right to change them. On failure
        // the child leaves with 98 rather than run the probe as root.
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(otheruser::kGid) != 0 ||
                                ::setuid(otheruser::kUid) != 0))
            ::_exit(98);
    });
    probe.setProgram(m_program + "/startprobe");
    probe.start();
    QVERIFY(probe.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(probe.canReadLine() || probe.state() == QProcess::NotRunning, 60000);
    if (::getuid() != 0 && ::access(QFile::encodeName(m_program).constData(), R_OK) == 0)
        QSKIP("This user can list any folder (a capability that overrides permissions).");
    // A child that ended early has written no line, so the comparison fails with an empty text.
    QCOMPARE(QString::fromUtf8(probe.readLine().trimmed()), QStringLiteral("started"));
    probe.closeWriteChannel();
    QVERIFY(probe.waitForFinished(60000));
}

// A main without a display, but with the application object and event loop that QProcess needs.
QTEST_GUILESS_MAIN(TestProgramUpdateJournal)
#include "tst_programupdatejournal.moc"
