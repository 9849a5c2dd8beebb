// The debit memo made from a received invoice: the receipt named in the source box, typed or
// picked from its list, under its record lock, fills the memo with its vendor, its amounts and
// its stock lines (each keeping the receipt line it came from); and the memo's two read-only
// lists, the vendor's invoice history and the memo's applications.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <stdexcept>

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/DocumentLookups.h"
#include "desktop/LookupPick.h"
#include "desktop/po/PurchaseForm.h"
#include "desktop/po/PurchaseHeaderEntry.h"
#include "desktop/po/PurchasePolicy.h"
#include "desktop/so/OrderFigures.h"
#include "desktop/so/OrderLineGrid.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/grid/SpreadGrid.h"

namespace {

void information(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// A null amount or quantity counts as zero, so the figures can be used in sums without a check at
// each place.
double valueOf(const Recordset& row, QStringView field) {
    return row.isNull(field) ? 0.0 : row.toDouble(field);
}

QString general(double value) {
    // Negative zero compares equal to zero and is replaced by plain zero, so no "-0" can appear in
    // a cell.
    return NumberFormat::format(value == 0 ? 0.0 : value, u"");
}

// The receipts a memo can be made from, of the vendor or of every vendor, in the receipt list's
// columns; the vendor's invoice number shown first, the register number last, which is handed
// back.
lookup::LookupDefinition sourceList(const QString& vendor) {
    lookup::LookupDefinition d = purchase::receiptList(
        vendor.isEmpty() ? QStringLiteral("Select a Source P/O Invoice for Debit Memo (All "
                                          "Customers)")
                         : QStringLiteral("Select a Source P/O Invoice for Debit Memo (Vendor No. "
                                          ":") +
                               vendor + QStringLiteral(")"));
    // The filter and its parameters must stay in step: one question mark with one value for a
    // vendor, none of either without. Both filters ask for the same type and flag as
    // loadSourceReceipt(), so a listed receipt is not turned away there for its kind. One with
    // status 2 is still listed and is refused only on loading.
    if (vendor.isEmpty()) {
        d.argExtendedWhere = QStringLiteral(" and poinv.type='INV' and apinvflag=0 ");
    } else {
        d.argExtendedWhere = QStringLiteral(" and custno=? and poinv.type='INV' and apinvflag=0 ");
        d.argExtendedParams = {vendor};
    }
    // Position 8 counts in the displayed order, where invno stands last. In argSelectedField the
    // same column is first and custpo is eighth, so reordering the displayed fields means changing
    // this number and the titles too.
    d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("8");
    d.argSelectedField =
        QStringLiteral("invno,invdate,ordstatus,total,balance,custno,badressname,custpo");
    d.argDisplayingField =
        QStringLiteral("custpo,invdate,ordstatus,total,balance,custno,badressname,invno");
    d.argSearchableCol = QStringLiteral("|1|3|6|7|8|");
    d.argFieldTitle = QStringLiteral(
        "P/O Inv. No.|Inv. Date|Status|Inv. Total|Balance|Vendor No.|Name|Reg. No.  ");
    return d;
}

lookup::LookupDefinition invoiceHistory(const QString& vendor) {
    lookup::LookupDefinition d = doclookups::invoiceHistory(
        QStringLiteral("Invoice History (Vendor No. :") + vendor + QStringLiteral(")"),
        QStringLiteral("poinv"), QStringLiteral("Vendor No."));
    // No apinvflag condition here, unlike the source list: the history also shows invoices that
    // cannot be a memo's source.
    d.argExtendedWhere = QStringLiteral(" and custno=? and poinv.type='INV' ");
    d.argExtendedParams = {vendor};
    return d;
}

// The memo's applications, newest first; the pick is the memo's number (column 2).
lookup::LookupDefinition appliedDebits(const QString& memo) {
    lookup::LookupDefinition d = doclookups::memoApplications(false);
    d.argExtendedParams = {memo};
    return d;
}

// A read-only history list: paged, newest first, without Show All; the pick or nullopt.
std::optional<QString> runHistory(QWidget* form, const lookup::LookupDefinition& definition) {
    return desk::pickFromLookup(form, definition, {.hideShowAll = true, .newestOnTop = true});
}

}  // namespace

// Action 1 takes the lock and 2 gives it back. A receipt form locks a purchase order, the memo
// form a receipt, and the texts naming the document and the program follow the same choice. The
// answer is empty on success, otherwise the text to show the user.
QString PurchaseForm::lockSourceNumber(const QString& number, int action) {
    const bool receipt = m_policy.isReceipt();
    const QString answer = desk::gServer->Sets_Lock(
        receipt ? QStringLiteral("po") : QStringLiteral("poinv"),
        receipt ? QStringLiteral("Purchase Order No.") : QStringLiteral("P/O Invoice Register No."),
        receipt ? QStringLiteral("P/O Invoice Entry") : QStringLiteral("Debit Memo Entry"), number,
        action, desk::gWorkstation, desk::gUserId);
    // The flag follows successful calls only. A refused lock leaves it as it was, so the form does
    // not later give back a lock it never held.
    if (answer.isEmpty())
        m_sourceLocked = action == 1;
    return answer;
}

// Opens the source box for another number. Emptying it is also the signal by which takeSource()
// knows that the lock must go back. The box is enabled before it gets the focus, since a disabled
// box cannot take it.
void PurchaseForm::sourceRefused() {
    txtSoNo->clear();
    txtSoNo->setEnabled(true);
    findChild<QWidget*>(QStringLiteral("btnSelectSalesOrder"))->setEnabled(true);
    txtSoNo->setFocus();
}

// The vendor now comes from the receipt, so its box and both browse buttons are closed; a
// different vendor would no longer fit the copied lines.
void PurchaseForm::sourceLoaded() {
    txtSoNo->setText(txtSoNo->text().toUpper());
    for (const char* name : {"txtVendNo", "btnbrowseVend(0)", "btnbrowseVend(1)"})
        findChild<QWidget*>(QString::fromLatin1(name))->setEnabled(false);
    if (meinvdate[0]->isEnabled())
        meinvdate[0]->setFocus();
}

// Expects the lock on the number to be held already; both callers take it first. True means the
// memo is filled and the vendor fixed.
bool PurchaseForm::takeSource(const QString& number) {
    // Disabled before loading, because the loading shows message boxes that take the focus away.
    // txtSoNo_LostFocus() ignores a disabled box, so the same receipt is not locked and loaded
    // twice.
    txtSoNo->setEnabled(false);
    findChild<QWidget*>(QStringLiteral("btnSelectSalesOrder"))->setEnabled(false);
    if (loadSourceReceipt(number)) {
        sourceLoaded();
        return true;
    }
    // A source the loading refused goes back with its lock; one left in the box keeps it.
    if (txtSoNo->text().trimmed().isEmpty() && m_sourceLocked)
        lockSourceNumber(number, 2);
    return false;
}

// Leaving the box loads the receipt typed there, but only on a new memo, and not while a search
// window is open or after a source has been taken. A refused lock leaves the number in place, so
// leaving the box again makes another attempt.
void PurchaseForm::txtSoNo_LostFocus() {
    const QString number = txtSoNo->text().trimmed();
    if (desk::gSearchOpen || number.isEmpty() || mode() != Add || !txtSoNo->isEnabled())
        return;
    const QString refused = lockSourceNumber(number, 1);
    if (!refused.isEmpty()) {
        information(refused, this);
        return;
    }
    takeSource(number);
}

void PurchaseForm::btnSelectSalesOrder_Click() {
    try {
        // An empty vendor box offers the receipts of every vendor; the vendor is then filled in
        // from the one picked.
        const std::optional<QString> pick = runHistory(this, sourceList(txtVendNo->text()));
        if (!pick || pick->isEmpty()) {
            txtSoNo->setFocus();
            return;
        }
        // The picked receipt is locked as a typed one is.
        const QString refused = lockSourceNumber(*pick, 1);
        if (!refused.isEmpty()) {
            information(refused, this);
            txtSoNo->setFocus();
            return;
        }
        takeSource(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Copies the receipt's header and stock lines into the form. The early refusals empty the source
// box through sourceRefused(); the number error at the end returns false with everything left on
// screen.
bool PurchaseForm::loadSourceReceipt(const QString& number) {
    // Receipts only: a memo or a payables invoice is no source.
    const Recordset head = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM poinv WHERE invno = ? AND type = 'INV' AND apinvflag = 0"),
        {number});
    if (!head.hasField(u"invno") || head.eof()) {
        information(
            QStringLiteral("P/O Invoice Register No. : ") + number + QStringLiteral(" not found!"),
            this);
        sourceRefused();
        return false;
    }
    if (head.toInt(u"ordstatus") == 2) {
        information(QStringLiteral("The selected transaction has not received the invoice yet, so "
                                   "a Debit Memo can't be issued for it!"),
                    this);
        sourceRefused();
        return false;
    }
    // The stored number replaces the typed one and is used to read the lines. A filled box also
    // tells takeSource() to keep the lock.
    txtSoNo->setText(head.text(u"invno"));
    // The answer governs every figure below. Yes copies quantities and amounts; anything else sets
    // them to zero, while the items, unit costs and addresses are copied either way.
    const bool complete =
        Dialogs::message(QStringLiteral("Is return completed ? If Yes ,then debit quantity field "
                                        "will be filled with the quantity received. If not, debit "
                                        "quantity will be defaulted to zero(0) quantity."),
                         QStringLiteral("Confirm Return Complete"), MsgIcon::None,
                         MsgButtons::YesNo, MsgAnswer::Yes, this) == MsgAnswer::Yes;
    const Recordset lines = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT * FROM poinvdetail WHERE invno = ? ORDER BY linenum"),
        {head.text(u"invno")});

    txtVendNo->setText(head.text(u"custno"));
    txtVendName->setText(head.text(u"badressname"));
    const char* const billColumns[6] = {"baddress1", "baddress2", "bcity",
                                        "bstate",    "bzip",      "bcountry"};
    const char* const shipColumns[6] = {"saddress1", "saddress2", "scity",
                                        "sstate",    "szip",      "scountry"};
    for (int i = 0; i < 6; ++i) {
        bill[i]->setText(head.text(QString::fromLatin1(billColumns[i])));
        ship[i]->setText(head.text(QString::fromLatin1(shipColumns[i])));
    }
    // The memo is dated today rather than on the receipt's date; the loop also stops at the number
    // of date boxes the form has.
    const QString today = Module1::formatDateText(Clock::today());
    for (int i = 0; i < 4 && i < meinvdate.size(); ++i)
        meinvdate[i]->setText(today);

    auto amount = [&](QStringView field) {
        return Module1::formatAmount(complete ? valueOf(head, field) : 0.0);
    };
    totSalesAmt->setText(amount(u"amount"));
    totDcAmt->setText(amount(u"dc"));
    totFreight->setText(amount(u"freight"));
    totTotAmt->setText(amount(u"total"));
    // The copies take the text just formatted, so both places show the same figure.
    totDcAmtCopy->setText(totDcAmt->text());
    totFreightCopy->setText(totFreight->text());
    totDcRate->setText(
        NumberFormat::format(complete ? valueOf(head, u"tdcpercent") : 0.0, u"######.00"));
    // A receipt with no value here counts as N.
    const QString entered = head.text(u"dcamtentered");
    totDcAmtEntered->setText(entered.isEmpty() ? QStringLiteral("N") : entered);

    cmbShipTo->setEditText(head.text(u"sadressname"));
    txtMemo->setText(head.text(u"memo"));
    txtTerms->setText(head.text(u"terms"));
    txtSalesRep->setText(head.text(u"salesman"));
    m_header->codeLeft(1);
    txtShipVia->setText(head.text(u"shipvia"));
    txtCustPO->setText(head.text(u"custpo"));
    txtFob->setText(head.text(u"fob"));
    // The stored text may have Windows line ends, and the edit box works with a single newline.
    txtRemark->setPlainText(
        head.text(u"remark").replace(QLatin1String("\r\n"), QLatin1String("\n")));
    txtSourceInvBalance->setText(head.text(u"balance"));

    // The stock lines, each keeping the receipt line it came from; no line key of its own.
    fGrid->sheet().setRedraw(false);
    fGrid->setMaxRows(0);
    int r = 0;
    if (lines.hasField(u"autonum"))
        for (Recordset row = lines; !row.eof(); row.moveNext()) {
            // Lines of other types are skipped, and r counts only the kept ones. If the second of
            // three lines is skipped, the third goes into grid row 2, so a row number does not
            // tell the receipt's line; column 23 does.
            const QString itype = row.text(u"itype").trimmed();
            if (itype != u"nm" && itype != u"m" && itype != u"mp")
                continue;
            fGrid->setMaxRows(++r);
            auto set = [&](int c, const QString& text) { fGrid->setText(c, r, text); };
            // For 5 received at a unit cost of 2.50, a completed return gives quantity 5 and
            // amount 12.50; otherwise both start at zero and the cost stays for the user to work
            // with. Column 19 takes actualqty in both cases.
            const double q = complete ? valueOf(row, u"qshp") : 0.0;
            const double unit = valueOf(row, u"unit");
            set(1, row.text(u"itemno"));
            set(2, row.text(u"description"));
            set(3, row.text(u"rowtext"));
            set(4, row.text(u"coltext"));
            set(6, general(q));
            set(7, general(q));
            set(8, QStringLiteral("0"));
            set(9, row.text(u"um"));
            set(10, Module1::formatUnitCost(unit));
            set(11, Module1::formatAmount(complete ? q * unit : 0.0));
            set(18, itype);
            set(19, general(valueOf(row, u"actualqty")));
            set(21, QString());
            set(23, row.text(u"autonum"));
        }
    fGrid->sheet().setRedraw(true);

    // The totals are worked out from the cells as shown, not from the records, so they agree with
    // what the user sees.
    QList<sofigures::LineCells> cells;
    cells.reserve(fGrid->maxRows());
    for (int i = 1; i <= fGrid->maxRows(); ++i)
        cells << solines::cellsOf(*fGrid, i);
    const sofigures::OrderTotals t = sofigures::shownTotals(cells, false, true);
    // Only the first bad line is named. The source stays in its disabled box, with its lock, and
    // takeSource() reports failure.
    if (!t.badRows.isEmpty()) {
        information(QStringLiteral("Number Error ! Line # : %1 Check the line in Line Items Tab "
                                   "then try again!")
                        .arg(t.badRows.first()),
                    this);
        return false;
    }
    // Shown as a whole number, so a sum of 12.6 reads 13.
    totTotQty->setText(QString::number(t.quantity, 'f', 0));
    return true;
}

// Needs a vendor, as the history is filtered by it; without one the user gets a message and no
// list.
void PurchaseForm::btnMuInvoiceHistory_Click() {
    const QString vendor = txtVendNo->text().trimmed();
    if (vendor.isEmpty()) {
        information(QStringLiteral("Select a Customer first!"), this);
        return;
    }
    try {
        // For viewing: a pick changes nothing on the memo.
        runHistory(this, invoiceHistory(vendor));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void PurchaseForm::btnViewApplied_Click() {
    try {
        const std::optional<QString> pick =
            runHistory(this, appliedDebits(txtUid->text().trimmed()));
        // Picking an entry replaces the document on the form with the picked memo. Closing the
        // list without a pick leaves the form alone.
        if (pick && !pick->isEmpty())
            showscreen(*pick);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
