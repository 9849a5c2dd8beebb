#include "docprint/common/AppliedBlocks.h"

#include "docprint/common/NullJoin.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"

namespace applied {

Recordset credits(DirectTable& db, const QVariant& invno) {
    return docquery::applications(db, invno, {kCreditApplied});
}

Recordset payments(DirectTable& db, const QVariant& invno, const PaymentLabels& labels) {
    return docquery::applications(db, invno, labels.types);
}

Recordset memoLines(DirectTable& db, const QString& memoNo) {
    return docquery::creditMemoLines(db, memoNo);
}

QString creditRow(const Recordset& credit) {
    return QStringLiteral("|Credit Applied :  |") + docfmt::amount(credit.value(u"amount"));
}

QString creditMemoOf(const Recordset& credit) {
    return NullJoin().field(credit.value(u"transnum")).take().trimmed();
}

QString paymentRow(const Recordset& payment, const PaymentLabels& labels) {
    const QString label =
        payment.text(u"type") == labels.prepaymentType ? labels.prepayment : labels.payment;
    return NullJoin(u'|' + docfmt::date(payment.value(u"paydate")) + label + QStringLiteral("||||"))
        .field(payment.value(u"paysubtype"))
        .text(u'|' + docfmt::amount(payment.value(u"amount")))
        .take();
}

}  // namespace applied
