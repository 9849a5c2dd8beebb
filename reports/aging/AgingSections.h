#pragma once

#include "reports/aging/AgingModel.h"

namespace page {
class PageWriter;
}

// Under a customer: its open prepayments and its post-dated checks, each closed by its total
// and by the overdue amount left to collect.
namespace aging {

// Nothing when the customer has no open prepayment.
void drawPrepayments(page::PageWriter& w, const AgingCustomer& customer);
// Nothing when the customer has no post-dated check; the prepayments are netted too when
// their section is shown.
void drawPostdatedChecks(page::PageWriter& w, const AgingCustomer& customer, bool withPrepayments);

// The lines a customer's sections take in the writer's font as it stands when made: their
// captions as wrapped, one line a listed row; none when the customer has none to show.
class SectionLines {
public:
    explicit SectionLines(page::PageWriter& w);
    int of(const AgingCustomer& customer, bool prepayments, bool checks) const;

private:
    int m_prepayments = 0;
    int m_checks = 0;
};

// Starts a new page when a customer's block of that many lines no longer fits above the
// bottom margin of a page that holds something already, so that its sections print on the
// page of its customer line (a block longer than a page runs on as the page control flows it).
void keepBlockTogether(page::PageWriter& w, int lines, int lineHeight);

}  // namespace aging
