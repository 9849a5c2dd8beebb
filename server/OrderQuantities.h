#pragma once

#include <QString>

#include "base/Connection.h"

// The item counters that follow the open documents. onso of an item cell is the sum of the open
// quantities of the lines of the open sales orders; socut the sum of the ordered quantities of
// the lines of the open pick tickets. Every posting changes them by the difference it makes to
// those sums, inside its own transaction, so that nothing is counted twice or lost.
namespace OrderQuantities {

enum class Counter { OnOrder, Picked };  // onso, socut
enum class IfMissing { Refuse, PassOver };

// An order or a pick ticket counts while its payflag is below 3 (3 completed or invoiced, 4
// canceled or voided).
inline bool isOpen(int payflag) {
    return payflag < 3;
}
// Any order type but 0 is a back order.
inline bool isBackOrder(int ordtype) {
    return ordtype != 0;
}
// What an order line counts: the back-ordered quantity on a back order, else the ordered one.
inline double openQuantity(bool backOrder, double qord, double qbord) {
    return backOrder ? qbord : qord;
}

// A document line that gives its shipment (or receipt) back to an order line: the order line
// takes back at most what it has shipped, and its back order rises by what it took back, never
// beyond its ordered quantity less what stays shipped on it. So a line that took more than the
// order line had open gives back only what it took, and a line that shipped from stock beside
// the order's own lines takes nothing off them.
inline double shippedBack(double shippedOnLine, double back) {
    if (back <= 0.0)
        return back;
    return qMin(back, shippedOnLine > 0.0 ? shippedOnLine : 0.0);
}
inline double givenBack(double backOrder, double back, double ordered, double shippedAfter) {
    const double open = ordered - shippedAfter;
    return qMin(backOrder + back, open > 0.0 ? open : 0.0);
}

// One cell of table item.
struct Cell {
    QString itemNo;
    QString rowText;
    QString colText;

    bool operator==(const Cell& o) const;  // as the database compares: letter case ignored
};

// Adds delta to the counter of the cell. A cell that does not exist refuses the posting with the
// item message (Refuse) or changes nothing (PassOver). The cell is checked even for a delta of 0.
void add(Connection& db, Counter counter, double delta, const Cell& cell,
         IfMissing ifMissing = IfMissing::Refuse);

// Moves a line's count from its stored cell to its new one: one change when the cell stayed the
// same, else the old count off the old cell and the new count onto the new cell.
void move(Connection& db, Counter counter, const Cell& oldCell, double oldCount,
          const Cell& newCell, double newCount);

}  // namespace OrderQuantities
