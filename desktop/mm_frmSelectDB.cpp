/*
 * Lets the user name the company database by opening an existing file, opening a sample or copying
 * the empty database to a new place. The two open buttons share openWith, while btnNew_Click makes
 * the file itself; both ways end in choose, which writes the configuration and accepts the dialog.
 * A cancelled or failed step returns without closing, so the user can try another button. The
 * caller learns the outcome from desk::gDialogOK, which becomes true only in choose.
 */
#include "desktop/mm_frmSelectDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

const QString kTitle = QString::fromLatin1(Module1::kDesktopTitle);

QLabel* labels(const QStringList& lines) {
    auto* l = new QLabel(lines.join(u'\n'));
    l->setTextFormat(Qt::PlainText);
    return l;
}

// The pictures lie beside the database: /data/acme/tovandata.tdb gives /data/acme/item_picture.
// There is no slash at the end; choose adds one for the configuration entry alone.
QString pictureFolderOf(const QString& dbPath) {
    return QFileInfo(dbPath).absolutePath() + QStringLiteral("/item_picture");
}

}  // namespace

mm_frmSelectDB::mm_frmSelectDB(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_frmSelectDB"));
    setWindowTitle(QStringLiteral("Create ( or Open ) Your Company's Database"));
    btnOpen = new QPushButton(QStringLiteral("&Open Company Database"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    btnNew = new QPushButton(QStringLiteral("&Create New Company Database"), this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    btnOpenSampleCompany = new QPushButton(QStringLiteral("Open &Sample Company"), this);
    btnOpenSampleCompany->setObjectName(QStringLiteral("btnOpenSampleCompany"));
    SSCommand1 = new QPushButton(QStringLiteral("E&xit"), this);
    SSCommand1->setObjectName(QStringLiteral("SSCommand1"));

    auto* grid = new QGridLayout(this);
    grid->setVerticalSpacing(12);  // the three instructions apart
    // The window keeps the size its contents take, so no window manager can cut off a part.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(btnOpen, 0, 0);
    grid->addWidget(labels({"If your Company Database file has been created and saved ..",
                            "1. Click 'Open Company Database' button",
                            "2. Browse to the folder in which Your Company's Database file",
                            "is created & saved.",
                            "3. Select the 'tovandata.tdb' Database file in the folder."}),
                    0, 1);
    grid->addWidget(btnNew, 1, 0);
    grid->addWidget(
        labels({"If You (or Other Users) has not created Your Company's Database file yet ..",
                "1.  Click 'Create New Company Database' button ",
                "2.  then Select a folder in which you want to save the Database file."}),
        1, 1);
    grid->addWidget(btnOpenSampleCompany, 2, 0);
    grid->addWidget(labels({"If you want to browse the Sample Company ..",
                            "1. Click 'Open Sample Company' button"}),
                    2, 1);
    grid->addWidget(SSCommand1, 3, 0);

    connect(btnOpen, &QPushButton::clicked, this, &mm_frmSelectDB::btnOpen_Click);
    connect(btnNew, &QPushButton::clicked, this, &mm_frmSelectDB::btnNew_Click);
    connect(btnOpenSampleCompany, &QPushButton::clicked, this,
            &mm_frmSelectDB::btnOpenSampleCompany_Click);
    connect(SSCommand1, &QPushButton::clicked, this, &mm_frmSelectDB::SSCommand1_Click);
    WindowPlacement::centreWhenShown(this);
}

// The name is written before the type, and a false result can come from either write. A type that
// reads as 0 once trimmed is left alone, which saves a second write to the file.
bool mm_frmSelectDB::useCompanyFile(const QString& configPath, const QString& dbPath) {
    const QString access = QStringLiteral("Access");
    const QString type = QStringLiteral("DBType");
    if (!IniFile::write(configPath, access, QStringLiteral("DBName"), dbPath))
        return false;
    if (IniFile::read(configPath, access, type).trimmed() != u"0")
        return IniFile::write(configPath, access, type, QStringLiteral("0"));
    return true;
}

// Sets the flag itself because the main window opens the chooser with it true on a first start.
// Finding it false there, the main window removes the configuration file it has just copied and
// ends the start-up.
void mm_frmSelectDB::SSCommand1_Click() {
    desk::gDialogOK = false;
    reject();
}

// Shared by both open buttons. The preset is a pattern such as *.tdb, not a file, so getting it
// back unchanged means that nothing was picked and counts as a cancel, like an empty path.
void mm_frmSelectDB::openWith(const QString& title, const QString& preset, const QString& filter) {
    const QString path = Dialogs::openFile(title, filter, desk::programFolder(), preset, this);
    if (path.isEmpty() || path == preset)
        return;  // cancelled: the chooser stays open
    // Stored as an absolute path, so the configuration entry does not depend on the working
    // directory of the program that reads it later.
    choose(QFileInfo(path).absoluteFilePath());
}

void mm_frmSelectDB::btnOpen_Click() {
    openWith(QStringLiteral("Select Your Company's Database"), QStringLiteral("*.tdb"),
             QStringLiteral("Tovan Data Files (*.tdb)|*.tdb"));
}

void mm_frmSelectDB::btnOpenSampleCompany_Click() {
    openWith(QStringLiteral("Select Sample Company's Database"), QStringLiteral("sample*.tdb"),
             QStringLiteral("Tovan Data Files (sample*.tdb)|sample*.tdb"));
}

// Checks the target, copies the empty database to it, prepares the folders beside it and only then
// calls choose. Each failed check returns before the configuration is touched, so the workstation
// keeps the company it had.
void mm_frmSelectDB::btnNew_Click() {
    const QString preset = QStringLiteral("tovandata.tdb");
    const QString chosen = Dialogs::saveFile(
        QStringLiteral(
            "Select a folder You want to Save the Database .. (Create the Company Database)"),
        QStringLiteral("Tovan Data Files (*.tdb)|*.tdb"), desk::programFolder(), preset, this);
    // A result without a slash is a bare file name with no folder chosen, so it is treated as a
    // cancel, as is the untouched preset.
    if (chosen.isEmpty() || chosen == preset || !chosen.contains(u'/'))
        return;
    const QString path = QFileInfo(chosen).absoluteFilePath();
    // An existing file is never replaced, since it may hold a company's data; the user is sent to
    // the open button instead.
    if (QFileInfo::exists(path)) {
        Dialogs::message(QStringLiteral(" The database fie : ' ") + path +
                             QStringLiteral(" ' exist already! Click 'Open Company Database' then "
                                            "selected the database file!"),
                         kTitle, MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo(folder).isDir()) {
        Module1::showErrorMessage(
            1, QStringLiteral("The folder ") + folder + QStringLiteral(" does not exist."));
        return;
    }
    const QString source = desk::programFolder() + QString::fromLatin1(desk::kEmptyDatabaseName);
    bool copied = false;
    QString copyError;
    {
        // The cursor object lives only in this block, so it is gone before an error message opens.
        BusyCursor busy;
        // Whole or not at all: a disk that cannot take it leaves no part of a database.
        copied = FileMoves::copyNew(source, path, copyError);
    }
    // The message depends on what is there: if the empty database exists, the target folder and
    // the copy error are named; otherwise the path of the absent source is.
    if (!copied) {
        // Nothing is written: a DBName naming no database would only send the start-up round.
        Module1::showErrorMessage(
            1, QFileInfo(source).isFile()
                   ? QStringLiteral("The company database could not be created in ") + folder +
                         QStringLiteral(": ") + copyError
                   : QStringLiteral("The company database could not be created from ") + source +
                         u'.');
        return;
    }
    // Owner and group may read and write, others get no access, whatever permissions the new file
    // had after the copy. Users who share the database therefore need to be in the file's group.
    QFile::setPermissions(
        path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    // mkpath also succeeds when the folder is there already, so a folder that has held a company
    // before can be used again.
    QDir().mkpath(folder + QStringLiteral("/tovanupd"));
    QDir().mkpath(pictureFolderOf(path));
    choose(path);
}

// The configuration comes first: if it cannot be written, the chooser stays open and neither the
// picture path nor the flag has changed.
void mm_frmSelectDB::choose(const QString& dbPath) {
    const QString ini = desk::configPath();
    if (!useCompanyFile(ini, dbPath)) {
        Module1::showErrorMessage(1, QStringLiteral("The configuration file ") + ini +
                                         QStringLiteral(" could not be written."));
        return;
    }
    const QString pictures = pictureFolderOf(dbPath);
    // The entry ends in a slash, while gPicturePath below does not; code that joins a file name to
    // either must allow for the difference.
    IniFile::write(ini, QStringLiteral("IMAGE DIRECTORY"), QStringLiteral("PATH"), pictures + u'/');
    desk::gPicturePath = pictures;
    desk::gDialogOK = true;
    accept();
}
