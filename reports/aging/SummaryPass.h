#pragma once

#include <QDate>
#include <QList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// The numbers of the customers of the choice (selectedCustomers) that are among numbers (each
// spelled as a document gave it, once a number as the engine compares them), in
// selectedCustomers' order, each handed to each in place. When they are few beside the customer
// table they are sought by number, else the table's numbers are read whole and looked up: either
// way a run costs what its open items cost, not every customer's. On a company file only.
void eachSelectedCustomerAmong(report::ReportReader& reader, const AgingCriteria& criteria,
                               const std::vector<std::string>& numbers,
                               const std::function<void(std::string_view)>& each);

// The customers with their sums appended to out, and true; on the server nothing is read:
// false.
bool sumCustomersInOnePass(report::ReportReader& reader, const AgingCriteria& criteria,
                           const AgingRules& rules, AgingBasis basis,
                           std::optional<QDate> dueBefore, QList<AgingCustomer>& out);

}  // namespace aging
