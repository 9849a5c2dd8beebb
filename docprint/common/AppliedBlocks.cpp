/*
 * Builds the closing rows of an invoice from its applications. Credits and payments come from one
 * query that differs only in the list of types, and the row functions turn the current record into
 * cells without moving the recordset.
 */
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

QStringList creditRow(const Recordset& credit) {
    return {QString(), QStringLiteral("Credit Applied :  "),
            docfmt::amount(credit.value(u"amount"))};
}

QString creditMemoOf(const Recordset& credit) {
    return NullJoin().field(credit.value(u"transnum")).take().trimmed();
}

// A type other than labels.prepaymentType gets the plain payment label. The run of four cell()
// calls leaves three empty cells, which puts paysubtype in the sixth cell and the amount in the
// seventh.
QStringList paymentRow(const Recordset& payment, const PaymentLabels& labels) {
    const QString label =
        payment.text(u"type") == labels.prepaymentType ? labels.prepayment : labels.payment;
    return NullJoin()
        .cell()
        .text(docfmt::date(payment.value(u"paydate")) + label)
        .cell()
        .cell()
        .cell()
        .cell()
        .field(payment.value(u"paysubtype"))
        .cell()
        .text(docfmt::amount(payment.value(u"amount")))
        .takeCells();
}

}  // namespace applied
