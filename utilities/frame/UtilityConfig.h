#pragma once

#include <QString>

// What the maintenance programs read of the veskacc.ini in their own folder.
struct UtilityConfig {
    QString dbName;               // section "Access", key "DBName", as read
    bool serverDatabase = false;  // "DBType" names the server database
    bool found = false;           // whether veskacc.ini is there at all
    QString path;                 // the veskacc.ini read

    static UtilityConfig read(const QString& programFolder);
};

namespace UtilityText {
// The label of a database utility when the company database is on the database server.
QString serverMaintainsItself();
// One block of an error listing: title, "Error number: " + number, description, each on a line.
QString errorBlock(const QString& title, int number, const QString& description);
}  // namespace UtilityText
