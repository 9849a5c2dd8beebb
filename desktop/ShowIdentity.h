#pragma once

#include <QString>

class Connection;

// The identity of a show database: a text written into the show file when it is prepared, which
// the merge puts on every row it copies into the company database until its step ends. It tells
// one show file from another whatever workstation merges them and whatever the show is called,
// so that a merge recognises the rows an interrupted run of its own copied, and only those.
namespace ShowIdentity {

// Gives the show database a new identity, replacing one it may have brought with the file it
// was copied from. Throws DbError.
QString renew(Connection& show);

// The show database's identity; one without (prepared before identities were written) gets one
// now and so counts as a show of its own. Throws DbError.
QString ofShow(Connection& show);

}  // namespace ShowIdentity
