#include "common/UserPassword.h"

#include "base/Connection.h"
#include "base/Passwords.h"

bool verifyUserPassword(Connection& db, const QString& userId, const QString& typed) {
    const Recordset rs =
        db.query(QStringLiteral("SELECT password FROM userinfo WHERE uid = ?"), {userId});
    if (rs.recordCount() == 0) {
        // As long as a real check, so that the time taken does not tell the user id exists.
        Passwords::verifyNothing(typed, Passwords::Case::Ignore);
        return false;
    }
    return Passwords::verify(rs.text(u"password"), typed, Passwords::Case::Ignore);
}
