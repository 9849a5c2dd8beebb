#include "reports/common/ListPageHeader.h"

namespace report {

PageHeader listPageHeader(const QString& title, const QString& criteria, const QString& userId,
                          int leftAlignCode, QList<PageHeader::HeadingRow> headingRows) {
    PageHeader header;
    header.title = title;
    header.criteriaLines = {criteria};
    header.userId = userId;
    header.fontName = QStringLiteral("Times New Roman");
    header.leftAlignCode = leftAlignCode;
    header.headingRows = std::move(headingRows);
    header.headingBold = true;
    header.headingShift = 100;
    // The rule goes back up by the shift: the last heading row keeps that much below it, so
    // the rule stands under its text and not through it.
    header.headingLastRowSpacing = 100;
    return header;
}

}  // namespace report
