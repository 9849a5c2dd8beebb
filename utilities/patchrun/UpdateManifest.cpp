/*
 * Converts an update's manifest between text and entries, and signs or checks that text with
 * libsodium. The signature covers the exact bytes, so verify() needs the text as it was signed,
 * not one rebuilt from parsed fields. parse() judges form alone: it looks at no signature and lets
 * repeated file names through.
 */
#include "utilities/patchrun/UpdateManifest.h"

#include <sodium.h>
#include <QList>

QByteArray UpdateManifest::text() const {
    QByteArray out = "version " + version.toUtf8() + '\n';
    for (const Entry& e : entries)
        out += e.sha256.toHex() + ' ' + e.name.toUtf8() + '\n';
    return out;
}

bool UpdateManifest::parse(const QByteArray& text, UpdateManifest& manifest, QString& error) {
    manifest = {};
    const QList<QByteArray> lines = text.split('\n');
    int number = 0;
    for (const QByteArray& raw : lines) {
        // Blank lines count too, so the number in the error matches the line in an editor.
        ++number;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty())
            continue;
        // Only the first space divides the line, so a file name may itself contain spaces.
        const qsizetype space = line.indexOf(' ');
        const QByteArray head = space < 0 ? line : line.left(space);
        const QByteArray rest = space < 0 ? QByteArray() : line.mid(space + 1);
        // A second version line falls through to the digest check and fails there, as "version"
        // has 7 characters and not 64.
        if (head == "version" && manifest.version.isEmpty() && !rest.isEmpty()) {
            manifest.version = QString::fromUtf8(rest);
            continue;
        }
        const QByteArray digest = QByteArray::fromHex(head);
        if (head.size() != 64 || digest.size() != 32 || rest.isEmpty()) {
            error = QStringLiteral("Line %1 of the update's manifest does not read.").arg(number);
            return false;
        }
        manifest.entries.append({QString::fromUtf8(rest), digest});
    }
    if (manifest.version.isEmpty()) {
        error = QStringLiteral("The update's manifest names no version.");
        return false;
    }
    return true;
}

namespace UpdateSignature {

bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey) {
    if (sodium_init() < 0)
        return false;
    const QByteArray raw = QByteArray::fromBase64(signature.trimmed());
    // libsodium gets bare pointers and would read past a short buffer, so both lengths are checked
    // first. An empty public key therefore fails every signature.
    if (raw.size() != crypto_sign_BYTES || publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return false;
    return crypto_sign_verify_detached(
               reinterpret_cast<const unsigned char*>(raw.constData()),
               reinterpret_cast<const unsigned char*>(message.constData()),
               static_cast<unsigned long long>(message.size()),
               reinterpret_cast<const unsigned char*>(publicKey.constData())) == 0;
}

QByteArray sign(const QByteArray& message, const QByteArray& secretKey) {
    // An empty result is the sole sign of failure; signupdate tests for it before writing any
    // file.
    if (sodium_init() < 0 || secretKey.size() != crypto_sign_SECRETKEYBYTES)
        return {};
    QByteArray raw(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(raw.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(message.constData()),
                         static_cast<unsigned long long>(message.size()),
                         reinterpret_cast<const unsigned char*>(secretKey.constData()));
    return raw.toBase64();
}

}  // namespace UpdateSignature
