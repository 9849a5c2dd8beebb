/*
 * Sets up the shared CashForm for paying customers back against their credits. It starts from the
 * common refund descriptor, replaces what differs for customers and hands the result to the base
 * constructor. Saving and voiding go to the server through the two posting overrides, and showing
 * a record adds a beep.
 */
#include "desktop/ar/ar_frmRefund.h"

#include "desktop/DesktopState.h"
#include "desktop/RefundDescriptor.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

// Assignments here replace what refundDescriptor() set; anything not named keeps the common refund
// value.
CashFormDescriptor ar_frmRefund::makeDescriptor() {
    CashFormDescriptor d = refundDescriptor();
    d.formName = QStringLiteral("ar_frmRefund");
    d.caption = QStringLiteral(" Refund to Customer Entry");
    d.rightId = 8;
    // The number source the refund posting draws from.
    d.numberSource = QStringLiteral("no_refund");
    d.lineTable = QStringLiteral("arpay");
    d.lockFormCaption = QStringLiteral("Refund to Customer Entry");
    d.notFoundText = QStringLiteral("Refund Register # : ");
    d.numberEntryLabel = QStringLiteral("Refund Register No. : ");
    d.browseKeys = {QStringLiteral("Reg. No [Refund Register No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    // A refund is money going out, so its header is in apcheck while its lines stay in arpay. The
    // bank boxes and the check printing set below go with that header.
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
    setRegisterLists(
        d, QStringLiteral("Refund"),
        QStringLiteral("Reg. #|Refund Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount"));
    PaymentGridTexts& g = d.grid;
    // Only invoices with a balance below 0 are credits: -75 is listed, while 0, 120 or a null
    // balance is not. Unlike the postdated check query, cm is read but does not decide what is
    // listed. The left join keeps an invoice whose terms have no record.
    g.openQuery = QStringLiteral(
        "SELECT soinv.invno, soinv.total, soinv.balance, soinv.cm, soinv.invdate, soinv.duedate, "
        "soinv.dcdate, soinv.terms, terms.dc FROM soinv LEFT JOIN terms ON soinv.terms = "
        "terms.uid WHERE soinv.custno = ? AND soinv.balance < 0 ORDER BY soinv.invdate, "
        "soinv.invno");
    g.noOpenItems = QStringLiteral("No invoice with balance less than 0 (zero) found! ");
    g.enterAmount = QStringLiteral("Enter Refund Amount first!");
    g.unmarkApplied = QStringLiteral("Unmark any applied Refund first!");
    g.addInvoiceTitle = QStringLiteral("Add Invoice to Refund");
    // Credits are listed as stored; the form computes no early-payment discount.
    g.listedOpenLessCm = false;
    g.addedOpenAboveZeroOnly = false;
    g.listedDiscount = PaymentGridTexts::Discount::None;
    g.addedDiscount = PaymentGridTexts::Discount::None;
    return d;
}

ar_frmRefund::ar_frmRefund(QWidget* parent) : CashForm(makeDescriptor(), parent) {}

QString ar_frmRefund::postPayment(QString& key, int mode, const Recordset& header,
                                  const Recordset& lines, int lastAutoNo) {
    return desk::gServer->Update_Refund(key, mode, header, lines, lastAutoNo);
}

// The base supplies the register number and the memo; the current user's id is added here.
QString ar_frmRefund::voidPayment(const QString& key, const QString& memo) {
    return desk::gServer->Update_RefundVoid(key, memo, desk::gUserId);
}

void ar_frmRefund::fillFields(const Recordset& row) {
    // The base fills the boxes first, so the sound comes when the refund is already in them.
    CashForm::fillFields(row);
    // A shown refund is signalled, with its lines or without.
    Dialogs::beep();
}
