#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

class clsServer;
class Connection;

// The rights behind every posting: each posting operation belongs to one desktop screen (the
// right id its userright rows carry) and needs the right to add, edit or void there, as the
// desktop asks before it posts. The one table of operations and rights is in PostingRights.cpp;
// the posting frame checks the signed-in user's right inside the posting's transaction, before
// anything is read or written, and a refusal rolls back with its message.
//
// Who is signed in is the server's user (clsServer::userName: Sets_User or setIdentity). Level
// "ADMIN" (exactly) passes every check. A user without a userinfo row passes nothing, with one
// exception: while the company has no user at all, the session may save users and security
// levels, so that its first administrator can be set up. An edit that the user's level may only
// do with a second user's confirmation (pwr) passes once that user has confirmed it through
// Confirm_EditOverride. A posting whose operation is not in the table is refused: nothing is
// allowed by default.
namespace PostingRights {

// Declares, for the length of one call of a public operation, which posting the server runs;
// the frame's check takes the right from it. name is the operation's name (__func__ at the top
// of the operation) or one of the table's variants ("Delete_A_Record terms"); argdbFlag is the
// operation's own (1 adds, anything else edits) where its right depends on it.
class Operation {
public:
    Operation(const clsServer& server, const char* name, int argdbFlag = 1);
    Operation(const clsServer& server, const QString& name, int argdbFlag = 1);
    ~Operation();
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    struct Entry;

private:
    friend QString refusal(const clsServer& server, Connection& db);
    friend bool addGranted(const clsServer& server, const QStringList& operations);
    const clsServer& m_server;
    const Entry* m_entry;
    int m_flag;
    const Operation* m_outer;
    mutable bool m_granted = false;  // its right was checked and passed
};

// The operations whose rights a statement handed to Delete_A_Record needs: a master screen's
// deletion from its table ("Delete_A_Record terms"; an account by the kinds of the accounts it
// deletes) when its condition only reads, else the administrators' "Delete_A_Record". Where
// the rights depend on the rows (the accounts' kinds), the rows are read here, once, and given
// in named (ScreenDeletion::namedRows): those rows and no others are then deleted.
QStringList statementOperations(Connection& db, const QString& sql, const QVariantList& params,
                                std::optional<QList<QVariantList>>& named);

// Why the signed-in user may not make the posting in progress on server (read in the caller's
// transaction), or the empty text when the user may.
QString refusal(const clsServer& server, Connection& db);
// The same, thrown as the posting's refusal (Posting::Refusal).
void require(const clsServer& server, Connection& db);

// Why the signed-in user may make a new record with none of the operations (names of the
// table, each checked as an add: argdbFlag 1), or the empty text when one of them passes; an
// empty list (or names the table does not have) passes administrators only, adminWhat naming
// what they may do ("draw numbers of 'no_x'"). For the calls outside a posting that act for
// the screens of those operations: every refusal begins with kDenied and ends with tail
// (": no number was drawn.").
QString addRefusal(const clsServer& server, Connection& db, const QStringList& operations,
                   const QString& adminWhat, const QString& tail);
// Whether the posting in progress on server is one of the operations (names of the table),
// checked as an add, whose right refusal has passed in this call: what addRefusal would answer
// empty for them, known without reading anything.
bool addGranted(const clsServer& server, const QStringList& operations);

// Whether the table has an operation of that name (letter case ignored).
bool isOperation(const QString& name);

// Whether the signed-in user is an administrator: level "ADMIN", or the session that sets up
// the first users of a company that has none.
bool administrator(const clsServer& server, Connection& db);
// Whether the company has no user yet.
bool noUserYet(Connection& db);

// The refusal of a change that only an administrator may make: "Only User(s) with ADMIN right
// can " + what + "!".
QString adminOnly(const QString& what);

// The beginning of every refusal of a right, as the desktop words its own.
inline const QString kDenied = QStringLiteral("Access Denied! Need Permission!");

}  // namespace PostingRights
