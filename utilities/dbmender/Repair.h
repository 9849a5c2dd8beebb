#pragma once

#include <QString>

// The repair of the company database file, as the repair program's label reports it.
namespace Repair {

// Checks the database at dbPath under the exclusive hold; a file that fails the check or
// cannot be read as a database is salvaged, with the rows that still read, into a new file
// beside it built from the empty company database templatePath, and the damaged file is kept
// as it is. Returns the label's text.
QString run(const QString& dbPath, const QString& templatePath);

// The repair of the database that the veskacc.ini of programFolder names, with the program
// folder's empty company database as the salvage's template. A server database is left to
// the server.
QString runConfigured(const QString& programFolder);

// The first free name beside dbPath for the salvaged copy ("x.tdb" -> "x-salvaged.tdb",
// then "x-salvaged2.tdb", ...).
QString salvagePathFor(const QString& dbPath);

}  // namespace Repair
