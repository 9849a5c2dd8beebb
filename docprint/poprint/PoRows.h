#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

namespace page {
class PageWriter;
}

// The texts and rows of the purchase order pages.
namespace po {

inline constexpr QStringView kMoney = u"###,###.00";
inline constexpr QStringView kUnitPrice = u"###,###.0000";
inline constexpr QStringView kWhole = u"###,###";
inline constexpr QStringView kScaled = u"######.####";

// A row of cells under a table format, with an empty header; each value stays in its cell
// whatever it holds.
void addRow(page::PageWriter& w, QStringView format, const QStringList& cells);

QString money(double value, QStringView mask = kMoney);
// "mm/dd/yy"; a Null date stops the job naming the order and the column.
QString date(const QVariant& value, const QString& invno, QStringView column);

}  // namespace po
