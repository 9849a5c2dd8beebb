/*
 * Checks a company database file and, when the check finds errors, salvages its readable rows into
 * a new file beside it, returning the whole report as text for a label. runConfigured takes the
 * paths from the configuration and hands them to run, which goes through presence, exclusive hold,
 * kind of file and check in that order, each able to end the run with its own text. Only a failed
 * check leads on to the salvage, whose result the helpers turn into sentences.
 */
#include "utilities/dbmender/Repair.h"

#include <QFileInfo>
#include <QLocale>

#include "base/DatabaseMaintenance.h"
#include "base/FileMoves.h"
#include "utilities/frame/UtilityConfig.h"

namespace Repair {

namespace {

const QString kTitle = QStringLiteral("Repair unsuccessful!");

QString number(qint64 n) {
    // The locale is fixed, so digits are grouped the same way on every workstation: 1234 gives
    // 1,234.
    return QLocale(QLocale::English).toString(n);
}

QString rows(qint64 n) {
    return number(n) + (n == 1 ? QStringLiteral(" row") : QStringLiteral(" rows"));
}

// The tables that lost rows, one line each.
QString lossLines(const DatabaseMaintenance::SalvageResult& result) {
    QString text;
    for (const DatabaseMaintenance::TableLoss& loss : result.losses) {
        text += QStringLiteral("\n- ") + loss.table + QStringLiteral(": ");
        // The order of the tests matters: template rows rule out a count of kept rows, a known
        // bound comes next, and complete is consulted only when atMost is negative. With kept
        // 1200, atMost 1 and refused 2 the line ends in "1,200 rows kept, at most 1 row lost, 2
        // rows read back damaged and left out".
        if (loss.templateRows)
            text += QStringLiteral(
                "none of its rows could be read; the empty company "
                "database's rows are in their place");
        else if (loss.atMost >= 0)
            text += rows(loss.kept) + QStringLiteral(" kept, at most ") + rows(loss.atMost) +
                    QStringLiteral(" lost");
        else if (!loss.complete)
            text += rows(loss.kept) + QStringLiteral(" kept, an unknown number lost");
        else
            text += rows(loss.kept) + QStringLiteral(" kept");
        if (loss.refused > 0)
            text += QStringLiteral(", ") + rows(loss.refused) +
                    QStringLiteral(" read back damaged and left out");
    }
    return text;
}

// The damaged file and its journal, which the repair leaves as they are.
QString keptFiles(const QString& dbPath) {
    const QString journal = dbPath + QStringLiteral("-wal");
    return FileMoves::present(journal)
               ? QStringLiteral("The damaged file %1 and its journal %2 are kept as they were.")
                     .arg(dbPath, journal)
               : QStringLiteral("The damaged file %1 is kept as it was.").arg(dbPath);
}

}  // namespace

QString salvagePathFor(const QString& dbPath) {
    const QFileInfo info(dbPath);
    const QString suffix = info.suffix().isEmpty() ? QString() : u'.' + info.suffix();
    // Only the last suffix is split off, so "a.b.tdb" becomes "a.b-salvaged.tdb"; a name without a
    // suffix gets no dot.
    const QString stem = info.absolutePath() + u'/' + info.completeBaseName();
    QString candidate = stem + QStringLiteral("-salvaged") + suffix;
    for (int n = 2; QFileInfo::exists(candidate); ++n)
        candidate = stem + QStringLiteral("-salvaged") + QString::number(n) + suffix;
    return candidate;
}

QString run(const QString& dbPath, const QString& templatePath, const QString& configPath) {
    namespace dm = DatabaseMaintenance;
    if (const std::optional<DbError> e = dm::notThere(dbPath))
        return UtilityText::errorBlock(kTitle, e->number(), e->text());
    // Stays in scope until run returns, so the checks and the salvage below work under one hold.
    dm::ExclusiveHold hold(dbPath);
    if (!hold.take())
        return UtilityText::errorBlock(kTitle, hold.refusalNumber(), hold.refusal());
    if (const std::optional<DbError> e = dm::notACompanyDatabase(dbPath, templatePath))
        return UtilityText::errorBlock(kTitle, e->number(), e->text());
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
        // The two-argument arg fills both places in one pass, so a "%1" inside the path is not
        // taken for a placeholder.
        text += QStringLiteral("\nThe %1 that could still be read are in the salvaged copy %2. ")
                    .arg(rows(result.rows), salvaged) +
                keptFiles(dbPath);
        if (!result.losses.isEmpty())
            text += QStringLiteral("\nTables that lost rows:") + lossLines(result);
        const QString ini = configPath.isEmpty()
                                ? QStringLiteral("the veskacc.ini of the program folder")
                                : configPath;
        text += QStringLiteral(
                    "\nTo work on with the salvaged copy: end the programs of the system on "
                    "every workstation, then set DBName in section [Access] of %1 to %2 (and "
                    "so on every workstation whose veskacc.ini names %3).")
                    .arg(ini, salvaged, dbPath);
    } catch (const DbError& e) {
        // The check's errors are already in text, so a failed salvage adds its own block after
        // them.
        text += UtilityText::errorBlock(kTitle, e.number(), e.text()) + u'\n' + keptFiles(dbPath);
    }
    return text;
}

QString runConfigured(const QString& programFolder) {
    const UtilityConfig config = UtilityConfig::read(programFolder);
    // Tested before dbName is used, because run treats that name as a file path.
    if (config.serverDatabase)
        return UtilityText::serverMaintainsItself();
    QString folder = programFolder;
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return run(config.dbName, folder + QStringLiteral("veskdata.org"), config.path);
}

}  // namespace Repair
