#include "desktop/Maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>
#include <system_error>

#include "base/CompanyFile.h"
#include "base/Connection.h"
#include "base/DbError.h"
#include "base/IniFile.h"
#include "base/ProcessLauncher.h"
#include "common/Module1.h"
#include "common/ReportServer.h"
#include "desktop/DesktopState.h"
#include "desktop/ShowIdentity.h"
#include "ui/Dialogs.h"

namespace desk {

void rebuildOnOrder(Connection& db, OrderSide side) {
    const bool sales = side == OrderSide::Sales;
    const QString column = sales ? QStringLiteral("onso") : QStringLiteral("onpo");
    const QString header = sales ? QStringLiteral("so") : QStringLiteral("po");
    const QString detail = header + QStringLiteral("detail");
    Transaction t(db);
    db.execute(QStringLiteral("UPDATE item SET %1 = 0").arg(column));
    const std::pair<const char*, int> kinds[] = {{"qord", 0}, {"qbord", 1}};
    for (const auto& [quantity, orderType] : kinds) {
        Recordset sums = db.query(
            QStringLiteral("SELECT d.itemno AS itemno, COALESCE(d.rowtext, '') AS rowtext, "
                           "COALESCE(d.coltext, '') AS coltext, SUM(d.%1) AS totqty "
                           "FROM %2 d JOIN %3 h ON h.invno = d.invno "
                           "WHERE h.payflag < 3 AND h.ordtype = ? "
                           "GROUP BY d.itemno, COALESCE(d.rowtext, ''), COALESCE(d.coltext, '')")
                .arg(QLatin1String(quantity), detail, header),
            {orderType});
        for (; !sums.eof(); sums.moveNext()) {
            // The cell's own columns are compared, as the order postings do: without regard
            // to letter case, so "red" and "RED" lines count on one cell.
            db.execute(QStringLiteral("UPDATE item SET %1 = %1 + ? WHERE uid = ? AND "
                                      "itemrow = ? AND itemcol = ?")
                           .arg(column),
                       {sums.toDouble(u"totqty"), sums.text(u"itemno"), sums.text(u"rowtext"),
                        sums.text(u"coltext")});
        }
    }
    t.commit();
}

bool sameFile(const QString& a, const QString& b) {
    namespace fs = std::filesystem;
    const fs::path pa(QDir::cleanPath(QFileInfo(a).absoluteFilePath()).toStdString());
    const fs::path pb(QDir::cleanPath(QFileInfo(b).absoluteFilePath()).toStdString());
    std::error_code ec;
    if (fs::exists(pa, ec) && fs::exists(pb, ec))
        return fs::equivalent(pa, pb, ec);
    return fs::weakly_canonical(pa, ec) == fs::weakly_canonical(pb, ec);
}

QString backupDatabase(const QString& source, const QString& target) {
    if (sameFile(source, target))
        return QStringLiteral("Cannot backup to the Source Data! ");
    return CompanyFile::copy(source, target);
}

QString prepareShowDatabase(const QString& source, const QString& target) {
    if (sameFile(source, target))
        return QStringLiteral("Cannot copy to the Source Data! ");
    return CompanyFile::copy(source, target, [](const QString& part) {
        auto show = Connection::sqliteFile(part);
        ShowIdentity::renew(*show);
    });
}

QString companyDataSource(const QString& configPath, const QString& dbName) {
    const QString type =
        IniFile::read(configPath, QStringLiteral("Access"), QStringLiteral("DBType"));
    if (!Connection::isServerDatabaseType(type))
        return Connection::installationDataSource(type, dbName);
    // The server database with the installation's login, as at start-up and in the report
    // programs.
    return report::clsServer::dataSourceFor(type, dbName, desk::programFolder().chopped(1));
}

bool repairCanMend(const QString& status, bool databaseFile) {
    // The engine's number of a database damaged within (SQLITE_CORRUPT and its extended codes).
    // A file that is no company database, or none at all, is refused as what it is before any
    // of it is read as one (SQLITE_NOTADB, CompanyFileCheck), and no repair makes it one.
    constexpr int kDamaged = 11;
    bool numbered = false;
    const int number = status.section(u'|', 0, 0).toInt(&numbered);
    return databaseFile && status.contains(u'|') && numbered && (number & 0xff) == kDamaged;
}

bool offerRepair() {
    if (Dialogs::message(QStringLiteral("Some Data files needs to be repaired.. Please close all "
                                        "running Merrowline on other workstations then click "
                                        "Yes."),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::YesNo, MsgAnswer::Yes) != MsgAnswer::Yes)
        return false;
    // The program ends either way; a repair that cannot start says why first.
    const LaunchResult started =
        ProcessLauncher::start(programFolder() + QStringLiteral("dbmender"));
    if (!started.ok)
        Dialogs::message(u'<' + QString::number(started.errorNumber) + u'>' + started.text,
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Critical,
                         MsgButtons::Ok, MsgAnswer::Ok);
    return true;
}

}  // namespace desk
