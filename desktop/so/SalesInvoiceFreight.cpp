// The invoice's freight: the box detail, the carrier rate calculator and the freight update
// of a stored invoice.
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/IniFile.h"
#include "base/Money.h"
#include "common/Module1.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/Rights.h"
#include "desktop/so/OrderTotalsEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "desktop/so/so_frmFtDetail.h"
#include "desktop/so/so_frmShippingRate.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

}  // namespace

// The box grid is built for invoices and stays unset on a credit memo, hence the first test. After
// that the click needs an entry in progress or a stored invoice on show.
void SalesInvoiceForm::btnFtdetail_Click() {
    if (!fs || !(mode() == Add || mode() == Edit || recordShown()))
        return;
    try {
        so_frmFtDetail detail(*fs, *totbox, *totWeight, this);
        if (mode() != Add)
            detail.copyInvoiceBoxes();
        Dialogs::execDialog(detail);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    // Reached after an error too, because the handler above does not rethrow, so the cursor goes
    // to the freight box whenever that box is enabled.
    if (totFreight->isEnabled())
        totFreight->setFocus();
}

void SalesInvoiceForm::btnFtCharge_Click() {
    if (!fs)
        return;
    const bool editing = mode() == Add || mode() == Edit;
    try {
        // Built on the first click and kept for later ones, so the rate file's path is settled
        // once. If construction throws, the pointer stays empty and the next click tries again.
        if (!m_rateCalc) {
            // The rate file lies beside the company database.
            const QString ini = desk::gIniPath.isEmpty() ? desk::configPath() : desk::gIniPath;
            const QString file = CarrierRates::fileBeside(
                IniFile::read(ini, QStringLiteral("Access"), QStringLiteral("DBName")));
            // It gets pointers to the form's own grid and boxes, not copies of their contents, so
            // these must exist as long as it is used.
            m_rateCalc = std::make_unique<so_frmShippingRate>(
                file, so_frmShippingRate::Invoice{fs, totbox, totWeight, totFreight}, this);
        }
        // A stored invoice without boxes shows none, whatever the last one shown had.
        if (!editing && fs->maxRows() == 0)
            m_rateCalc->clearEntries();
        m_rateCalc->setZipCode(txtShipToZip->text());
        if (fs->maxRows() > 0)
            m_rateCalc->showInvoiceBoxes(*fs, totWeight->text(), totFreight->text());
        m_rateCalc->setEditable(editing);
        Dialogs::execDialog(*m_rateCalc);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
    if (!editing)
        return;
    // Called by hand, because a freight charge that comes from the calculator was not typed in the
    // box. An invoice that is merely shown has returned above and its totals are left alone.
    m_totals->totFreight_LostFocus();
    if (totFreight->isEnabled())
        totFreight->setFocus();
}

// Changes the freight of a stored invoice without opening it for editing: find it, ask for the
// amount, take the lock, let the server update, then show the server's figures. A refusal at any
// step returns before the form's boxes are touched.
void SalesInvoiceForm::btnFtUpdate_Click() {
    const QString number = txtUid->text().trimmed();
    if (!recordShown() || number.isEmpty())
        return;
    // The update changes a stored invoice.
    if (!Module1::checkUserRight(descriptor().rightId, QStringLiteral("EDIT")))
        return;
    try {
        const Recordset stored = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT invno, freight, total, balance FROM soinv WHERE invno = ? AND "
                           "type = 'INV' AND arinvflag = 0"),
            {number});
        if (!stored.hasField(u"invno") || stored.eof()) {
            Dialogs::message(
                QStringLiteral("Invoice # : ") + number + QStringLiteral(" not found!"), title(),
                MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
            return;
        }
        mm_inputbox input(this);
        input.setPrompt(QStringLiteral("Enter a New Freight Charge .."));
        desk::gDialogText.clear();
        Dialogs::execDialog(input);
        // Cancel and a text that is no number both end as an empty optional and leave quietly. The
        // test is on presence, not on the amount, so a typed 0 goes on and sets the freight to
        // zero.
        const std::optional<double> typed =
            input.dialogOK() ? Module1::numericValue(input.dialogText()) : std::nullopt;
        if (!typed)
            return;
        // The invoice's edit lock, so that nobody edits it meanwhile.
        auto lock = [&](int action) {
            return desk::gServer->Sets_Lock(QStringLiteral("soinv"), descriptor().lockKeyCaption,
                                            descriptor().lockFormCaption, number, action,
                                            desk::gWorkstation, desk::gUserId);
        };
        // Action 1 asks for the lock and action 2 gives it back. An empty answer means it was
        // granted; any other text is shown as the reason.
        if (const QString held = lock(1); !held.isEmpty()) {
            Dialogs::message(held, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok,
                             this);
            return;
        }
        const Money freight = Money::fromDouble(*typed);
        Money total, balance;
        const QString answer =
            desk::gServer->Update_SalesInvoiceFreight(number, freight, total, balance);
        if (!answer.isEmpty()) {
            // Released before the message, which waits for the user and would keep the invoice
            // locked meanwhile.
            lock(2);
            Dialogs::message(answer, title(), MsgIcon::Critical, MsgButtons::Ok, MsgAnswer::Ok,
                             this);
            return;
        }
        totFreight->setText(Module1::formatAmount(freight.toDouble()));
        totFreightCopy->setText(totFreight->text());
        totTotAmt->setText(Module1::formatAmount(total.toDouble()));
        lblStatus->setText(QStringLiteral("Balance : ") +
                           Module1::formatAmount(balance.toDouble()));
        txtUid->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
