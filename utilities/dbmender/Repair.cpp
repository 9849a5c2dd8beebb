#include "utilities/dbmender/Repair.h"

#include <QFileInfo>

#include "base/DatabaseMaintenance.h"
#include "utilities/frame/UtilityConfig.h"

namespace Repair {

namespace {
const QString kTitle = QStringLiteral("Repair unsuccessful!");
}

QString salvagePathFor(const QString& dbPath) {
    const QFileInfo info(dbPath);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName();
    QString candidate = stem + QStringLiteral("-salvaged") + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral("-salvaged") + QString::number(n) + suffix;
    return candidate;
}

QString run(const QString& dbPath, const QString& templatePath) {
    namespace dm = DatabaseMaintenance;
    if (!QFileInfo(dbPath).isFile())
        return UtilityText::errorBlock(kTitle, dm::kFileNotFound,
                                       QStringLiteral("Couldn't find file ") + dbPath);
    dm::ExclusiveHold hold(dbPath);
    if (!hold.take())
        return UtilityText::errorBlock(kTitle, int(DbError::Kind::Busy) + 3000, hold.refusal());
    const QList<DbError> errors = dm::check(dbPath);
    if (errors.isEmpty())
        return QStringLiteral(
            "Please restart Tovan.. \nIt's ok to run the Program on other "
            "workstations.");
    QString text;
    for (const DbError& e : errors)
        text += UtilityText::errorBlock(kTitle, e.number(), e.text());
    const QString salvaged = salvagePathFor(dbPath);
    try {
        const dm::SalvageResult result = dm::salvageInto(dbPath, salvaged, templatePath);
        text += QStringLiteral(
                    "\nThe %1 rows that could still be read are in %2. The damaged "
                    "file %3 is kept as it was.")
                    .arg(result.rows)
                    .arg(salvaged, dbPath);
    } catch (const DbError& e) {
        text += UtilityText::errorBlock(kTitle, e.number(), e.text());
    }
    return text;
}

QString runConfigured(const QString& programFolder) {
    const UtilityConfig config = UtilityConfig::read(programFolder);
    if (config.serverDatabase)
        return UtilityText::serverMaintainsItself();
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return run(config.dbName, folder + QStringLiteral("veskdata.org"));
}

}  // namespace Repair
