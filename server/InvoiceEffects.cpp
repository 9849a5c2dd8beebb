/*
 * Carries a sales invoice line's quantities over to the order line, the onso count and stock, then
 * brings the order header into line. readOrder or orderToInvoice fills an Order from the so row,
 * and the other functions work from that copy; reopen and openAsBackOrder also change it. Those
 * two belong before applyLine, which adds to onso just the difference between the new and the
 * stored back order. refreshOrder comes last, because it sums the order lines as applyLine left
 * them. Refusals are thrown in the middle of the work, so earlier writes are left to the caller's
 * transaction.
 */
#include "server/InvoiceEffects.h"

#include <vector>

#include "base/SqlText.h"
#include "server/Posting.h"
#include "server/SalesDocuments.h"

namespace InvoiceEffects {

namespace {

// Guards the updates that must hit one known row: no row and several rows are refused alike, with
// the same message.
void requireOne(int rows) {
    if (rows != 1)
        throw Posting::Refusal(Posting::kNotFoundUpdate);
}

// Both the extended amount of a line and the header's open amount come from here, so they agree
// for the same figures: a unit price of 2.50 with 4 on back order gives 10.00 in both.
Money openValue(double unit, double backOrder) {
    return Money::fromDouble(unit).timesQuantity(backOrder);
}

}  // namespace

// Built at program start, so a global of another source file must not read it during its own
// initialization: the order between files is not fixed.
const QStringList kHeaderColumns = {
    QStringLiteral("custno"),       QStringLiteral("badressname"), QStringLiteral("baddress1"),
    QStringLiteral("baddress2"),    QStringLiteral("bcity"),       QStringLiteral("bstate"),
    QStringLiteral("bzip"),         QStringLiteral("bcountry"),    QStringLiteral("invdate"),
    QStringLiteral("duedate"),      QStringLiteral("dcdate"),      QStringLiteral("freight"),
    QStringLiteral("tax"),          QStringLiteral("amount"),      QStringLiteral("dc"),
    QStringLiteral("dcamtentered"), QStringLiteral("tdcpercent"),  QStringLiteral("total"),
    QStringLiteral("inputdate"),    QStringLiteral("inputtime"),   QStringLiteral("userid"),
    QStringLiteral("sadressname"),  QStringLiteral("saddress1"),   QStringLiteral("saddress2"),
    QStringLiteral("scity"),        QStringLiteral("sstate"),      QStringLiteral("szip"),
    QStringLiteral("scountry"),     QStringLiteral("memo"),        QStringLiteral("terms"),
    QStringLiteral("salesman"),     QStringLiteral("shipvia"),     QStringLiteral("ordtype"),
    QStringLiteral("ordstatus"),    QStringLiteral("housefactor"), QStringLiteral("custpo"),
    QStringLiteral("taxrate"),      QStringLiteral("commission"),  QStringLiteral("fob"),
    QStringLiteral("remark"),       QStringLiteral("ordtyperef"),  QStringLiteral("ordstatusref"),
    QStringLiteral("seasoncode"),   QStringLiteral("deptcode"),    QStringLiteral("commrate1"),
    QStringLiteral("commrate2"),    QStringLiteral("commrate3"),   QStringLiteral("salesman2"),
    QStringLiteral("salesman3"),    QStringLiteral("weight"),      QStringLiteral("nofbox"),
};

Order orderToInvoice(Connection& db, const QString& number) {
    const std::optional<Order> order = readOrder(db, number);
    if (!order)
        throw Posting::Refusal(QStringLiteral("Sales Order No : ") + number +
                               QStringLiteral(" not found !"));
    // readOrder has set mayChange from payflag alone, so here it means no more than that the order
    // is still open.
    if (!order->mayChange)
        throw Posting::Refusal(
            QStringLiteral("Sales Order No : ") + number +
            QStringLiteral(" has been completed or canceled and cannot be invoiced !"));
    return *order;
}

std::optional<Order> readOrder(Connection& db, const QString& number) {
    // The locking read holds the row only as long as the surrounding transaction, so the later
    // writes must happen in that same transaction.
    const Recordset r = db.query(
        QStringLiteral("SELECT invno, payflag, ordtype, versionstamp, dc, freight, dcamtentered, "
                       "tdcpercent FROM so WHERE invno = ?") +
            db.lockingRead(),
        {number});
    if (r.eof())
        return std::nullopt;
    Order o;
    o.number = r.text(u"invno");
    o.stamp = r.toInt(u"versionstamp");
    o.ordtype = r.toInt(u"ordtype");
    o.dc = r.money(u"dc");
    o.freight = r.money(u"freight");
    o.dcAmountEntered = r.text(u"dcamtentered");
    o.discountPercent = r.toDouble(u"tdcpercent");
    o.payflag = r.toInt(u"payflag");
    // This is only the starting value. For a completed order it stays false, and then applyLine
    // changes nothing on the order line but qshp, and refreshOrder does nothing.
    o.mayChange = OrderQuantities::isOpen(o.payflag);
    return o;
}

// With mayChange as readOrder sets it this returns at once; it has work only when the caller has
// set mayChange on an order whose payflag is not open. It puts the open quantities back on onso
// first, because applyLine adds differences: with 2 stored and 5 new it adds 3, which gives 5 only
// if the 2 are already counted.
void reopen(Connection& db, Order& order) {
    if (order.number.isEmpty() || !order.mayChange || OrderQuantities::isOpen(order.payflag))
        return;
    const bool backOrder = OrderQuantities::isBackOrder(order.ordtype);
    const Recordset lines =
        db.query(QStringLiteral(
                     "SELECT itemno, rowtext, coltext, qord, qbord FROM sodetail WHERE invno = ?"),
                 {order.number});
    for (Recordset l = lines; !l.eof(); l.moveNext()) {
        const double open =
            OrderQuantities::openQuantity(backOrder, l.toDouble(u"qord"), l.toDouble(u"qbord"));
        if (open != 0.0)
            OrderQuantities::add(db, OrderQuantities::Counter::OnOrder, open,
                                 {l.text(u"itemno"), l.text(u"rowtext"), l.text(u"coltext")},
                                 OrderQuantities::IfMissing::PassOver);
    }
    // Only the copy in memory changes here; the so row gets its payflag from refreshOrder.
    order.payflag = 0;
}

// onso is left alone, since the quantity a line counts there stays the same: a line with 10
// ordered gets 10 on back order. When applyLine then ships 4 and leaves 6, it adds 6 - 10 = -4 to
// onso.
void openAsBackOrder(Connection& db, Order& order) {
    if (order.number.isEmpty() || !order.mayChange || OrderQuantities::isBackOrder(order.ordtype))
        return;
    const Recordset lines =
        db.query(QStringLiteral("SELECT autonum, qord, unit FROM sodetail WHERE invno = ?") +
                     db.lockingRead(),
                 {order.number});
    static const QString write = QStringLiteral(
        "UPDATE sodetail SET qbord = ?, qremain = ?, extended = ? WHERE autonum = ?");
    static const std::vector<int> kWritten = {0, 1, 2, 3};
    for (Recordset l = lines; !l.eof(); l.moveNext()) {
        // autonum, qord, unit: the columns by their places in the read above.
        const double qord = l.toDouble(1);
        // The values stand in the order of the question marks in the statement; qbord and qremain
        // both take the ordered quantity.
        const QVariant written[] = {qord, qord, openValue(l.toDouble(2), qord).toDouble(),
                                    l.text(0)};
        requireOne(db.executeRow(write, written, kWritten));
    }
    // Marks the copy as a back order so that a later call does not overwrite the back orders with
    // the ordered quantities; refreshOrder stores the type.
    order.ordtype = 1;
}

double applyLine(Connection& db, const Order& order, const Shipment& s) {
    if (!order.number.isEmpty()) {
        // The texts are built once; a line only appends the engine's locking read, if any.
        static const QString cols =
            QStringLiteral("SELECT autonum, qord, qshp, qbord, unit FROM sodetail WHERE ");
        // An order may hold several lines of one cell; sorting by autonum makes the choice among
        // them the same each time.
        static const QString byCell = cols +
                                      QStringLiteral(
                                          "invno = ? AND itemno = ? AND rowtext = ? "
                                          "AND coltext = ? ORDER BY autonum") +
                                      sql::limit(1);
        static const QString byKey = cols + QStringLiteral(
                                                "autonum = ? AND invno = ? AND "
                                                "itemno = ? AND rowtext = ? AND "
                                                "coltext = ?");
        const Recordset ol =
            s.orderLineKey.isEmpty()
                ? db.query(db.withLockingRead(byCell),
                           {order.number, s.cell.itemNo, s.cell.rowText, s.cell.colText})
                // A key naming a line of another item or cell is no order line of this one.
                : db.query(db.withLockingRead(byKey), {s.orderLineKey, order.number, s.cell.itemNo,
                                                       s.cell.rowText, s.cell.colText});
        // Without a matching order line the order stays as it is, but the item part below still
        // runs and stock moves.
        if (!ol.eof()) {
            // The order line's columns by their places in the statements above.
            enum { kAutonum, kQord, kQshp, kQbord, kUnit };
            const double before = ol.toDouble(kQshp);
            // The change of the order line's qshp, negative when goods come back. With 5 shipped,
            // an invoice line going from 2 to 4 moves 2 and leaves 7. A removed line gives back no
            // more than the order line shipped: with 3 shipped and 4 returned, moved is -3 and
            // shipped ends at 0.
            const double moved =
                s.backOrder ? s.newShipped - s.oldShipped
                            : -OrderQuantities::shippedBack(before, s.oldShipped - s.newShipped);
            const double shipped = before + moved;
            if (order.mayChange) {
                const double stored = ol.toDouble(kQbord);
                const double ordered = ol.toDouble(kQord);
                double backOrder =
                    s.backOrder ? *s.backOrder
                                : OrderQuantities::givenBack(stored, -moved, ordered, shipped);
                // Overrides either value above. With 10 ordered, 4 shipped before and 3 now, 3
                // remain; with 8 now, the result would be -2 and becomes 0. It subtracts the whole
                // newShipped, so it fits a new line, whose oldShipped is 0.
                if (s.restFromOrdered)
                    backOrder = qMax(0.0, ordered - before - s.newShipped);
                static const QString write = QStringLiteral(
                    "UPDATE sodetail SET qshp = ?, qbord = ?, qremain = ?, extended = ? WHERE "
                    "autonum = ?");
                static const std::vector<int> kWritten = {0, 1, 2, 3, 4};
                const QVariant written[] = {shipped, backOrder, backOrder,
                                            openValue(ol.toDouble(kUnit), backOrder).toDouble(),
                                            ol.text(kAutonum)};
                requireOne(db.executeRow(write, written, kWritten));
                // What the order line counts on onso is its back order.
                if (s.movesItem)
                    OrderQuantities::add(db, OrderQuantities::Counter::OnOrder, backOrder - stored,
                                         s.cell);
            } else {
                // The order may not change, so its back order, amounts and onso stay as stored and
                // only the shipped quantity follows.
                requireOne(
                    db.execute(QStringLiteral("UPDATE sodetail SET qshp = ? WHERE autonum = ?"),
                               {shipped, ol.text(kAutonum)}));
            }
        }
    }
    // requireItem refuses a missing cell even though no stock moves. The order line has already
    // been written by then.
    if (!s.movesItem) {
        const Recordset item =
            Posting::requireItem(db, s.cell.itemNo, s.cell.rowText, s.cell.colText);
        return s.wantCost ? item.toDouble(u"avecost") : 0;
    }
    static const QString stock = QStringLiteral(
        "UPDATE item SET stock = COALESCE(stock, 0) - ? WHERE uid = ? AND itemrow = ? AND "
        "itemcol = ?");
    static const std::vector<int> kCellValues = {0, 1, 2, 3};
    // Stock follows the invoice line's own change, not the possibly smaller moved: from 5 to 8
    // takes 3 out, from 5 to 0 puts 5 back. A Null stock counts as 0.
    const QVariant change[] = {s.newShipped - s.oldShipped, s.cell.itemNo, s.cell.rowText,
                               s.cell.colText};
    const int changed = db.executeRow(stock, change, kCellValues);
    if (changed == 0)
        Posting::requireItem(db, s.cell.itemNo, s.cell.rowText, s.cell.colText);  // refuses
    if (!s.wantCost)
        return 0;
    static const QString costRead =
        QStringLiteral("SELECT avecost FROM item WHERE uid = ? AND itemrow = ? AND itemcol = ?");
    const QVariantList cell = {s.cell.itemNo, s.cell.rowText, s.cell.colText};
    // The cell's one value without a record set around it; the cell was changed just now.
    if (const std::optional<QVariant> cost = db.queryValue(costRead, cell)) {
        if (cost->metaType() == QMetaType::fromType<Money>())
            return cost->value<Money>().toDouble();
        return cost->toDouble();
    }
    return db.query(costRead, cell).toDouble(u"avecost");  // no row: fails as reading it does
}

void refreshOrder(Connection& db, const Order& order, const Refresh& how) {
    if (order.number.isEmpty() || !order.mayChange)
        return;
    const Recordset lines = db.query(
        QStringLiteral("SELECT qbord, unit FROM sodetail WHERE invno = ?"), {order.number});
    Money open;
    bool nothingLeft = true;
    for (Recordset r = lines; !r.eof(); r.moveNext()) {
        // qbord, unit: the columns by their places in the read above.
        const double backOrder = r.toDouble(0);
        open += openValue(r.toDouble(1), backOrder);
        // Stays true for an order without lines, which therefore gets payflag 3.
        nothingLeft = nothingLeft && backOrder <= 0.0;
    }
    Money dc = order.dc;
    const bool asAmount = order.dcAmountEntered == QLatin1String("Y");
    // A discount entered as an amount is used up by new invoices: 10.00 less 4.00 leaves 6.00, and
    // less 12.00 leaves 0, never a negative one. An edit or void leaves it as stored. A percent
    // discount is worked out anew on the open amount: 5 percent of 200.00 is 10.00.
    if (!how.keepDiscount && how.newInvoice && asAmount)
        dc = order.dc >= how.invoiceDc ? order.dc - how.invoiceDc : Money();
    else if (!how.keepDiscount && !asAmount && how.editDiscount)
        dc = open.timesPercent(order.discountPercent).roundedToCents();
    // Only a new invoice raises the stamp, from 7 to 8 for example; otherwise the stamp that was
    // read is written back.
    requireOne(db.execute(
        QStringLiteral("UPDATE so SET amount = ?, balance = ?, ordtype = 1, dc = ?, payflag = ?, "
                       "versionstamp = ? WHERE invno = ?"),
        {QVariant::fromValue(open), QVariant::fromValue(open), QVariant::fromValue(dc),
         nothingLeft ? 3 : 0, how.newInvoice ? order.stamp + 1 : order.stamp, order.number}));
    // Uses the dc just worked out: 200.00 open plus 15.00 freight less 10.00 discount gives
    // 205.00.
    if (how.writeTotal)
        requireOne(db.execute(QStringLiteral("UPDATE so SET total = ? WHERE invno = ?"),
                              {QVariant::fromValue(open + order.freight - dc), order.number}));
}

}  // namespace InvoiceEffects
