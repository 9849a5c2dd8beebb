#pragma once

#include <QString>

// A save that could not reach the database server (it was restarted, or the network broke):
// the form says so in one message and keeps what was typed, and the next try opens a new
// connection.
namespace desk {

// Whether an answer of the posting library says the database server could not be reached.
bool isServerUnreachable(const QString& answer);

// Whether such an answer says that the save may have been stored: its commit went unanswered
// and the server could not be asked after.
bool isSaveUnsettled(const QString& answer);

// What a form calls the record it saves, from its caption: " Sales Order Entry" gives "sales
// order", " Customer Maintenance" "customer"; words in capitals ("A/P", "PDC") stay so.
QString documentNoun(const QString& caption);

// The message of a save the server did not take: the server's words, then that nothing of
// the document was saved and that it stays on the screen; for a save that may have been
// stored, that it stays on the screen and that its next Save asks the server first. Any other
// answer as it is.
QString unreachableSave(const QString& answer, const QString& noun);

}  // namespace desk
