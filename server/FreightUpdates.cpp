// Freight of stored documents: a posted sales invoice's freight charge, and an open pick
// ticket's boxes and freight. Each is one transaction that reads the row it changes under the
// write lock, so a payment or an invoicing posted meanwhile by another workstation is kept or
// refuses the update, never lost.
#include "base/SqlText.h"
#include "server/PickTicketStatus.h"
#include "server/Posting.h"
#include "server/PostingRights.h"
#include "server/clsServer.h"

namespace {

Posting::Setup invoiceFreightSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("soinv");
    s.keyColumn = QStringLiteral("invno");
    s.keyCaption = QStringLiteral("Invoice No.");
    s.formCaption = QStringLiteral("Invoice Entry");
    // A sales invoice only: a credit memo or receivables invoice under the number is not found.
    s.kindFilter = QStringLiteral("type = ? AND arinvflag = 0");
    s.kindParams = {QStringLiteral("INV")};
    return s;
}

Posting::Setup pickFreightSetup() {
    Posting::Setup s;
    s.table = QStringLiteral("sopick");
    s.keyColumn = QStringLiteral("invno");
    s.keyCaption = QStringLiteral("Pickticket No.");
    s.formCaption = QStringLiteral("Freight Charge Update");
    return s;
}

// The stored row again, read so that another workstation's posting on it waits for this one.
Recordset lockedRow(Posting::Context& ctx, const QString& columns) {
    QString where = QStringLiteral(" WHERE invno = ?");
    QVariantList params{ctx.number};
    if (!ctx.setup.kindFilter.isEmpty()) {
        where += QStringLiteral(" AND ") + ctx.setup.kindFilter;
        params += ctx.setup.kindParams;
    }
    Recordset r = ctx.db.query(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") +
                                   ctx.setup.table + where + ctx.db.lockingRead(),
                               params);
    if (r.eof())
        throw Posting::Refusal(Posting::kNotFoundUpdate);
    return r;
}

void requireOneRow(int changed) {
    if (changed != 1)
        throw Posting::Refusal(Posting::kNotFoundUpdate);
}

}  // namespace

QString clsServer::Update_SalesInvoiceFreight(const QString& argUnique, const Money& argFreight,
                                              Money& argTotal, Money& argBalance) {
    const PostingRights::Operation operation(*this, __func__);
    QString number = argUnique;
    Money total, balance;
    const QString answer = Posting::run(
        *this, invoiceFreightSetup(), number, 2, Recordset(), [&](Posting::Context& ctx) {
            const Recordset stored = lockedRow(ctx, QStringLiteral("freight, total, balance"));
            // The change of the freight moves the total and what is still open of it.
            const Money change = argFreight - stored.money(u"freight");
            total = stored.money(u"total") + change;
            balance = (stored.money(u"balance") + change).openBalance();
            requireOneRow(ctx.db.execute(
                QStringLiteral("UPDATE soinv SET freight = ?, total = ?, balance = ?, payflag = ? "
                               "WHERE invno = ? AND ") +
                    ctx.setup.kindFilter,
                QVariantList{QVariant::fromValue(argFreight), QVariant::fromValue(total),
                             QVariant::fromValue(balance), balance.isZero() ? 3 : 0, ctx.number} +
                    ctx.setup.kindParams));
        });
    if (answer.isEmpty()) {
        argTotal = total;
        argBalance = balance;
    }
    return answer;
}

QString clsServer::Update_PickTicketFreight(const QString& argUnique, const Money& argFreight,
                                            const Recordset& rsFtDetail) {
    const PostingRights::Operation operation(*this, __func__);
    QString number = argUnique;
    return Posting::run(
        *this, pickFreightSetup(), number, 2, Recordset(), [&](Posting::Context& ctx) {
            const Recordset stored = lockedRow(ctx, QStringLiteral("payflag, freight, total"));
            PickTicketStatus::refuseClosed(stored.toInt(u"payflag"));
            ctx.db.execute(QStringLiteral("DELETE FROM sopickftdetail WHERE invno = ?"),
                           {ctx.number});
            double weight = 0;
            int boxes = 0;
            Recordset box = rsFtDetail;
            for (box.moveFirst(); !box.eof(); box.moveNext(), ++boxes) {
                weight += box.toDouble(u"weight");
                ctx.db.execute(QStringLiteral("INSERT INTO sopickftdetail (invno, boxno, weight) "
                                              "VALUES (?, ?, ?)"),
                               {ctx.number, box.text(u"boxno"), box.toDouble(u"weight")});
            }
            // The lines and tax stay: the new freight takes the old one's place in the total.
            const Money total = argFreight + stored.money(u"total") - stored.money(u"freight");
            requireOneRow(ctx.db.execute(
                QStringLiteral("UPDATE sopick SET freight = ?, weight = ?, nofbox = ?, total = ?, "
                               "balance = ? WHERE invno = ? AND payflag < 3"),
                {QVariant::fromValue(argFreight), weight, boxes, QVariant::fromValue(total),
                 QVariant::fromValue(total), ctx.number}));
        });
}
