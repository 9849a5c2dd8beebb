#pragma once

#include <QString>

class QLabel;
namespace grid {
class SpreadGrid;
}

#include "desktop/ar/AccountHistory.h"

// The orders tab of the customer master (its open sales orders), the vendor master (its open
// purchase orders) and the customer status inquiry (every sales order of one year, open or
// done), with the totals beside the grid. The three differ in the rows of an OrderHost.
namespace accounts {

struct OrderHost {
    QString sql;  // the number, then (inquiry) the first and the last day of the year
    bool byYear = false;
    // Column 2: the kind of order (new, back order) or, by year, its status.
    QString newKind;
    const char* countCaption;
};

const OrderHost& orderHost(Host host);

void setUpOrderGrid(grid::SpreadGrid& grid, Host host);

// The labels lbbal(6) "Total Order", lbbal(14) "Total Unshipped" and lbbal(7), the count.
struct OrderTotalLabels {
    QLabel* totalOrder = nullptr;
    QLabel* totalUnshipped = nullptr;
    QLabel* count = nullptr;
};

// showOpenOrders of the masters and showOrdersOfYear of the inquiry (year ignored by the
// masters); an empty number changes nothing.
void showOrders(Host host, const QString& number, int year, grid::SpreadGrid& grid,
                const OrderTotalLabels& totals);

}  // namespace accounts
