#pragma once

#include <QString>

#include "base/Money.h"
#include "common/report/PagedReport.h"

class Recordset;
namespace page {
class PageWriter;
}
namespace report {
class PageFlow;
}

// The body of the order and shipping status report: the stream of open orders and shipments
// walked once, one detail row per open order, per shipped order (its invoices as the lines of
// its cells) or per open order with its shipments, a bold total row with the name under each
// customer, and the grand total row.
namespace shipstatus {

// The amounts hold a total of 99,999,999.99, the quantities 9999999 and the dozens 833333.3.
// The customer and invoice numbers take the width of the widest codes, the order number's
// column (the names' in the total rows) giving up the room.
inline constexpr char kDetailFormat[] =
    "=1200|<~0|<2300|>700|>1020|=1200|>800|>1020|>800|>700|>1020";
inline constexpr char kTotalFormat[] = "=1200|<2300|>700|>1020|=1200|>800|>1020|>800|>700|>1020";
// The Name column has no width: its heading would run into the order number's, which heads
// the names of the total rows as well, so it is left blank.
inline constexpr char kHeadings[] =
    "Cust No||Order No|Ord Qty|Ord Amt|Inv No|Ship Qty|ShpAmt|Open Qty|DZ|Open Amt";

// Ordered, shipped and open quantities and amounts, summed exactly.
struct Totals {
    Money ordQty, ordAmt, shipQty, shipAmt;
    Money openQty() const { return ordQty - shipQty; }
    Money openAmt() const { return ordAmt - shipAmt; }
    void add(const Totals& other);
};

// The report's body on an open document: the walk over the stream statusStatement() gives
// and the grand total row, which keeps the last customer's rows on its page.
void writeStatusPages(page::PageWriter& writer, Recordset& stream);
// Its two parts on the flow of one body: the walk (its grand totals returned) and the grand
// total row.
Totals writeStatusBody(report::PageFlow& flow, Recordset& stream);
void writeGrandTotal(report::PageFlow& flow, const Totals& grand);
// Each part on a body of its own.
Totals writeStatusBody(page::PageWriter& writer, Recordset& stream);
void writeGrandTotal(page::PageWriter& writer, const Totals& grand);

// A total quantity as printed: the whole number nearest, halves to the even one.
QString totalQuantity(Money quantity);
// An open quantity in dozens, "######.0".
QString dozens(Money openQuantity);

// The header of every page: the title, the criteria line, the order and date line (given
// whole, built again for each page) with the page at its right, the rules and the headings.
report::PageHeader statusHeader(const QString& title, const QString& criteriaLine,
                                std::function<QString()> orderAndDateLine);

}  // namespace shipstatus
