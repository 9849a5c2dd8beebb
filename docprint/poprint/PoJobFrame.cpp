#include "docprint/poprint/PoJobFrame.h"

#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/Queries.h"

namespace po {

Basis basisOf(const Recordset& order) {
    if (order.value(u"payflag").toInt() >= 3)
        return Basis::Received;
    return order.value(u"ordtype").toInt() == 0 ? Basis::Ordered : Basis::BackOrdered;
}

LineAmount lineAmount(Basis basis, const Recordset& line) {
    LineAmount a;
    switch (basis) {
        case Basis::Ordered:
            a.quantity = line.value(u"qord").toDouble();
            a.amount = Money::fromDouble(line.value(u"extended").toDouble());
            break;
        case Basis::BackOrdered:
            a.quantity = line.value(u"qbord").toDouble();
            a.amount = Money::fromDouble(line.value(u"unit").toDouble() * a.quantity);
            break;
        case Basis::Received:
            a.quantity = line.value(u"qshp").toDouble();
            a.amount = Money::fromDouble(line.value(u"unit").toDouble() * a.quantity);
            break;
    }
    return a;
}

void checkAmounts(const PoJob& job, const Recordset& line, Basis basis) {
    job.money(line, u"unit");
    if (basis == Basis::Ordered)
        job.money(line, u"extended");
}

Recordset PoStyle::lines(const LayoutContext& ctx, const QVariant& invno) const {
    return docquery::rows(
        ctx.db, QStringLiteral("SELECT * FROM podetail WHERE invno = ? ORDER BY autonum"), {invno});
}

bool runPurchaseOrders(const LayoutContext& ctx, const PoStyle& style, bool preview) {
    static const docjob::Source orders{
        QStringLiteral("Purchase order"),
        [](DirectTable& db, const PrintWindow& w) {
            return docquery::rows(
                db,
                QStringLiteral("SELECT * FROM po WHERE invno >= ? AND invno <= ? ORDER BY invno"),
                {w.from, w.to});
        },
        QStringLiteral("po")};
    return docjob::run(ctx, orders, style, preview) == docjob::Outcome::Printed;
}

}  // namespace po
