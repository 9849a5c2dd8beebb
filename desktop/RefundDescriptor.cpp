/*
 * Fills one descriptor with the fixed texts and switches of a refund; it reads nothing and keeps
 * no state, so each call returns a fresh value that the caller may change.
 */
#include "desktop/RefundDescriptor.h"

CashFormDescriptor refundDescriptor() {
    CashFormDescriptor d;
    d.keyLabel = QStringLiteral("Rfn. Register No. :");
    d.amountLabel = QStringLiteral("Refund Amount :");
    d.dateLabel = QStringLiteral("Refund Date :");
    d.listCaption = QStringLiteral(" &List Refunds ..");
    d.lockKeyCaption = QStringLiteral("Refund Register No.");
    // The same kind is set again as the grid's lineType below; change both together.
    d.documentKind = QStringLiteral("RFN");
    d.reachesLedger = true;
    d.bankDepositCheck = false;
    d.reconciledCheck = true;
    d.voidQuestion = QStringLiteral("Void current Refund ?");
    d.amountRequired = QStringLiteral("Must have refund amount!");
    d.payTypes = {QStringLiteral("CHECK"), QStringLiteral("CASH"), QStringLiteral("CREDIT CARD"),
                  QStringLiteral("OTHER")};
    d.callerContexts = {};
    // A reference, so the settings below land in d itself and not in a copy.
    PaymentGridTexts& g = d.grid;
    g.lineType = QStringLiteral("RFN");
    g.autoApplyCaption = QStringLiteral("Auto Apply Refund ..");
    g.storedOpen = PaymentGridTexts::StoredOpen::LessAmount;
    g.negatedTick = true;
    // A refund pays out a credit: its rows do not take an open amount down.
    g.limitToOpen = false;
    return d;
}
