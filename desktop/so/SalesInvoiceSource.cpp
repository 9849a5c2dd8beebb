// A new invoice made from a sales order and a new credit memo made from a sales invoice: the
// source number typed or picked, the source's lock, its header, totals and lines copied, the
// order's oldest open deposit offered, and the customer fixed.
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/LookupSource.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/CustomerMemoPopup.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "desktop/LookupDispatch.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/OrderTotalsEntry.h"
#include "desktop/so/SalesInvoiceForm.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/grid/SpreadGrid.h"

namespace {

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// Only a Yes answer gives true; whatever else the box returns counts as No.
bool yes(const QString& text, const QString& heading, QWidget* parent) {
    return Dialogs::message(text, heading, MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::Yes,
                            parent) == MsgAnswer::Yes;
}

// A null quantity stays apart from a quantity of 0, so that soinvrules::openOrderQuantity can tell
// "nothing stored" from "stored as zero". Where that difference does not matter, number() below is
// used and null reads as 0.
std::optional<double> quantity(const Recordset& row, QStringView field) {
    if (row.isNull(field))
        return std::nullopt;
    return row.toDouble(field);
}

double number(const Recordset& row, QStringView field) {
    return row.isNull(field) ? 0.0 : row.toDouble(field);
}

QString amountOf(const Recordset& row, QStringView field) {
    return Module1::formatAmount(number(row, field));
}

QString rateOf(const Recordset& row, QStringView field) {
    return NumberFormat::format(number(row, field), u"######.00");
}

QString today() {
    return Module1::formatDateText(Clock::today());
}

// Leaving for another window (a message box) is not leaving the box.
bool leftTheBox(const QEvent* event) {
    // The cast holds only for focus events, so the caller has to test the event type first.
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

}  // namespace

// F2 in the source box opens the picker and is swallowed in every mode, so the base class does not
// see it. Leaving the box is only noted here: the event still goes on to the base class, and the
// number is looked at afterwards.
bool SalesInvoiceForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtSoNo) {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_F2) {
            if (mode() == Add || mode() == Edit)
                btnSelectSalesOrder_Click();
            return true;
        }
        // A zero timer lets Qt finish moving the focus before the handler runs. The handler may
        // show message boxes, disable this box and set the focus elsewhere, which would interfere
        // with a focus change still under way.
        if (event->type() == QEvent::FocusOut && leftTheBox(event))
            QTimer::singleShot(0, this, &SalesInvoiceForm::txtSoNo_LostFocus);
    }
    return DocumentForm::eventFilter(watched, event);
}

// --- the source number ------------------------------------------------------------------------

void SalesInvoiceForm::txtSoNo_LostFocus() {
    Focus::unhighlight(txtSoNo);
    // Since the call was queued, the form may have changed in the meantime. An open search has the
    // number in hand already, and a disabled box means that a source was taken, so going on would
    // load it a second time.
    if (desk::gSearchOpen || mode() != Add || !txtSoNo->isEnabled())
        return;
    const QString number = txtSoNo->text().trimmed();
    // Leaving the box empty is allowed: the invoice is then simply not linked to an order, and
    // nothing is loaded.
    if (number.isEmpty()) {
        m_orderLinked = false;
        return;
    }
    takeSource(number, true);
}

// Lets the user pick the source from a list: sales invoices for a credit memo, built with the
// customer number now on the form, or sales orders for an invoice. The picked number then takes
// the same path as a typed one, through takeSource.
void SalesInvoiceForm::btnSelectSalesOrder_Click() {
    if (mode() != Add || !btnSelectSalesOrder->isEnabled())
        return;
    const bool cm = m_policy.creditMemo;
    QString picked;
    try {
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), this);
        if (cm) {
            dlg.set_InitialArgument(SalesInvoicePolicy::sourceInvoicePicker(txtCustNo->text()));
            if (auto* all = dlg.findChild<QWidget*>(QStringLiteral("btnShowAll")))
                all->hide();
            // Rows fetched later are listed above the earlier ones.
            dlg.set_OptionalArgument(QStringLiteral("True"));
        } else {
            // The child widgets are found by name and each is tested, so a picker without one of
            // them still opens.
            if (auto* arrows = dlg.findChild<QWidget*>(QStringLiteral("arwPanel")))
                arrows->setEnabled(false);
            dlg.set_InitialArgument(SalesInvoicePolicy::orderPicker());
            if (auto* all = dlg.findChild<QWidget*>(QStringLiteral("btnShowAll")))
                all->setEnabled(false);
            if (auto* sort = dlg.findChild<QWidget*>(QStringLiteral("btnSort")))
                sort->setVisible(true);
        }
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        // After a cancelled picker an invoice loses its order link, and the cursor returns to the
        // number box. A credit memo does not use the link, so its flag is left alone.
        if (!dlg.dialogOK()) {
            if (!cm)
                m_orderLinked = false;
            txtSoNo->setFocus();
            return;
        }
        // The number is copied out because the dialog is destroyed at the end of the try block.
        // The load below runs after that, with the picker gone and outside this catch.
        picked = dlg.dialogText();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    Focus::unhighlight(txtSoNo);
    takeSource(picked, false);
}

// Common end of both ways to name a source. loadFromSource is given the number and the function
// that does the load; that function closes the number box and its button before it reads anything,
// and a refused load opens them again through sourceGivenUp. The customer is fixed and the link
// set only after a load that succeeded.
bool SalesInvoiceForm::takeSource(const QString& number, bool typed) {
    const bool cm = m_policy.creditMemo;
    const bool loaded = loadFromSource(number, [this, cm](const QString& key) {
        txtSoNo->setEnabled(false);
        btnSelectSalesOrder->setEnabled(false);
        return cm ? LoadInvoiceIntoCreditMemo(key) : LoadSalesOrderIntoInvoice(key);
    });
    if (!loaded)
        return false;
    // Both loads have put the stored number in the box by now; after typing it is shown in
    // capitals, while a picked number stays as stored.
    if (typed)
        txtSoNo->setText(txtSoNo->text().toUpper());
    // The document stays the source's customer's.
    txtCustNo->setEnabled(false);
    btnSelectCustomer->setEnabled(false);
    // The two buttons are named btnbrowseCust(0) and btnbrowseCust(1), parentheses included.
    for (int i = 0; i < 2; ++i)
        if (auto* b = findChild<QPushButton*>(QStringLiteral("btnbrowseCust(%1)").arg(i)))
            b->setEnabled(false);
    if (!cm && mode() == Add)
        m_orderLinked = true;
    // The number box was disabled during the load, so the cursor needs a new place: the first date
    // on a credit memo, the ship-to on an invoice. If that box is disabled the focus is left where
    // it is.
    QWidget* next = cm ? static_cast<QWidget*>(meinvdate[0]) : cmbShipTo;
    if (next->isEnabled())
        next->setFocus();
    return true;
}

// Takes back what takeSource's load function did to the number box and button. The box is enabled
// before it gets the focus, because Qt gives none to a disabled widget, and the first page is
// brought up before that too.
void SalesInvoiceForm::sourceGivenUp() {
    txtSoNo->clear();
    txtSoNo->setEnabled(true);
    btnSelectSalesOrder->setEnabled(true);
    bkTab->setCurrentIndex(0);
    txtSoNo->setFocus();
}

// --- the loads --------------------------------------------------------------------------------

void SalesInvoiceForm::copySourceHeader(const Recordset& src) {
    // These fields have the same names in an order and in an invoice, so one copy serves both
    // loads. Bill-to, dates and totals are treated differently by the two and stay with the
    // callers.
    cmbShipTo->setEditText(src.text(u"sadressname"));
    txtShipToAddress1->setText(src.text(u"saddress1"));
    txtShipToAddress2->setText(src.text(u"saddress2"));
    txtShipToCity->setText(src.text(u"scity"));
    txtShipToState->setText(src.text(u"sstate"));
    txtShipToZip->setText(src.text(u"szip"));
    txtShipToCountry->setText(src.text(u"scountry"));
    txtMemo->setText(src.text(u"memo"));
    desk::putStored(txtTerms, src.text(u"terms"));
    desk::putStored(txtSalesRep, src.text(u"salesman"));
    m_header->codeLeft(1);
    // findText gives -1 for a value that is not in the list, which leaves the box with nothing
    // selected.
    cmbHF->setCurrentIndex(cmbHF->findText(src.text(u"housefactor")));
    totTaxRate->setText(rateOf(src, u"taxrate"));
    totCommRate->setText(rateOf(src, u"commission"));
    txtFob->setText(src.text(u"fob"));
    // The remark may be stored with CR LF line ends; the box is given single LF ones.
    txtRemark->setPlainText(
        src.text(u"remark").replace(QLatin1String("\r\n"), QLatin1String("\n")));
    txtTypeRef->setText(src.text(u"ordtyperef"));
    // The price group follows the type reference just copied from the source, so this line has to
    // come after the one above.
    m_priceGroup = txtTypeRef->text();
    txtCreditRef->setText(src.text(u"ordstatusref"));
    txtDept->setText(src.text(u"deptcode"));
    showSplit(src);
}

// Fills a new invoice from an order. The order and then its customer are checked first, and either
// refusal calls sourceGivenUp and returns false before any of the order's own fields are put on
// the form.
bool SalesInvoiceForm::LoadSalesOrderIntoInvoice(const QString& orderNo) {
    const Recordset so =
        desk::gServer->Get_sqlResult(QStringLiteral("SELECT * FROM so WHERE invno = ?"), {orderNo});
    // A result without the invno column is treated like one without rows.
    if (!so.hasField(u"invno") || so.eof()) {
        information(QStringLiteral("Sales Order No. : ") + orderNo + QStringLiteral(" not found!"),
                    this);
        sourceGivenUp();
        return false;
    }
    // The customer's own checks (credit hold, limit, past due) say why it is refused. Its
    // name, address and ship via stand when the order has no bill-to name of its own.
    if (!m_header->LoadCustomer(so.text(u"custno"))) {
        sourceGivenUp();
        return false;
    }
    // From here on the number is the one in the record, not the text that was typed or picked.
    txtSoNo->setText(so.text(u"invno"));
    const bool shipped = yes(QStringLiteral("Is ship completed ? If Yes ,then ship field will be "
                                            "filled with the quantity ordered. "),
                             QStringLiteral("Confirm Ship Complete"), this);
    // A cancelled order keeps its lines apart.
    const QString lineTable =
        so.toInt(u"payflag") == 4 ? QStringLiteral("socanceldetail") : QStringLiteral("sodetail");
    // The table name is one of the two literals above, while the order number is bound as a
    // parameter. Sorting by linenum gives the grid the order's own line sequence.
    Recordset lines = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM %1 WHERE invno = ? ORDER BY linenum").arg(lineTable),
        {so.text(u"invno")});
    // Emptied first, so that the order's type revises no line typed before.
    fGrid->setMaxRows(0);

    txtCustNo->setText(so.text(u"custno"));
    // The name alone decides for the whole block: an order with an address but no bill-to name
    // keeps the customer's address and ship via.
    if (!so.textView(u"badressname").isEmpty()) {
        txtCustName->setText(so.text(u"badressname"));
        txtBillToAddress1->setText(so.text(u"baddress1"));
        txtBillToAddress2->setText(so.text(u"baddress2"));
        txtBillToCity->setText(so.text(u"bcity"));
        txtBillToState->setText(so.text(u"bstate"));
        txtBillToZip->setText(so.text(u"bzip"));
        txtBillToCountry->setText(so.text(u"bcountry"));
        desk::putStored(txtShipVia, so.text(u"shipvia"));
    }

    meinvdate[0]->setText(today());
    meinvdate[1]->setText(today());
    copySourceHeader(so);
    // The order's terms are in their box by now, put there by copySourceHeader, and the first two
    // dates are set. Unknown terms do not stop the load: the user is told and the last two dates
    // become today.
    if (!m_header->applyTermsDates()) {
        information(QStringLiteral("Term Code : ") + txtTerms->text() +
                        QStringLiteral(" not found! Due date and Discount date will be "
                                       "defaulted to Today!"),
                    this);
        meinvdate[2]->setText(today());
        meinvdate[3]->setText(today());
    }
    // The order's totals stand until the totals page works them out again.
    totTaxAmt->setText(amountOf(so, u"tax"));
    // Tax and discount are each shown in two boxes. The second is filled from the first, so both
    // show the same formatted text.
    totTaxAmtCopy->setText(totTaxAmt->text());
    totSalesAmt->setText(amountOf(so, u"amount"));
    totDcAmt->setText(amountOf(so, u"dc"));
    totDcAmtCopy->setText(totDcAmt->text());
    // An empty flag is shown as N; a stored value is kept as it is.
    const QString entered = so.text(u"dcamtentered");
    totDcAmtEntered->setText(entered.isEmpty() ? QStringLiteral("N") : entered);
    totDcRate->setText(rateOf(so, u"tdcpercent"));
    totTotAmt->setText(amountOf(so, u"total"));
    // The order stores the position in the list, not the text. With three entries, 0 to 2 select
    // one, while 3 or -1 leaves the box empty instead of choosing a wrong type. The status below
    // is handled the same way.
    const int ordtype = so.toInt(u"ordtype");
    cmbOrderType->setCurrentIndex(ordtype >= 0 && ordtype < cmbOrderType->count() ? ordtype : -1);
    const int status = so.toInt(u"ordstatus");
    cmbOrderStatus->setCurrentIndex(status >= 0 && status < cmbOrderStatus->count() ? status : -1);
    txtCustPO->setText(so.text(u"custpo"));

    // The order's oldest open deposit is applied when the invoice is saved.
    const Recordset deposit = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT transnum, unappliedamount FROM arpayheader WHERE sono = ? AND "
                       "unappliedamount > 0 ORDER BY paymentdate, transnum"),
        {so.text(u"invno")});
    // Just the first row counts: with 100 left on the oldest deposit and 250 on a later one, 100
    // is offered and the later one is not looked at. Without an open deposit the number is
    // cleared, so none stays from before.
    const bool open = deposit.hasField(u"transnum") && !deposit.eof();
    txtSourceDepositNo->setText(open ? deposit.text(u"transnum") : QString());
    totPrepayAmt->setText(open ? amountOf(deposit, u"unappliedamount") : QStringLiteral(".00"));
    setPrepaymentVisible(open);

    // Drawing is off while the rows are added one by one; it has to be turned on again before the
    // method returns.
    fGrid->sheet().setRedraw(false);
    fGrid->setMaxRows(0);
    if (lines.hasField(u"itype")) {
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            // The rule gets the line's kind, the order type and both quantities, null or not. No
            // value back means that the line is left out of the invoice, which is different from a
            // value of 0: that line is copied.
            const std::optional<double> q = soinvrules::openOrderQuantity(
                lines.text(u"itype"), ordtype, quantity(lines, u"qord"), quantity(lines, u"qbord"));
            if (!q)
                continue;
            // Grid rows count from 1, so the first line copied into the empty grid is row 1.
            const int r = fGrid->maxRows() + 1;
            fGrid->setMaxRows(r);
            // The second figure is the ship quantity. With 12 open, Yes to the question gives 12,
            // 12 and 0; No gives 12, 0 and 12.
            solines::fillSourceRow(*fGrid, r, lines, {*q, shipped ? *q : 0.0, shipped ? 0.0 : *q});
        }
    }
    fGrid->sheet().setRedraw(true);
    // The sums need the complete grid, so they come last, and their result becomes the result of
    // the load.
    return m_totals->DocumentLineSums(solines::cellsOfAll(*fGrid));
}

// Fills a new credit memo from an invoice. Unlike the order load it asks nothing of the customer
// and leaves no line out for its quantity; the answer to the return question decides both the
// totals and the line quantities.
bool SalesInvoiceForm::LoadInvoiceIntoCreditMemo(const QString& invoiceNo) {
    // A sales invoice only, as the picker offers: a credit memo or a receivables invoice under
    // the number is no source.
    const Recordset inv = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM soinv WHERE invno = ? AND type = 'INV' AND arinvflag = 0"),
        {invoiceNo});
    if (!inv.hasField(u"invno") || inv.eof()) {
        information(QStringLiteral("Invoice No. : ") + invoiceNo + QStringLiteral(" not found!"),
                    this);
        sourceGivenUp();
        return false;
    }
    txtSoNo->setText(inv.text(u"invno"));
    // Has to be read before the invoice's customer number overwrites the box. It decides at the
    // end whether the customer's memo is shown.
    const bool noCustomer = txtCustNo->text().isEmpty();
    const bool returned = yes(
        QStringLiteral("Is return completed ? If Yes ,then credit quantity field will be filled "
                       "with the quantity shipped. If not, credit quantity will be defaulted to "
                       "zero(0) quantity."),
        QStringLiteral("Confirm Return Complete"), this);
    Recordset lines = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM soinvdetail WHERE invno = ? ORDER BY linenum"),
        {inv.text(u"invno")});

    // The invoice's customer as the invoice has it: no customer checks apply to a credit.
    txtCustNo->setText(inv.text(u"custno"));
    txtCustName->setText(inv.text(u"badressname"));
    txtBillToAddress1->setText(inv.text(u"baddress1"));
    txtBillToAddress2->setText(inv.text(u"baddress2"));
    txtBillToCity->setText(inv.text(u"bcity"));
    txtBillToState->setText(inv.text(u"bstate"));
    txtBillToZip->setText(inv.text(u"bzip"));
    txtBillToCountry->setText(inv.text(u"bcountry"));
    desk::putStored(txtShipVia, inv.text(u"shipvia"));
    // Every date box gets today; the terms are copied but no due or discount date is worked out
    // from them.
    for (QLineEdit* d : meinvdate)
        d->setText(today());
    copySourceHeader(inv);
    const QString entered = inv.text(u"dcamtentered");
    totDcAmtEntered->setText(entered.isEmpty() ? QStringLiteral("N") : entered);
    // The totals go with the line quantities set below. For an invoice of 540, a completed return
    // starts with the invoice's own 540 and its lines in full; otherwise totals and lines start at
    // zero for the user to fill in.
    if (returned) {
        totTaxAmt->setText(amountOf(inv, u"tax"));
        totSalesAmt->setText(amountOf(inv, u"amount"));
        totDcAmt->setText(amountOf(inv, u"dc"));
        totDcRate->setText(rateOf(inv, u"tdcpercent"));
        totTotAmt->setText(amountOf(inv, u"total"));
        totFreight->setText(amountOf(inv, u"freight"));
        totWeight->setText(inv.text(u"weight"));
    } else {
        for (QLineEdit* b : {totTaxAmt, totSalesAmt, totDcAmt, totTotAmt, totFreight})
            b->setText(Module1::formatAmount(0));
        totDcRate->setText(NumberFormat::format(0.0, u"######.00"));
        totWeight->setText(QStringLiteral("0"));
    }
    // Done after both branches, so the second boxes agree with the first whichever way the
    // question was answered.
    totTaxAmtCopy->setText(totTaxAmt->text());
    totDcAmtCopy->setText(totDcAmt->text());
    totFreightCopy->setText(totFreight->text());
    txtSourceInvBalance->setText(inv.text(u"balance"));

    fGrid->sheet().setRedraw(false);
    fGrid->setMaxRows(0);
    if (lines.hasField(u"itype")) {
        for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
            // Only the kind of line is tested. A copied kind keeps its row even with a quantity of
            // 0, so after a No the user still finds the lines to enter.
            if (!soinvrules::copiedKind(lines.text(u"itype")))
                continue;
            const double q = returned ? number(lines, u"qshp") : 0.0;
            const int r = fGrid->maxRows() + 1;
            fGrid->setMaxRows(r);
            // With 5 shipped, a completed return gives 5, 5 and 0, otherwise 0, 0 and 0. A null
            // shipped quantity counts as 0.
            solines::fillSourceRow(*fGrid, r, lines, {q, q, 0.0});
        }
    }
    fGrid->sheet().setRedraw(true);
    if (!m_totals->DocumentLineSums(solines::cellsOfAll(*fGrid)))
        return false;
    if (noCustomer) {
        try {
            Module1::showCustomerMemoPopup(txtCustNo->text(), 1, this);
        } catch (const std::exception&) {
            // The credit memo is loaded; a memo that cannot be shown does not undo it.
        }
    }
    return true;
}
