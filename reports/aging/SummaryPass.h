#pragma once

#include <QDate>
#include <QList>
#include <cstdint>
#include <optional>
#include <string>

#include "reports/aging/AgingModel.h"
#include "reports/aging/AgingRules.h"
#include "reports/aging/AgingSelection.h"

namespace report {
class ReportReader;
}

// The sums of a receivables summary on a company file in one pass: the customers of the choice
// in customerQuery's order (those with a selected open document), and the open documents read once
// straight down their index (openDocumentSumRows), each one's amounts rounded to ten-thousandths
// and added into its customer's columns as customerSumsQuery's grouping adds them (the customer
// found by its number as the engine compares it, without regard to the case of its letters). The
// server keeps the grouped statement.
namespace aging {

// A number as the company file compares its texts (NOCASE folds the ASCII letters), in place.
void foldNumber(std::string& number);
// An amount in ten-thousandths as CAST(ROUND(x * 10000) AS INTEGER) gives it: rounded half away
// from zero.
std::int64_t roundedTenThousandths(double x);

// The customers with their sums appended to out, and true; on the server nothing is read:
// false.
bool sumCustomersInOnePass(report::ReportReader& reader, const AgingCriteria& criteria,
                           const AgingRules& rules, AgingBasis basis,
                           std::optional<QDate> dueBefore, QList<AgingCustomer>& out);

}  // namespace aging
