// The receipt received against a purchase order: the receiving case asked at Add, the order's
// open lines loaded into the new receipt, and the two check boxes of what came.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/Rights.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/po/PurchaseHeaderEntry.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// A null amount counts as zero, so it formats as a zero amount, and an order line with a null
// quantity is taken as having nothing open.
double number(const Recordset& row, QStringView field) {
    return row.isNull(field) ? 0.0 : row.toDouble(field);
}

QString today() {
    return Module1::formatDateText(Clock::today());
}

}  // namespace

// Add on a receipt first asks which case of receiving it is. Options 2 and 4 complete an existing
// receipt in Edit mode. The others lock the order, if one was named, and go through the base
// class's Add, during which newRecord picks up the case from m_receiving and showPoScreen loads
// the order.
void PurchaseForm::doadd() {
    if (!m_policy.isReceipt()) {
        DocumentForm::doadd();
        return;
    }
    if (!Module1::checkUserRight(documentDescriptor().rightId, QStringLiteral("add")))
        return;
    clearscreen();
    purchase::ReceivingChoice choice;
    {
        // The block ends the dialog's life before any record is touched; the choice is declared
        // outside it so that it outlasts the dialog.
        po_frmpoinvHeader dlg(this);
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        if (!dlg.dialogOK())
            return;
        choice = dlg.choice();
    }
    m_orderLinked = false;
    if (choice.option == 2 || choice.option == 4) {
        // The receipt entered before is finished: edited with what came now.
        showscreen(choice.receiptNo);
        if (!recordShown())
            return;
        btnEdit_Click();
        // btnEdit_Click returns nothing, so the mode tells whether editing began. Going on without
        // it would change the boxes of a record that is merely being viewed.
        if (mode() != Edit)
            return;
        // With this entry both goods and invoice have come, so both boxes are ticked and fixed.
        // The dialog's values are written afterwards, so they stand over any date that
        // ckItems_Click or ckInvoice_Click fills in.
        ckInvoice->setChecked(true);
        ckItems->setChecked(true);
        ckInvoice->setEnabled(false);
        ckItems->setEnabled(false);
        if (choice.option == 2) {
            meinvdate[4]->setText(choice.dateReceived);
        } else {
            txtCustPO->setText(choice.invoiceNo);
            meinvdate[0]->setText(choice.invoiceDate);
        }
        return;
    }
    // The order the receipt is made from stays this form's until the receipt is saved or
    // cancelled.
    if (!choice.orderNo.isEmpty()) {
        // An empty answer means the lock was granted; otherwise the answer is the message to show.
        // Table and key caption are those the order's own descriptor uses, with the receipt's form
        // caption beside them.
        const QString locked =
            desk::gServer->Sets_Lock(QStringLiteral("po"), QStringLiteral("Purchase Order No."),
                                     QStringLiteral("P/O Invoice Entry"), choice.orderNo, 1,
                                     desk::gWorkstation, desk::gUserId);
        if (!locked.isEmpty()) {
            information(locked, this);
            return;
        }
        // Set after the lock is granted, so an order refused above is not taken for one this form
        // holds.
        m_sourceLocked = true;
    }
    // The case is there just for the length of the base call. Resetting it keeps a later newRecord
    // from applying an old choice.
    m_receiving = choice;
    DocumentForm::doadd();
    m_receiving = {};
    // An Add that did not start must not go on holding the order. lockSource is given no order
    // number, so the number is put back into its box first, and the screen is cleared last.
    if (mode() != Add) {
        if (txtSoNo->text().isEmpty())
            txtSoNo->setText(choice.orderNo);
        lockSource(2);
        clearscreen();
    }
}

// The base class prepares the empty record first and the receiving case is laid over it. A
// negative option means no case was chosen, and the record stays as the base left it.
void PurchaseForm::newRecord() {
    DocumentForm::newRecord();
    if (!m_policy.isReceipt() || m_receiving.option < 0)
        return;
    const purchase::ReceivingChoice& c = m_receiving;
    if (!c.orderNo.isEmpty())
        showPoScreen(c.orderNo, c.option);
    txtSoNo->setText(c.orderNo);
    // What came is fixed by the case.
    ckInvoice->setChecked(c.option != 3);
    // Option 1 unticks the items, option 3 unticks the invoice, and any other value ticks both.
    // The date received below follows the same test, so it is filled exactly when the items are
    // ticked.
    ckItems->setChecked(c.option != 1);
    ckInvoice->setEnabled(false);
    ckItems->setEnabled(false);
    if (c.option != 1)
        meinvdate[4]->setText(today());
    else
        meinvdate[4]->clear();
    if (c.option != 3)
        txtCustPO->setText(c.invoiceNo);
    // An order loaded by showPoScreen has already filled box 0 and reckoned the other two from its
    // terms. Without this test those dates would be overwritten with today.
    if (meinvdate[0]->text().isEmpty())
        for (int i = 0; i < 3; ++i)
            meinvdate[i]->setText(today());
}

// Fills the new receipt from the order: header, dates, totals, deposit, then the open lines. When
// the order is not found it returns false before any box is changed.
bool PurchaseForm::showPoScreen(const QString& orderNo, int option) {
    Q_UNUSED(option)
    const Recordset order =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT * FROM po WHERE invno = ?"), {orderNo});
    if (!order.hasField(u"invno") || order.eof()) {
        information(
            QStringLiteral("Purchase Order No. : ") + orderNo + QStringLiteral(" not found!"),
            this);
        return false;
    }
    txtSoNo->setText(order.text(u"invno"));
    txtVendNo->setText(order.text(u"custno"));
    txtVendName->setText(order.text(u"badressname"));
    const char* const billColumns[6] = {"baddress1", "baddress2", "bcity",
                                        "bstate",    "bzip",      "bcountry"};
    const char* const shipColumns[6] = {"saddress1", "saddress2", "scity",
                                        "sstate",    "szip",      "scountry"};
    // The column names stand in the same order as the bill and ship boxes, so one index serves all
    // four arrays.
    for (int i = 0; i < 6; ++i) {
        bill[i]->setText(order.text(QString::fromLatin1(billColumns[i])));
        ship[i]->setText(order.text(QString::fromLatin1(shipColumns[i])));
    }
    // The invoice is dated today; its due and discount dates follow the order's terms.
    const QDate invoiceDate = Clock::today();
    meinvdate[0]->setText(Module1::formatDateText(invoiceDate));
    const QString terms = order.text(u"terms");
    const Recordset days = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT tdays, ddays FROM terms WHERE uid = ?"), {terms});
    // The days are added to the invoice date: with tdays 30 and ddays 10, an invoice of 1 June
    // falls due on 1 July and has its discount date on 11 June. An unknown code does not stop the
    // loading; both dates then equal the invoice date.
    if (days.hasField(u"tdays") && !days.eof()) {
        meinvdate[1]->setText(Module1::formatDateText(
            invoiceDate.addDays(qint64(Module1::toNumber(days.value(u"tdays"))))));
        meinvdate[2]->setText(Module1::formatDateText(
            invoiceDate.addDays(qint64(Module1::toNumber(days.value(u"ddays"))))));
    } else {
        information(QStringLiteral("Term Code : ") + terms +
                        QStringLiteral(" not found! Due date and Discount date will be defaulted "
                                       "to Today!"),
                    this);
        meinvdate[1]->setText(meinvdate[0]->text());
        meinvdate[2]->setText(meinvdate[0]->text());
    }
    totDcAmt->setText(Module1::formatAmount(number(order, u"dc")));
    totDcAmtCopy->setText(totDcAmt->text());
    const QString entered = order.text(u"dcamtentered");
    totDcAmtEntered->setText(entered.isEmpty() ? QStringLiteral("N") : entered);
    totDcRate->setText(NumberFormat::format(number(order, u"tdcpercent"), u"######.00"));
    totTotAmt->setText(Module1::formatAmount(number(order, u"total")));
    totFreight->setText(Module1::formatAmount(number(order, u"freight")));
    cmbShipTo->setEditText(order.text(u"sadressname"));
    txtMemo->setText(order.text(u"memo"));
    txtTerms->setText(terms);
    txtSalesRep->setText(order.text(u"salesman"));
    showPurchaserName();
    txtShipVia->setText(order.text(u"shipvia"));
    const int ordtype = order.toInt(u"ordtype");
    // A type outside the list shows the first entry. That correction is for the box alone; the
    // quantity column below is still chosen by ordtype itself.
    cmbOrderType->setCurrentIndex(ordtype >= 0 && ordtype < cmbOrderType->count() ? ordtype : 0);
    txtCustPO->setText(order.text(u"custpo"));
    txtFob->setText(order.text(u"fob"));
    txtRemark->setPlainText(
        order.text(u"remark").replace(QLatin1String("\r\n"), QLatin1String("\n")));

    // The order's own prepayment, then the first open vendor deposit on it.
    const double prepayment = Module1::toNumber(order.value(u"prepayment"));
    totPrepayAmt->setText(prepayment != 0 ? Module1::formatAmount(prepayment) : QString());
    totUnappliedAmount->setText(
        prepayment != 0 ? Module1::formatAmount(number(order, u"prepaymentremain")) : QString());
    lblUnappliedAmount->setVisible(prepayment != 0);
    totUnappliedAmount->setVisible(prepayment != 0);
    auto* depositNo = findChild<QLineEdit*>(QStringLiteral("txtSourceDepositNo"));
    // Just the first row is used, so of several open deposits the one with the earliest payment
    // date is shown, and transnum settles equal dates.
    const Recordset deposit = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnum, unappliedamount FROM apcheck WHERE sono = ? AND "
                       "unappliedamount > 0 ORDER BY paymentdate, transnum"),
        {orderNo});
    const bool open = deposit.hasField(u"transnum") && !deposit.eof();
    depositNo->setText(open ? deposit.text(u"transnum") : QString());
    totPrepayAmt->setText(open ? Module1::formatAmount(number(deposit, u"unappliedamount"))
                               : QStringLiteral(".00"));
    lblPrepayAmt->setVisible(open);
    totPrepayAmt->setVisible(open);

    // Every line still open, nothing received yet: the whole open quantity stands back ordered.
    Recordset lines = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM podetail WHERE invno = ? ORDER BY linenum"), {orderNo});
    // Empties the grid before the query result is looked at, so rows of an earlier document cannot
    // remain when there are no lines.
    fGrid->setMaxRows(0);
    if (lines.hasField(u"autonum")) {
        for (; !lines.eof(); lines.moveNext()) {
            // Type 0 takes the open quantity from qord, other types from qbord. An open quantity
            // of 10 gives 10 in column 6, 0 in column 7 and 10 in column 8; a line with zero or
            // less is left out.
            const double open = ordtype == 0 ? number(lines, u"qord") : number(lines, u"qbord");
            if (open <= 0)
                continue;
            // Rows count from 1 and are added as needed, so a skipped line leaves no gap and the
            // row can differ from the order's linenum.
            const int r = fGrid->maxRows() + 1;
            fGrid->setMaxRows(r);
            // Writes into the row just added. Column 23 takes the podetail autonum, which ties the
            // receipt line to its order line and must not be lost when columns are moved.
            auto set = [&](int c, const QString& text) { fGrid->setText(c, r, text); };
            const QString quantity = NumberFormat::format(open, u"");
            set(1, lines.text(u"itemno"));
            set(2, lines.text(u"description"));
            set(3, lines.text(u"rowtext"));
            set(4, lines.text(u"coltext"));
            set(6, quantity);
            set(7, QStringLiteral("0"));
            set(8, quantity);
            set(9, lines.text(u"um"));
            set(10, Module1::formatUnitCost(number(lines, u"unit")));
            set(11, Module1::formatUnitCost(0));
            set(18, lines.text(u"itype"));
            set(19, NumberFormat::format(number(lines, u"actualqty"), u""));
            set(21, QString());
            set(23, lines.text(u"autonum"));
        }
    }
    totTotQty->setText(QStringLiteral("0"));
    // Set at the very end, so a load that stopped early leaves the false that doadd put there.
    m_orderLinked = true;
    return true;
}

// In View mode the stored date must stay as it is. Otherwise unticking empties the date received,
// and ticking fills in today just when the box is empty, so a date already typed is kept.
void PurchaseForm::ckItems_Click() {
    if (mode() == View)
        return;
    if (!ckItems->isChecked())
        meinvdate[4]->clear();
    else if (meinvdate[4]->text().isEmpty())
        meinvdate[4]->setText(today());
}

void PurchaseForm::ckInvoice_Click() {
    if (mode() == View)
        return;
    if (!ckInvoice->isChecked()) {
        txtCustPO->clear();
        meinvdate[3]->clear();
    }
    // The first three dates return to today whether the box was ticked or unticked. With the
    // invoice ticked, the terms are then checked again, which dates boxes 1 and 2 from the terms'
    // days; that needs the invoice date in box 0 first.
    for (int i = 0; i < 3; ++i)
        meinvdate[i]->setText(today());
    if (ckInvoice->isChecked())
        m_header->codeLeft(0);
}
