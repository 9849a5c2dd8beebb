#pragma once

#include <QString>

class Connection;

// Commands that look after the company database as a whole, without a window.
namespace desk {

// Sets onso (sales) or onpo (purchase) of every item cell to the open quantity of its orders:
// the ordered quantity of open new orders plus the back-ordered quantity of open back orders,
// per item number, row and column text (null texts count as empty; letter case is ignored, as
// the order postings ignore it). One transaction, so a document posted meanwhile is counted
// whole or waits; throws DbError, leaving nothing changed.
enum class OrderSide { Sales, Purchase };
void rebuildOnOrder(Connection& db, OrderSide side);

// Whether two paths name the same file however they are spelled (relative, "..", doubled
// separators, symbolic or hard links), also when the second does not exist yet.
bool sameFile(const QString& a, const QString& b);

// A consistent copy of the SQLite database at source, written to target (replacing a file of
// that name only once the copy is complete); taken while other programs post. Empty on
// success, else what went wrong. A target that is the source itself is refused.
QString backupDatabase(const QString& source, const QString& target);

// The show database: a copy of the company database at source, as backupDatabase makes it,
// with an identity of its own (ShowIdentity.h), written at target only once both are in it.
// Empty on success, else what went wrong.
QString prepareShowDatabase(const QString& source, const QString& target);

// The data source of the company database named in the configuration: the server's data
// source for database type "1" with the installation's login, else the file dbName, however its
// name reads.
QString companyDataSource(const QString& configPath, const QString& dbName);

// Hands an unreadable database to the repair program of the program folder after the user
// agreed; true when the user agreed (the program is to end then).
bool offerRepair();

// Whether the failure to open the company database (the status Get_ConnStatus gave: number,
// "|", description) is one the repair program mends: a company database file (databaseFile;
// the server database looks after itself) that is damaged within. Not a file of another kind,
// an empty or cut one, or one out of reach: their description says what they are.
bool repairCanMend(const QString& status, bool databaseFile);

}  // namespace desk
