// Ship-to addresses of customers, each under a register number of its own.
#include "server/Posting.h"
#include "server/PostingRights.h"

QString clsServer::Update_ShipTo(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    Posting::Setup setup;
    setup.table = QStringLiteral("shipto");
    setup.keyColumn = QStringLiteral("uid");
    setup.numberSource = QStringLiteral("no_shipto");
    setup.keyCaption = QStringLiteral("Ship To Address");
    setup.lockCaption = QStringLiteral("Ship To Code");
    setup.formCaption = QStringLiteral("Ship To Maintenance");
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
        // The record's country is not written here; only a customer's first address has one.
        ctx.copy(rstBlank,
                 {QStringLiteral("custno"), QStringLiteral("shiptoname"),
                  QStringLiteral("storename"), QStringLiteral("address1"),
                  QStringLiteral("address2"), QStringLiteral("City"), QStringLiteral("State"),
                  QStringLiteral("Zip"), QStringLiteral("lastmodified"), QStringLiteral("userid"),
                  QStringLiteral("Contact"), QStringLiteral("tel"), QStringLiteral("Fax")});
        // The trade-show mark is set once, when the address is entered at the show; a later
        // save elsewhere must not clear it before the merge has carried the address over.
        if (ctx.adding && rstBlank.toBool(u"addedinshow"))
            ctx.row.setValue(u"addedinshow", true);
    });
}
