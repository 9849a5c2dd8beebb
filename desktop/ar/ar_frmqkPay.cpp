/*
 * Supplies the payment-specific half of a cash entry window whose general behaviour comes from
 * CashForm: a descriptor of texts, tables and queries, and overrides that send saves and voids to
 * the server. The invoice window enters through payFromInvoice, which stores the customer, invoice
 * and amount in the form and then activates it. startForCaller turns those stored values into a
 * new payment. The outcome travels back through the shared desk::gDialogOK and desk::gDialogText,
 * so both are reset before the window runs and read only after the modal run ends.
 */
#include "desktop/ar/ar_frmqkPay.h"

#include <QComboBox>
#include <QLineEdit>

#include "desktop/DesktopState.h"
#include "desktop/LookupDispatch.h"
#include "desktop/PaymentAmounts.h"
#include "desktop/PaymentGrid.h"
#include "desktop/Screens.h"
#include "server/clsServer.h"

namespace {

const QString kInvoice = QString::fromLatin1(docform::kInvoice);

}  // namespace

// The open-item query takes one bound value, the customer number. With a total of 100 and a
// balance of 40, an invoice is listed while cm is 0 but not once cm reaches 40, because 40 - 40 is
// no longer above zero.
CashFormDescriptor ar_frmqkPay::makeDescriptor() {
    CashFormDescriptor d;
    d.formName = QStringLiteral("ar_frmqkPay");
    d.caption = QStringLiteral(" Customer Payment Entry");
    d.keyLabel = QStringLiteral("Pay. Register No. :");
    d.rightId = 2;
    d.numberSource = QStringLiteral("no_payment");
    d.lineTable = QStringLiteral("arpay");
    d.lockKeyCaption = QStringLiteral("Pay. Register No.");
    d.lockFormCaption = QStringLiteral("Customer Payment Entry");
    d.notFoundText = QStringLiteral("Payment Register # : ");
    d.numberEntryLabel = QStringLiteral("Payment Register No. : ");
    d.documentKind = QStringLiteral("PAY");
    d.reachesLedger = true;
    d.payTypes = {QStringLiteral("CHECK"), QStringLiteral("CASH"), QStringLiteral("CREDIT CARD"),
                  QStringLiteral("OTHER")};
    d.browseKeys = {QStringLiteral("Reg. No [Payment Register No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.callerContexts = {kInvoice};
    setRegisterLists(
        d, QStringLiteral("Payment"),
        QStringLiteral("Reg. #|Pay. Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount"));
    // An item is offered while what is open of it has the sign of its total: invoices of a
    // negative total are given back here, and an item that older data left beyond its bounds
    // (paid beyond its total, held beyond its balance) is not offered for payment.
    d.grid.openQuery =
        PaymentGrid::openItemsHead(QStringLiteral("soinv")) +
        QStringLiteral(
            " WHERE soinv.custno = ? AND soinv.type <> 'C/M' AND ((COALESCE(soinv.total, 0) > 0 "
            "AND COALESCE(soinv.balance, 0) - COALESCE(soinv.cm, 0) > 0) OR "
            "(COALESCE(soinv.total, 0) < 0 AND COALESCE(soinv.balance, 0) - "
            "COALESCE(soinv.cm, 0) < 0)) ORDER BY soinv.invdate, soinv.invno");
    d.grid.noOpenItems = QStringLiteral(
        "No unpaid invoice found! You cannot apply the amount as a payment here. If the amount is "
        "a prepayment, apply the amount in the Deposit (Prepayment) entry!");
    return d;
}

ar_frmqkPay::ar_frmqkPay(QWidget* parent) : CashForm(makeDescriptor(), parent) {}

void ar_frmqkPay::setLinkTopic(const QString& argCustNo, const QString& argInvoiceNo,
                               double argAmount) {
    m_linkCustNo = argCustNo;
    m_linkInvoiceNo = argInvoiceNo;
    m_linkAmount = Money::fromDouble(argAmount);
}

QString ar_frmqkPay::postPayment(QString& key, int mode, const Recordset& header,
                                 const Recordset& lines, int lastAutoNo) {
    return desk::gServer->Update_Payment(key, mode, header, lines, lastAutoNo);
}

QString ar_frmqkPay::voidPayment(const QString& key, const QString& memo) {
    return desk::gServer->Update_PaymentVoid(key, memo, desk::gUserId);
}

void ar_frmqkPay::startForCaller() {
    doadd();
    // Without Add mode there is no new payment to fill, so the caller's values must not overwrite
    // what the form holds.
    if (mode() != Add)
        return;
    txtCustNo->setText(m_linkCustNo);
    // Setting text from code moves no focus, so the handler is called by hand. The customer goes
    // first because open items are selected by customer.
    txtCustNo_LostFocus();
    // A zero amount leaves the box as doadd left it; a negative one is still passed on.
    if (!m_linkAmount.isZero()) {
        txtAmount->setText(payamounts::text(m_linkAmount));
        txtAmount_LostFocus();
    }
    // Row 0 means the invoice is not in the grid, and then nothing is ticked.
    if (!m_linkInvoiceNo.isEmpty())
        if (const int row = paymentGrid()->rowOf(m_linkInvoiceNo))
            paymentGrid()->setTicked(row, true);
    cmbPayType->setFocus();
}

void ar_frmqkPay::unloading() {
    if (linkTopic() == kInvoice && !desk::gDialogOK)
        desk::gDialogText.clear();
}

namespace cashforms {

QString payFromInvoice(QWidget* owner, const QString& custNo, const QString& invoiceNo,
                       Money amount) {
    desk::gDialogOK = false;
    desk::gDialogText.clear();
    QWidget* screen = desk::openScreen(QStringLiteral("ar_frmqkPay"));
    if (!screen) {
        screen = desk::showScreen(QStringLiteral("ar_frmqkPay"), owner);
        if (!screen)
            return {};
    }
    screen->setProperty("LinkTopic", kInvoice);
    // The slot is found by name at run time, so its name and argument types must match this call
    // exactly. The direct connection stores the values before Form_Activate runs.
    QMetaObject::invokeMethod(screen, "setLinkTopic", Qt::DirectConnection, Q_ARG(QString, custNo),
                              Q_ARG(QString, invoiceNo), Q_ARG(double, amount.toDouble()));
    if (auto* form = qobject_cast<MasterForm*>(screen))
        form->Form_Activate();
    desk::runApplicationModal(screen);
    return desk::gDialogOK ? desk::gDialogText : QString();
}

}  // namespace cashforms
