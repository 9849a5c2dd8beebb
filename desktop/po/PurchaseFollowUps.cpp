// What follows a saved purchase document: the vendor deposit of a new order's prepayment, the
// deposit or open debit applied to a new receipt, the new debit memo applied at once; and the
// memo's Apply command. Each payables entry is opened by name through the screen registry,
// after its busy check, and shown modal.
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FollowUpEntry.h"
#include "desktop/po/PurchaseForm.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"

namespace {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Only an explicit Yes counts as consent; whatever else the dialog returns is taken as a refusal.
bool asked(const QString& text, QWidget* parent) {
    return Dialogs::message(text, title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes,
                            parent) == MsgAnswer::Yes;
}

// Fills the opened entry's boxes by object name before it is run. A name with no QLineEdit in the
// entry is passed over silently, so a renamed box there simply stays unfilled.
void preset(QWidget* entry, const QList<QPair<const char*, QString>>& boxes) {
    for (const auto& [name, value] : boxes)
        if (auto* box = entry->findChild<QLineEdit*>(QString::fromLatin1(name)))
            box->setText(value);
}

}  // namespace

// Picks the follow-up by document kind. True means there is nothing left to report, which includes
// a declined question or no amount at all; false means the entry could not be opened or an
// exception ended the hand-off.
bool PurchaseForm::handOffAfterSave() {
    // The test reads m_savedMode, the mode the save was made in, and not the form's present mode.
    // A save that was not an Add gets no follow-up, just an emptied prepayment box.
    if (m_savedMode != Add) {
        totPrepayAmt->clear();
        return true;
    }
    try {
        switch (m_policy.kind) {
            case purchase::Kind::Order:
                return depositHandOff();
            case purchase::Kind::Receipt:
                return applicationHandOff();
            case purchase::Kind::DebitMemo:
                return debitApplyHandOff();
        }
    } catch (const std::exception& e) {
        // The order has its own wording; a receipt and a debit memo share the second one, since
        // both apply an amount that already exists.
        information(m_policy.isOrder()
                        ? QStringLiteral("Error occured during preparing deposit/prepayment "
                                         "entry.. Error : ") +
                              QString::fromStdString(e.what()) +
                              QStringLiteral(" You have to enter deposit/prepayment amount in the "
                                             "Vendor Deposit/Prepayment Entry!")
                        : QStringLiteral("Error occured during preparing deposit/prepayment apply "
                                         "entry.. Error : ") +
                              QString::fromStdString(e.what()) +
                              QStringLiteral(" You have to apply deposit/prepayment amount in the "
                                             "Apply Deposit/Prepayment Entry!"),
                    this);
        totPrepayAmt->clear();
        return false;
    }
    return true;
}

// An order without a positive prepayment counts as done: 0 or a negative figure empties the box
// and returns true without opening the entry.
bool PurchaseForm::depositHandOff() {
    if (Module1::controlValue(totPrepayAmt) <= 0) {
        totPrepayAmt->clear();
        return true;
    }
    QWidget* entry = followup::open(
        QStringLiteral("ap_frmprePay"), QStringLiteral("btnAdd"),
        QStringLiteral("Vendor Deposit/Prepayment Entry is open already and in ADD or EDIT Mode ! "
                       "You need to save prepayment amount manually in the Vendor Deposit/ "
                       "Prepayment Entry!"),
        this);
    if (!entry) {
        // Busy, or refused by its right: the amount is entered there later.
        totPrepayAmt->clear();
        return false;
    }
    preset(entry, {{"txtSoNo", txtUid->text()}, {"txtAmount", totPrepayAmt->text()}});
    // When the entry reports success, desk::gDialogText holds the text to show as the prepayment.
    // It is shared desktop state, so it is read straight after the run, before another dialog can
    // write to it.
    if (followup::run(entry, QString::fromLatin1(docform::kPurchaseOrder)))
        totPrepayAmt->setText(desk::gDialogText);
    else
        totPrepayAmt->clear();
    return true;
}

// Tries the deposit first and looks for an open debit memo only when there is no deposit to apply.
// A receipt therefore gets one of the two offers in a save, not both.
bool PurchaseForm::applicationHandOff() {
    const QString receiptNo = txtUid->text().trimmed();
    auto* depositNo = findChild<QLineEdit*>(QStringLiteral("txtSourceDepositNo"));
    // Both halves are needed: the amount alone does not say which deposit to draw on. The hidden
    // box searched for above is made by buildTotalsPage for receipts and memos, so it exists here.
    if (Module1::controlValue(totPrepayAmt) > 0 && !depositNo->text().isEmpty()) {
        if (!asked(QStringLiteral("There's a open prepayment/deposit for the current invoice. "
                                  "Amount to Apply : ") +
                       totPrepayAmt->text() +
                       QStringLiteral(" Do you want to apply the amount to the current invoice "
                                      "now?"),
                   this))
            return true;
        QWidget* entry = followup::open(
            QStringLiteral("ap_frmprepayapply"), QStringLiteral("btnAdd"),
            QStringLiteral("Deposit/Prepayment Apply Entry is open already and in ADD or EDIT "
                           "Mode ! "),
            this);
        if (!entry)
            return false;
        preset(entry, {{"txtTransnum", depositNo->text()}, {"txtInvNo", receiptNo}});
        if (followup::run(entry, QString::fromLatin1(docform::kPrepay)))
            totPrepayAmt->setText(desk::gDialogText);
        else
            totPrepayAmt->clear();
        return true;
    }
    totPrepayAmt->clear();
    // A debit memo of the vendor waiting for the next invoice.
    const Recordset debit = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT invno, balance FROM poinv WHERE type = 'D/M' AND custno = ? AND "
                       "ordstatus = 2 AND balance < 0 ORDER BY invno"),
        {txtVendNo->text()});
    // The order of the tests matters: the column and the row are checked before the balance is
    // read for the question. A stored balance of -75 is negated and shown as 75.
    if (!debit.hasField(u"invno") || debit.eof() ||
        !asked(QStringLiteral("There's a open debit which can be applied to the current invoice. "
                              "Amount : ") +
                   Module1::formatAmount(-debit.toDouble(u"balance")) +
                   QStringLiteral(" Do you want to apply the amount to the current invoice now?"),
               this))
        return true;
    QWidget* entry = followup::open(
        QStringLiteral("ap_frmDebitapply"), QStringLiteral("btnExit"),
        QStringLiteral("Apply Credit Entry is open already and in ADD or EDIT Mode ! "), this);
    if (!entry)
        return false;
    preset(entry, {{"txtTransnum", debit.text(u"invno")}});
    followup::run(entry, QString::fromLatin1(docform::kDebitMemo));
    return true;
}

// Options 0 and 1 of the apply panel open the entry. With neither checked the memo stays open: the
// box is emptied and true is returned.
bool PurchaseForm::debitApplyHandOff() {
    const bool toSource = OptionApply[0]->isChecked();
    if (!toSource && !OptionApply[1]->isChecked()) {
        totPrepayAmt->clear();
        return true;
    }
    QWidget* entry = followup::open(
        QStringLiteral("ap_frmDebitapply"), QStringLiteral("btnEdit"),
        QStringLiteral("Apply Open Debit Entry is open already and in ADD or EDIT Mode ! "), this);
    if (!entry)
        return false;
    // The source receipt is handed over only for the memo applied to it.
    const QString source = toSource ? txtSoNo->text().trimmed() : QString();
    // For option 1 the source is an empty string, and preset still writes it, so the entry's
    // invoice box is blanked and not left with whatever it held.
    preset(entry, {{"txtTransnum", txtUid->text().trimmed()}, {"txtInvNo", source}});
    if (followup::run(entry, QString::fromLatin1(docform::kDebitMemo)))
        totPrepayAmt->setText(desk::gDialogText);
    else
        totPrepayAmt->clear();
    return true;
}

// Applies the shown memo's remaining amount. The amount is parsed from the label's text, so a
// figure of 0 or less, or a missing label, ends the command without a message.
void PurchaseForm::btnApplyPayment_Click() {
    // The memo's figure, in its unapplied panel (the totals' caption has the same name).
    auto* unapplied = unappliedPanel->findChild<QLabel*>(QStringLiteral("lblUnappliedAmount"));
    if (!unapplied || Module1::toNumber(unapplied->text()) <= 0)
        return;
    try {
        QWidget* entry = nullptr;
        {
            // The inner block ends the busy cursor once the entry is open. Without it the cursor
            // would stay busy for as long as the modal entry is up.
            BusyCursor busy;
            entry = followup::open(
                QStringLiteral("ap_frmDebitapply"), QStringLiteral("btnExit"),
                QStringLiteral("Apply Debit Entry is open already and in ADD or EDIT Mode ! "),
                this);
        }
        if (!entry)
            return;
        const QString memo = txtUid->text().trimmed();
        preset(entry, {{"txtTransnum", memo}, {"txtInvNo", QString()}});
        // The memo is shown again only when the entry reports success, because its unapplied
        // amount may have changed. The number was copied into memo before the run, so the same
        // document comes back.
        if (followup::run(entry, QString::fromLatin1(docform::kDebitMemo)))
            showscreen(memo);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
