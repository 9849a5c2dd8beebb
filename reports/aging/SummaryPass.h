#pragma once

#include <QDate>
#include <QList>
#include <QString>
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
// A party's number as read from the file (UTF-8), as text.
QString numberText(std::string_view utf8);
// An amount in ten-thousandths as CAST(ROUND(x * 10000) AS INTEGER) gives it: rounded half away
// from zero.
std::int64_t roundedTenThousandths(double x);
// Numbers (UTF-8) as a JSON array of texts, for a statement to seek them by json_each.
QString jsonTexts(const std::vector<std::string>& numbers);

// Which parties a run takes from one table: all of them (their number alone, as the first
// column), and those among the numbers of a JSON array of texts, both in the same order; by
// number or not.
struct PartyChoice {
    QString table;
    Statement all;
    std::function<Statement(const QString& numbers)> among;
    bool byNumber = true;
    // What a seek by number costs in steps of the walk (the numbers compared without regard to
    // case): the walk is taken unless the numbers are fewer than the table's by this much.
    double seekCost = 20;
};

// The numbers of the parties of the choice that are among numbers (each spelled as a document
// gave it, once a number as the engine compares them), in the choice's order, each handed to
// each in place with the position in numbers of the number it matched: sought by number when
// they are few beside the table, else met on a walk down the table's numbers. On a company file
// only.
void eachPartyAmong(report::ReportReader& reader, const PartyChoice& choice,
                    const std::vector<std::string>& numbers,
                    const std::function<void(std::string_view, std::size_t)>& each);

// eachPartyAmong for the customers of the choice (selectedCustomers), in its order. A walk
// step costs a twentieth of a seek: a run costs no more than some twenty steps an owner met.
void eachSelectedCustomerAmong(report::ReportReader& reader, const AgingCriteria& criteria,
                               const std::vector<std::string>& numbers,
                               const std::function<void(std::string_view, std::size_t)>& each);

// The customers with their sums appended to out, and true; on the server nothing is read:
// false.
bool sumCustomersInOnePass(report::ReportReader& reader, const AgingCriteria& criteria,
                           const AgingRules& rules, AgingBasis basis,
                           std::optional<QDate> dueBefore, QList<AgingCustomer>& out);

// The same over the open documents of rows (custno, type, invdate, duedate, total and balance,
// by owner as the engine compares numbers) and the parties of choice among their owners.
bool sumPartiesInOnePass(report::ReportReader& reader, const Statement& rows,
                         const PartyChoice& choice, const AgingRules& rules, AgingBasis basis,
                         std::optional<QDate> dueBefore, QList<AgingCustomer>& out);

}  // namespace aging
