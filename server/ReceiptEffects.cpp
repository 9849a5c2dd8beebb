/*
 * Turns a receipt line into changes of the item cell's stock, in-transit and on-order quantities
 * and of the order line it fills. A posting picks its actions from the stored and new status,
 * opens a new order as a back order, applies each line, and finally refreshes the order header
 * from its lines. The Order value carries the type between these steps: openAsBackOrder changes it
 * in memory, applyLine measures by it, and refreshOrder stores it. The header refresh must come
 * last, since it sums what applyLine wrote.
 */
#include "server/ReceiptEffects.h"

#include "base/SqlText.h"
#include "server/MovingAverage.h"
#include "server/OrderQuantities.h"
#include "server/Posting.h"
#include "server/PurchaseLines.h"

namespace ReceiptEffects {

namespace {

// Goods count as on hand for every status except 1, so 0 and 2 are treated alike and an edit
// between them is a plain replacement.
bool onHand(int status) {
    return status != 1;
}

// Guards updates by key: a row that has vanished, or a key matching several rows, stops the
// posting.
void requireOne(int rows) {
    if (rows != 1)
        throw Posting::Refusal(Posting::kNotFoundUpdate);
}

}  // namespace

// storedStatus is ignored on an add. When an edit moves the line between the two places, one side
// is reversed by the old quantity and the other applied with the new one: 10 in transit edited to
// 8 on hand gives pocut -10 and stock +8.
Actions forPosting(bool adding, int storedStatus, int newStatus) {
    if (adding)
        return onHand(newStatus) ? Actions{Action::Apply, Action::None}
                                 : Actions{Action::None, Action::Apply};
    if (onHand(storedStatus))
        return onHand(newStatus) ? Actions{Action::Replace, Action::None}
                                 : Actions{Action::Reverse, Action::Apply};
    return onHand(newStatus) ? Actions{Action::Apply, Action::Reverse}
                             : Actions{Action::None, Action::Replace};
}

// Reverse works from the stored quantity and cost, so a void must supply them as oq and ou.
Actions forVoid(int storedStatus) {
    return onHand(storedStatus) ? Actions{Action::Reverse, Action::None}
                                : Actions{Action::None, Action::Reverse};
}

void moveStock(Cell& cell, const Actions& actions, const Quantities& q) {
    switch (actions.stock) {
        case Action::Apply:
            // The average is worked out before stock changes, here and in the cases below, because
            // movingAverage takes the stock and cost from before the move.
            cell.avecost = movingAverage(cell.stock, cell.avecost, 0, {}, q.nq, q.nu);
            cell.stock += q.nq;
            break;
        case Action::Reverse:
            cell.avecost = movingAverage(cell.stock, cell.avecost, q.oq, q.ou, 0, {});
            cell.stock -= q.oq;
            break;
        case Action::Replace:
            cell.avecost = movingAverage(cell.stock, cell.avecost, q.oq, q.ou, q.nq, q.nu);
            cell.stock += q.nq - q.oq;
            break;
        case Action::None:
            break;
    }
    switch (actions.transit) {
        case Action::Apply:
            // In-transit goods change a quantity and no cost, so avecost stays as it is until they
            // are applied to stock.
            cell.pocut += q.nq;
            break;
        case Action::Reverse:
            cell.pocut -= q.oq;
            break;
        case Action::Replace:
            cell.pocut += q.nq - q.oq;
            break;
        case Action::None:
            break;
    }
}

void openAsBackOrder(Connection& db, Order& order) {
    // An order already of type 1 is left alone; running again would reset qbord to the full qord
    // and lose what earlier receipts had filled.
    if (order.number.isEmpty() || !order.mayChange || order.ordtype != 0)
        return;
    const Recordset lines =
        db.query(QStringLiteral("SELECT autonum, qord, unit FROM podetail WHERE invno = ?") +
                     db.lockingRead(),
                 {order.number});
    // By the positions of the columns named: autonum, qord, unit.
    for (Recordset l = lines; !l.eof(); l.moveNext()) {
        const double qord = l.toDouble(1);
        // onpo needs no change: the line counted qord before and counts qbord = qord from now on.
        requireOne(db.execute(
            QStringLiteral("UPDATE podetail SET qbord = ?, qremain = ?, "
                           "extended = ? WHERE autonum = ?"),
            {qord, qord, QVariant::fromValue(Money::fromDouble(l.toDouble(2)).timesQuantity(qord)),
             l.text(0)}));
    }
    // Changes the caller's copy, so the applyLine calls that follow measure by qbord. The po row
    // gets its type in refreshOrder.
    order.ordtype = 1;
}

void applyLine(Connection& db, const Order& order, const Line& line, const Actions& actions,
               bool setLastCost) {
    // The texts are built once; a line only appends the engine's locking read, if any.
    static const QString cols =
        QStringLiteral("SELECT autonum, qord, qshp, qbord, unit FROM podetail WHERE ");
    // The rows are read by the positions of the columns named here.
    enum { kAutonum, kQord, kQshp, kQbord, kUnit };
    // When an order names the same cell on several lines, the one with the lowest autonum is
    // taken.
    static const QString byCell = cols +
                                  QStringLiteral(
                                      "invno = ? AND itemno = ? AND rowtext = ? AND "
                                      "coltext = ? ORDER BY autonum") +
                                  sql::limit(1);
    static const QString byKey = cols + QStringLiteral(
                                            "autonum = ? AND invno = ? AND itemno = ? "
                                            "AND rowtext = ? AND coltext = ?");
    static const QString itemSql = QStringLiteral(
        "SELECT stock, onpo, pocut, avecost, lastcost FROM item WHERE "
        "uid = ? AND itemrow = ? AND itemcol = ?");
    enum { kStock, kOnpo, kPocut, kAvecost, kLastcost };
    static const QString fillAll = QStringLiteral(
        "UPDATE podetail SET qshp = ?, qbord = ?, qremain = ?, extended = ? WHERE autonum = ?");
    static const QString fillReceived =
        QStringLiteral("UPDATE podetail SET qshp = ? WHERE autonum = ?");
    static const QString moveCell = QStringLiteral(
        "UPDATE item SET stock = ?, onpo = ?, pocut = ?, avecost = ?, lastcost = ? WHERE uid = ? "
        "AND itemrow = ? AND itemcol = ?");
    double onOrderChange = 0;
    // Without an order, or when no order line matches, onOrderChange stays 0 and the item's stock,
    // transit and cost are still moved below.
    if (!order.number.isEmpty()) {
        const Recordset ol =
            line.orderLineKey.isEmpty()
                ? db.query(db.withLockingRead(byCell),
                           {order.number, line.item, line.row, line.col})
                // A key naming a line of another item or cell is no order line of this one.
                : db.query(db.withLockingRead(byKey),
                           {line.orderLineKey, order.number, line.item, line.row, line.col});
        if (!ol.eof()) {
            const double before = ol.toDouble(kQshp);
            // The net change in what the order line has received: an edit from 4 to 6 gives +2.
            // The difference uses nq and oq whatever the actions are, so a new line must come with
            // oq 0 and a void with nq 0.
            const double moved = line.backOrder
                                     ? line.q.nq - line.q.oq
                                     : -OrderQuantities::shippedBack(before, line.q.oq - line.q.nq);
            const double received = before + moved;
            if (order.mayChange) {
                const double stored = ol.toDouble(kQbord);
                const double backOrder =
                    line.backOrder
                        ? *line.backOrder
                        : OrderQuantities::givenBack(stored, -moved, ol.toDouble(kQord), received);
                // What the line counts in onpo at this moment. On a back order with qbord 10 that
                // a receipt leaves at 6, onOrderChange is 6 - 10 = -4. If the receipt leaves 0
                // instead, the whole 10 comes off, however little was received.
                const double onOrder = order.ordtype == 0 ? ol.toDouble(kQord) : stored;
                onOrderChange = backOrder - onOrder;
                // The amount follows the open quantity, not the ordered one: at a unit of 2.50
                // with 6 left it is 15.00, which refreshOrder then adds up.
                const Money extended =
                    Money::fromDouble(ol.toDouble(kUnit)).timesQuantity(backOrder);
                requireOne(db.execute(fillAll, {received, backOrder, backOrder,
                                                QVariant::fromValue(extended), ol.text(kAutonum)}));
            } else {
                requireOne(db.execute(fillReceived, {received, ol.text(kAutonum)}));
            }
        }
    }

    // The cell is read with the locking read because all five values are written back as absolute
    // numbers; a change made in between would be lost.
    const Recordset item = db.query(db.withLockingRead(itemSql), {line.item, line.row, line.col});
    if (item.eof())
        Posting::requireItem(db, line.item, line.row, line.col);  // refuses with its message
    Cell cell{item.toDouble(kStock), item.toDouble(kOnpo), item.toDouble(kPocut),
              Money::fromDouble(item.toDouble(kAvecost)),
              Money::fromDouble(item.toDouble(kLastcost))};
    cell.onpo += onOrderChange;
    moveStock(cell, actions, line.q);
    if (setLastCost)
        cell.lastcost = line.q.nu;
    requireOne(
        db.execute(moveCell, {cell.stock, cell.onpo, cell.pocut, QVariant::fromValue(cell.avecost),
                              QVariant::fromValue(cell.lastcost), line.item, line.row, line.col}));
}

void refreshOrder(Connection& db, const Order& order, int stampRaise) {
    if (order.number.isEmpty())
        return;
    if (order.mayChange) {
        const Recordset lines = db.query(
            QStringLiteral("SELECT extended, qbord FROM podetail WHERE invno = ?"), {order.number});
        // An order without lines ends with an amount of 0 and nothing left, hence payflag 3.
        Money open;
        bool nothingLeft = true;
        // By the positions of the columns named: extended, qbord.
        for (Recordset r = lines; !r.eof(); r.moveNext()) {
            open += Money::fromDouble(r.toDouble(0));
            nothingLeft = nothingLeft && r.toDouble(1) == 0.0;
        }
        const Recordset po =
            db.query(QStringLiteral("SELECT freight, dc FROM po WHERE invno = ?"), {order.number});
        // With 15.00 open, 5.00 freight and a dc of 2.00, the balance is 18.00. Because payflag is
        // derived afresh each time, a completed order goes back to 0 once a void returns quantity
        // to its lines.
        const Money balance = open + po.money(u"freight") - po.money(u"dc");
        requireOne(db.execute(
            QStringLiteral("UPDATE po SET amount = ?, balance = ?, payflag = ?, ordtype = 1, "
                           "versionstamp = COALESCE(versionstamp, 0) + ? WHERE invno = ?"),
            {QVariant::fromValue(open), QVariant::fromValue(balance), nothingLeft ? 3 : 0,
             stampRaise, order.number}));
    } else {
        requireOne(db.execute(QStringLiteral("UPDATE po SET ordtype = 1, versionstamp = "
                                             "COALESCE(versionstamp, 0) + ? WHERE invno = ?"),
                              {stampRaise, order.number}));
    }
}

}  // namespace ReceiptEffects
