/*
 * Turns two build-time string macros into the raw key bytes and the id list that main() passes on.
 */
#include "utilities/patchrun/ReleaseKey.h"

namespace ReleaseKey {

QByteArray publicKey() {
    return QByteArray::fromHex(QByteArrayLiteral(LEDGER_RELEASE_PUBLIC_KEY));
}

QStringList reportProgramIds() {
    const QString ids = QStringLiteral(LEDGER_REPORT_PROGRAM_IDS);
    // Skipping empty parts makes an empty setting an empty list, not one blank id.
    return ids.split(u',', Qt::SkipEmptyParts);
}

}  // namespace ReleaseKey
