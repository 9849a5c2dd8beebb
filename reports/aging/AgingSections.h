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

}  // namespace aging
