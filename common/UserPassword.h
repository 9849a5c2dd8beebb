#pragma once

#include <QString>

class Connection;

// Whether typed is the password of user userId: the stored value is a salted hash (see
// base/Passwords), compared without regard to letter case, and never reaches a form, a message
// or the log. False for an unknown user and for a user without a stored hash. Throws DbError
// when the database cannot be read.
bool verifyUserPassword(Connection& db, const QString& userId, const QString& typed);
