/*
 * Works out in two reads why no bank could be proposed for a pay type: first the type's own
 * default row, then whether the company has a bank account at all. An empty result means there is
 * nothing to tell.
 */
#include "desktop/DefaultBankHint.h"

#include "common/Module1.h"
#include "server/clsServer.h"

namespace desk {

QString defaultBankHint(clsServer& server, const QString& table, const QString& subType) {
    // Decides both whether the table name is accepted and which of the two menu paths is named at
    // the end.
    const bool payables = table == QLatin1String("apcheckdefault");
    if (!payables && table != QLatin1String("bankdepositdefault"))
        return {};
    try {
        // The table is one of the two names above, never typed.
        const Recordset set = server.Get_sqlResult(
            QStringLiteral("SELECT uid FROM %1 WHERE paysubtype = ?").arg(table), {subType});
        // A missing row and a row with a blank uid both count as no default and go on to the next
        // read.
        if (!set.eof() && !Module1::nullToEmpty(set.value(u"uid")).trimmed().isEmpty())
            return {};
        const Recordset banks = server.Get_sqlResult(
            QStringLiteral("SELECT uid FROM glacct WHERE accttype = ?"), {QStringLiteral("Bank")});
        if (banks.eof())
            return QStringLiteral(
                "The company has no bank account yet: add one in Banking > "
                "Bank Setup.");
    } catch (const std::exception&) {
        return {};  // the hint is a help only; the form's own message stands
    }
    // A blank sub type reads "this pay type", while CHECK reads "pay type CHECK".
    const QString type = subType.trimmed().isEmpty() ? QStringLiteral("this pay type")
                                                     : QStringLiteral("pay type ") + subType;
    return payables ? QStringLiteral(
                          "No default bank is set for %1: set one in Account "
                          "Payable > Setup > Default Bank Setup ( for Expenses ).")
                          .arg(type)
                    : QStringLiteral(
                          "No default deposit bank is set for %1: set one in "
                          "Banking > Setup > Default Deposit Bank Setup.")
                          .arg(type);
}

}  // namespace desk
