#pragma once

#include <QString>
#include <QStringList>

class clsServer;
class Connection;

// Who may draw a number from a number source when a document is opened or saved, or give one
// back: a user whose level may save a new record on a screen that numbers its records from the
// source.
// The screens are known by their posting operations, whose rights PostingRights holds; ADMIN
// passes; nobody signed in passes nothing; a source that no screen saves with is the
// administrators'.
namespace NumberSourceRights {

// The posting operations (PostingRights' names) that number their records from the source
// (letter case ignored); empty for a source that no screen saves with.
QStringList operations(const QString& sourceName);

enum class Act { Draw, GiveBack };

// Why the signed-in user on server may not draw or give back a number of the source (read in
// the caller's transaction), or the empty text when the user may. Every refusal begins with
// PostingRights::kDenied.
QString refusal(const clsServer& server, Connection& db, const QString& sourceName, Act act);

// The same for a draw at save (Gets_NextNoWhenSaved): none inside a posting of a screen that
// saves with the source, whose own check of the same right has passed; anything else (a call
// on its own, a posting of another screen) is checked as refusal checks a draw.
QString refusalAtSave(const clsServer& server, Connection& db, const QString& sourceName);

}  // namespace NumberSourceRights
