/*
 * Helpers for report pages: a horizontal rule, and field values as text.
 */
#include "reports/common/PageParts.h"

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "ui/page/PageWriter.h"

namespace report {

void pageRule(page::PageWriter& w) {
    // The left margin serves both sides: width 12240 and margin 720 give 720 to 11460.
    w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
}

QString fieldMoney(const QVariant& value, QStringView mask) {
    return NumberFormat::format(FieldValue::toMoney(value), mask);
}

QString fieldDate(const QVariant& value) {
    return NumberFormat::formatDate(FieldValue::toDate(value), u"mm/dd/yy");
}

}  // namespace report
