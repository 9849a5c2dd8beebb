// Price rules: one row of `pricecode` per rule, new or edited, in the posting's transaction.
#include "server/Posting.h"
#include "server/PostingRights.h"

QString clsServer::Update_PriceCode(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    Posting::Setup setup;
    setup.table = QStringLiteral("pricecode");
    setup.keyColumn = QStringLiteral("transnum");
    setup.numberSource = QStringLiteral("no_pricecode");
    setup.keyCaption = QStringLiteral("Price Code Setup No.");
    setup.formCaption = QStringLiteral("Price Code Setup");
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
        // The record's description is the form's alone; the rule does not keep it.
        ctx.copy(rstBlank, {QStringLiteral("uid"), QStringLiteral("uname"),
                            QStringLiteral("priority"), QStringLiteral("method")});
        // Flags are stored 1 or 0 on every engine: the server database's flag columns are
        // numbers, where a true would be written as -1.
        for (const char16_t* flag : {u"isitem", u"iscustomer"})
            ctx.row.setValue(flag, !rstBlank.isNull(flag) && rstBlank.toBool(flag) ? 1 : 0);
        for (const char* level : {"to", "p", "c"})
            for (int i = 1; i <= 5; ++i)
                ctx.copy(rstBlank, {QString::fromLatin1(level) + QString::number(i)});
    });
}
