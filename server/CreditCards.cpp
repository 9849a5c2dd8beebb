// Payment cards on file: the customers' cards and the company's own. A card number is never
// stored in full, whichever program sends it: the server keeps its first and last four
// characters around "XXXX", as the card forms show it.
#include "server/Posting.h"
#include "server/PostingRights.h"

namespace {

QVariant maskedCardNo(const QVariant& cardNo) {
    if (!cardNo.isValid() || cardNo.isNull())
        return cardNo;
    const QString text = cardNo.toString();
    if (text.size() < 9)
        return text;
    // A masked number masks to itself, so saving a card again changes nothing.
    return text.left(4) + QStringLiteral("XXXX") + text.right(4);
}

Posting::Setup cardSetup(const QString& table, const QString& source) {
    Posting::Setup setup;
    setup.table = table;
    setup.keyColumn = QStringLiteral("transnum");
    setup.numberSource = source;
    setup.keyCaption = QStringLiteral("Credit Card Info. Register No.");
    setup.lockCaption = QStringLiteral("Credit Card Info Register No.");
    setup.formCaption = QStringLiteral("Credit Card Info. Maintenance");
    return setup;
}

void copyCard(Posting::Context& ctx, const Recordset& rec) {
    ctx.copy(rec, {QStringLiteral("paysubtype")});
    ctx.row.setValue(u"cardno", maskedCardNo(rec.value(u"cardno")));
    ctx.copy(rec,
             {QStringLiteral("cardholder"), QStringLiteral("expdate"), QStringLiteral("Memo")});
}

}  // namespace

QString clsServer::Update_CompanyCreditCard(QString& argUnique, int argdbFlag,
                                            const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Posting::Setup setup =
        cardSetup(QStringLiteral("companyccinfo"), QStringLiteral("no_comcreditcard"));
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank,
                        [&](Posting::Context& ctx) { copyCard(ctx, rstBlank); });
}

QString clsServer::Update_CreditCard(QString& argUnique, int argdbFlag, const Recordset& rstBlank) {
    const PostingRights::Operation operation(*this, __func__, argdbFlag);
    const Posting::Setup setup =
        cardSetup(QStringLiteral("ccinfo"), QStringLiteral("no_creditcard"));
    return Posting::run(*this, setup, argUnique, argdbFlag, rstBlank, [&](Posting::Context& ctx) {
        // The holder's name is kept as given; a later rename of the customer leaves it.
        ctx.copy(rstBlank, {QStringLiteral("custno"), QStringLiteral("custname")});
        copyCard(ctx, rstBlank);
    });
}
