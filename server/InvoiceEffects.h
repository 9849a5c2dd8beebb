#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "base/Connection.h"
#include "base/Money.h"
#include "server/OrderQuantities.h"

// What one sales invoice line does to the order line it ships from, to the item's onso and to
// stock: the posting applies it, an edit moves it by the change, the void gives it back. The
// order's header then follows its lines. Everything runs inside the caller's transaction.
namespace InvoiceEffects {

// The order an invoice ships from, as read inside the posting's transaction.
struct Order {
    QString number;          // empty: a direct invoice, or an order that is gone or canceled
    bool mayChange = false;  // back orders, onso and the header follow (the stamps agree)
    int stamp = 0;           // the order's versionstamp as read
    int ordtype = 0;
    int payflag = 0;
    Money dc;
    Money freight;
    QString dcAmountEntered;
    double discountPercent = 0;
};

// The order number's row read so that another workstation's posting on the order waits;
// nullopt when there is no such order. mayChange is set while the order is open.
std::optional<Order> readOrder(Connection& db, const QString& number);

// The order a new invoice ships from; refuses when it does not exist or is no longer open.
Order orderToInvoice(Connection& db, const QString& number);

// Header fields copied by name into an invoice row; shipdate goes to orddate.
extern const QStringList kHeaderColumns;

// An edit or void that may change a completed order opens it again: its lines count on onso
// from here on, until the order's header says it is completed once more.
void reopen(Connection& db, Order& order);

// Before the first invoice of an order that is not yet a back order: every line keeps its
// ordered quantity on back order, so that from here on what the lines count on onso is their
// back order, and the lines this invoice does not name still agree with onso.
void openAsBackOrder(Connection& db, Order& order);

struct Shipment {
    OrderQuantities::Cell cell;
    double oldShipped = 0;  // what the stored line shipped (0 for a new line)
    double newShipped = 0;
    // What the line leaves on the order line's back order; nullopt gives the shipped quantity
    // back to it (a removed line, the void), as far as the order line shipped it
    // (OrderQuantities::shippedBack, givenBack).
    std::optional<double> backOrder;
    // The order line's autonum, which counts only when that line is of the same cell; empty:
    // the first line of its cell.
    QString orderLineKey;
    bool wantCost = false;  // a new invoice line stores the cell's average cost
    // The back order is what the order line has left after this shipment (ordered minus
    // shipped before minus shipped now, never below 0), not what the invoice line says.
    bool restFromOrdered = false;
    // A staged invoice moves neither stock nor onso; the cell must still exist.
    bool movesItem = true;
};

// Applies one line: the order line's shipped quantity follows; while the order may change, its
// back order, remaining quantity and extended amount follow and onso moves by what was
// delivered; stock moves by the change of the shipped quantity. Refuses with the item message
// when the cell does not exist. Returns the cell's avecost when wantCost, else 0.
double applyLine(Connection& db, const Order& order, const Shipment& s);

// After the lines, while the order may change: amount and balance are what stays open on its
// lines, ordtype 1, payflag 3 once nothing is left on back order, else 0. A new invoice raises
// the stamp and takes its discount off the order's (headerDc when entered as an amount).
struct Refresh {
    bool newInvoice = false;
    bool editDiscount = true;  // the percent discount is worked out again
    Money invoiceDc;
    bool keepDiscount = false;  // the order's discount stays as stored
    bool writeTotal = false;    // total follows: open amount plus freight minus discount
};
void refreshOrder(Connection& db, const Order& order, const Refresh& how);

}  // namespace InvoiceEffects
