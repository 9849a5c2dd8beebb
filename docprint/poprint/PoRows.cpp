/*
 * Thin helpers through which the purchase order layouts write single table rows and turn amounts
 * and dates into cell text.
 */
#include "docprint/poprint/PoRows.h"

#include "base/NumberFormat.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace po {

void addRow(page::PageWriter& w, QStringView format, const QStringList& cells) {
    w.addTableCells(format, {cells});
}

QString money(double value, QStringView mask) {
    return NumberFormat::format(value, mask);
}

QString date(const QVariant& value, const QString& invno, QStringView column) {
    // Checked before formatting: pageHead passes order dates straight in, so a Null one abandons
    // the page there.
    if (value.isNull())
        throw LayoutError(
            QStringLiteral("Purchase order %1: %2 has no value").arg(invno, column.toString()));
    return docfmt::date(value);
}

}  // namespace po
