#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <csignal>
#include <memory>

#include "base/Connection.h"
#include "base/OwnedTempFolder.h"
#include "tests/support/HeldCompanyFile.h"
#include "tests/support/RenderPath.h"
#include "ui/Dialogs.h"
#include "ui/FileDialog.h"
#include "ui/grid/WorkbookGrid.h"

// The file dialogs list the folder of the company database that the program holds open without
// reading the files they list, so the program keeps its hold (base/CompanyFile.h).
class TestFileDialog : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // First: the folder every dialog is built in is made once for the process.
    void goneProgramsFoldersGoBeforeTheFirstDialogsOwn();
    void holdCheckSeesThroughOthersLocks();
    void qtsOwnListingLosesTheHold();
    void listingKeepsTheHold_data();
    void listingKeepsTheHold();
    void pickedFileIsAnswered();
    void rememberedCompanyFolderKeepsTheHold();
    void worksheetRefusesTheHeldDatabase();
    void renders();
    void noFileDialogBesideTheService();
    void builtInAFolderNamedForItsProcess();

private:
    QString folder() const { return m_dir->path(); }
    QString dbPath() const { return m_dir->filePath("tovandata.tdb"); }
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<HeldCompanyFile> m_held;
};

namespace {

QFileSystemModel* modelOf(QFileDialog& dialog) {
    return dialog.findChild<QFileSystemModel*>();
}

// Waits until the dialog's listing holds the file with its icon and type, as the list shows it.
void waitForListing(QFileDialog& dialog, const QString& file) {
    QFileSystemModel* model = modelOf(dialog);
    QVERIFY(model);
    QTRY_VERIFY_WITH_TIMEOUT(model->index(file).isValid(), 30000);
    const QModelIndex index = model->index(file);
    model->data(index, Qt::DecorationRole);
    QTRY_VERIFY_WITH_TIMEOUT(!model->type(index).isEmpty(), 30000);
}

}  // namespace

void TestFileDialog::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    Connection::createSqliteFile(dbPath())->close();
    m_held = std::make_unique<HeldCompanyFile>(dbPath());
}

void TestFileDialog::cleanup() {
    m_held.reset();
    m_dir.reset();
}

// A program killed with a dialog open left its dialog folder: the next program to build a dialog
// removes it before it makes its own, and keeps the folders of programs that still run.
void TestFileDialog::goneProgramsFoldersGoBeforeTheFirstDialogsOwn() {
    const pid_t gone = ::fork();
    QVERIFY(gone >= 0);
    if (gone == 0)
        ::_exit(0);
    QCOMPARE(::waitpid(gone, nullptr, 0), gone);
    const QString left =
        QDir::temp().filePath(QStringLiteral("ledger-dialog-%1-1-AbC123").arg(gone));
    QVERIFY(QDir().mkpath(left));
    const QTemporaryDir kept(OwnedTempFolder::templateFor(QStringLiteral("dialog")));
    QVERIFY(kept.isValid());
    const auto dialog = FileDialog::make(FileDialog::Kind::Open, "Open", QString(), folder());
    QVERIFY(dialog);
    QVERIFY(!QFileInfo::exists(left));
    QVERIFY(QFileInfo(kept.path()).isDir());
}

// The checks below read this program's locks while other programs' locks come and go, as they do
// on a machine that runs many database tests at once: a lock held all along is seen every time.
void TestFileDialog::holdCheckSeesThroughOthersLocks() {
    constexpr int kPrograms = 12;
    constexpr int kFiles = 20;
    QList<QByteArray> names;
    for (int i = 0; i < kPrograms * kFiles; ++i)
        names << QFile::encodeName(m_dir->filePath(QStringLiteral("busy%1").arg(i)));
    QList<pid_t> programs;
    const auto stop = qScopeGuard([&programs] {
        for (const pid_t pid : std::as_const(programs)) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    });
    const pid_t parent = ::getpid();
    for (int p = 0; p < kPrograms; ++p) {
        const pid_t pid = ::fork();
        QVERIFY(pid >= 0);
        if (pid == 0) {
            // Takes and gives back locks on files of its own until it is ended, or this test is.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (::getppid() != parent)
                ::_exit(0);
            int fds[kFiles];
            for (int f = 0; f < kFiles; ++f)
                fds[f] = ::open(names.at(p * kFiles + f).constData(), O_RDWR | O_CREAT, 0600);
            struct flock fl {};
            fl.l_whence = SEEK_SET;
            fl.l_len = 1;  // byte 0 of each file
            for (;;) {
                for (int f = 0; f < kFiles; ++f) {
                    fl.l_type = F_WRLCK;
                    ::fcntl(fds[f], F_SETLK, &fl);
                }
                for (int f = 1; f < kFiles; f += 2) {
                    fl.l_type = F_UNLCK;
                    ::fcntl(fds[f], F_SETLK, &fl);
                }
            }
        }
        programs << pid;
    }
    for (int i = 0; i < 500; ++i)
        QVERIFY2(m_held->locksHeld(), qPrintable(QStringLiteral("check %1 of 500").arg(i + 1)));
}

// The fault the dialogs are built against: Qt's own icons look into every listed file.
void TestFileDialog::qtsOwnListingLosesTheHold() {
    QFileDialog plain(nullptr, "Backup Data", folder());
    plain.setOption(QFileDialog::DontUseNativeDialog);
    plain.show();
    QFileSystemModel* model = modelOf(plain);
    QVERIFY(model);
    QTRY_VERIFY_WITH_TIMEOUT(model->index(dbPath()).isValid(), 30000);
    model->data(model->index(dbPath()), Qt::DecorationRole);
    QTRY_VERIFY_WITH_TIMEOUT(!m_held->locksHeld(), 30000);
}

void TestFileDialog::listingKeepsTheHold_data() {
    QTest::addColumn<int>("kind");
    QTest::newRow("open") << int(Dialogs::CallKind::OpenFile);
    QTest::newRow("save") << int(Dialogs::CallKind::SaveFile);
    QTest::newRow("folder") << int(Dialogs::CallKind::ChooseFolder);
}

void TestFileDialog::listingKeepsTheHold() {
    QFETCH(int, kind);
    QDir().mkpath(m_dir->filePath("tovanupd"));
    Dialogs::Script script;
    QString listedType;
    script.showFileDialog([&](QFileDialog& d) {
        QVERIFY(d.testOption(QFileDialog::DontUseNativeDialog));
        // A folder dialog lists folders only: its listing is waited for by its subfolder.
        waitForListing(d, kind == int(Dialogs::CallKind::ChooseFolder) ? m_dir->filePath("tovanupd")
                                                                       : dbPath());
        listedType = modelOf(d)->type(modelOf(d)->index(dbPath()));
        d.reject();
    });
    const QString filter = "Tovan Data Files (*.tdb)|*.tdb";
    QString chosen;
    switch (Dialogs::CallKind(kind)) {
        case Dialogs::CallKind::OpenFile:
            chosen = Dialogs::openFile("Select Your Company's Database", filter, folder(), "*.tdb");
            break;
        case Dialogs::CallKind::SaveFile:
            chosen = Dialogs::saveFile("Backup Data", filter, folder(), "tovandata.tbk");
            break;
        default:
            chosen = Dialogs::chooseFolder("Picture folder", folder());
            break;
    }
    QCOMPARE(chosen, QString());
    if (kind != int(Dialogs::CallKind::ChooseFolder))
        QCOMPARE(listedType, QString("TDB File"));
    VERIFY_HOLD_KEPT(*m_held);
}

void TestFileDialog::pickedFileIsAnswered() {
    Dialogs::Script script;
    script.showFileDialog([&](QFileDialog& d) {
        waitForListing(d, dbPath());
        QCOMPARE(d.directory().absolutePath(), QDir(folder()).absolutePath());
        d.selectFile(dbPath());
        static_cast<QDialog&>(d).accept();  // as the Open or Save button does
    });
    QCOMPARE(Dialogs::openFile("Select Your Company's Database", "Tovan Data Files (*.tdb)|*.tdb",
                               folder(), "*.tdb"),
             dbPath());
    QCOMPARE(script.calls(Dialogs::CallKind::OpenFile).value(0).inputAnswer, dbPath());
    VERIFY_HOLD_KEPT(*m_held);
}

// After a backup Qt remembers the company folder, in this process and in its settings for later
// sessions, and a dialog being built lists the remembered folder before it is told its own. Every
// kind of dialog built again and again afterwards, with a folder of its own or none, keeps the
// hold.
void TestFileDialog::rememberedCompanyFolderKeepsTheHold() {
    const QString updates = m_dir->filePath("tovanupd");
    QVERIFY(QDir().mkpath(updates));
    {
        QSettings qt(QSettings::UserScope, "QtProject");
        qt.setValue("FileDialog/lastVisited", QUrl::fromLocalFile(folder()));
    }
    const QString filter = "Tovan Data Files (*.tdb)|*.tdb";
    for (int round = 0; round < 10; ++round) {
        for (const auto kind : {Dialogs::CallKind::OpenFile, Dialogs::CallKind::SaveFile,
                                Dialogs::CallKind::ChooseFolder}) {
            for (const QString& start : {folder(), QString()}) {
                Dialogs::Script script;
                QString listed;
                script.showFileDialog([&](QFileDialog& d) {
                    waitForListing(d, kind == Dialogs::CallKind::ChooseFolder ? updates : dbPath());
                    listed = d.directory().absolutePath();
                    d.reject();
                });
                switch (kind) {
                    case Dialogs::CallKind::OpenFile:
                        Dialogs::openFile("Select Your Company's Database", filter, start);
                        break;
                    case Dialogs::CallKind::SaveFile:
                        // A file name without a folder would start in the working folder.
                        Dialogs::saveFile("Backup Data", filter, start,
                                          start.isEmpty() ? QString() : "tovandata.tbk");
                        break;
                    default:
                        Dialogs::chooseFolder("Picture folder", start);
                        break;
                }
                QCOMPARE(listed, QDir(folder()).absolutePath());
                VERIFY_HOLD_KEPT(*m_held);
            }
        }
    }
}

void TestFileDialog::worksheetRefusesTheHeldDatabase() {
    grid::WorkbookGrid sheet;
    QCOMPARE(sheet.load(dbPath()),
             QString("The file %1 is a company database in use by this program; it is opened as "
                     "a database only.")
                 .arg(dbPath()));
    VERIFY_HOLD_KEPT(*m_held);
}

void TestFileDialog::renders() {
    const auto dialog =
        FileDialog::make(FileDialog::Kind::Save, "Backup Data", "Tovan Data Backup Files (*.tbk)",
                         m_dir->filePath("tovandata.tbk"));
    dialog->setViewMode(QFileDialog::Detail);
    dialog->setNameFilter("All Files (*)");
    dialog->show();
    waitForListing(*dialog, dbPath());
    QVERIFY(dialog->grab().save(renderPath("filedialog_save.png")));
    dialog->reject();
    VERIFY_HOLD_KEPT(*m_held);
}

// Every file dialog of the programs is the service's: a dialog built anywhere else would list
// files with Qt's icons again. Nor does anything else list folders or look into files as Qt's
// file models, completers and icons do.
void TestFileDialog::noFileDialogBesideTheService() {
    const QDir source(QStringLiteral(LEDGER_SOURCE_DIR));
    const QStringList allowed = {"ui/FileDialog.h", "ui/FileDialog.cpp", "ui/Dialogs.h",
                                 "ui/Dialogs.cpp"};
    QStringList found;
    for (const char* folder : {"base", "ui", "common", "desktop", "docprint", "reports", "terminal",
                               "utilities", "server"}) {
        QDirIterator it(source.filePath(folder), {"*.cpp", "*.h"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = source.relativeFilePath(path);
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            if (!allowed.contains(relative) &&
                (text.contains("QFileDialog") || text.contains("QFileIconProvider") ||
                 text.contains("QMimeDatabase") || text.contains("QFileSystemModel") ||
                 text.contains("QCompleter")))
                found << relative;
        }
    }
    QCOMPARE(found, QStringList());
}

// The empty folder every dialog is built in is named for this process, so that one a killed
// program left goes when a later program builds a dialog (tests/base/tst_ownedtempfolder).
void TestFileDialog::builtInAFolderNamedForItsProcess() {
    const auto dialog = FileDialog::make(FileDialog::Kind::Open, "Open", QString(), folder());
    QVERIFY(dialog);
    const QString prefix = QStringLiteral("ledger-dialog-%1-%2-")
                               .arg(::getpid())
                               .arg(OwnedTempFolder::startTimeOf(::getpid()).value_or(0));
    const QStringList own =
        QDir::temp().entryList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    QCOMPARE(own.size(), 1);
    QVERIFY(QDir(QDir::temp().filePath(own.first())).isEmpty());
    QCOMPARE(OwnedTempFolder::removeLeftBehind(), 0);
    QVERIFY(QDir::temp().exists(own.first()));
}

QTEST_MAIN(TestFileDialog)
#include "tst_filedialog.moc"
