#pragma once

#include <QString>
#include <optional>

#include "base/Connection.h"
#include "base/Money.h"

// What one receipt line does to its item cell and to the purchase order line it fills: the
// posting applies it, an edit moves it from the stored line to the new one, the receipt void
// takes it back. Everything runs inside the caller's transaction.
namespace ReceiptEffects {

// Receipt status (poinv.ordstatus): 0 goods and invoice, 1 invoice only (goods in transit),
// 2 goods only.
enum class Action { None, Reverse, Apply, Replace };
struct Actions {
    Action stock = Action::None;
    Action transit = Action::None;
};
// The stock and in-transit actions of a posting: an add applies the new line where its status
// puts it; an edit takes the stored line out of where the stored status put it and the new
// line in where the new status puts it.
Actions forPosting(bool adding, int storedStatus, int newStatus);
// A void takes the stored line out of where its status put it.
Actions forVoid(int storedStatus);

// The purchasing buckets and costs of one item cell.
struct Cell {
    double stock = 0;
    double onpo = 0;
    double pocut = 0;
    Money avecost;
    Money lastcost;
};
// The new line (received nq at unit cost nu) and the stored one (oq at ou; 0 for a new line).
struct Quantities {
    double nq = 0;
    Money nu;
    double oq = 0;
    Money ou;
};
// Stock with its moving average and the in-transit quantity after the actions.
void moveStock(Cell& cell, const Actions& actions, const Quantities& q);

// The order a receipt fills, as read inside the posting's transaction.
struct Order {
    QString number;          // empty: the receipt fills no order
    int ordtype = 0;         // 0 new order (onpo holds qord), else back order (onpo holds qbord)
    bool mayChange = false;  // back orders and onpo may follow (stamp rule, order not cancelled)
};

struct Line {
    QString item;
    QString row;
    QString col;
    Quantities q;
    // The back order the line leaves on the order line; nullopt gives the received quantity
    // back to it (the void, a removed line), as far as the order line received it
    // (OrderQuantities::shippedBack, givenBack).
    std::optional<double> backOrder;
    // The order line's autonum, which counts only when that line is of the same cell; empty:
    // found by item in the order.
    QString orderLineKey;
};

// Before the first receipt of a new order: every line keeps its ordered quantity on back order,
// so the order counts as a back order from here on (ordtype 1) and onpo still agrees with the
// lines this receipt does not name.
void openAsBackOrder(Connection& db, Order& order);

// Applies one line: the order line's received quantity always follows; while the order may
// change, its back order, remaining quantity and extended amount and the item's onpo follow
// too; then stock, in-transit quantity and cost. lastcost is set when setLastCost. Refuses
// with the item message when the item cell does not exist.
void applyLine(Connection& db, const Order& order, const Line& line, const Actions& actions,
               bool setLastCost);

// After the lines, while the order may change: amount is what stays open on its lines,
// balance amount + freight - dc, payflag 3 once nothing is left on back order, else 0.
// ordtype becomes 1 whenever a receipt names the order; stampRaise is added to versionstamp.
void refreshOrder(Connection& db, const Order& order, int stampRaise);

}  // namespace ReceiptEffects
