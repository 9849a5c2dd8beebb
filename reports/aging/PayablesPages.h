#pragma once

#include "common/report/PagedReport.h"
#include "reports/aging/AgingModel.h"

namespace page {
class PageWriter;
}

// The payables aging pages: per vendor its bold header row, its document rows (not under
// "Summary Only"), its summary row and a rule; group titles and summaries in a grouped run;
// the grand totals. As of a past date the layout is the narrower one with the summary row
// holding the balance under Inv Tot.
namespace aging {

struct PayablesOptions {
    bool summaryOnly = false;
    bool asOf = false;
};

void drawPayablesPages(page::PageWriter& w, const AgingModel& model, const AgingLists& vendors,
                       const PayablesOptions& options);

struct PayablesHeaderInput {
    QString title;  // trimmed here
    AgingCriteria criteria;
    QString userId;
    bool asOf = false;
    QString agingDateText;
};

// The criteria line: the range, the filter rows, or nothing for all vendors.
QString payablesSelectionLine(const AgingCriteria& criteria);
report::PageHeader payablesHeader(const PayablesHeaderInput& input);

}  // namespace aging
