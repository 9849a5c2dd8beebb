#pragma once

#include <QString>
#include <QVariantList>
#include <cstdint>

#include "common/report/PagedReport.h"
#include "reports/common/CustomerSelection.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The customer list: two table lines, a rule and an empty line per customer (a list entry, kept
// on one page where it fits one), the count of the customers listed at the end, and the page
// header over every page; with ship-to addresses, every ship-to address of the customers chosen
// as an entry of the same list.
namespace custlist {

inline constexpr char16_t kFirstLine[] = u"=1400|<3100|<1400|<2000|<1200|=^700|>=(6)700";
inline constexpr char16_t kSecondLine[] = u"<5000|<2500|<1000|<1000|<900";
inline constexpr char16_t kShipToSecondLine[] = u"<7000|<1750|<1750";

// A statement and its bound values.
struct Statement {
    QString sql;
    QVariantList params;
};

// The customers with their comment (memo, Null without an m_cust row), in the chosen order.
Statement customerListStatement(const customers::CustomerSelection& selection);
// The customers and the ship-to addresses of those customers in one union that drops
// entries equal in every column; the sort entries whose key is not among the fourteen printed
// columns add the customer's key as a fifteenth column, sortkey. Entries that sort alike stand
// with the customer's own first, then its ship-to addresses by their key.
Statement shipToListStatement(const customers::CustomerSelection& selection);

// Write the entries on an open document; the count of entries listed.
std::int64_t printCustomerList(page::PageWriter& writer, report::ReportReader& reader,
                               const customers::CustomerSelection& selection);
std::int64_t printCustomerListWithShipTo(page::PageWriter& writer, report::ReportReader& reader,
                                         const customers::CustomerSelection& selection);

// The page header: the title as typed, the criteria line, the user, the two heading rows of the
// layout; always Times New Roman, whatever the report font.
report::PageHeader customerListHeader(const QString& title, const QString& criteria,
                                      const QString& userId, bool withShipTo);

}  // namespace custlist
