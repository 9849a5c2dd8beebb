#include "base/Passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

#include "base/OnDemandLibrary.h"

namespace Passwords {

namespace {

// The functions of libsodium used here, bound at the first password checked or made rather
// than at the start of every program (OnDemandLibrary).
struct Sodium {
    decltype(&::sodium_init) sodium_init = nullptr;
    decltype(&::sodium_memzero) sodium_memzero = nullptr;
    decltype(&::sodium_base64_encoded_len) sodium_base64_encoded_len = nullptr;
    decltype(&::sodium_bin2base64) sodium_bin2base64 = nullptr;
    decltype(&::randombytes_buf) randombytes_buf = nullptr;
    decltype(&::crypto_pwhash_str) crypto_pwhash_str = nullptr;
    decltype(&::crypto_pwhash_str_verify) crypto_pwhash_str_verify = nullptr;
    decltype(&::crypto_pwhash_str_needs_rehash) crypto_pwhash_str_needs_rehash = nullptr;
    bool bound = false;
};

Sodium bindSodium() {
    Sodium f;
    OnDemandLibrary library(QStringLiteral(LEDGER_SODIUM_LIBRARY));
    library.bind("sodium_init", f.sodium_init);
    library.bind("sodium_memzero", f.sodium_memzero);
    library.bind("sodium_base64_encoded_len", f.sodium_base64_encoded_len);
    library.bind("sodium_bin2base64", f.sodium_bin2base64);
    library.bind("randombytes_buf", f.randombytes_buf);
    library.bind("crypto_pwhash_str", f.crypto_pwhash_str);
    library.bind("crypto_pwhash_str_verify", f.crypto_pwhash_str_verify);
    library.bind("crypto_pwhash_str_needs_rehash", f.crypto_pwhash_str_needs_rehash);
    f.bound = library.error().isEmpty();
    return f;
}

// The library once initialise() has made sure it is there.
const Sodium& sodium() {
    static const Sodium functions = bindSodium();
    return functions;
}

// Interactive limits: about a tenth of a second per check, the cost a sign-on can bear and
// an offline guess at the stored hashes cannot.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

const char kPrefix[] = crypto_pwhash_STRPREFIX;  // "$argon2id$"

void initialise() {
    // Safe to call from any thread any number of times; it fails only without a random source.
    if (!sodium().bound || sodium().sodium_init() < 0)
        throw std::runtime_error("the cryptography library cannot start");
}

// Whether the text converts to UTF-8 and back unchanged and holds no NUL: a half of a
// surrogate pair would become '?', so that other texts would match it.
bool encodable(const QString& text) {
    return QStringView(text).isValidUtf16() && !text.contains(QChar(u'\0'));
}

// The bytes that are hashed: UTF-8, in upper case when case is ignored.
QByteArray secretBytes(const QString& text, Case letterCase) {
    return (letterCase == Case::Ignore ? text.toUpper() : text).toUtf8();
}

// Clears a copy of a secret before its memory is given back.
struct Wiped {
    QByteArray bytes;
    ~Wiped() {
        if (!bytes.isEmpty())
            sodium().sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
};

QByteArray base64(const unsigned char* bytes, size_t size) {
    QByteArray out(
        int(sodium().sodium_base64_encoded_len(size, sodium_base64_VARIANT_ORIGINAL_NO_PADDING)),
        '\0');
    sodium().sodium_bin2base64(out.data(), size_t(out.size()), bytes, size,
                               sodium_base64_VARIANT_ORIGINAL_NO_PADDING);
    out.chop(1);  // the terminating zero
    return out;
}

// What an unknown user is checked against: a hash string of the cost that hash() gives, with
// a random salt and a random digest, which no password matches. Making it costs no hashing, so
// the first check of an unknown user in a process takes as long as any other check. Should the
// library spell its strings otherwise, a real hash of a random text takes its place.
const QByteArray& decoy() {
    static const QByteArray value = [] {
        unsigned char salt[crypto_pwhash_SALTBYTES];
        unsigned char digest[32];
        sodium().randombytes_buf(salt, sizeof salt);
        sodium().randombytes_buf(digest, sizeof digest);
        QByteArray made = QByteArray(kPrefix) +
                          "v=19$m=" + QByteArray::number(quint64(kMemLimit / 1024)) +
                          ",t=" + QByteArray::number(quint64(kOpsLimit)) + ",p=1$" +
                          base64(salt, sizeof salt) + '$' + base64(digest, sizeof digest);
        if (sodium().crypto_pwhash_str_needs_rehash(made.constData(), kOpsLimit, kMemLimit) != 0)
            made = hash(QString::fromLatin1(base64(digest, sizeof digest)), Case::Exact).toLatin1();
        return made;
    }();
    return value;
}

bool verifyBytes(const QByteArray& storedHash, const QByteArray& secret) {
    return sodium().crypto_pwhash_str_verify(storedHash.constData(), secret.constData(),
                                             static_cast<unsigned long long>(secret.size())) == 0;
}

}  // namespace

QString refusal(const QString& text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("The password cannot be empty or blanks only!");
    if (!encodable(text))
        return QStringLiteral(
            "The password contains an invalid character (a NUL or half of a surrogate pair)!");
    return {};
}

QString hash(const QString& text, Case letterCase) {
    if (!encodable(text))
        throw std::invalid_argument("a password cannot hold a NUL or half of a surrogate pair");
    initialise();
    const Wiped secret{secretBytes(text, letterCase)};
    char out[crypto_pwhash_STRBYTES];
    if (sodium().crypto_pwhash_str(out, secret.bytes.constData(),
                                   static_cast<unsigned long long>(secret.bytes.size()), kOpsLimit,
                                   kMemLimit) != 0)
        throw std::runtime_error("out of memory while hashing a password");
    return QString::fromLatin1(out);
}

bool isHash(const QString& stored) {
    return stored.startsWith(QLatin1String(kPrefix)) && stored.size() < crypto_pwhash_STRBYTES;
}

bool verify(const QString& stored, const QString& typed, Case letterCase) {
    initialise();
    // Such a text is never a password: checked against nothing, so it takes as long.
    if (!isHash(stored) || typed.isEmpty() || !encodable(typed)) {
        verifyNothing(typed, letterCase);
        return false;
    }
    const Wiped secret{secretBytes(typed, letterCase)};
    return verifyBytes(stored.toLatin1(), secret.bytes);
}

void verifyNothing(const QString& typed, Case letterCase) {
    initialise();
    const Wiped secret{secretBytes(typed, letterCase)};
    (void)verifyBytes(decoy(), secret.bytes);
}

}  // namespace Passwords
