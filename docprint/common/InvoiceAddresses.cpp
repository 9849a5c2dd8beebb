/*
 * Joins recordset fields into multi-line address strings, with a carriage return between the lines
 * and none after the last. customerLines and billTo assemble theirs through a NullJoin, while
 * shipTo concatenates by hand and hands over to customerLines when the name says both addresses
 * are the same.
 */
#include "docprint/common/InvoiceAddresses.h"

#include "docprint/common/HeadBlocks.h"
#include "docprint/common/NullJoin.h"

namespace invaddr {

namespace {

const QString kCr = QStringLiteral("\r");

}  // namespace

bool hasSecondLine(const std::optional<Recordset>& customer) {
    return customer && !customer->text(u"address2").isEmpty();
}

QString customerLines(const std::optional<Recordset>& customer) {
    if (!customer)
        return {};
    const Recordset& c = *customer;
    NullJoin j;
    j.field(c.value(u"uname")).text(kCr);
    j.field(c.value(u"address1")).text(kCr);
    if (hasSecondLine(customer))
        j.text(c.text(u"address2") + kCr);
    j.field(c.value(u"City")).text(QStringLiteral(", "));
    j.field(c.value(u"st")).text(QStringLiteral(" "));
    j.field(c.value(u"zip"));
    return j.take();
}

QString shipTo(const Recordset& inv, const std::optional<Recordset>& customer, SecondLine second) {
    const QVariant name = inv.value(u"sadressname");
    // The comparison is exact, leading blank included: a name that differs from it prints as an
    // ordinary name.
    if (!name.isNull() && name.toString() == head::kShipToNone)
        return {};
    if (!name.isNull() && name.toString() == head::kShipToSameAsBillTo)
        return customerLines(customer);
    // Own consults the document's column only beside a name; a Null name falls back to the
    // customer's address2. With Customer, a filled address2 and an empty saddress2 leave an empty
    // line above the city.
    const bool slot = second == SecondLine::Own && !name.isNull()
                          ? !inv.textView(u"saddress2").isEmpty()
                          : hasSecondLine(customer);
    QString s = name.isNull() ? QString() : name.toString();
    s += kCr + inv.text(u"sAddress1") + kCr;
    if (slot)
        s += inv.text(u"saddress2") + kCr;
    // An empty name that is not Null still gets the comma.
    const QString cityJoin = name.isNull() && slot ? QStringLiteral(" ") : QStringLiteral(", ");
    s += inv.text(u"sCity") + cityJoin + inv.text(u"sstate") + u' ' + inv.text(u"szip");
    return s;
}

QString billTo(const Recordset& d) {
    NullJoin j;
    j.field(d.value(u"badressname")).text(kCr);
    j.field(d.value(u"baddress1")).text(kCr);
    if (!d.textView(u"baddress2").isEmpty())
        j.text(d.text(u"baddress2") + kCr);
    j.field(d.value(u"bCity")).text(QStringLiteral(", "));
    j.field(d.value(u"bstate")).text(QStringLiteral(" "));
    j.field(d.value(u"bzip"));
    return j.take();
}

}  // namespace invaddr
