#pragma once

#include "reports/aging/AgingModel.h"
#include "reports/aging/AgingVariant.h"

namespace page {
class PageWriter;
}

// The body of the landscape aging summary on an open document: one row per customer (its
// columns, the customer's terms unless deposits only, the total), the prepayment and
// post-dated check sections under it, group headers and summaries, and the closing totals.
namespace aging {

struct SummaryOptions {
    const AgingVariant* variant = &AgingVariant::fiveColumns();
    int fontSize = 8;
};

void drawSummaryPages(page::PageWriter& w, const AgingModel& model, const AgingLists& lists,
                      const SummaryOptions& options);

// The identification cells of a customer row of the summary and the export: number, name and
// telephone as the list holds them, or the text for a customer it does not hold.
QStringList customerCells(const AgingLists& lists, const QString& custno);

}  // namespace aging
