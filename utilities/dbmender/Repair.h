#pragma once

#include <QString>

// The repair of the company database file, as the repair program's label reports it.
namespace Repair {

// Checks the database at dbPath under the exclusive hold, only reading it: a file that is no
// company database (empty, cut short, no database, no company's tables) is refused as what it
// is; a database that fails the check is salvaged, with the rows that still read, into a new
// file beside it built from the empty company database templatePath. The file and its journal
// are never written. The text names the copy, the tables that lost rows and how many, and how
// to go on with the copy: DBName of configPath (the veskacc.ini that names dbPath) set to it.
// Returns the label's text.
QString run(const QString& dbPath, const QString& templatePath, const QString& configPath = {});

// The repair of the database that the veskacc.ini of programFolder names, with the program
// folder's empty company database as the salvage's template. A server database is left to
// the server.
QString runConfigured(const QString& programFolder);

// The first free name beside dbPath for the salvaged copy ("x.tdb" -> "x-salvaged.tdb",
// then "x-salvaged2.tdb", ...).
QString salvagePathFor(const QString& dbPath);

}  // namespace Repair
