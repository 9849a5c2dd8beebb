#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>

#include "base/Recordset.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/NullJoin.h"

// The texts and sizes that the standard order frame's heads share.
namespace orderframe {

inline const QString kCr = QStringLiteral("\r");
inline const QString kDateFormat = QStringLiteral("^1440|^1640;");
inline const QString kAddressFormat = QStringLiteral("<5760|<5040;");
inline const QString kTermsFormat = codecols::kReferenceBarFormat.toString();
inline constexpr int kLetterWidth = 12240;  // right edges are built on a letter page
inline constexpr int kTermsTop = 4320;      // the terms bar stands here, whatever is above

// Where the terms bar goes under addresses ending at addressBottom: its fixed place, unless a long
// address block reaches it, when the bar moves down instead of printing over the last lines.
inline int termsTop(int addressBottom) {
    return std::max(kTermsTop, addressBottom + 60);
}

// The caption row of the address block that names the account: "BILL TO ( Acct # : " + CustNo +
// " )", "SHIP TO".
inline QStringList accountCaptions(const Recordset& o) {
    return NullJoin(QStringLiteral("BILL TO ( Acct # : "))
        .field(o.value(u"CustNo"))
        .text(QStringLiteral(" )"))
        .cells({QStringLiteral("SHIP TO")})
        .takeCells();
}

// The customer's address lines of the bill-to blocks: name, two address lines, "city, st, zip".
inline NullJoin& customerLines(NullJoin& j, const Recordset& c) {
    j.field(c.value(u"uname")).text(kCr);
    j.field(c.value(u"address1")).text(kCr);
    j.field(c.value(u"address2")).text(kCr);
    j.field(c.value(u"City")).text(QStringLiteral(", "));
    j.field(c.value(u"st")).text(QStringLiteral(", "));
    return j.field(c.value(u"zip"));
}

// The order's ship-to address lines: two address lines, "city, state, zip".
inline NullJoin& shipToLines(NullJoin& j, const Recordset& o) {
    j.field(o.value(u"sAddress1")).text(kCr);
    j.field(o.value(u"sAddress2")).text(kCr);
    j.field(o.value(u"sCity")).text(QStringLiteral(", "));
    j.field(o.value(u"sstate")).text(QStringLiteral(", "));
    return j.field(o.value(u"szip"));
}

}  // namespace orderframe
