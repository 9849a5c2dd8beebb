#pragma once

#include <QString>

#include "common/report/PagedReport.h"
#include "reports/aging/AgingSelection.h"
#include "reports/aging/AgingVariant.h"

// The page header of the aging reports, drawn over every finished page: the title, the
// selection line, the date line with the page number, the rule, and the column titles between
// two rules.
namespace aging {

struct HeaderInput {
    QString title;
    AgingCriteria criteria;
    QString userId;
    bool summaryOnly = false;
    QString agingDateText;  // the landscape summary names the form's aging date
};

// The selection lines as the two kinds of report print them.
QString detailSelectionLine(const AgingCriteria& criteria);
QString landscapeSelectionLine(const AgingCriteria& criteria);

// The detail and the portrait summary: Times New Roman, the customer and document titles.
report::PageHeader detailHeader(const HeaderInput& input, const AgingVariant& variant);
// The detail rebuilt as of the aging date: the AR type in the selection line and the aging
// date in the date line.
report::PageHeader asOfDetailHeader(const HeaderInput& input, const AgingVariant& variant);
// The landscape summary: the report font, its one title row.
report::PageHeader landscapeHeader(const HeaderInput& input, const AgingVariant& variant);

}  // namespace aging
