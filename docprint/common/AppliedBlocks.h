#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "base/Recordset.h"

class DirectTable;

// The closing blocks of an invoice: the credits applied to it (arpay "C/A"), its payments and
// deposits, and the lines of the credit memo of the last credit row.
namespace applied {

inline const QString kCreditApplied = QStringLiteral("C/A");

// The labels a style gives the payment rows, by type.
struct PaymentLabels {
    QStringList types{QStringLiteral("P/A"), QStringLiteral("PAY")};
    QString prepaymentType = QStringLiteral("P/A");
    QString prepayment = QStringLiteral(" Payment (Pre):");
    QString payment = QStringLiteral(" Payment :  ");
};

Recordset credits(DirectTable& db, const QVariant& invno);
Recordset payments(DirectTable& db, const QVariant& invno, const PaymentLabels& labels);
// The credit memo's lines, found by the trimmed number of the credit row.
Recordset memoLines(DirectTable& db, const QString& memoNo);

// The cells "", "Credit Applied :  ", amount.
QStringList creditRow(const Recordset& credit);
// The credit memo a credit row applies: its transnum, trimmed; a Null is empty.
QString creditMemoOf(const Recordset& credit);
// The cells "", paydate + label, "", "", "", paysubtype, amount; a Null paysubtype is empty.
QStringList paymentRow(const Recordset& payment, const PaymentLabels& labels);

}  // namespace applied
