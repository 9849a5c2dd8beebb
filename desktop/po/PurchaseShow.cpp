// Showing a stored purchase document: its status, its header in the boxes, its lines in the
// grid and the figures over them. A debit memo is stored negative and shown positive.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/so/OrderFigures.h"
#include "desktop/so/OrderLineGrid.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using purchase::Kind;

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Null counts as 0 here, so the figures need no test of their own; use isNull where an empty box
// must differ from 0.
double number(const Recordset& row, QStringView field) {
    return row.isNull(field) ? 0.0 : row.toDouble(field);
}

// A date column that holds no date (Null, or text that is none) shows an empty box.
QString dateText(const Recordset& row, QStringView field) {
    const QDate d = row.isNull(field) ? QDate() : row.date(field);
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

QString general(double value) {
    // Negating a memo's zero quantity gives -0.0, which compares equal to 0 and is replaced by
    // plain 0.0 so that no minus sign can show.
    return NumberFormat::format(value == 0 ? 0.0 : value, u"");
}

}  // namespace

namespace purchase {

// Each kind reads different arguments: an order payflag and ordtype, a receipt and a memo just the
// balance.
QString statusText(Kind kind, int payflag, int ordtype, double balance) {
    switch (kind) {
        case Kind::Order:
            // Below 3 the order is open and ordtype picks the text. From 3 up, 4 means canceled
            // and other values completed, which includes the 3 that writeFields stores for a drop
            // shipment.
            if (payflag < 3)
                return ordtype == 0 ? QStringLiteral("NEW ORDER") : QStringLiteral("BACK ORDER");
            return payflag == 4 ? QStringLiteral("< CANCELED >") : QStringLiteral("< COMPLETED >");
        case Kind::Receipt:
            return QStringLiteral("Balance : ") + Module1::formatAmount(balance);
        case Kind::DebitMemo:
            // A memo's balance is stored negative, so -50 is shown as 50 unapplied. At 0 nothing
            // is left to apply.
            return balance != 0 ? QStringLiteral("Unapplied $ : ") + Module1::formatAmount(-balance)
                                : QStringLiteral("< COMPLETED >");
    }
    return {};
}

// Returns the message that sends the user to the right form, or an empty text when this form may
// show the row. Orders are never refused.
QString kindRefusal(Kind kind, const QString& type, int apInvFlag, const QString& number) {
    if (kind == Kind::DebitMemo && apInvFlag == 1)
        return QStringLiteral("Selected Debit Memo No. : ") + number +
               QStringLiteral(
                   " was issued from the A/R Debit Memo Entry. You should view the "
                   "Debit Memo in the A/R Debit Memo Entry!");
    if (kind != Kind::Receipt)
        return {};
    // Tested before the wider condition below, which would also catch this type and name the wrong
    // form.
    if (type.trimmed().compare(u"D/M", Qt::CaseInsensitive) == 0)
        return QStringLiteral("Selected No. : ") + number +
               QStringLiteral(
                   " is a Debit Memo. You should view it in the Purchase Debit Memo "
                   "Entry!");
    // A receipt must be of type INV, in either case and with blanks around it ignored, and must
    // not carry the flag. An empty type is refused too.
    if (apInvFlag == 1 || type.trimmed().compare(u"INV", Qt::CaseInsensitive) != 0)
        return QStringLiteral("Selected No. : ") + number +
               QStringLiteral(
                   " was issued from the A/P Invoice Entry. You should view it in the "
                   "A/P Invoice Entry!");
    return {};
}

}  // namespace purchase

// A receipt is looked up without regard to its type, so a number that belongs to another form is
// found and can be explained instead of seeming not to exist.
Recordset PurchaseForm::findRecord(const QString& key) {
    if (!m_policy.isReceipt())
        return DocumentForm::findRecord(key);
    // Any row by its number: refuseShown names the form that shows another kind.
    return desk::gServer->Get_sqlResult(QStringLiteral("SELECT * FROM poinv WHERE invno = ?"),
                                        {key});
}

bool PurchaseForm::refuseShown(const Recordset& row) {
    if (m_policy.isOrder())
        return false;
    // A missing column falls back to an empty type or flag 0. For a receipt the empty type leads
    // to a refusal; for a memo flag 0 lets the row through.
    const QString refusal = purchase::kindRefusal(
        m_policy.kind, row.hasField(u"type") ? row.text(u"type") : QString(),
        row.hasField(u"apinvflag") && !row.isNull(u"apinvflag") ? row.toInt(u"apinvflag") : 0,
        row.text(u"invno"));
    if (refusal.isEmpty())
        return false;
    information(refusal, this);
    return true;
}

QString PurchaseForm::statusOf(const Recordset& row) const {
    return purchase::statusText(m_policy.kind, row.toInt(u"payflag"), row.toInt(u"ordtype"),
                                number(row, u"balance"));
}

// Fills the boxes from the stored row and then the grid. The order matters: showLines reads the
// order type and the drop shipment box, so both must be set from this row before it runs.
void PurchaseForm::fillFields(const Recordset& row) {
    const bool memo = m_policy.isDebitMemo();
    // Applied to amount, total and freight, which a memo stores negative. A stored total of -105
    // appears as 105.
    const double sign = memo ? -1 : 1;
    const int ordtype = row.toInt(u"ordtype");
    const double balance = number(row, u"balance");
    lblStatus->setText(statusOf(row));
    if (m_policy.isOrder()) {
        const int payflag = row.toInt(u"payflag");
        // A completed order keeps the heading the order before it left.
        if (payflag < 3)
            fGrid->setText(solines::BackOrder, 0, QStringLiteral("Bk Ord"));
        else if (payflag == 4)
            fGrid->setText(solines::BackOrder, 0, QStringLiteral("Cancel"));
    }

    // Some forms of this class have no such box, hence the test, which returns for the other
    // optional widgets below.
    if (txtSoNo)
        txtSoNo->setText(row.text(u"sono"));
    txtVendNo->setText(row.text(u"custno"));
    txtVendName->setText(row.text(u"badressname"));
    const char* const billColumns[6] = {"baddress1", "baddress2", "bcity",
                                        "bstate",    "bzip",      "bcountry"};
    const char* const shipColumns[6] = {"saddress1", "saddress2", "scity",
                                        "sstate",    "szip",      "scountry"};
    for (int i = 0; i < 6; ++i) {
        bill[i]->setText(row.text(QString::fromLatin1(billColumns[i])));
        ship[i]->setText(row.text(QString::fromLatin1(shipColumns[i])));
    }
    cmbShipTo->setEditText(row.text(u"sadressname"));
    QStringList dates;
    switch (m_policy.kind) {
        case Kind::Order:
            dates = {QStringLiteral("invdate"), QStringLiteral("orddate"),
                     QStringLiteral("canceldate")};
            break;
        case Kind::Receipt:
            dates = {QStringLiteral("invdate"), QStringLiteral("duedate"), QStringLiteral("dcdate"),
                     QStringLiteral("eta"), QStringLiteral("datereceived")};
            break;
        case Kind::DebitMemo:
            dates = {QStringLiteral("invdate"), QStringLiteral("orddate"),
                     QStringLiteral("duedate"), QStringLiteral("dcdate")};
            break;
    }
    // Bounded by both lists, so names beyond the form's boxes are ignored. A column the row lacks
    // empties its box, which keeps a date of the document shown before from staying.
    for (int i = 0; i < dates.size() && i < meinvdate.size(); ++i)
        meinvdate[i]->setText(row.hasField(dates[i]) ? dateText(row, dates[i]) : QString());

    if (!m_policy.isOrder()) {
        const double amount = sign * number(row, u"amount");
        totSalesAmt->setText(memo ? Module1::formatAmount(amount)
                                  : Module1::formatUnitCost(amount));
    }
    // No sign here: writeFields stores the discount positive for memos as well.
    totDcAmt->setText(Module1::formatAmount(number(row, u"dc")));
    totDcAmtCopy->setText(totDcAmt->text());
    const QString entered = row.text(u"dcamtentered");
    // An empty column reads as N, so the box never stays blank and the next save writes N back.
    totDcAmtEntered->setText(entered.isEmpty() ? QStringLiteral("N") : entered);
    // Null gives an empty box, which keeps a rate that was never stored apart from one of 0.
    totDcRate->setText(row.isNull(u"tdcpercent")
                           ? QString()
                           : NumberFormat::format(row.toDouble(u"tdcpercent"), u"######.00"));
    totTotAmt->setText(Module1::formatAmount(sign * number(row, u"total")));
    totFreight->setText(Module1::formatAmount(sign * number(row, u"freight")));
    if (totFreightCopy)
        totFreightCopy->setText(totFreight->text());

    txtMemo->setText(row.text(u"memo"));
    txtTerms->setText(row.text(u"terms"));
    txtShipVia->setText(row.text(u"shipvia"));
    txtSalesRep->setText(row.text(u"salesman"));
    showPurchaserName();
    // A type outside the list selects nothing, which showLines then treats as not a back order.
    cmbOrderType->setCurrentIndex(ordtype >= 0 && ordtype < cmbOrderType->count() ? ordtype : -1);
    showOrderStatus(row.toInt(u"ordstatus"));
    txtCustPO->setText(row.text(u"custpo"));
    txtFob->setText(row.text(u"fob"));
    // Undoes the line ends that writeFields stores, so a remark loaded and saved again keeps its
    // text.
    txtRemark->setPlainText(
        row.text(u"remark").replace(QLatin1String("\r\n"), QLatin1String("\n")));
    // This label is the source of the stamp that writeFields sends on Edit, so it must be
    // refreshed with each document shown.
    if (lblVersionStamp)
        lblVersionStamp->setText(row.isNull(u"versionstamp") ? QString()
                                                             : row.text(u"versionstamp"));

    if (m_policy.isOrder()) {
        const double prepayment = Module1::toNumber(row.value(u"prepayment"));
        // Without a prepayment the boxes are emptied as well as hidden, so no figure of an earlier
        // order remains in them.
        const bool shown = prepayment != 0;
        totPrepayAmt->setText(shown ? Module1::formatAmount(prepayment) : QString());
        totUnappliedAmount->setText(shown ? Module1::formatAmount(number(row, u"prepaymentremain"))
                                          : QString());
        for (QWidget* w : std::initializer_list<QWidget*>{totPrepayAmt, lblPrepayAmt,
                                                          totUnappliedAmount, lblUnappliedAmount})
            w->setVisible(shown);
    } else if (m_policy.isReceipt()) {
        // Receipts show no unapplied amount. The boxes are cleared too, since they may hold text
        // from before.
        totPrepayAmt->clear();
        totUnappliedAmount->clear();
        totUnappliedAmount->hide();
        lblUnappliedAmount->hide();
    } else {
        // These widgets are found by object name and used directly, so a name changed where the
        // panel is built has to be changed here too.
        auto* unapplied = unappliedPanel->findChild<QLabel*>(QStringLiteral("lblUnappliedAmount"));
        unapplied->setText(Module1::formatAmount(-balance));
        // Applying needs something left to apply, so a balance of 0 disables the button, while the
        // applied payments can be viewed at any balance.
        unappliedPanel->findChild<QPushButton*>(QStringLiteral("btnApplyPayment"))
            ->setEnabled(balance != 0);
        unappliedPanel->findChild<QPushButton*>(QStringLiteral("btnViewApplied"))->setEnabled(true);
        setUnappliedShown(true);
    }
    showLines(row.text(u"invno"));
    if (btnCancelOrder)
        btnCancelOrder->setEnabled(true);
}

// The reverse of the status choice in writeFields, with the same codes for each kind.
void PurchaseForm::showOrderStatus(int status) {
    switch (m_policy.kind) {
        case Kind::Order:
            // A drop shipment is an open order with its box ticked.
            cmbOrderStatus->setCurrentIndex(status == 3 ? 1
                                            : status >= 0 && status < cmbOrderStatus->count()
                                                ? status
                                                : -1);
            // Set on every order, so an order that is no drop shipment also clears a tick left by
            // the one before.
            CkDropShip->setChecked(status == 3);
            break;
        case Kind::Receipt:
            // Status 0 ticks both boxes, 1 the invoice alone, 2 the items alone. Any other value
            // leaves the ticks as they are.
            if (status >= 0 && status <= 2) {
                ckInvoice->setChecked(status != 2);
                ckItems->setChecked(status != 1);
            }
            break;
        case Kind::DebitMemo:
            for (int i = 0; i < 4; ++i)
                OptionApply[i]->setChecked(i == status);
            // For such a status the loop above ticked nothing, but Qt ignores unticking the
            // checked button of an exclusive group, so an earlier memo's choice would remain.
            if (status < 0 || status > 3) {
                // An exclusive group keeps one ticked: untick them all at once.
                for (QRadioButton* o : OptionApply)
                    o->setAutoExclusive(false);
                for (QRadioButton* o : OptionApply) {
                    o->setChecked(false);
                    o->setAutoExclusive(true);
                }
            }
            break;
    }
}

void PurchaseForm::showPurchaserName() {
    // Cleared first, so an empty or unknown purchaser does not keep the name of the last one.
    lblSalesRepName->clear();
    const QString rep = txtSalesRep->text().trimmed();
    if (rep.isEmpty())
        return;
    const Recordset name = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uname FROM employee WHERE uid = ?"), {rep});
    if (!name.eof() && name.hasField(u"uname"))
        lblSalesRepName->setText(name.text(u"uname"));
}

// Replaces the grid with the stored lines and works out the figures from the grid's cells, not
// from the record set.
void PurchaseForm::showLines(const QString& documentNo) {
    const bool memo = m_policy.isDebitMemo();
    const QString select = QStringLiteral("SELECT * FROM %1 WHERE invno = ? ORDER BY %2")
                               .arg(documentDescriptor().lineTable,
                                    memo ? QStringLiteral("autonum") : QStringLiteral("linenum"));
    const Recordset lines = desk::gServer->Get_sqlResult(select, {documentNo});
    // Drawing is off while rows are filled, to avoid a repaint for each cell. Any way out added
    // before it is switched on again must restore it, or the grid stays frozen.
    fGrid->sheet().setRedraw(false);
    fGrid->setMaxRows(0);
    // A result without this column counts as no lines, and the grid stays at the 0 rows set above.
    if (lines.hasField(u"autonum")) {
        // The result is const and stepping through it moves its position, so the loop works on a
        // copy.
        Recordset rows = lines;
        fGrid->setMaxRows(rows.recordCount());
        int r = 0;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            // Grid rows count from 1. Column 20 keeps the autonum that writeDetail sends back, and
            // column 21, its editflag on Edit, starts empty on each loaded line.
            ++r;
            auto set = [&](int c, const QString& text) { fGrid->setText(c, r, text); };
            auto qty = [&](QStringView f) { return general(number(rows, f)); };
            set(1, rows.text(u"itemno"));
            set(2, rows.text(u"description"));
            set(3, rows.text(u"rowtext"));
            set(4, rows.text(u"coltext"));
            if (memo) {
                // One stored quantity fills both the ordered and the shipped column: -4 is shown
                // as 4 in each, with 0 on back order. The unit cost was never negated and is shown
                // as stored.
                const QString returned = general(-number(rows, u"qshp"));
                set(6, returned);
                set(7, returned);
                set(8, QStringLiteral("0"));
                set(10, Module1::formatAmount(number(rows, u"unit")));
                set(11, Module1::formatAmount(-number(rows, u"extended")));
            } else {
                set(6, qty(u"qord"));
                set(7, qty(u"qshp"));
                set(8, qty(u"qbord"));
                set(10, Module1::formatUnitCost(number(rows, u"unit")));
                set(11, Module1::formatUnitCost(number(rows, u"extended")));
            }
            set(9, rows.text(u"um"));
            set(18, rows.text(u"itype"));
            set(19, qty(u"actualqty"));
            set(20, rows.text(u"autonum"));
            set(21, QString());
        }
    }
    fGrid->sheet().setRedraw(true);

    // Index 1 is the back order type. It is read from the box, which fillFields has already set
    // from this document.
    const bool backOrder = m_policy.isOrder() && cmbOrderType->currentIndex() == 1;
    QList<sofigures::LineCells> cells;
    cells.reserve(fGrid->maxRows());
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        cells << solines::cellsOf(*fGrid, r);
    const sofigures::OrderTotals t = sofigures::shownTotals(cells, backOrder, !m_policy.isOrder());
    // One unreadable line stops the figures: the message names the first such line, and the boxes
    // below are not written.
    if (!t.badRows.isEmpty()) {
        information(QStringLiteral("Number Error ! Line # : %1 Check the line in Line Items Tab "
                                   "then try again!")
                        .arg(t.badRows.first()),
                    this);
        return;
    }
    if (m_policy.isOrder()) {
        txtTotalOrder->setText(Module1::formatAmount(t.totalOrder.toDouble()));
        panelOrderStatus->findChild<QLineEdit*>(QStringLiteral("txtTotalShipped"))
            ->setText(Module1::formatAmount(t.totalShipped.toDouble()));
        // A drop shipment shows 0 remaining whatever its lines add up to. This reads the tick that
        // showOrderStatus has just set.
        panelOrderStatus->findChild<QLineEdit*>(QStringLiteral("txtTotalRemained"))
            ->setText(
                Module1::formatAmount(CkDropShip->isChecked() ? 0.0 : t.totalRemained.toDouble()));
        // A stored order shows its shipped and remaining figures in this panel, which takes the
        // place of the plain order total.
        panelOrderStatus->show();
        panelOrderTotal->hide();
    }
    // Shown without decimals, so a total quantity with a fraction appears rounded.
    totTotQty->setText(QString::number(t.quantity, 'f', 0));
}
