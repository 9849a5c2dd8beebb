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

// The vendor list: two table lines and a rule per vendor (a list entry), the count of the vendors
// listed at the end, and the page header over every page.
namespace vendlist {

inline constexpr char16_t kFirstLine[] = u"=2000|<4000|<1500|<1500|>=(6)1500";
inline constexpr char16_t kSecondLine[] = u"<7000|<1750|<1750";

// Which vendors, in which order: conditions joined with AND, their bound values, the sort.
struct VendorSelection {
    QStringList conditions;
    QVariantList params;
    QString orderBy;  // " order by uid", or empty

    QString statement() const;
};

// The sort clauses of the sort list, by index; empty outside it.
QString sortClause(int index);

// Writes the vendors the selection gives on an open document; the count of vendors listed.
std::int64_t printVendorList(page::PageWriter& writer, report::ReportReader& reader,
                             const VendorSelection& selection);

// The page header: the title as typed, the criteria line, the user; always in Times New Roman
// 8 point, whatever the report font.
report::PageHeader vendorListHeader(const QString& title, const QString& criteria,
                                    const QString& userId);

}  // namespace vendlist
