#pragma once

#include <QString>

class clsServer;

// What a form says when it finds no bank account to propose for a pay type: which setting
// would give one and where it is made. A new company ships its default bank rows without
// accounts, so its first receipts and vendor payments meet this.
namespace desk {

// table: "bankdepositdefault" (money received) or "apcheckdefault" (vendor payments).
// Empty when the pay type has a default bank; else a sentence naming the setup screen and its
// menu, or Bank Setup when the company has no bank account at all.
QString defaultBankHint(clsServer& server, const QString& table, const QString& subType);

}  // namespace desk
