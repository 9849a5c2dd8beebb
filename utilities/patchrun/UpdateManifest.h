#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The signed list of an update: its version and, for each program file, the canonical file
// name and the SHA-256 digest of its content. The text is
//     version <n.n.n>
//     <64 hex digits> <file name>        (one line per file)
// and "manifest.sig" beside it holds the Ed25519 signature of those bytes, in base64.
struct UpdateManifest {
    struct Entry {
        QString name;
        QByteArray sha256;  // raw, 32 bytes
    };
    QString version;
    QList<Entry> entries;

    static constexpr char kFileName[] = "manifest";
    static constexpr char kSignatureName[] = "manifest.sig";

    QByteArray text() const;
    // Parses text; false with error when a line does not read.
    static bool parse(const QByteArray& text, UpdateManifest& manifest, QString& error);
};

namespace UpdateSignature {
// Whether signature (base64 text) is the Ed25519 signature of message by publicKey (raw 32
// bytes).
bool verify(const QByteArray& message, const QByteArray& signature, const QByteArray& publicKey);
// The base64 signature of message by secretKey (raw 64 bytes); for the release step and tests.
QByteArray sign(const QByteArray& message, const QByteArray& secretKey);
}  // namespace UpdateSignature
