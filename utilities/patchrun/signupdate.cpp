// The release step of an update: writes the manifest of the named files of an update folder
// and signs it with the release key's secret half, read from a file kept outside the
// repository.
//     signupdate --new-key SECRETFILE                 makes a key pair, prints the public half
//     signupdate SECRETFILE VERSION FOLDER FILE...    writes FOLDER/manifest and manifest.sig
#include <sodium.h>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <cstdio>

#include "utilities/patchrun/UpdateManifest.h"

namespace {

int fail(const QString& text) {
    std::fprintf(stderr, "signupdate: %s\n", qPrintable(text));
    return 1;
}

bool writeFile(const QString& path, const QByteArray& data, bool secret = false) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    if (secret)
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    return file.write(data) == data.size() && file.flush();
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (sodium_init() < 0)
        return fail("libsodium did not start");
    if (args.size() == 2 && args.at(0) == u"--new-key") {
        unsigned char pk[crypto_sign_PUBLICKEYBYTES];
        unsigned char sk[crypto_sign_SECRETKEYBYTES];
        crypto_sign_keypair(pk, sk);
        const bool ok =
            writeFile(args.at(1), QByteArray(reinterpret_cast<char*>(sk), sizeof sk), true);
        sodium_memzero(sk, sizeof sk);
        if (!ok)
            return fail("cannot write " + args.at(1));
        std::printf("%s\n", QByteArray(reinterpret_cast<char*>(pk), sizeof pk).toHex().constData());
        return 0;
    }
    if (args.size() < 4)
        return fail("usage: signupdate SECRETFILE VERSION FOLDER FILE... | --new-key SECRETFILE");
    QFile keyFile(args.at(0));
    if (!keyFile.open(QIODevice::ReadOnly))
        return fail("cannot read " + args.at(0));
    QByteArray secret = keyFile.readAll();
    UpdateManifest manifest;
    manifest.version = args.at(1);
    const QString folder = args.at(2);
    QStringList named;
    for (const QString& name : args.mid(3)) {
        // The update program refuses a list that names one file twice, in any letter case.
        if (named.contains(name, Qt::CaseInsensitive))
            return fail(name + " is named more than once");
        named << name;
        QFile file(folder + u'/' + name);
        if (!file.open(QIODevice::ReadOnly))
            return fail("cannot read " + file.fileName());
        QCryptographicHash hash(QCryptographicHash::Sha256);
        hash.addData(&file);
        manifest.entries.append({name, hash.result()});
    }
    const QByteArray text = manifest.text();
    const QByteArray signature = UpdateSignature::sign(text, secret);
    sodium_memzero(secret.data(), size_t(secret.size()));
    if (signature.isEmpty())
        return fail("the key file holds no secret key");
    if (!writeFile(folder + QStringLiteral("/manifest"), text) ||
        !writeFile(folder + QStringLiteral("/manifest.sig"), signature + '\n'))
        return fail("cannot write the manifest into " + folder);
    return 0;
}
