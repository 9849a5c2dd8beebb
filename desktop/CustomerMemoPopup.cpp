/*
 * Finds out whether a customer has pop-up memos and shows them in a single tracked window. One row
 * is read first; then an open window is refilled, or a new one is recorded in popup() and filled
 * before it is shown.
 */
#include "desktop/CustomerMemoPopup.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <memory>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/ar/ar_frmMemoPopup.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"

namespace Module1 {

namespace {

// The QPointer turns null by itself when the window is destroyed, so neither the modal nor the
// modeless path has to reset it.
QPointer<ar_frmMemoPopup>& popup() {
    static QPointer<ar_frmMemoPopup> instance;
    return instance;
}

// The number into the pop-up's customer box, which lists its memos; the same number again
// lists them again.
void giveNumber(ar_frmMemoPopup& p, const QString& custNo) {
    // QLineEdit sends no textChanged for an equal text, so the same number has to go to showscreen
    // directly.
    auto* box = p.findChild<QLineEdit*>(QStringLiteral("txtCustNo"));
    if (box->text() == custNo)
        p.showscreen(custNo);
    else
        box->setText(custNo);
}

}  // namespace

ar_frmMemoPopup* openMemoPopup() {
    ar_frmMemoPopup* p = popup().data();
    // A closed window that still awaits its deletion is not visible and so does not count as open.
    return p && p->isVisible() ? p : nullptr;
}

void showCustomerMemoPopup(const QString& custNo, int mode, QWidget* owner) {
    try {
        const Recordset memos = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT transnum FROM m_popup WHERE custno = ? AND popupall = 'Y'") +
                QStringLiteral(" LIMIT 1"),
            {custNo});
        // A result without the column is not taken for "no memos", which would empty an open
        // window; it ends in the error message.
        if (!memos.hasField(u"transnum"))
            throw std::runtime_error("the customer's memos could not be read");
        ar_frmMemoPopup* open = openMemoPopup();
        if (memos.eof()) {
            if (open) {
                open->findChild<QLineEdit*>(QStringLiteral("txtCustNo"))->clear();
                open->findChild<QLineEdit*>(QStringLiteral("txtCustName"))->clear();
            }
            return;
        }
        Dialogs::beep();
        if (open) {
            giveNumber(*open, custNo);
            open->show();
            open->raise();
            return;
        }
        if (mode == 1) {
            auto modal = std::make_unique<ar_frmMemoPopup>(owner);
            // Recorded before the dialog runs, so a call made meanwhile refills this window and
            // opens no second one.
            popup() = modal.get();
            modal->findChild<QPushButton*>(QStringLiteral("btnSource"))->setEnabled(false);
            giveNumber(*modal, custNo);
            Dialogs::execDialog(*modal);
            return;
        }
        auto* modeless = new ar_frmMemoPopup(mode == 2 ? owner : nullptr);
        modeless->setAttribute(Qt::WA_DeleteOnClose, true);
        popup() = modeless;
        giveNumber(*modeless, custNo);
        modeless->show();
    } catch (const std::exception& e) {
        showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

}  // namespace Module1
