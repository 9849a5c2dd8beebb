#include "base/Passwords.h"

#include <sodium.h>

#include <QByteArray>
#include <stdexcept>

namespace Passwords {

namespace {

// Interactive limits: about a tenth of a second per check, the cost a sign-on can bear and
// an offline guess at the stored hashes cannot.
constexpr unsigned long long kOpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
constexpr size_t kMemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

const char kPrefix[] = crypto_pwhash_STRPREFIX;  // "$argon2id$"

void initialise() {
    // Safe to call from any thread any number of times; it fails only without a random source.
    if (sodium_init() < 0)
        throw std::runtime_error("the cryptography library cannot start");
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
            sodium_memzero(bytes.data(), size_t(bytes.size()));
    }
};

// A hash of nothing anybody knows, made once, for verifyNothing.
const QByteArray& decoy() {
    static const QByteArray value = [] {
        unsigned char random[16];
        randombytes_buf(random, sizeof random);
        return hash(QString::fromLatin1(
                        QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex()),
                    Case::Exact)
            .toLatin1();
    }();
    return value;
}

bool verifyBytes(const QByteArray& storedHash, const QByteArray& secret) {
    return crypto_pwhash_str_verify(storedHash.constData(), secret.constData(),
                                    static_cast<unsigned long long>(secret.size())) == 0;
}

}  // namespace

QString hash(const QString& text, Case letterCase) {
    initialise();
    const Wiped secret{secretBytes(text, letterCase)};
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, secret.bytes.constData(),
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
    if (!isHash(stored)) {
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
