#pragma once

#include <QString>
#include <optional>

#include "base/Recordset.h"

// The address cells of the flow invoice frames, lines joined by carriage returns; a Null prints
// as empty text. The ship-to's second line is governed by the customer's address2, not by the
// invoice's own saddress2.
namespace invaddr {

// The customer's address has a second line (a missing customer has none).
bool hasSecondLine(const std::optional<Recordset>& customer);

// uname; address1; address2 when it holds text; City + ", " + st + " " + zip. Empty without a
// customer.
QString customerLines(const std::optional<Recordset>& customer);

// Which second line a named ship-to has: a slot whenever the customer's address has one, or
// the document's own saddress2 when it holds text (the matrix layouts).
enum class SecondLine { Customer, Own };

// The ship-to cell by sadressname: " None" empty; " Same As Bill To" the customer's lines
// (empty without a customer); a name its lines; none an empty first line. With the customer's
// second line the cell has a second-line slot (saddress2, empty when it has none) and, without
// a name, city and state joined by a blank; otherwise no slot and ", ".
QString shipTo(const Recordset& invoice, const std::optional<Recordset>& customer,
               SecondLine second = SecondLine::Customer);

// The bill-to cell from the document's own columns: badressname; baddress1; baddress2 when it
// holds text; bCity + ", " + bstate + " " + bzip.
QString billTo(const Recordset& document);

}  // namespace invaddr
