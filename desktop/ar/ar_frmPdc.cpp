/*
 * Sets up the shared CashForm for customer checks that are held until they are converted, and
 * passes saving and voiding to the server. makeDescriptor gathers the texts, queries and switches,
 * and the constructor hands them to the base, which calls the overrides when it posts, voids or
 * switches editing. What this form adds is the button that opens the conversion window, handing
 * over the number on display when that window is not already up.
 */
#include "desktop/ar/ar_frmPdc.h"

#include <QLineEdit>
#include <QPushButton>

#include "desktop/DesktopState.h"
#include "desktop/PaymentGrid.h"
#include "desktop/Screens.h"
#include "server/clsServer.h"

// Static, so it can run before the base exists and be called without a form: the conversion window
// takes its pick list from the nearList set here.
CashFormDescriptor ar_frmPdc::makeDescriptor() {
    CashFormDescriptor d;
    d.formName = QStringLiteral("ar_frmPdc");
    d.caption = QStringLiteral(" Customer Postdate Check (PDC) Entry");
    d.keyLabel = QStringLiteral("PDC. Register No. :");
    d.keyLabelWidth = 1710;  // the caption whole before the number box
    d.amountLabel = QStringLiteral("Check Amount :");
    d.dateLabel = QStringLiteral("Check Date :");
    d.listCaption = QStringLiteral(" &List Postdate Checks ..");
    d.rightId = 4;
    d.numberSource = QStringLiteral("no_pdc");
    d.lineTable = QStringLiteral("arpay");
    d.lockKeyCaption = QStringLiteral("Postdate Check Register No.");
    d.lockFormCaption = QStringLiteral("Customer Postdate Check Entry");
    d.notFoundText = QStringLiteral("Postdate Check Register # : ");
    d.numberEntryLabel = QStringLiteral("Postdate Check Register No. : ");
    d.documentKind = QStringLiteral("PDC");
    // Held checks reach neither the bank nor the ledger.
    d.reachesLedger = false;
    d.bankDepositCheck = false;
    d.voidQuestion = QStringLiteral("Void current Postdate Check ?");
    d.amountRequired = QStringLiteral("Must have Postdate Check amount!");
    d.subTypeLabel = QStringLiteral("Payment Sub Type");
    d.checkReferenceOnly = true;
    d.payTypes = {QStringLiteral("CHECK")};
    d.browseKeys = {QStringLiteral("Reg. No [Postdate Check Register No.]"),
                    QStringLiteral("Cust. No [Customer No]"),
                    QStringLiteral("Cust. Name [Customer Name]")};
    d.callerContexts = {};
    setRegisterLists(
        d, QStringLiteral("Postdate Check"),
        QStringLiteral("Reg. #|PDC. Date|Cust. No.|Customer Name|Pay Type|Check No.|Amount"));
    // The one parameter is the customer number. What counts is the balance less the amount already
    // held in cm, with nulls taken as 0: a balance of 500 with 200 held leaves 300 and is listed,
    // with 500 held it drops out.
    d.grid.openQuery = PaymentGrid::openItemsHead(QStringLiteral("soinv")) +
                       QStringLiteral(
                           " WHERE soinv.custno = ? AND COALESCE(soinv.balance, 0) - "
                           "COALESCE(soinv.cm, 0) > 0 ORDER BY soinv.invdate, "
                           "soinv.invno");
    d.grid.noOpenItems = QStringLiteral(
        "No unpaid invoice found! You cannot apply the amount as a Postdate Check here. If the "
        "payment is a deposit or a prepayment, apply the amount in the Customer "
        "deposit/prepayment entry!");
    d.grid.autoApplyNoAmount = QStringLiteral("Enter the Check amount first!");
    d.grid.unmarkApplied = QStringLiteral("Unmark any applied Postdate Check first!");
    d.grid.addInvoiceTitle = QStringLiteral("Add Invoice to Postdate Check");
    d.grid.lineType = QStringLiteral("PDC");
    d.frameWidthTwips = 10800;
    // The constructor and entryEnabled find the button under this name, so the three places must
    // change together.
    d.extraCommandName = QStringLiteral("btnDeposit");
    d.extraCommandText = QStringLiteral("Convert &Postdate Check(s) to Payments");
    return d;
}

ar_frmPdc::ar_frmPdc(QWidget* parent) : CashForm(makeDescriptor(), parent) {
    btnDeposit = findChild<QPushButton*>(QStringLiteral("btnDeposit"));
    connect(btnDeposit, &QPushButton::clicked, this, &ar_frmPdc::btnDeposit_Click);
    // The starting state is set here because a virtual call made while the base is being
    // constructed would not reach this class's entryEnabled.
    btnDeposit->setEnabled(mode() == View);
}

QString ar_frmPdc::postPayment(QString& key, int mode, const Recordset& header,
                               const Recordset& lines, int lastAutoNo) {
    return desk::gServer->Update_PostdateCheck(key, mode, header, lines, lastAutoNo);
}

QString ar_frmPdc::voidPayment(const QString& key, const QString& memo) {
    return desk::gServer->Update_PostdateCheckVoid(key, memo, desk::gUserId);
}

QString ar_frmPdc::historyTitles() const {
    return QStringLiteral(
        "Reg. #|Postdate Check Date|Cust. No.|Customer Name|Pay Type|Ref. No.|Amount");
}

void ar_frmPdc::entryEnabled(bool editing) {
    CashForm::entryEnabled(editing);
    // Looked up by name and tested, so a call that finds no such button still leaves the base's
    // work done.
    if (auto* deposit = findChild<QPushButton*>(QStringLiteral("btnDeposit")))
        deposit->setEnabled(!editing);
}

void ar_frmPdc::btnDeposit_Click() {
    const QString conversion = QStringLiteral("ar_frmPdcDeposit");
    QWidget* open = desk::openScreen(conversion);
    const QString number = txtUid->text().trimmed();
    // The conversion window fills its list once, so the number is handed over only when that
    // window is not yet visible. The slot is named as text, so renaming setPdcTransnum must be
    // matched here.
    if ((!open || !open->isVisible()) && !number.isEmpty())
        desk::showScreen(conversion, this, {"setPdcTransnum", number});
    else
        desk::showScreen(conversion, this);
}
