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

// A password is the text it is handed: nothing is trimmed or otherwise changed here, at saving
// as at checking (only letter case, as above, is ignored where it does not count). The server
// cuts the trailing blanks of the minimum-price override password before it hands it over, at
// saving as at checking.

// Why text cannot be saved as a password, or the empty text when it can: a password is not
// empty or blanks only, and holds no NUL and no half of a surrogate pair, which no keyboard
// gives and which would not survive the conversion to bytes. Every save checks this first.
QString refusal(const QString& text);

// A new hash string of the text (a fresh salt each time). Throws std::invalid_argument for a
// text holding a NUL or half of a surrogate pair, std::runtime_error when the hash cannot be
// made (out of memory).
QString hash(const QString& text, Case letterCase);

// Whether typed is the password behind stored. A stored value that is no hash of ours (Null,
// empty, anything else) never matches, whatever was typed; nor does the empty text, or one
// holding a NUL or half of a surrogate pair, whatever is stored.
bool verify(const QString& stored, const QString& typed, Case letterCase);

// Takes as long as a verification of typed, and answers nothing: what a check of an unknown
// user does instead of verify, so that the time taken does not tell the user id exists.
void verifyNothing(const QString& typed, Case letterCase);

// Whether a stored value has the form of one of our hashes.
bool isHash(const QString& stored);

}  // namespace Passwords
