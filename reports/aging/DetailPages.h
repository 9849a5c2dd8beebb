#pragma once

#include "reports/aging/AgingModel.h"
#include "reports/aging/AgingVariant.h"

namespace page {
class PageWriter;
}

// The body of the aging detail and of the portrait summary on an open document: per customer
// its bold customer line, its document lines (not under "Summary Only"), its summary row, the
// prepayment and post-dated check sections and a rule; group headers and summaries in a
// grouped run; the closing totals.
namespace aging {

struct DetailOptions {
    const AgingVariant* variant = &AgingVariant::fiveColumns();
    bool summaryOnly = false;
    int fontSize = 8;  // the report font's size; group headers print 2 points larger
};

void drawDetailPages(page::PageWriter& w, const AgingModel& model, const AgingLists& lists,
                     const DetailOptions& options);

}  // namespace aging
