#pragma once

#include "common/report/PagedReport.h"

namespace report {

// The page header of the customer, item and vendor lists: the title, the one criteria line,
// the user, the column titles bold in Times New Roman with the rule under them.
PageHeader listPageHeader(const QString& title, const QString& criteria, const QString& userId,
                          int leftAlignCode, QList<PageHeader::HeadingRow> headingRows);

}  // namespace report
