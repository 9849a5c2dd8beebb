#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <cstdint>

#include "common/report/PagedReport.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The item list (one line per item: number, description, price, cost) and the item detail
// report (two lines and a rule per item), each closed by the count of the items listed, with
// the page header over every page.
namespace itemlist {

inline constexpr char16_t kListLine[] = u"<3000|<4000|>1750|>1750;";
inline constexpr char16_t kDetailLine1[] = u"=<2500|<3000|<1500|<1500|<1500;";
inline constexpr char16_t kDetailLine2[] = u"<3500|<2500|>2250|>2250;";

// Which items, in which order.
struct ItemSelection {
    QString where;  // " WHERE ..." on columns of itemcopy, or empty
    QVariantList params;
    int sort = 0;  // the entry of the sort list

    QString statement() const;
};

// The sort list's entries, and the order clause of entry index (empty outside the list).
QStringList sortCaptions();
QString orderBy(int index);

// The item type's text: "Inventory Item", "Group Item", "Matrix Item" for any other value;
// empty for Null.
QString itemTypeText(const QVariant& itemType);

// Write the items on an open document; the count of items listed.
std::int64_t printItemList(page::PageWriter& writer, report::ReportReader& reader,
                           const ItemSelection& selection);
std::int64_t printItemDetail(page::PageWriter& writer, report::ReportReader& reader,
                             const ItemSelection& selection);

// The page header: the title as typed, the criteria line, the user and the heading rows of the
// layout; always Times New Roman, whatever the report font.
report::PageHeader itemListHeader(const QString& title, const QString& criteria,
                                  const QString& userId, bool detail);

}  // namespace itemlist
