#pragma once

#include <QString>
#include <functional>

// The compaction of the company database file, as the compaction program's label reports it.
namespace Compaction {

// Moves the file from onto to in one step (replacing to); false on failure. Tests replace it.
using Rename = std::function<bool(const QString& from, const QString& to)>;
bool renameFile(const QString& from, const QString& to);

// Under the exclusive hold: a file that is no company database (empty, cut short, no
// database, none of templatePath's tables when given) or that fails the check is refused as
// it is, untouched, its journal too; else a compacted copy "tovandb.cdb" in the database's
// folder, the check of the copy, and the copy renamed over the database in one step. The old
// file is kept under "<database>.old" until the new one has opened. Returns the label's text.
QString run(const QString& dbPath, const Rename& rename = renameFile,
            const QString& templatePath = {});

// The compaction of the database that the veskacc.ini of programFolder names; a server
// database is left to the server.
QString runConfigured(const QString& programFolder);

}  // namespace Compaction
