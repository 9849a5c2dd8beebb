#pragma once

#include <QString>
#include <QVariantList>

#include "base/Connection.h"
#include "common/report/PagedReport.h"
#include "reports/common/OrderList/OrderListKind.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The open order list: the orders whose payflag is below 3 (all, the new ones or the back
// orders), each as a bold line of its vendor or customer above its order line and a rule, then
// the order count and the two amount totals; the header with the title and the column titles.
namespace orderlist {

inline constexpr char kMasterFormat[] = "=2000|<4000|<2000|<1500;";
// The order number and the salesperson take the width of the widest codes, the dates a date's:
// the ship-via and the ship-to name give up the room, so that the rows still end at the rule.
inline constexpr char kOrderFormat[] =
    "=1000|<500|=(d)<850|=(d)<850|<820|<1500|=1000|>1000|>1100|>1100;";

// What the form's three boxes ask for; new orders win when both kinds are ticked.
struct ListChoice {
    enum class Orders { All, New, Back };
    Orders orders = Orders::All;
    bool byDate = false;

    static ListChoice of(bool newOnly, bool backOnly, bool byDate);
};

QString titleOf(const OrderListKind& kind, const ListChoice& choice);

struct ListStatement {
    QString sql;
    QVariantList params;
};
// One statement: the orders with their master's telephone and contact (Null columns of the
// master when none matches), by order number or by date and then number.
ListStatement listStatement(const OrderListKind& kind, const ListChoice& choice,
                            Connection::Engine engine);

// The body on an open document. A Null text or date prints as an empty cell, a Null amount
// as 0. The totals stand on the page of the last order: when both do not fit on the page
// that holds the order before, they start the next page together.
void writeOpenOrderList(page::PageWriter& writer, report::ReportReader& reader,
                        const OrderListKind& kind, const ListChoice& choice);

// The header laid on every page: the title, an empty line, the date line with the page, the
// rule, the two rows of column titles and the closing rule, in Times New Roman.
report::PageHeader listHeader(const OrderListKind& kind, const ListChoice& choice,
                              const QString& userId);

}  // namespace orderlist
