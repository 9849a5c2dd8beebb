#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "base/Money.h"

class Recordset;

// What the sales order form shows of a stored order without a widget: its state, the
// figures over its lines, the split commission text and the last line counter.
namespace sofigures {

// The state text of an order and the header of the line grid's column 8.
struct OrderState {
    QString status;
    QString column8;
};
OrderState orderState(int payflag, int ordtype);

// One line of the grid as its cells show it (amounts in the amount format).
struct LineCells {
    QString kind;  // column 18: "nm", "ni", "m", "mp", "mh", "ph"
    QString order, ship, backOrder, unitPrice, extended, taxable, subjectToCommission, factor;
};

// The figures of a shown order: order, shipped and remaining value, the amounts subject to
// tax and to commission, and the whole-number quantity. Lines of kinds other than "nm", "m"
// and "mp" count in none of them; badRows holds the 1-based rows whose quantity or factor is
// not a number, which add nothing to the quantity.
struct OrderTotals {
    Money totalOrder, totalShipped, totalRemained, subjectToTax, subjectToCommission;
    double quantity = 0;
    QList<int> badRows;
};
// The quantity counts what is ordered (what is back ordered on a back order), or on an
// invoice or credit memo what is shipped (byShipped).
OrderTotals shownTotals(const QList<LineCells>& lines, bool backOrder, bool byShipped = false);

// A cell as a number: nullopt for an empty or non-numeric text (grouping commas allowed).
std::optional<double> cellNumber(const QString& text);

// The split list of the order's three reps and rates: each listed rep, a Tab, the rate
// "###.00", a Tab; the second and third only when their names are not blank.
QString splitList(const Recordset& header);

// The largest line counter after the order number among the keys of its stored lines, read
// as a number; 0 when none has one.
qint64 lastLineCounter(const QString& orderNo, const QStringList& lineKeys);
// The counter as the save takes it: at least four digits.
QString lineCounterText(qint64 counter);

}  // namespace sofigures
