#include "desktop/ar/ar_frmRefund.h"

#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

CashFormDescriptor ar_frmRefund::makeDescriptor() {
    CashFormDescriptor d;
    d.formName = QStringLiteral("ar_frmRefund");
    d.caption = QStringLiteral(" Refund to Customer Entry");
    d.keyLabel = QStringLiteral("Rfn. Register No. :");
    d.amountLabel = QStringLiteral("Refund Amount :");
    d.dateLabel = QStringLiteral("Refund Date :");
    d.listCaption = QStringLiteral(" &List Refunds ..");
    d.rightId = 8;
    // The number source the refund posting draws from.
    d.numberSource = QStringLiteral("no_refund");
    d.lineTable = QStringLiteral("arpay");
    d.lockKeyCaption = QStringLiteral("Refund Register No.");
    d.lockFormCaption = QStringLiteral("Refund to Customer Entry");
    d.notFoundText = QStringLiteral("Refund Register # : ");
    d.numberEntryLabel = QStringLiteral("Refund Register No. : ");
    d.documentKind = QStringLiteral("RFN");
    d.reachesLedger = true;
    d.bankDepositCheck = false;
    d.reconciledCheck = true;
    d.voidQuestion = QStringLiteral("Void current Refund ?");
    d.amountRequired = QStringLiteral("Must have refund amount!");
    d.payTypes = {QStringLiteral("CHECK"), QStringLiteral("CASH"), QStringLiteral("CREDIT CARD"),
                  QStringLiteral("OTHER")};
    d.browseKeys = {QStringLiteral("Reg. No [Refund Register No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.callerContexts = {};
    d.headerTable = QStringLiteral("apcheck");
    d.headerWithBank = true;
    d.checkNumberWarning = false;
    d.paymentHistory = false;
    d.bankFields = true;
    d.bankNumberBox = QStringLiteral("txtAcctNo");
    d.bankNameBox = QStringLiteral("txtAcctName");
    d.bankButtons = QStringLiteral("btnbrowseAcct");
    d.bankCheckNumberAlways = true;
    d.payTypeDefaultBankTable = QStringLiteral("apcheckdefault");
    d.cardDefaultBankTable = QStringLiteral("bankdepositdefault");
    d.printsChecks = true;
    const QString titles =
        QStringLiteral("Reg. #|Refund Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount");
    const QString where = QStringLiteral(" and type='RFN' ");
    d.listDefinition =
        registerLookup(d.headerTable, QStringLiteral("Select Registered Refund"), where, titles);
    d.nearList = registerLookup(d.headerTable, QStringLiteral("Select a Refund"), where, titles);
    d.nearList.argSearchableCol = QStringLiteral("|1|3|4|5|");
    PaymentGridTexts& g = d.grid;
    g.openQuery = QStringLiteral(
        "SELECT soinv.invno, soinv.total, soinv.balance, soinv.cm, soinv.invdate, soinv.duedate, "
        "soinv.dcdate, soinv.terms, terms.dc FROM soinv LEFT JOIN terms ON soinv.terms = "
        "terms.uid WHERE soinv.custno = ? AND soinv.balance < 0 ORDER BY soinv.invdate, "
        "soinv.invno");
    g.noOpenItems = QStringLiteral("No invoice with balance less than 0 (zero) found! ");
    g.enterAmount = QStringLiteral("Enter Refund Amount first!");
    g.unmarkApplied = QStringLiteral("Unmark any applied Refund first!");
    g.addInvoiceTitle = QStringLiteral("Add Invoice to Refund");
    g.lineType = QStringLiteral("RFN");
    g.autoApplyCaption = QStringLiteral("Auto Apply Refund ..");
    // Credits are listed as stored; the form computes no early-payment discount.
    g.listedOpenLessCm = false;
    g.addedOpenAboveZeroOnly = false;
    g.storedOpen = PaymentGridTexts::StoredOpen::LessAmount;
    g.listedDiscount = PaymentGridTexts::Discount::None;
    g.addedDiscount = PaymentGridTexts::Discount::None;
    g.negatedTick = true;
    return d;
}

ar_frmRefund::ar_frmRefund(QWidget* parent) : CashForm(makeDescriptor(), parent) {}

QString ar_frmRefund::postPayment(QString& key, int mode, const Recordset& header,
                                  const Recordset& lines, int lastAutoNo) {
    return desk::gServer->Update_Refund(key, mode, header, lines, lastAutoNo);
}

QString ar_frmRefund::voidPayment(const QString& key, const QString& memo) {
    return desk::gServer->Update_RefundVoid(key, memo, desk::gUserId);
}

void ar_frmRefund::fillFields(const Recordset& row) {
    CashForm::fillFields(row);
    // A shown refund is signalled, with its lines or without.
    Dialogs::beep();
}
