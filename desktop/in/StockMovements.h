#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class clsServer;

// The stock movements of one item cell as the tracking inquiry reads them from the documents:
// the stock on hand before a date, the movements of a period in three sets, and their merge
// into lines with the balance after each and the totals by kind. The reads throw
// std::runtime_error when a statement fails, so that a failure never reads as "no movement".
namespace stocktracking {

// The item, row and column; an empty row or column selects the lines whose row or column is
// empty.
struct ItemCell {
    QString item;
    QString row;
    QString col;
};

enum class Kind {
    BeginningStock = 1,
    Purchase = 2,
    SalesReturn = 3,
    StockAdjustment = 4,
    PurchaseReturn = 5,
    SalesInvoice = 6,
};

// "Beginning Stock", "Purchase", ... as the grid shows the kind.
QString kindText(Kind kind);

// One movement line. The quantity is the one the list shows for its kind: a credit memo's
// negated, a debit memo's as stored (negative), every other as stored.
struct Movement {
    Kind kind = Kind::BeginningStock;
    QString number;
    QDate date;
    double quantity = 0;
    QString reference;
    QString moreReference;
    bool damage = false;  // a credit memo of kind Damage: it puts no goods back
    // When the document was saved (its entry date and time): the order of the day's
    // movements. Invalid for beginning inventory and for a document without the stamp.
    QDateTime posted;
};

// Where a movement's quantity is shown and what it does to the stock on hand.
struct Placement {
    std::optional<double> stockIn;
    std::optional<double> stockOut;
    double effect = 0;
};
Placement placement(const Movement& m);

// The period sums of the total boxes.
struct Totals {
    double purchase = 0;
    double sales = 0;
    double adjustPlus = 0;
    double adjustMinus = 0;
    double soReturn = 0;
    double poReturn = 0;
    double damaged = 0;
    void add(const Movement& m);
};

struct Line {
    Movement movement;
    Placement placement;
    double onHand = 0;
};

struct Tracking {
    QList<Line> lines;
    Totals totals;
    double ending = 0;
};

// The three period sets, each in its own order: the inflow kinds by date, kind, number and
// line; the purchase returns and the sales invoices by date, number and line.
struct PeriodSets {
    QList<Movement> inflows;
    QList<Movement> purchaseReturns;
    QList<Movement> salesInvoices;
};

// Merges the sets by date, each date's movements in the order they were saved, so that the
// balance after each line is a figure the stock had: the movements without a stamp first, and
// movements saved at the same moment (or without a stamp) as the sets put them, the inflows,
// then the purchase returns, then the sales invoices, each set in its own order. The balance
// starts at the opening stock.
Tracking merge(double opening, const PeriodSets& sets);

// The stock on hand at the end of the day before start, from the item's whole history.
double readOpeningStock(clsServer& server, const ItemCell& cell, QDate start);
// The movements dated from `from` to `to`, both included.
PeriodSets readPeriod(clsServer& server, const ItemCell& cell, QDate from, QDate to);

}  // namespace stocktracking
