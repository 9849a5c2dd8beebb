#include "docprint/common/InvoiceAddresses.h"

#include "docprint/common/HeadBlocks.h"
#include "docprint/common/NullJoin.h"

namespace invaddr {

namespace {

const QString kCr = QStringLiteral("\r");

NullJoin& put(NullJoin& j, const QVariant& v, Nulls nulls) {
    return nulls == Nulls::Fail ? j.field(v) : j.guarded(v);
}

}  // namespace

bool hasSecondLine(const std::optional<Recordset>& customer) {
    return customer && !customer->text(u"address2").isEmpty();
}

QString customerLines(const std::optional<Recordset>& customer, Nulls nulls) {
    if (!customer)
        return {};
    const Recordset& c = *customer;
    NullJoin j;
    put(j, c.value(u"uname"), nulls).text(kCr);
    put(j, c.value(u"address1"), nulls).text(kCr);
    if (hasSecondLine(customer))
        j.text(c.text(u"address2") + kCr);
    put(j, c.value(u"City"), nulls).text(QStringLiteral(", "));
    put(j, c.value(u"st"), nulls).text(QStringLiteral(" "));
    put(j, c.value(u"zip"), nulls);
    return j.take();
}

QString shipTo(const Recordset& inv, const std::optional<Recordset>& customer, Nulls nulls,
               SecondLine second) {
    const QVariant name = inv.value(u"sadressname");
    if (!name.isNull() && name.toString() == head::kShipToNone)
        return {};
    if (!name.isNull() && name.toString() == head::kShipToSameAsBillTo)
        return customerLines(customer, nulls);
    const bool slot = second == SecondLine::Own && !name.isNull()
                          ? !inv.text(u"saddress2").isEmpty()
                          : hasSecondLine(customer);
    QString s = name.isNull() ? QString() : name.toString();
    s += kCr + inv.text(u"sAddress1") + kCr;
    if (slot)
        s += inv.text(u"saddress2") + kCr;
    const QString cityJoin = name.isNull() && slot ? QStringLiteral(" ") : QStringLiteral(", ");
    s += inv.text(u"sCity") + cityJoin + inv.text(u"sstate") + u' ' + inv.text(u"szip");
    return s;
}

QString billTo(const Recordset& d, Nulls nulls) {
    NullJoin j;
    put(j, d.value(u"badressname"), nulls).text(kCr);
    put(j, d.value(u"baddress1"), nulls).text(kCr);
    if (!d.text(u"baddress2").isEmpty())
        j.text(d.text(u"baddress2") + kCr);
    put(j, d.value(u"bCity"), nulls).text(QStringLiteral(", "));
    put(j, d.value(u"bstate"), nulls).text(QStringLiteral(" "));
    put(j, d.value(u"bzip"), nulls);
    return j.take();
}

}  // namespace invaddr
