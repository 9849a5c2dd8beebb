#pragma once

#include <QDateTime>
#include <QString>

#include "base/Money.h"

class DirectTable;

namespace page {
class PageWriter;
}

// The voucher check of one payment (apcheck row by its pay register number): the face with the
// date, payee, amount in figures and in words, name and address and memo, then two stubs with
// the check number, the paid invoices in two columns and the G/L lines; the second stub names
// the payee, the amount, the kind of payment and who printed it when. Drawn from the sheet's
// corner on a letter sheet.
namespace checkprint {

struct CheckContext {
    DirectTable& db;
    page::PageWriter& writer;
    QDateTime now;   // the printing date and time on the second stub
    QString userId;  // the signed-on user on the second stub
};

enum class CheckOutcome {
    Drawn,      // the document is ended on the writer
    NoPayment,  // no payment has the number: no document, no message
    Refused,    // an amount that cannot be written on a check: its message shown, no document
    Failed,     // a read or drawing step failed: its message shown, the document discarded
};

// Draws the check of the pay register number as a new document on the writer. Reads only;
// the number is a bound parameter of every query.
CheckOutcome CheckPrint(const CheckContext& context, const QString& number);

// The amount in figures of the face: "###,###.00" filled with leading stars to 13 characters.
QString starFilledAmount(Money amount);

// Sheet positions of the layout, twips from the sheet's top-left corner.
inline constexpr int kFaceBaseY = 2160;
inline constexpr int kFirstStubTop = 5328;
inline constexpr int kSecondStubTop = 10368;
inline constexpr int kStarWidthLimit = 10400;

}  // namespace checkprint
