#pragma once

#include <QByteArray>
#include <QStringList>

// What the build puts into the update program: the public half of the release key (the
// LEDGER_RELEASE_PUBLIC_KEY setting; the secret half is kept outside the repository) and the
// ids of the report and print programs that belong in Reports/.
namespace ReleaseKey {
QByteArray publicKey();  // raw 32 bytes; empty when the build was given no key
QStringList reportProgramIds();
}  // namespace ReleaseKey
