#pragma once

#include <QString>

// Password hashes: user passwords and the override passwords are stored as salted, slow
// hashes (Argon2id, libsodium's self-describing hash string) and verified here in constant
// time. Only a yes or no ever leaves this place; the stored value reaches no form, message or
// log. Self-contained (Qt Core and libsodium), so that any program can verify the same hashes.
namespace Passwords {

// How letter case counts: user passwords are typed and compared without regard to case, so
// they are hashed in upper case; the override passwords are compared exactly as typed.
enum class Case { Ignore, Exact };

// The answer of a sign-on check to an unknown user id and to a wrong password alike, so that
// nobody can find out which user ids exist.
inline const QString kSignOnRefused = QStringLiteral("User ID or password is incorrect!");

// A new hash string of the text (a fresh salt each time). Throws std::runtime_error when the
// hash cannot be made (out of memory).
QString hash(const QString& text, Case letterCase);

// Whether typed is the password behind stored. A stored value that is no hash of ours (Null,
// empty, anything else) never matches, whatever was typed.
bool verify(const QString& stored, const QString& typed, Case letterCase);

// Takes as long as a verification of typed, and answers nothing: what a check of an unknown
// user does instead of verify, so that the time taken does not tell the user id exists.
void verifyNothing(const QString& typed, Case letterCase);

// Whether a stored value has the form of one of our hashes.
bool isHash(const QString& stored);

}  // namespace Passwords
