#pragma once

#include <QString>
#include <optional>

class Connection;

// The save tokens of the postings on a database server (table savetoken). A posting writes a
// token of its own inside its transaction, so the row is there exactly when the posting was
// stored: when the answer to its commit is lost, the token tells the outcome on whichever
// server answers later, one restored from a backup or one whose transaction ids began anew
// included, where the server's own transaction id would name another transaction or none.
namespace SaveTokens {

// Whether postings on this connection write tokens: a database server, whose answer to a
// commit can be lost on the way. A company file answers in the same process.
bool written(const Connection& db);

// Writes a new token under this program's holder inside the open transaction, and returns it.
// reuse: the token of this program's last posting whose commit was answered, whose row is
// taken over (it tells nobody anything any more); empty for none.
QString write(Connection& db, const QString& reuse);

// Whether the posting that wrote token was stored: true or false once the server tells,
// nullopt while a transaction of the server still holds the token (its commit is still under
// way). Throws DbError when the server cannot be asked.
std::optional<bool> stored(Connection& db, const QString& token);

// Removes the row of a token whose outcome the form has been told. A failure leaves the row,
// which a later program's clearEnded removes.
void forget(Connection& db, const QString& token);

// Removes the tokens of programs of this computer that have ended: their forms are gone, so
// nobody can ask about them any more.
void clearEnded(Connection& db);

}  // namespace SaveTokens
