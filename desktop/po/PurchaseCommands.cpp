// The commands of the purchase forms on the document they show: the source document's lock,
// the void, the purchase order's Cancel Order and the hand-off to the print program.
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentPrint.h"
#include "desktop/Rights.h"
#include "desktop/po/PurchaseForm.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"

namespace {

using purchase::Kind;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

}  // namespace

QString PurchaseForm::lockSource(int action) {
    // The order a receipt was received against, the receipt a memo returns goods of.
    if (m_policy.isOrder() || !txtSoNo || txtSoNo->text().trimmed().isEmpty())
        return {};
    // Only a lock this form took is given back: another user's stays his.
    if (action == 2 && !m_sourceLocked)
        return {};
    return lockSourceNumber(txtSoNo->text().trimmed(), action);
}

void PurchaseForm::recordSaved() {
    // The posting gave the locks of the document back; the memo's source receipt is the form's.
    if (m_policy.isDebitMemo())
        lockSource(2);
    m_sourceLocked = false;
    // A busy payables entry ends the steps after the save.
    const bool goOn = handOffAfterSave();
    if (m_policy.isReceipt()) {
        if (goOn && !ckAdjustCost->isHidden() && ckAdjustCost->isChecked() &&
            ckItems->isChecked() &&
            Dialogs::message(QStringLiteral("Do you want to adjust cost information?"), title(),
                             MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes,
                             this) == MsgAnswer::Yes)
            adjustCosts(txtUid->text());
        ckAdjustCost->hide();
    }
    showStoredStatus();
    DocumentForm::recordSaved();
}

void PurchaseForm::adjustCosts(const QString& receiptNo) {
    QString answer;
    {
        // The replay runs in the posting library, in one transaction.
        QProgressDialog progress(QStringLiteral("Updating Cost Information .."), QString(), 0, 0,
                                 this);
        progress.setObjectName(QStringLiteral("bkProgress"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(0);
        progress.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        BusyCursor busy;
        answer = desk::gServer->Update_RecostItemsFromReceipt(receiptNo);
    }
    information(
        answer.isEmpty() ? QStringLiteral("Cost information updated successfully!") : answer, this);
}

bool PurchaseForm::refuseVoid(const QString& key) {
    {
        BusyCursor busy;
        showscreen(key);
    }
    if (!recordShown())
        return true;
    if (m_policy.isOrder())
        return false;
    // Checked before the posted-entries question, whose yes removes the ledger entries; the
    // void posting checks the applications again inside its transaction.
    const bool memo = m_policy.isDebitMemo();
    const Recordset links = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnum, type FROM appay WHERE %1 = ?")
            .arg(memo ? QStringLiteral("transnum") : QStringLiteral("invno")),
        {key});
    if (!links.hasField(u"transnum")) {
        Module1::showErrorMessage(
            3, QStringLiteral("The transactions applied to the document cannot be read."));
        return true;
    }
    if (links.eof())
        return false;
    information((memo ? QStringLiteral("There's a transaction associated with this Debit Memo. "
                                       "Transaction # : ")
                      : QStringLiteral("There's a transaction associated with this Invoice No. "
                                       "Transaction # : ")) +
                    links.text(u"transnum") + QStringLiteral(" , Transaction Type : ") +
                    links.text(u"type") +
                    (memo ? QStringLiteral(". This Debit Memo cannot be voided!")
                          : QStringLiteral(". This invoice cannot be voided!")),
                this);
    return true;
}

QString PurchaseForm::postVoid(const QString& key, const QString& memo) {
    switch (m_policy.kind) {
        case Kind::Order:
            return desk::gServer->Update_PurchaseOrderVoid(key, memo, desk::gUserId);
        case Kind::Receipt: {
            const QString answer =
                desk::gServer->Update_PurchaseInvoiceVoid(key, memo, desk::gUserId);
            if (answer.isEmpty())
                m_sourceLocked = false;
            return answer;
        }
        case Kind::DebitMemo:
            break;
    }
    const QString answer = desk::gServer->Update_PurchaseDebitMemoVoid(key, memo, desk::gUserId);
    // The void posting gave the source's lock back with the memo's.
    if (answer.isEmpty())
        m_sourceLocked = false;
    return answer;
}

void PurchaseForm::btnCancelOrder_Click() {
    if (!recordShown()) {
        Module1::showErrorMessage(2);
        return;
    }
    try {
        if (Dialogs::message(QStringLiteral("Cancel current Purchase Order ?"),
                             QStringLiteral("Confirm Delete"), MsgIcon::Question, MsgButtons::YesNo,
                             MsgAnswer::No, this) != MsgAnswer::Yes)
            return;
        const QString key = txtUid->text().trimmed();
        {
            BusyCursor busy;
            showscreen(key);
        }
        // The cancel posting refuses an order that is not open, and one with an unapplied
        // deposit, inside its transaction.
        if (!recordShown() || !Module1::checkCachedRightShown(35, 0))
            return;
        cancelOrderUnderLock(QStringLiteral("po"), key, [&](const QString& memo) {
            return desk::gServer->Update_PurchaseOrderCancel(key, memo, desk::gUserId);
        });
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void PurchaseForm::printDocument() {
    switch (m_policy.kind) {
        case Kind::Order:
            desk::handToPrintProgram(QStringLiteral("PO"), QStringLiteral("POPrint"),
                                     txtUid->text(), this);
            return;
        case Kind::Receipt:
            desk::handToPrintProgram(QStringLiteral("POINV"), QStringLiteral("POInvPrint"),
                                     txtUid->text(), this);
            return;
        case Kind::DebitMemo:
            desk::handToPrintProgram(QStringLiteral("PODM"), QStringLiteral("PODMPrint"),
                                     txtUid->text(), this);
            return;
    }
}
