// A copy of the staged program folder runs on its own, as on another workstation: no staged file
// names the build, the library search paths lead from each file's place to the folder, no
// staged file needs a library of the folder, every staged program started from the copy maps
// no file of the copy but its own before its start has looked at the folder and, with the build
// out of its reach, comes to its first window and maps no file of the build, and an update that
// the copy's own update program installs reaches the copy's programs.
#include <dirent.h>
#include <elf.h>
#include <grp.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "base/Connection.h"
#include "base/IniFile.h"
#include "base/ProgramUpdateJournal.h"
#include "base/Workstation.h"
#include "tests/support/OtherUser.h"
#include "tests/support/StagedInstallation.h"
#include "utilities/patchrun/UpdateManifest.h"

namespace {

using staged::isElf;
using staged::stage;
using staged::writeFile;

const QString kBuild = QStringLiteral(LEDGER_BUILD_DIR);
// What Qt logs when a window's first content reaches its surface: the program's first window.
const QByteArray kWindowShown = "qt.widgets.painting: Flushing ";
constexpr int kHangMs = 120000;

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The files below a folder, by their paths there, in name order.
QStringList filesBelow(const QString& folder) {
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next().mid(folder.size() + 1);
    files.sort();
    return files;
}

QStringList stagedElfFiles() {
    QStringList elf;
    for (const QString& f : filesBelow(stage()))
        if (isElf(stage() + u'/' + f))
            elf << f;
    return elf;
}

// The staged programs: the ELF files that are no shared library.
QStringList stagedPrograms() {
    QStringList programs;
    for (const QString& f : stagedElfFiles())
        if (!f.endsWith(u".so"))
            programs << f;
    return programs;
}

// The texts of the dynamic section's entries of one kind ("NEEDED", "RUNPATH", "RPATH") as
// readelf -d shows them, a search path split at its colons.
QStringList dynamicEntries(const QString& file, const QString& kind) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"), {QStringLiteral("-d"), QStringLiteral("-W"), file});
    if (!readelf.waitForFinished(kHangMs) || readelf.exitCode() != 0)
        return {QStringLiteral("(readelf failed)")};
    QStringList entries;
    const QRegularExpression line(QStringLiteral("\\(%1\\)\\s+[^\\[]*\\[([^\\]]*)\\]").arg(kind));
    for (const QString& l : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split(u'\n')) {
        const QRegularExpressionMatch m = line.match(l);
        if (m.hasMatch())
            entries << m.captured(1).split(u':');
    }
    return entries;
}

// What a process maps of an ELF file: the contents of its sections that are loaded, without
// the debugging information, which only a debugger reads.
QByteArray loadedContents(const QByteArray& file) {
    if (file.size() < qsizetype(sizeof(Elf64_Ehdr)) || file.at(EI_CLASS) != ELFCLASS64)
        return file;
    Elf64_Ehdr header;
    std::memcpy(&header, file.constData(), sizeof header);
    QByteArray loaded;
    for (int i = 0; i < header.e_shnum; ++i) {
        const qsizetype at = qsizetype(header.e_shoff) + qsizetype(i) * header.e_shentsize;
        if (at + qsizetype(sizeof(Elf64_Shdr)) > file.size())
            return file;
        Elf64_Shdr section;
        std::memcpy(&section, file.constData() + at, sizeof section);
        if ((section.sh_flags & SHF_ALLOC) && section.sh_type != SHT_NOBITS)
            loaded += file.mid(qsizetype(section.sh_offset), qsizetype(section.sh_size));
    }
    return loaded;
}

struct Mapping {
    QString path;
    quint64 inode = 0;
};

QList<Mapping> mappedFiles(qint64 pid) {
    QList<Mapping> files;
    QFile maps(QStringLiteral("/proc/%1/maps").arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return files;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        // address perms offset device inode path
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 6 && fields.at(5).startsWith('/'))
            files.append({QString::fromLocal8Bit(line.mid(line.indexOf(" /") + 1)),
                          fields.at(4).toULongLong()});
    }
    return files;
}

quint64 inodeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? quint64(st.st_ino) : 0;
}

using staged::Installation;

}  // namespace

class TestFolderCopy : public QObject {
    Q_OBJECT

public:
    // The copy whose program folder its owner may not list (as this user) is opened again, so
    // that the temporary folder goes with everything in it.
    ~TestFolderCopy() override {
        if (m_dir.isValid())
            otheruser::openToOwner(m_dir.path());
    }

private slots:
    void initTestCase();
    void cleanup();

    void searchPathsLeadToTheFolder_data();
    void searchPathsLeadToTheFolder();
    void noStagedFileNamesTheBuild_data();
    void noStagedFileNamesTheBuild();
    void debugInformationIsKeptApart_data();
    void debugInformationIsKeptApart();
    void copyRunsOnItsOwn_data();
    void copyRunsOnItsOwn();
    void beforeItsStartAProgramMapsOnlyItsOwnFile_data();
    void beforeItsStartAProgramMapsOnlyItsOwnFile();
    void serverConnectionBindsTheProgramsEngine_data();
    void serverConnectionBindsTheProgramsEngine();
    void serverConnectionLibraryIsTheCopys();
    void updateByTheCopysPatchrunReachesItsPrograms();
    void everyProgramStartsFromFolderThatCannotBeListed_data();
    void everyProgramStartsFromFolderThatCannotBeListed();
    void patchrunInFolderThatCannotBeListedNamesTheCause();

private:
    // A copy whose program folder its user may enter but not list (mode 711, another owner:
    // as root, the programs run as nobody, who owns the rest of the copy); the reason when it
    // could not be made.
    QString makeUnlisted();
    // The settings of a program run in that copy as its user.
    void runAsUnlistedUser(QProcess& process) const;
    // Whether that user can list its program folder all the same; nullopt when the user's
    // look could not be taken.
    std::optional<bool> unlistedFolderListed() const;
    // The command that runs a program with the build hidden behind an empty file system, in a
    // mount namespace of its own; empty when this machine gives none.
    QStringList hidden(const QStringList& command) const;
    // program (relative to the installation's program folder) started from it, with the build
    // out of its reach when hide; it runs until its first window is shown. False (and a failed
    // test) when it ended first.
    bool startToFirstWindow(const Installation& at, const QString& program, bool hide);
    // That program's mapped files, and what is wrong with them: a file of the build mapped, a
    // file of the installation's folder other than the program's own, or not the program's
    // own file at its path.
    QString wrongMappings(const Installation& at, const QString& program) const;
    void endProgram();

    // Out of the build's reach: in the machine's temporary folder, not the test's own, which
    // lies in the build.
    QTemporaryDir m_dir{qEnvironmentVariable("LEDGER_MACHINE_TMPDIR", QDir::tempPath()) +
                        QStringLiteral("/stage_tst_foldercopy-XXXXXX")};
    Installation m_copy;
    QProcessEnvironment m_env;
    QStringList m_hide;  // the namespace command's words before the program's
    QString m_noHideNote;
    std::unique_ptr<QProcess> m_run;
    QByteArray m_errors;
    Installation m_unlisted;
    QProcessEnvironment m_unlistedEnv;
    bool m_asUnlistedUser = false;
};

void TestFolderCopy::initTestCase() {
    QVERIFY(m_dir.isValid());
    QVERIFY2(!QDir::cleanPath(m_dir.path()).startsWith(kBuild + u'/'), qPrintable(m_dir.path()));
    QVERIFY(QFileInfo(stage() + QStringLiteral("/ledgerdesk")).isExecutable());
    m_copy = Installation(m_dir.filePath(QStringLiteral("copy")));
    const QString made = m_copy.make();
    QVERIFY2(made.isEmpty(), qPrintable(made));

    // The programs' own home, outside the build; nothing of the build reaches them by the
    // environment either.
    const QString home = m_dir.filePath(QStringLiteral("home"));
    for (const char* sub : {"config", "cache", "data", "runtime"})
        QVERIFY(QDir().mkpath(home + u'/' + QLatin1String(sub)));
    QVERIFY(QFile::setPermissions(home + QStringLiteral("/runtime"),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    m_env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"LD_LIBRARY_PATH", "LD_PRELOAD", "LEDGER_STAGE_DIR"})
        m_env.remove(QLatin1String(name));
    m_env.insert(QStringLiteral("HOME"), home);
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    m_env.insert(QStringLiteral("CUPS_SERVER"), home + QStringLiteral("/no-print-server"));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.widgets.painting=true"));

    // A mount namespace of its own (as root; otherwise in a user namespace of its own) in which
    // an empty file system lies over the build: the first form that hides it is used. Whether
    // the build is hidden is asked of a file every build has, wherever the staged folder lies.
    const QString buildFile = kBuild + QStringLiteral("/CMakeCache.txt");
    QVERIFY2(QFileInfo::exists(buildFile), qPrintable(buildFile));
    const QString script = QStringLiteral(
        "mount -t tmpfs -o size=1m,mode=0755 build-out-of-reach \"$0\" && exec \"$@\"");
    const QList<QStringList> forms = {
        {QStringLiteral("unshare"), QStringLiteral("--mount"), QStringLiteral("--propagation"),
         QStringLiteral("private"), QStringLiteral("--")},
        {QStringLiteral("unshare"), QStringLiteral("--user"), QStringLiteral("--map-root-user"),
         QStringLiteral("--mount"), QStringLiteral("--propagation"), QStringLiteral("private"),
         QStringLiteral("--")}};
    for (const QStringList& form : forms) {
        QProcess probe;
        const QStringList command = form + QStringList{QStringLiteral("/bin/sh"),
                                                       QStringLiteral("-c"),
                                                       script,
                                                       kBuild,
                                                       QStringLiteral("test"),
                                                       QStringLiteral("!"),
                                                       QStringLiteral("-e"),
                                                       buildFile};
        probe.start(command.first(), command.mid(1));
        if (probe.waitForFinished(kHangMs) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0) {
            m_hide =
                form + QStringList{QStringLiteral("/bin/sh"), QStringLiteral("-c"), script, kBuild};
            break;
        }
        const QString said = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
        m_noHideNote +=
            form.join(u' ') + QStringLiteral(": ") +
            (said.isEmpty()
                 ? QStringLiteral("the build stayed in sight (exit code %1)").arg(probe.exitCode())
                 : said) +
            u' ';
    }
    m_noHideNote = m_noHideNote.trimmed();
    if (m_hide.isEmpty())
        qInfo(
            "The build cannot be put out of reach on this machine (%s): the copy runs beside "
            "the build only.",
            qPrintable(m_noHideNote));
}

void TestFolderCopy::cleanup() {
    endProgram();
}

void TestFolderCopy::endProgram() {
    if (m_run && m_run->state() != QProcess::NotRunning) {
        m_run->kill();
        m_run->waitForFinished(kHangMs);
    }
    m_run.reset();
    m_errors.clear();
}

QStringList TestFolderCopy::hidden(const QStringList& command) const {
    return m_hide.isEmpty() ? QStringList() : m_hide + command;
}

void TestFolderCopy::searchPathsLeadToTheFolder_data() {
    QTest::addColumn<QString>("file");
    for (const QString& f : stagedElfFiles())
        QTest::newRow(qPrintable(f)) << f;
}

// readelf -d of every staged ELF file: no absolute search path, only the path from the file's
// own place to the program folder, and no file of the folder among the libraries it needs: the
// loader maps none of them before a program's start has made the folder one version.
void TestFolderCopy::searchPathsLeadToTheFolder() {
    QFETCH(QString, file);
    const QString path = stage() + u'/' + file;
    QCOMPARE(dynamicEntries(path, QStringLiteral("RPATH")), QStringList());
    const QStringList runpath = dynamicEntries(path, QStringLiteral("RUNPATH"));
    for (const QString& entry : runpath) {
        QVERIFY2(entry.startsWith(QStringLiteral("$ORIGIN")), qPrintable(entry));
        QCOMPARE(QDir::cleanPath(QFileInfo(path).absolutePath() + entry.mid(7)), stage());
    }
    QStringList names;
    for (const QString& f : filesBelow(stage()))
        names << QFileInfo(f).fileName();
    for (const QString& needed : dynamicEntries(path, QStringLiteral("NEEDED")))
        QVERIFY2(!names.contains(needed), qPrintable(file + QStringLiteral(" needs ") + needed));
}

// The files the build staged: the workstation files a desktop started from the stage wrote
// there (naming the company it chose, in the build) are the user's.
void TestFolderCopy::noStagedFileNamesTheBuild_data() {
    QTest::addColumn<QString>("file");
    for (const QString& f : filesBelow(stage()))
        if (!staged::isWorkstationFile(f))
            QTest::newRow(qPrintable(f)) << f;
}

// Neither as text nor as the programs' own wide text: no library path, setting or module path
// of a staged file names the build.
void TestFolderCopy::noStagedFileNamesTheBuild() {
    QFETCH(QString, file);
    const QByteArray whole = readFile(stage() + u'/' + file);
    const QByteArray contents = isElf(stage() + u'/' + file) ? loadedContents(whole) : whole;
    const QByteArray wide(reinterpret_cast<const char*>(kBuild.utf16()), kBuild.size() * 2);
    QVERIFY2(!contents.contains(kBuild.toUtf8()), qPrintable(file));
    QVERIFY2(!contents.contains(wide), qPrintable(file));
}

void TestFolderCopy::debugInformationIsKeptApart_data() {
    QTest::addColumn<QString>("file");
    for (const QString& f : stagedElfFiles())
        QTest::newRow(qPrintable(f)) << f;
}

// A staged program or library carries no debug information, which is what makes a copy for a
// workstation small: that is in its own file in the same place outside the folder, which the
// staged file names, and the staged file keeps its symbols.
void TestFolderCopy::debugInformationIsKeptApart() {
    QFETCH(QString, file);
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"),
                  {QStringLiteral("-S"), QStringLiteral("-W"), stage() + u'/' + file});
    QVERIFY(readelf.waitForFinished(kHangMs) && readelf.exitCode() == 0);
    QStringList sections;
    static const QRegularExpression name(QStringLiteral("^\\s*\\[\\s*[0-9]+\\]\\s+(\\S+)"));
    for (const QString& l : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split(u'\n'))
        if (const QRegularExpressionMatch m = name.match(l); m.hasMatch())
            sections << m.captured(1);
    QVERIFY(!sections.isEmpty());
    for (const QString& section : std::as_const(sections))
        QVERIFY2(!section.startsWith(u".debug_"), qPrintable(section));
    QVERIFY(sections.contains(QStringLiteral(".gnu_debuglink")));
    QVERIFY(sections.contains(QStringLiteral(".symtab")));
    const QString debug =
        QStringLiteral(LEDGER_STAGE_DEBUG_DIR "/") + file + QStringLiteral(".debug");
    QVERIFY2(QFileInfo(debug).isFile(), qPrintable(debug));
    QVERIFY(!debug.startsWith(stage() + u'/'));
}

namespace {

// The names of an ELF file's dynamic symbols as readelf --dyn-syms shows them, those it defines
// or those it leaves to others (UND).
QStringList dynamicSymbols(const QString& file, bool defined) {
    QProcess readelf;
    readelf.start(QStringLiteral("readelf"),
                  {QStringLiteral("--dyn-syms"), QStringLiteral("-W"), file});
    if (!readelf.waitForFinished(kHangMs) || readelf.exitCode() != 0)
        return {QStringLiteral("(readelf failed)")};
    QStringList names;
    for (const QString& l : QString::fromLocal8Bit(readelf.readAllStandardOutput()).split(u'\n')) {
        // Num: Value Size Type Bind Vis Ndx Name
        const QStringList f = l.simplified().split(u' ');
        if (f.size() >= 8 && f.at(0).endsWith(u':') && (f.at(6) != u"UND") == defined)
            names << f.at(7).section(u'@', 0, 0);
    }
    return names;
}

}  // namespace

void TestFolderCopy::serverConnectionBindsTheProgramsEngine_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : stagedPrograms())
        QTest::newRow(qPrintable(p)) << p;
}

// The server connection's module brings no engine: every function of the engine it calls is
// one that each staged program exports from its own file, the one engine of the process.
void TestFolderCopy::serverConnectionBindsTheProgramsEngine() {
    QFETCH(QString, program);
    const QString module = stage() + QStringLiteral("/libledgerodbc.so");
    QStringList engine;
    for (const QString& name : dynamicSymbols(module, false))
        if (name.startsWith(QStringLiteral("sqlite3_")))
            engine << name;
    QVERIFY(!engine.isEmpty());
    for (const QString& name : dynamicSymbols(module, true))
        QVERIFY2(!name.startsWith(QStringLiteral("sqlite3_")), qPrintable(name));
    const QStringList exported = dynamicSymbols(stage() + u'/' + program, true);
    for (const QString& name : std::as_const(engine))
        QVERIFY2(exported.contains(name), qPrintable(program + QStringLiteral(" lacks ") + name));
}

bool TestFolderCopy::startToFirstWindow(const Installation& at, const QString& program, bool hide) {
    endProgram();
    bool ok = false;
    [&] {
        QVERIFY(at.resetHandOff());
        const QStringList direct = {at.program + u'/' + program};
        const QStringList command = hide ? hidden(direct) : direct;
        QVERIFY(!command.isEmpty());
        m_run = std::make_unique<QProcess>();
        m_run->setProcessEnvironment(m_env);
        m_run->setWorkingDirectory(m_dir.path());
        if (m_asUnlistedUser)
            runAsUnlistedUser(*m_run);
        m_run->start(command.first(), command.mid(1));
        QVERIFY2(m_run->waitForStarted(kHangMs), qPrintable(m_run->errorString()));
        const auto shown = [&] {
            m_errors += m_run->readAllStandardError();
            return m_errors.contains(kWindowShown) || m_run->state() == QProcess::NotRunning;
        };
        QTRY_VERIFY_WITH_TIMEOUT(shown(), kHangMs);
        QVERIFY2(m_run->state() == QProcess::Running,
                 qPrintable(program + QStringLiteral(" ended before its first window: ") +
                            QString::fromLocal8Bit(m_errors)));
        // A report program has passed its start-up when it names itself in the hand-off file.
        if (program.startsWith(QStringLiteral("Reports/"))) {
            const QString rptIni = at.program + QStringLiteral("/Reports/veskRpt.ini");
            const QString name = QFileInfo(program).fileName();
            QTRY_VERIFY_WITH_TIMEOUT(IniFile::read(rptIni, QStringLiteral("Running"), name) ==
                                             QString::number(m_run->processId()) ||
                                         m_run->state() == QProcess::NotRunning,
                                     kHangMs);
            QCOMPARE(IniFile::read(rptIni, QStringLiteral("Running"), name),
                     QString::number(m_run->processId()));
        }
        ok = true;
    }();
    return ok;
}

QString TestFolderCopy::wrongMappings(const Installation& at, const QString& program) const {
    const QList<Mapping> maps = mappedFiles(m_run->processId());
    if (maps.isEmpty())
        return QStringLiteral("no maps");
    // A program reads other files of the folder by mapping each for a moment (the desktop reads
    // the programs' own descriptions out of their files), and so may be caught with one: another
    // file of the folder is wrong only where a second look finds it still mapped.
    const QList<Mapping> again = mappedFiles(m_run->processId());
    const auto stillMapped = [&again](const QString& path) {
        return std::any_of(again.cbegin(), again.cend(),
                           [&path](const Mapping& m) { return m.path == path; });
    };
    const QString folder = QFileInfo(at.program).canonicalFilePath();
    QStringList wrong;
    for (const Mapping& m : maps)
        if (m.path.startsWith(kBuild + u'/'))
            wrong << QStringLiteral("the build's ") + m.path + QStringLiteral(" is mapped");
    // Of the folder, its own file alone: the file now at its path.
    const QString own = folder + u'/' + program;
    for (const Mapping& m : maps) {
        if (m.path == own && m.inode != inodeOf(own))
            wrong << own + QStringLiteral(" is mapped, but not the file at that path");
        else if (m.path.startsWith(folder + u'/') && m.path != own && stillMapped(m.path))
            wrong << m.path + QStringLiteral(" is mapped");
    }
    if (std::none_of(maps.cbegin(), maps.cend(), [&](const Mapping& m) { return m.path == own; }))
        wrong << own + QStringLiteral(" is not mapped");
    wrong.removeDuplicates();
    return wrong.join(QStringLiteral("; "));
}

void TestFolderCopy::copyRunsOnItsOwn_data() {
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("hide");
    for (const QString& p : stagedPrograms()) {
        QTest::addRow("%s, build out of reach", qPrintable(p)) << p << true;
        QTest::addRow("%s, beside the build", qPrintable(p)) << p << false;
    }
}

// Every staged program started from the copy comes to its first window on its own file alone
// of the copy's files, and maps no file of the build:
// with the build out of its reach, and with the build beside it, where a search path of the
// build would have taken the build's libraries instead.
void TestFolderCopy::copyRunsOnItsOwn() {
    QFETCH(QString, program);
    QFETCH(bool, hide);
    if (hide && m_hide.isEmpty())
        QSKIP(qPrintable(QStringLiteral("the build cannot be put out of reach on this machine: ") +
                         m_noHideNote));
    if (!startToFirstWindow(m_copy, program, hide))
        return;
    const QString wrong = wrongMappings(m_copy, program);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
}

void TestFolderCopy::beforeItsStartAProgramMapsOnlyItsOwnFile_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : stagedPrograms())
        QTest::newRow(qPrintable(p)) << p;
}

// Every staged program started from the copy while its folder is locked, as an update locks
// it, waits in its start having mapped no file of the folder but its own: nothing that an update
// replaces is loaded before the start has looked at the folder, finished or undone an update
// that stopped half way. Let go, it comes to its first window.
void TestFolderCopy::beforeItsStartAProgramMapsOnlyItsOwnFile() {
    QFETCH(QString, program);
    endProgram();
    QVERIFY(m_copy.resetHandOff());
    const QString folder = QFileInfo(m_copy.program).canonicalFilePath();
    std::optional<ProgramUpdateJournal::Lock> lock(std::in_place, folder);
    QVERIFY(lock->held());
    m_run = std::make_unique<QProcess>();
    m_run->setProcessEnvironment(m_env);
    m_run->setWorkingDirectory(m_dir.path());
    m_run->start(folder + u'/' + program, QStringList());
    QVERIFY2(m_run->waitForStarted(kHangMs), qPrintable(m_run->errorString()));
    // Its start waits for the folder's lock: the folder is open in it.
    const auto waiting = [&] {
        const QString fds = QStringLiteral("/proc/%1/fd").arg(m_run->processId());
        for (const QString& fd :
             QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (QFileInfo(fds + u'/' + fd).symLinkTarget() == folder)
                return true;
        return m_run->state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(waiting(), kHangMs);
    QStringList ofTheFolder;
    for (const Mapping& m : mappedFiles(m_run->processId()))
        if (m.path.startsWith(folder + u'/') && !ofTheFolder.contains(m.path))
            ofTheFolder << m.path;
    lock.reset();
    QVERIFY2(m_run->state() == QProcess::Running,
             qPrintable(program + QStringLiteral(" ended in its start: ") +
                        QString::fromLocal8Bit(m_run->readAllStandardError())));
    QCOMPARE(ofTheFolder, QStringList{folder + u'/' + program});
    const auto shown = [&] {
        m_errors += m_run->readAllStandardError();
        return m_errors.contains(kWindowShown) || m_run->state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown(), kHangMs);
    QVERIFY2(m_run->state() == QProcess::Running,
             qPrintable(program + QStringLiteral(" ended before its first window: ") +
                        QString::fromLocal8Bit(m_errors)));
}

// A report program on the server database loads the server connection's library when it
// connects: the copy's, which brings no engine of its own (the program's own file has the one
// engine of the process).
void TestFolderCopy::serverConnectionLibraryIsTheCopys() {
    const QString config = m_copy.program + QStringLiteral("/veskacc.INI");
    const QByteArray kept = readFile(config);
    const auto restore = qScopeGuard([&] { writeFile(config, kept); });
    IniFile::write(config, QStringLiteral("Access"), QStringLiteral("DBType"), QStringLiteral("1"));
    m_env.insert(QStringLiteral("ODBCINI"), m_dir.filePath(QStringLiteral("no-odbc.ini")));
    const auto noOdbc = qScopeGuard([&] { m_env.remove(QStringLiteral("ODBCINI")); });
    endProgram();
    QVERIFY(m_copy.resetHandOff());
    const QStringList direct = {m_copy.program + QStringLiteral("/Reports/custlist")};
    const QStringList command = m_hide.isEmpty() ? direct : hidden(direct);
    m_run = std::make_unique<QProcess>();
    m_run->setProcessEnvironment(m_env);
    m_run->start(command.first(), command.mid(1));
    QVERIFY(m_run->waitForStarted(kHangMs));
    const QString expected =
        QFileInfo(m_copy.program).canonicalFilePath() + QStringLiteral("/libledgerodbc.so");
    const auto loaded = [&] {
        m_errors += m_run->readAllStandardError();
        const QList<Mapping> maps = mappedFiles(m_run->processId());
        return m_run->state() == QProcess::NotRunning ||
               std::any_of(maps.cbegin(), maps.cend(),
                           [&](const Mapping& m) { return m.path.endsWith("/libledgerodbc.so"); });
    };
    QTRY_VERIFY_WITH_TIMEOUT(loaded(), kHangMs);
    QVERIFY2(m_run->state() == QProcess::Running, m_errors.constData());
    bool fromCopy = false;
    for (const Mapping& m : mappedFiles(m_run->processId())) {
        QVERIFY2(!m.path.startsWith(kBuild + u'/'), qPrintable(m.path));
        QVERIFY2(!QFileInfo(m.path).fileName().contains(QStringLiteral("sqlite")),
                 qPrintable(m.path));
        fromCopy = fromCopy || m.path == expected;
    }
    QVERIFY(fromCopy);
}

// The copy's own update program, with a test key, installs a signed update of the desktop, the
// server connection's module and a report program into the copy; the copy's programs in each of
// its folders then run on the new files, and the build's stage is untouched.
void TestFolderCopy::updateByTheCopysPatchrunReachesItsPrograms() {
    QVERIFY(sodium_init() >= 0);
    const Installation at(m_dir.filePath(QStringLiteral("updated")));
    const QString made = at.make();
    QVERIFY2(made.isEmpty(), qPrintable(made));
    QFile::remove(at.program + QStringLiteral("/patchrun"));
    QVERIFY(
        QFile::copy(QStringLiteral(TESTKEY_PATCHRUN), at.program + QStringLiteral("/patchrun")));

    // The update: the staged files with a few bytes more, which leaves them files that load.
    const QString folder = at.root + QStringLiteral("/data/tovanupd");
    QVERIFY(QDir().mkpath(folder));
    const QStringList files = {QStringLiteral("ledgerdesk"), QStringLiteral("libledgerodbc.so"),
                               QStringLiteral("Reports/custlist")};
    UpdateManifest manifest{QStringLiteral("1.1.0"), {}};
    QMap<QString, QByteArray> staged;
    QMap<QString, QByteArray> fresh;
    for (const QString& f : files) {
        staged[f] = readFile(stage() + u'/' + f);
        QVERIFY(!staged[f].isEmpty());
        fresh[f] = staged[f] + "\nbuilt again for 1.1.0\n";
        const QString name = QFileInfo(f).fileName();
        QVERIFY(writeFile(folder + u'/' + name, fresh[f]));
        manifest.entries.append(
            {name, QCryptographicHash::hash(fresh[f], QCryptographicHash::Sha256)});
    }
    unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
    unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
    const QByteArray seed(TEST_KEY_SEED);
    QCOMPARE(seed.size(), qsizetype(crypto_sign_SEEDBYTES));
    crypto_sign_seed_keypair(publicKey, secretKey,
                             reinterpret_cast<const unsigned char*>(seed.constData()));
    QCOMPARE(QByteArray(reinterpret_cast<char*>(publicKey), sizeof publicKey).toHex(),
             QByteArray(TEST_PUBLIC_KEY));
    QVERIFY(writeFile(folder + QStringLiteral("/manifest"), manifest.text()));
    QVERIFY(writeFile(
        folder + QStringLiteral("/manifest.sig"),
        UpdateSignature::sign(manifest.text(),
                              QByteArray(reinterpret_cast<char*>(secretKey), sizeof secretKey))));

    QProcess patchrun;
    patchrun.setProcessEnvironment(m_env);
    patchrun.setStandardErrorFile(m_dir.filePath(QStringLiteral("patchrun-errors.txt")));
    const QStringList direct = {at.program + QStringLiteral("/patchrun")};
    const QStringList command = m_hide.isEmpty() ? direct : hidden(direct);
    patchrun.start(command.first(), command.mid(1));
    QVERIFY(patchrun.waitForFinished(kHangMs));
    const QString said = QString::fromLocal8Bit(patchrun.readAllStandardOutput()).trimmed();
    QVERIFY2(patchrun.exitStatus() == QProcess::NormalExit && patchrun.exitCode() == 0,
             qPrintable(said));
    // The terminal programs carry the posting library too, and no update replaces them.
    QCOMPARE(said, QStringLiteral("Update Completed! 3 Out of 3 files updated. It's OK to use "
                                  "Quillory Program! The posting library is also in "
                                  "admodule/terminal/handorder and admodule/terminal/radiolink, "
                                  "which no update replaces: until their new versions are copied "
                                  "there by hand, with every program of the system closed, they "
                                  "post as before."));
    for (const QString& f : files) {
        QVERIFY2(readFile(at.program + u'/' + f) == fresh[f], qPrintable(f));
        QVERIFY2(readFile(stage() + u'/' + f) == staged[f], qPrintable(f));
    }

    for (const QString& program : {QStringLiteral("Reports/custlist"), QStringLiteral("ledgerdesk"),
                                   QStringLiteral("admodule/terminal/handorder")}) {
        if (!startToFirstWindow(at, program, !m_hide.isEmpty()))
            return;
        // wrongMappings holds it to the inode of the file now in the folder: the new one.
        const QString wrong = wrongMappings(at, program);
        QVERIFY2(wrong.isEmpty(), qPrintable(program + QStringLiteral(": ") + wrong));
        const quint64 exe = inodeOf(QStringLiteral("/proc/%1/exe").arg(m_run->processId()));
        QCOMPARE(exe, inodeOf(at.program + u'/' + program));
    }
}

QString TestFolderCopy::makeUnlisted() {
    if (!m_unlisted.root.isEmpty())
        return {};
    const Installation at(m_dir.filePath(QStringLiteral("unlisted")));
    if (const QString made = at.make(); !made.isEmpty())
        return made;
    const QString home = m_dir.filePath(QStringLiteral("unlisted-home"));
    for (const char* sub : {"config", "cache", "data", "runtime"})
        if (!QDir().mkpath(home + u'/' + QLatin1String(sub)))
            return QStringLiteral("no home");
    const auto native = [](const QString& path) { return QFile::encodeName(path); };
    if (::chmod(native(home + QStringLiteral("/runtime")).constData(), 0700) != 0)
        return QStringLiteral("chmod runtime");
    if (::getuid() == 0) {
        // The copy and its home the user's, but for the program folder itself.
        for (const QString& tree : {at.root, home}) {
            QProcess chown;
            chown.start(QStringLiteral("chown"),
                        {QStringLiteral("-R"),
                         QStringLiteral("%1:%2").arg(otheruser::kUid).arg(otheruser::kGid), tree});
            if (!chown.waitForFinished(kHangMs) || chown.exitCode() != 0)
                return QStringLiteral("chown: ") +
                       QString::fromLocal8Bit(chown.readAllStandardError());
        }
        if (::chown(native(at.program).constData(), 0, 0) != 0)
            return QStringLiteral("chown program folder");
    }
    // Entered by anyone; listed by no one but root (mode 711 for its owner's copy; as this
    // user, one that its owner may not list either).
    if (::chmod(native(m_dir.path()).constData(), 0711) != 0 ||
        ::chmod(native(at.program).constData(), ::getuid() == 0 ? 0711 : 0311) != 0)
        return QStringLiteral("chmod");
    m_unlistedEnv = m_env;
    m_unlistedEnv.insert(QStringLiteral("HOME"), home);
    m_unlistedEnv.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    m_unlistedEnv.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    m_unlistedEnv.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    m_unlistedEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    m_unlisted = at;
    return {};
}

void TestFolderCopy::runAsUnlistedUser(QProcess& process) const {
    process.setProcessEnvironment(m_unlistedEnv);
    process.setChildProcessModifier([] {
        if (::getuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(otheruser::kGid) != 0 ||
                                ::setuid(otheruser::kUid) != 0))
            ::_exit(98);
    });
}

std::optional<bool> TestFolderCopy::unlistedFolderListed() const {
    const QByteArray folder = QFile::encodeName(m_unlisted.program);
    const std::optional<QByteArray> listed = otheruser::run([&] {
        // Nothing but system calls in the forked child of a process with threads.
        DIR* listing = ::opendir(folder.constData());
        if (listing)
            ::closedir(listing);
        return QByteArray(listing ? "yes" : "no");
    });
    if (!listed)
        return std::nullopt;
    return *listed == "yes";
}

void TestFolderCopy::everyProgramStartsFromFolderThatCannotBeListed_data() {
    QTest::addColumn<QString>("program");
    for (const QString& p : stagedPrograms())
        QTest::newRow(qPrintable(p)) << p;
}

// Every staged program starts from a program folder its user may enter but not list: each finds
// the workstation's configuration (veskacc.INI) under the spelling it has.
void TestFolderCopy::everyProgramStartsFromFolderThatCannotBeListed() {
    QFETCH(QString, program);
    const QString made = makeUnlisted();
    QVERIFY2(made.isEmpty(), qPrintable(made));
    const std::optional<bool> listed = unlistedFolderListed();
    QVERIFY(listed);
    if (*listed)
        QSKIP("This user can list any folder (a capability that overrides permissions).");
    m_asUnlistedUser = true;
    const auto back = qScopeGuard([&] { m_asUnlistedUser = false; });
    if (!startToFirstWindow(m_unlisted, program, false))
        return;
    // Its first window is its own, not a box that tells of a configuration it did not find.
    QVERIFY2(!m_errors.contains("of MessageBox("), m_errors.constData());
}

// The update program there gets past the configuration, which it finds, and names the cause of
// what it cannot do: the folder cannot be read.
void TestFolderCopy::patchrunInFolderThatCannotBeListedNamesTheCause() {
    const QString made = makeUnlisted();
    QVERIFY2(made.isEmpty(), qPrintable(made));
    const QString patchrun = m_unlisted.program + QStringLiteral("/patchrun");
    // Put in as the folder's owner puts a program there.
    QVERIFY(QFile::remove(patchrun));
    QVERIFY(QFile::copy(QStringLiteral(TESTKEY_PATCHRUN), patchrun));
    QVERIFY(QFile::setPermissions(patchrun, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther));
    QProcess run;
    runAsUnlistedUser(run);
    run.setWorkingDirectory(m_dir.path());
    run.start(patchrun, QStringList());
    QVERIFY(run.waitForFinished(kHangMs));
    const QString said = QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed();
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             qPrintable(said + QString::fromLocal8Bit(run.readAllStandardError())));
    const std::optional<bool> listed = unlistedFolderListed();
    QVERIFY(listed);
    if (*listed)
        QSKIP("This user can list any folder (a capability that overrides permissions).");
    QCOMPARE(said, "The program folder " + m_unlisted.program +
                       " cannot be read (Permission denied). The update was not installed.");
}

QTEST_GUILESS_MAIN(TestFolderCopy)
#include "tst_foldercopy.moc"
