#pragma once

#include <sqlite3.h>

#include <string>

// With --limits the generator fills the company it wrote to the limits its screens accept: every
// name, address, telephone, contact, remark, customer P.O., F.O.B. and line description as long
// as its entry box or column takes it (in words, as a user types them), and writes documents at
// the limits beside the others, dated in December 2024: an invoice, a credit memo, a receivables
// invoice, a sales order, a purchase order, a receipt and a debit memo of 60 lines each, their
// descriptions of the 45 characters the line entry takes and of the 100 the column holds, a
// quantity and a price of nine digits among them; and a sales order of 500 lines, of more than
// a hundred pages grouped.
namespace gen::limits {

// The numbers of the documents at the limits: the last the awkward codes tell apart.
inline const std::string kDocument = "MMMMMMMMMM";        // invoice, order, purchase order, receipt
inline const std::string kSecondDocument = "MMMMMMMMMW";  // credit memo, long order, debit memo
inline const std::string kArInvoice = "MMMMMMMMWM";
inline constexpr int kLines = 60;
inline constexpr int kLongOrderLines = 500;

// What the generator wrote, which the limits take to their length.
struct Shape {
    int customers = 0;
    int vendors = 0;
    int items = 0;
    int matrixItems = 0;
    int salespersons = 0;
};

// A text of words to exactly length characters: the words again and again, the last one cut.
std::string words(const std::string& text, std::size_t length);

void write(sqlite3* db, const Shape& shape);

}  // namespace gen::limits
