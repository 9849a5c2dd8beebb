// The main window's commands that look after the database as a whole and the trade-show mode.
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "base/Connection.h"
#include "base/DatabaseLockFile.h"
#include "base/DbError.h"
#include "base/FileMoves.h"
#include "base/IniFile.h"
#include "base/ProcessLauncher.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/Maintenance.h"
#include "desktop/mm_frmmain.h"
#include "desktop/sh_migrate.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"

namespace {

const QString kTitle = QString::fromLatin1(Module1::kDesktopTitle);
const QString kAccess = QStringLiteral("Access");

// For outcomes and refusals under the desktop's title; most failures with a description go through
// Module1::showErrorMessage() instead.
void titled(const QString& text, MsgIcon icon = MsgIcon::Information) {
    Dialogs::message(text, kTitle, icon, MsgButtons::Ok, MsgAnswer::Ok);
}

// programFolder() has to end with a separator, as the name is simply appended. prepareShowData()
// creates the file under this path and mergeShowData() retires it from there, so both must keep
// using this function.
QString showDatabasePath() {
    return desk::programFolder() + QStringLiteral("showdata.tdb");
}

}  // namespace

// Builds a second server object, tests it and only then puts it in place of the one in use, so the
// failure paths that return early leave the desktop on its old connection. The show database is
// preferred when its key names an existing file; otherwise the company database is opened.
void mm_frmmain::refreshConnection() {
    try {
        const QString config = desk::configPath();
        QString source = IniFile::read(config, kAccess, QStringLiteral("DBNameShow"));
        // The show database is a file: named by its absolute path, it never reads as a
        // connection text, whatever its name looks like.
        if (!source.isEmpty())
            source = QFileInfo(source).absoluteFilePath();
        // Covers both an unset key and one whose file is gone, as after mergeShowData() has moved
        // the show database away while the key stayed in the settings.
        if (source.isEmpty() || !QFileInfo(source).isFile())
            source = desk::companyDataSource(
                config, IniFile::read(config, kAccess, QStringLiteral("DBName")));
        auto server = std::make_unique<clsServer>();
        server->setDataSource(source);
        // Opened at once, so that a database that cannot be used is told now and the object in
        // use stays.
        const QString status = server->Get_ConnStatus(false);
        // An empty status means connected. Otherwise the text after the first "|" is the
        // description: "a|b|c" gives "b|c", and a status without "|" is shown whole.
        if (!status.isEmpty()) {
            const QString description = status.contains(u'|') ? status.section(u'|', 1) : status;
            if (desk::repairCanMend(status,
                                    server->connection().engine() == Connection::Engine::Sqlite)) {
                // Declining the repair leaves the current server in use. Accepting it drops that
                // server first, so this desktop no longer holds its connection when it ends.
                if (desk::offerRepair()) {
                    desk::gServer.reset();
                    m_exited = true;  // ends at once, as the start-up does
                    hide();
                    // Only asks the event loop to stop; the code after it still runs, which is why
                    // the return below is needed.
                    QCoreApplication::exit(0);
                }
                return;
            }
            Module1::showErrorMessage(1, description);
            return;
        }
        // The user name lives in the old server object, so it has to be carried over before the
        // next statement replaces that object. Without an old server no identity is set.
        if (desk::gServer)
            server->setIdentity(desk::gWorkstation, desk::gServer->userName());
        desk::gServer = std::move(server);
        titled(QStringLiteral("Refresh Successful!"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromUtf8(e.what()));
    }
}

// Works on the company database through a connection of its own, not through gServer. In
// trade-show mode it is refused before anything is opened. salesOrders chooses both the side that
// is rebuilt and the wording of a failure.
void mm_frmmain::refreshOrderQuantity(bool salesOrders) {
    if (desk::gTradeShowMode) {
        titled(QStringLiteral("Cannot run Refresh Data in Trade Show Mode .."));
        return;
    }
    const QString failure = salesOrders
                                ? QStringLiteral("Error Occured while updating On S.O Qty.. Err : ")
                                : QStringLiteral("Error Occured while updating P.O Qty.. Err : ");
    try {
        // Declared inside the try block, so the cursor is restored before the catch block or the
        // final message opens a box.
        BusyCursor busy(this);
        // gIniPath wins when it is already set; backupData() and prepareShowData() set it to
        // configPath() themselves.
        const QString config = desk::gIniPath.isEmpty() ? desk::configPath() : desk::gIniPath;
        const auto db = Connection::forDataSource(desk::companyDataSource(
            config, IniFile::read(config, kAccess, QStringLiteral("DBName"))));
        desk::rebuildOnOrder(*db, salesOrders ? desk::OrderSide::Sales : desk::OrderSide::Purchase);
    } catch (const std::exception& e) {
        Dialogs::message(failure + QString::fromUtf8(e.what()), Module1::programTitle(),
                         MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok);
        return;
    }
    titled(QStringLiteral("Refresh Completed!"));
}

// Asks for a target file, starting from the last one used, and copies the company database named
// in the settings to it. An empty answer, one without "/" or an unset DBName ends the command
// without a message.
void mm_frmmain::backupData() {
    try {
        desk::gIniPath = desk::configPath();
        QString folder = desk::programFolder();
        QString name = QStringLiteral("tovandata.tbk");
        const QString last = IniFile::read(desk::gIniPath, kAccess, QStringLiteral("Backup"));
        // Splits the last target at its final "/": "/data/bak/monday.tbk" gives the folder
        // "/data/bak" and the name "monday.tbk". A value without "/" keeps the program folder and
        // the default name.
        if (!last.isEmpty() && last.contains(u'/')) {
            name = last.section(u'/', -1);
            folder = last.section(u'/', 0, -2);
        }
        const QString chosen = Dialogs::saveFile(
            QStringLiteral("Backup Data"), QStringLiteral("Tovan Data Backup Files (*.tbk)|*.tbk"),
            folder, name, this);
        if (chosen.isEmpty() || !chosen.contains(u'/'))
            return;
        // Stored before the checks and the copy, so the next backup offers this target even if the
        // present one is refused or fails.
        IniFile::write(desk::gIniPath, kAccess, QStringLiteral("Backup"), chosen);
        const QString source = IniFile::read(desk::gIniPath, kAccess, QStringLiteral("DBName"));
        if (source.isEmpty())
            return;
        // Nothing in use is overwritten: neither the company database nor the show database,
        // which the desktop works on in trade-show mode, however the target is spelled.
        const QStringList inUse = {
            source, IniFile::read(desk::gIniPath, kAccess, QStringLiteral("DBNameShow")),
            desk::gServer ? desk::gServer->connection().dataSource() : QString()};
        // The list can hold empty entries, when there is no show database or no server, and these
        // are skipped. The server's own data source is in it because the open database may differ
        // from what the settings name now.
        for (const QString& database : inUse) {
            if (!database.isEmpty() && desk::sameFile(database, chosen)) {
                titled(QStringLiteral("Cannot backup to the Source Data! "));
                return;
            }
        }
        QString failure;
        {
            // The block ends the busy cursor before the result is told. An empty failure text
            // means that the copy succeeded.
            BusyCursor busy(this);
            failure = desk::backupDatabase(source, chosen);
        }
        if (!failure.isEmpty()) {
            Module1::showErrorMessage(1, failure);
            return;
        }
        titled(QStringLiteral("Data Backup finished successfully!"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromUtf8(e.what()));
    }
}

// Starts the first program of the list that is installed. Once one is found the search is over: if
// it fails to start, its error is shown and the later names are not tried.
void mm_frmmain::startCalculator() {
    // The system's calculator, by its absolute path and without a shell.
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "qalculate-gtk", "xcalc"}) {
        // Looks through the PATH directories and gives an absolute path, or empty text when the
        // program is not there.
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (path.isEmpty())
            continue;
        const LaunchResult r = ProcessLauncher::start(path);
        if (!r.ok)
            titled(QStringLiteral("<%1>%2").arg(r.errorNumber).arg(r.text), MsgIcon::Critical);
        return;
    }
    // None installed: say which package brings one (the desktop's own, else the smallest).
    titled(QStringLiteral("<%1>No calculator program was found on this computer. Install the "
                          "package gnome-calculator (sudo apt-get install gnome-calculator), "
                          "or kcalc, galculator, qalculate-gtk or x11-apps (xcalc).")
               .arg(ProcessLauncher::kFileNotFound),
           MsgIcon::Critical);
}

// The index is the command's number in the trade-show menu, from 1 to 3; other values do nothing.
// The copy is made only after an explicit Yes.
void mm_frmmain::tradeShowCommand(int index) {
    switch (index) {
        case 1:
            if (Dialogs::message(
                    QStringLiteral("Do you want to copy the Company Data for the Trade Show Now?  "
                                   "( If you restart this program after completing copying the "
                                   "data, it will be running in the Trade Show mode. )"),
                    kTitle, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No) == MsgAnswer::Yes)
                prepareShowData();
            break;
        case 2:
            enterShowName();
            break;
        case 3:
            mergeShowData();
            break;
        default:
            break;
    }
}

// Copies the company database to the show file. An existing show file is never replaced, since it
// may hold show data not yet merged; the user has to delete it first.
void mm_frmmain::prepareShowData() {
    try {
        desk::gIniPath = desk::configPath();
        const QString show = showDatabasePath();
        if (QFileInfo::exists(show)) {
            titled(QStringLiteral("Show Data file : ") + show +
                   QStringLiteral(" exist already! You need to delete the existing show data file "
                                  "to replace the current Show Data file with the Current Company "
                                  "Data File .."));
            return;
        }
        const QString source = IniFile::read(desk::gIniPath, kAccess, QStringLiteral("DBName"));
        if (source.isEmpty())
            return;
        if (desk::sameFile(source, show)) {
            titled(QStringLiteral("Cannot copy to the Source Data! "));
            return;
        }
        QString failure;
        {
            BusyCursor busy(this);
            failure = desk::prepareShowDatabase(source, show);
        }
        if (failure.isEmpty())
            titled(QStringLiteral("Show Data preparation finished successfully!"));
        else
            Module1::showErrorMessage(1, failure);
        // The start-up ignores the key while the file does not exist.
        IniFile::write(desk::gIniPath, kAccess, QStringLiteral("DBNameShow"), show);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromUtf8(e.what()));
    }
}

// Cancel and an empty answer change nothing. A single blank passes this test and is trimmed to an
// empty name, which is how the current name is deleted.
void mm_frmmain::enterShowName() {
    const std::optional<QString> answer = Dialogs::input(
        QStringLiteral("Enter a Show Name ( MAX 10 Characters )\r(Ex. EXPO99SUM) or Type in a "
                       "Space to delete the Current Show Name : "),
        QStringLiteral("Show Name"), QString(), desk::kShowNameLength, false, this);
    if (!answer || answer->isEmpty())
        return;
    // Trimmed before it is cut, so leading blanks do not use up the places of the name.
    desk::gShowName = answer->trimmed().left(desk::kShowNameLength);
    IniFile::write(desk::configPath(), QStringLiteral("TradeShow"), QStringLiteral("Name"),
                   desk::gShowName);
    // Only the part from the marker on is rebuilt: "Main  *** Trade Show : OLD ***" with the name
    // EXPO99SUM becomes "Main  *** Trade Show : EXPO99SUM ***". A caption without the marker stays
    // as it is, and the name is just saved.
    const QString caption = windowTitle();
    const int at = caption.indexOf(QLatin1String("*** Trade Show"));
    if (at < 0)
        return;
    QString base = caption.left(at);
    // Removes the two blanks that are put back with the marker, so the gap does not grow with each
    // new name.
    if (base.endsWith(QLatin1String("  ")))
        base.chop(2);
    setWindowTitle(base + QStringLiteral("  *** ") + QStringLiteral("Trade Show : ") +
                   desk::gShowName + QStringLiteral(" ***"));
}

// Runs the merge dialog and, when it completes, retires the show database and ends the program.
// The DBNameShow key is left alone: moving the file away is enough, because a key without its file
// is ignored.
void mm_frmmain::mergeShowData() {
    if (!desk::gTradeShowMode) {
        titled(QStringLiteral(
            "Program should be running in Trade Show Mode to process the show data updating.."));
        return;
    }
    desk::gDialogOK = false;
    bool completed = false;
    {
        // The dialog lives only in this block, so it is destroyed before the server is released
        // and the file is moved; its outcome is copied out first.
        sh_migrate merge(this);
        // A failed load skips the dialog, and completed() alone decides below whether the show
        // data is retired.
        if (merge.load())
            Dialogs::execDialog(merge);
        completed = merge.completed();
    }
    desk::gDialogOK = completed;
    if (!completed)
        return;
    titled(
        QStringLiteral("Show Data Updating is finishied successfully! This Program will be "
                       "closed and exit the Trade Show Mode.."));
    // The server and the lock are let go before the move, so that this desktop no longer works on
    // the file when it is renamed or copied.
    desk::gServer.reset();
    m_lock.reset();
    const QString retired = desk::programFolder() + QStringLiteral("showdata.tbk");
    // Makes room for the new retired file; the one from an earlier show is given up, so at most
    // one is kept.
    QFile::remove(retired);
    // The shared move: the show database may lie on another disk, whose copy must be whole
    // before the file goes; a move that fails leaves it where it was and says why.
    QString moveError;
    // A failure here only warns, and the program still ends. The show file then stays in place,
    // and prepareShowData() will refuse to make a new one until it is gone.
    if (!FileMoves::moveNew(showDatabasePath(), retired, moveError))
        titled(QStringLiteral("The show database could not be retired: ") + moveError,
               MsgIcon::Warning);
    // Ends at once: no window place, no logout, the report hand-off file stays.
    m_exited = true;
    hide();
    QCoreApplication::exit(0);
}
