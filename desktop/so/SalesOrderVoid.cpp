// The commands of the sales order form on the order it shows: the void (Delete), the cancel of
// its open quantities (Cancel Order) and the hand-off to its print program (Print).
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/ReportHandOff.h"
#include "common/SmallDialogs.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentPrint.h"
#include "desktop/Rights.h"
#include "desktop/so/so_frmso.h"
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

// The print kind of the order's print program.
QString orderPrintSection() {
    // The first print kind whose program is sopickprint decides the section; the fixed name below
    // serves when the list has none.
    for (const report::PrintKind& k : report::printKinds())
        if (k.program == u"sopickprint")
            return k.section;
    return QStringLiteral("SoPrint");
}

}  // namespace

// Judges by the amount box on the form, not by a query, so both callers run showscreen for the
// order first. orderNo serves the message alone.
bool so_frmso::unappliedDepositRefused(const QString& orderNo) {
    if (Module1::controlValue(totUnappliedAmount) != 0) {
        information(QStringLiteral("There's a unapplied deposit/prepayment for this Sales Order "
                                   "No. : ") +
                        orderNo +
                        QStringLiteral(" ! Please remove the Sales Order No. from Customer "
                                       "Deposit/Prepayment Entry then try again!"),
                    this);
        return true;
    }
    return false;
}

bool so_frmso::refuseVoidAtOnce(const QString& key) {
    // A failed query refuses the void as well: the frame shows the error.
    const Recordset shipped = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT invno FROM sodetail WHERE invno = ? AND qshp <> 0 LIMIT 1"), {key});
    // One line with a shipped quantity is enough to refuse, hence the LIMIT 1. A line whose qshp
    // is null does not count, since SQL's comparison with null is not true.
    if (shipped.eof())
        return false;
    information(QStringLiteral("Sales Order with a shipping history can't be voided! If you want "
                               "to cancel the remaining quantity for this Sales Order then click "
                               "'Cancel Order' button to cancel the Sales Order!"),
                this);
    return true;
}

bool so_frmso::refuseVoid(const QString& key) {
    {
        // The inner block ends the busy cursor before the deposit message can come up.
        BusyCursor busy;
        showscreen(key);
    }
    // An order no longer shown after the reload is refused here without a message, and the deposit
    // test is then skipped.
    return !recordShown() || unappliedDepositRefused(key);
}

QString so_frmso::postVoid(const QString& key, const QString& memo) {
    return desk::gServer->Update_SalesOrderVoid(key, memo, desk::gUserId);
}

void so_frmso::btnCancelOrder_Click() {
    if (!recordShown()) {
        Module1::showErrorMessage(2);
        return;
    }
    try {
        if (Dialogs::message(QStringLiteral("Cancel current Sales Order ?"),
                             QStringLiteral("Confirm Delete"), MsgIcon::Question, MsgButtons::YesNo,
                             MsgAnswer::No, this) != MsgAnswer::Yes)
            return;
        const QString key = txtUid->text().trimmed();
        {
            // The order is read again after the user's Yes, so the status and deposit tests below
            // judge the reloaded order and not what the screen held when the button was clicked.
            BusyCursor busy;
            showscreen(key);
        }
        if (!recordShown())
            return;
        // The status is recognised by the label's exact text, brackets and spaces included, so a
        // change to that wording has to be made here as well.
        if (lblStatus->text() == u"< COMPLETED >") {
            information(QStringLiteral("Cannot cancel the completed order!"), this);
            return;
        }
        if (lblStatus->text() == u"< CANCELED >") {
            information(QStringLiteral("Cannot cancel the canceled order!"), this);
            return;
        }
        // The deposit test runs first; the right is checked when no deposit stands in the way.
        if (unappliedDepositRefused(key) || !Module1::checkCachedRightShown(37, 0))
            return;
        // The server call is handed over as a function that receives the memo. It captures key by
        // reference, so it has to run before this method returns.
        cancelOrderUnderLock(QStringLiteral("so"), key, [&](const QString& memo) {
            return desk::gServer->Update_SalesOrderCancel(key, memo, desk::gUserId);
        });
    } catch (const std::exception& e) {
        // An exception from the reload, the checks or the server call ends here as a message.
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void so_frmso::printDocument() {
    desk::handToPrintProgram(QStringLiteral("SO"), orderPrintSection(), txtUid->text(), this);
}
