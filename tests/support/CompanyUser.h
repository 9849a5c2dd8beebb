#pragma once

// A user of a test's company: the postings check the signed-in user's rights, so a server of a
// test signs in as a user the company has.
#include <QString>

#include "base/Connection.h"
#include "server/clsServer.h"

namespace testsupport {

// The user, of the level, unless the company has it already (whose level then stays); no
// password, as the postings ask for none.
inline void addCompanyUser(Connection& db, const QString& user,
                           const QString& level = QStringLiteral("ADMIN")) {
    db.execute(QStringLiteral("INSERT INTO userinfo (uid, uname, slevel) SELECT ?, ?, ? WHERE NOT "
                              "EXISTS (SELECT 1 FROM userinfo WHERE uid = ?)"),
               {user, user, level, user});
}

// The server signed in on computer as user, an administrator unless the company has the user.
inline void signInAs(clsServer& server, Connection& db, const QString& computer,
                     const QString& user) {
    addCompanyUser(db, user);
    server.setIdentity(computer, user);
}

}  // namespace testsupport
