/*
 * Adapts the sales order form to pick tickets. Loading a ticket goes through so_frmso first and
 * then adds source order, freight, weight and a status line drawn from payflag; saving likewise
 * lets the base write its fields before the totals are set. Edit and void are both refused through
 * one check of payflag on the server. Postings go to the server's pick ticket calls, and printing
 * hands over the ticket's sales order.
 */
#include "desktop/so/so_frmPickticket.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentPrint.h"
#include "desktop/StockUpdateLock.h"
#include "desktop/so/OrderLineGrid.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

}  // namespace

// The policy is made by a static method, since it is needed before any part of this object exists.
so_frmPickticket::so_frmPickticket(QWidget* parent) : so_frmso(makePolicy(), parent) {}

void so_frmPickticket::fillFields(const Recordset& row) {
    // An invoiced ticket leaves the back-order heading as it stood.
    const QString column8 = fGrid->getText(solines::BackOrder, 0);
    // The heading is read before this call, so that it can be put back below whatever the base
    // does to the grid.
    so_frmso::fillFields(row);
    txtSourceSoNo->setText(row.text(u"srcsono"));
    // A null freight is shown as a zero amount.
    totFreight->setText(
        Module1::formatAmount(row.isNull(u"freight") ? 0.0 : row.toDouble(u"freight")));
    totFreightCopy->setText(totFreight->text());
    totWeight->setText(row.text(u"weight"));

    const int payflag = row.toInt(u"payflag");
    // Below 3 the ticket is open and 4 is voided; 3 and anything above 4 are shown as invoiced.
    if (payflag < 3) {
        lblStatus->setText(QStringLiteral("NEW PK. TICKET"));
        setColumn8Header(QStringLiteral("Bk Ord"));
    } else if (payflag == 4) {
        lblStatus->setText(QStringLiteral("< VOIDED >"));
        setColumn8Header(QStringLiteral("Cancel"));
    } else {
        lblStatus->setText(QStringLiteral("< INVOICED >"));
        setColumn8Header(column8);
        // The invoice is found by the ticket number it carries as its source. If there is none,
        // the plain "< INVOICED >" stays.
        const Recordset invoice = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT invno FROM soinv WHERE srcpickno = ?"), {row.text(u"invno")});
        if (invoice.hasField(u"invno") && !invoice.eof())
            lblStatus->setText(QStringLiteral("< INVOICE # : ") + invoice.text(u"invno") +
                               QStringLiteral(" >"));
    }
}

void so_frmPickticket::writeFields(Recordset& rs) {
    // The base goes first, so the freight, balance and total set below are the ones that remain in
    // the record.
    so_frmso::writeFields(rs);
    const Money amount = Money::fromDouble(Module1::controlValue(totSalesAmt));
    const Money tax = Money::fromDouble(Module1::controlValue(totTaxAmt));
    const Money dc = Money::fromDouble(Module1::controlValue(totDcAmt));
    const Money freight = Money::fromDouble(Module1::controlValue(totFreight));
    // For example 12.50 freight + 8.00 tax + 100.00 sales - 5.00 from totDcAmt = 115.50. Balance
    // and total get the same value, as a ticket has no prepayment to take off.
    const Money total = freight + tax + amount - dc;
    rs.setValue(u"freight", QVariant::fromValue(freight));
    rs.setValue(u"balance", QVariant::fromValue(total));
    rs.setValue(u"total", QVariant::fromValue(total));
    rs.setValue(u"srcsono", txtSourceSoNo->text());
}

QString so_frmPickticket::postDocument(QString& key, int mode, const Recordset& header,
                                       const Recordset& detail, int lastLineNo) {
    m_savedMode = mode;
    // The posting runs inside the stock lock helper, whose answer is returned as the answer of the
    // save.
    return stocklock::postUnderStockLock(this, false, true, [&] {
        return desk::gServer->Update_PickTicket(key, mode, header, detail, lastLineNo);
    });
}

// Calls DocumentForm directly and so passes over so_frmso's own step after a save.
void so_frmPickticket::recordSaved() {
    // The screen keeps the ticket as typed; there is no prepayment to hand on.
    DocumentForm::recordSaved();
}

// Asks the table and not the screen, so a ticket invoiced or voided since it was loaded is caught.
// A missing ticket is refused too. The verb completes the message, as in "Cannot void the voided
// Pickticket!".
bool so_frmPickticket::refusedByPayflag(const QString& key, const QString& verb) {
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT payflag FROM sopick WHERE invno = ?"), {key});
    if (!row.hasField(u"payflag") || row.eof()) {
        information(QStringLiteral("Cannot find the Pickticket # : ") + key, this);
        return true;
    }
    const int payflag = row.toInt(u"payflag");
    if (payflag == 3) {
        information(QStringLiteral("Cannot %1 the completed Pickticket!").arg(verb), this);
        return true;
    }
    if (payflag == 4) {
        information(QStringLiteral("Cannot %1 the voided Pickticket!").arg(verb), this);
        return true;
    }
    return false;
}

bool so_frmPickticket::refuseByState() {
    return refusedByPayflag(txtUid->text().trimmed(), QStringLiteral("edit"));
}

// Nothing is refused at this point; refuseVoid decides once the ticket has been loaded.
bool so_frmPickticket::refuseVoidAtOnce(const QString& key) {
    Q_UNUSED(key)
    return false;
}

bool so_frmPickticket::refuseVoid(const QString& key) {
    {
        // The block ends the busy cursor before refusedByPayflag can open a message.
        BusyCursor busy;
        showscreen(key);
    }
    // An invoiced ticket's quantities have left socut already; a voided one keeps its memo.
    return !recordShown() || refusedByPayflag(key, QStringLiteral("void"));
}

QString so_frmPickticket::postVoid(const QString& key, const QString& memo) {
    return desk::gServer->Update_PickTicketVoid(key, memo, desk::gUserId);
}

void so_frmPickticket::printDocument() {
    // The picking sheet program prints sales orders: it is handed the ticket's order.
    const QString ticket = txtUid->text().trimmed();
    // The order number is read from the stored ticket, so text on the screen that is not saved has
    // no effect on what is printed.
    const Recordset row = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT srcsono FROM sopick WHERE invno = ?"), {ticket});
    const QString order =
        row.hasField(u"srcsono") && !row.eof() ? row.text(u"srcsono").trimmed() : QString();
    // A missing ticket and a ticket without a source order both end here, and nothing is sent to
    // the print program.
    if (order.isEmpty()) {
        information(QStringLiteral("Cannot find the Pickticket # : ") + ticket, this);
        return;
    }
    desk::handToPrintProgram(QStringLiteral("PT"), QStringLiteral("SoPrint"), order, this);
}
