#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// The verified install of an update from the update folder beside the company database into
// the program folder and its Reports folder. Only what the signed manifest lists is installed,
// all or nothing, also across a crash (base/ProgramUpdateJournal.h).
namespace ProgramUpdate {

struct Settings {
    QString programFolder;  // with or without the trailing "/"
    QString dbName;         // "DBName" of veskacc.ini
    QByteArray publicKey;   // the release key (raw Ed25519 public key)
    QStringList reportIds;  // the report and print programs' ids, installed into Reports/
    // Test hook: called before each file is written to its temporary name; false makes that
    // write fail.
    std::function<bool(const QString& target)> beforeWrite;
    // Test hook: called before each checked file is moved onto its target; false makes that
    // move fail.
    std::function<bool(const QString& target)> beforePlace;
    // Test hook: called before each step of the update with its name ("journal", "write
    // <target>", "keep <target>", "link <target>", "place <target>", "commit", "clear <side
    // file>", "remove <target>", "catalogue", "manifest", "finish", "remove journal" and the
    // renames of the journal's writes), for faults injected there.
    std::function<void(const QString& step)> atStep;
};

struct Outcome {
    bool ok = false;
    QString message;  // the final message box's text
    int copied = 0;
    int matched = 0;
    QStringList ignored;  // files of the update folder that the manifest does not list
};

// The target of a canonical file name under the file rules, relative to the program folder
// ("ledgerdesk", "Reports/custlist"); empty when no rule takes the name.
QString targetFor(const QString& name, const QStringList& reportIds);

// The update folder of a database path ("/data/co/tovandata.tdb" -> "/data/co/tovanupd");
// empty for an empty or relative path.
QString updateFolderFor(const QString& dbName);

// The version the last update installed (kept beside the programs); empty when none.
QString installedVersion(const QString& programFolder);

Outcome run(const Settings& settings);

}  // namespace ProgramUpdate
