/*
 * Keeps the boxes of a sales document's totals page in step with each other and with the line
 * grid. The constructor finds the boxes by name and puts an event filter on the editable ones;
 * leaving such a box runs its LostFocus method, which rewrites the figures that depend on it. A
 * recalculation instead starts from the line sums and works forward through discount, tax and
 * total. The box texts are the shared state: each step reads what the step before wrote, so
 * showTotal comes last. The hidden link is totDcAmtEntered, where "Y" means the discount amount
 * governs and its rate is derived.
 */
#include "desktop/so/OrderTotalsEntry.h"

#include <QKeyEvent>
#include <QLineEdit>

#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "desktop/NumberBoxes.h"
#include "desktop/so/OrderDiscounts.h"
#include "desktop/so/OrderLineBoxes.h"
#include "server/forms/SalesOrderTotal.h"
#include "ui/Dialogs.h"

namespace {

void inform(const QString& text, QWidget* form) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, form);
}

QString amountText(Money value) {
    return Module1::formatAmount(value.toDouble());
}

// Two decimals without thousands separators.
QString rateText(double value) {
    return NumberFormat::format(value, u"######.00");
}

// Amounts are taken from the text as it stands, so a value already rounded for display goes on
// rounded into the next figure.
Money moneyOf(const QLineEdit* box) {
    return Money::fromDouble(Module1::controlValue(box));
}

// Leaving for another window (a message box) is not leaving the box.
bool leftTheBox(const QEvent* event) {
    // The cast holds because the only call is from the FocusOut case. A popup, such as the box's
    // own context menu, does not count as leaving either.
    const Qt::FocusReason r = static_cast<const QFocusEvent*>(event)->reason();
    return r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason;
}

}  // namespace

// The form is also the QObject parent, so it deletes this object. The box pointers have no initial
// values and must each be set here. The later code tests for null only on the boxes that some
// documents lack, such as freight, payment and weight; the discount, tax and sum boxes are used
// without a test.
OrderTotalsEntry::OrderTotalsEntry(QWidget* form, TotalsPolicy policy)
    : QObject(form), m_form(form), m_policy(policy) {
    totSalesAmt = find("totSalesAmt");
    totDcRate = find("totDcRate");
    totDcAmt = find("totDcAmt");
    totDcAmtEntered = find("totDcAmtEntered");
    totSubjTax = find("totSubjTax");
    totTaxRate = find("totTaxRate");
    totTaxAmt = find("totTaxAmt");
    totSubjComm = find("totSubjComm");
    totCommRate = find("totCommRate");
    totTotQty = find("totTotQty");
    totTotAmt = find("totTotAmt");
    totDcAmtCopy = find("totDcAmtCopy");
    totTaxAmtCopy = find("totTaxAmtCopy");
    txtTotalOrder = find("txtTotalOrder");
    totPrepayAmt = find("totPrepayAmt");
    totFreight = find("totFreight");
    totFreightCopy = find("totFreightCopy");
    txtPayment = find("txtPayment");
    // The credit memo's weight is typed; the invoice's comes from its freight boxes.
    totWeight = find("totbox") ? nullptr : find("totWeight");
    // eventFilter casts whatever it watches to QLineEdit, so only line edits may be added to this
    // list.
    for (QLineEdit* b : {totDcRate, totDcAmt, totTaxRate, totTaxAmt, totCommRate, totPrepayAmt,
                         totFreight, txtPayment, totWeight})
        if (b)
            b->installEventFilter(this);
    // Rates, amounts and the weight take numbers only; the save refuses any other text.
    for (QLineEdit* b : {totDcRate, totTaxRate, totCommRate})
        if (b)
            desk::markNumberBox(b, desk::NumberKind::Rate);
    for (QLineEdit* b : {totDcAmt, totTaxAmt, totPrepayAmt, totFreight, txtPayment})
        if (b)
            desk::markNumberBox(b, desk::NumberKind::Amount);
    if (totWeight)
        desk::markNumberBox(totWeight, desk::NumberKind::Quantity);
    // The sums and copies, shown only: in the amount format once the document is shown or saved
    // (the recalculation writes the order value plainly).
    for (QLineEdit* b : {totSalesAmt, totSubjTax, totSubjComm, totTotAmt, totDcAmtCopy,
                         totTaxAmtCopy, txtTotalOrder, totFreightCopy})
        if (b)
            desk::markNumberBox(b, desk::NumberKind::Amount);
}

QLineEdit* OrderTotalsEntry::find(const char* name) const {
    // Searches all levels below the form, so a box may sit on a tab page, but it must exist before
    // the constructor runs. Gives null for a name that is not there.
    return m_form->findChild<QLineEdit*>(QString::fromLatin1(name));
}

// Returns true only for Enter; everything else goes on to the line edit, which still does its own
// focus and key handling.
bool OrderTotalsEntry::eventFilter(QObject* watched, QEvent* event) {
    auto* box = static_cast<QLineEdit*>(watched);
    switch (event->type()) {
        case QEvent::FocusIn:
            // A prepayment box that is read-only is not highlighted, as nothing can be typed
            // there.
            if (box != totPrepayAmt || !box->isReadOnly())
                Module1::highlightField(box);
            break;
        case QEvent::FocusOut:
            // Stopping here keeps the highlight and leaves the figures alone, so a message box
            // shown while the user is typing does not trigger a recalculation.
            if (!leftTheBox(event))
                break;
            Module1::unhighlightField(box);
            // A box left holding no number keeps its text for the save to refuse.
            if (!desk::numberIn(box))
                break;
            // A box the form lacks is null and never equals the sender, so its branch is passed
            // over. Prepayment and payment are only reformatted, since neither is part of the
            // total. The commission rate is tidied only on forms that have a freight box.
            if (box == totDcRate)
                totDcRate_LostFocus();
            else if (box == totDcAmt)
                totDcAmt_LostFocus();
            else if (box == totTaxRate)
                totTaxRate_LostFocus();
            else if (box == totTaxAmt)
                totTaxAmt_LostFocus();
            else if (box == totPrepayAmt || box == txtPayment)
                box->setText(amountText(moneyOf(box)));
            else if (box == totFreight)
                totFreight_LostFocus();
            else if (box == totCommRate && totFreight)
                totCommRate_LostFocus();
            else if (box == totWeight)
                totWeight_LostFocus();
            break;
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                Module1::sendTabKey(box);
                // Enter has been turned into Tab, and taking the event keeps the line edit from
                // acting on it as well.
                return true;
            }
            break;
        }
        case QEvent::KeyRelease: {
            // A digit counts; any other key only while the text is not a number.
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Read on release because the text then already holds the typed digit. A digit typed
            // in the amount box sets "Y", one typed in the rate box sets "N"; Backspace that
            // leaves a number changes nothing.
            const bool number = solines::isNumeric(box->text());
            if ((key >= Qt::Key_0 && key <= Qt::Key_9) || !number) {
                if (box == totDcAmt)
                    totDcAmtEntered->setText(number ? QStringLiteral("Y") : QStringLiteral("N"));
                else if (box == totDcRate && number)
                    totDcAmtEntered->setText(QStringLiteral("N"));
            }
            break;
        }
        default:
            break;
    }
    return false;
}

// Reads the sales, tax, discount and freight boxes, so callers must have written those first.
// Without a freight box the freight counts as 0.
void OrderTotalsEntry::showTotal() {
    totDcAmtCopy->setText(totDcAmt->text());
    totTaxAmtCopy->setText(totTaxAmt->text());
    const Money freight = totFreight ? moneyOf(totFreight) : Money();
    if (totFreightCopy)
        totFreightCopy->setText(totFreight->text());
    // The order's total as it is stored; an invoice or credit memo adds its freight.
    totTotAmt->setText(amountText(
        forms::salesOrderTotal(moneyOf(totSalesAmt), moneyOf(totTaxAmt), moneyOf(totDcAmt)) +
        freight));
}

bool OrderTotalsEntry::RecalcOrderTotals(const QList<sofigures::LineCells>& lines, bool backOrder,
                                         bool saveEnabled) {
    return recalc(lines, backOrder ? sodiscount::Counted::BackOrder : sodiscount::Counted::Order,
                  false, saveEnabled);
}

bool OrderTotalsEntry::RecalcDocumentTotals(const QList<sofigures::LineCells>& lines,
                                            bool saveEnabled) {
    return recalc(lines, sodiscount::Counted::Ship, true, saveEnabled);
}

bool OrderTotalsEntry::DocumentLineSums(const QList<sofigures::LineCells>& lines) {
    try {
        // Counts the lines the same way as RecalcDocumentTotals, but leaves sales, discount, tax
        // and total untouched.
        const sodiscount::Recalc r = sodiscount::recalc(lines, sodiscount::Counted::Ship, true);
        if (badLine(r))
            return false;
        totTotQty->setText(solines::numberText(r.quantity));
        totSubjTax->setText(amountText(r.subjectToTax));
        totSubjComm->setText(amountText(r.subjectToCommission));
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

// True means the user has already been told, so callers just stop; they ask before writing any
// box, which leaves the old figures standing.
bool OrderTotalsEntry::badLine(const sodiscount::Recalc& r) const {
    if (!r.badRow)
        return false;
    inform(QStringLiteral("Number Error ! Line # : %1 Check the line in Line Items Tab then try "
                          "again!")
               .arg(*r.badRow),
           m_form);
    return true;
}

// The order matters: line sums first, then the discount and tax that are based on them, then the
// total made from all three.
bool OrderTotalsEntry::recalc(const QList<sofigures::LineCells>& lines, sodiscount::Counted counted,
                              bool wholeEachLine, bool saveEnabled) {
    try {
        const sodiscount::Recalc r = sodiscount::recalc(lines, counted, wholeEachLine);
        if (badLine(r))
            return false;
        if (r.unreadRow) {
            Module1::showErrorMessage(1, QStringLiteral("Type mismatch"));
            return false;
        }
        // Only some forms show the order value.
        if (txtTotalOrder)
            txtTotalOrder->setText(solines::numberText(r.totalOrder.toDouble()));
        totTotQty->setText(solines::numberText(r.quantity));
        totSalesAmt->setText(amountText(r.sales));
        totSubjTax->setText(amountText(r.subjectToTax));
        totSubjComm->setText(amountText(r.subjectToCommission));
        // A box that holds no number stays as it stands for the save to refuse, and the
        // figures made from it wait: they would read it as 0.
        for (const QLineEdit* b :
             {totDcRate, totDcAmt, totTaxRate, totTaxAmt, totCommRate, totFreight})
            if (b && !desk::numberIn(b))
                return true;

        double rate = Module1::controlValue(totDcRate);
        Money discount = moneyOf(totDcAmt);
        totDcRate->setText(rateText(rate));
        totDcAmt->setText(amountText(discount));
        // The rate governs. With a rate of 10 and an amount of 0, the default policy works out a
        // discount, while rateNeedsAmount finds no standing amount and clears the rate instead.
        if (totDcAmtEntered->text() != u"Y") {
            const bool follows = m_policy.rateNeedsAmount ? discount > Money() : rate > 0;
            if (follows && r.sales > Money()) {
                discount = sodiscount::percentDiscount(r.sales, rate);
                totDcAmt->setText(NumberFormat::format(discount, u"######.00"));
            } else {
                // Rate and amount are cleared together so that no rate is left beside a zero
                // discount. This also happens when sales are 0: a rate of 5 over an empty grid is
                // reset.
                totDcAmt->setText(amountText(Money()));
                totDcRate->setText(QStringLiteral(".00"));
            }
        } else if (!r.sales.isZero()) {
            // The amount governs and stays; the rate follows it. A discount of 25 on sales of 200
            // shows 12.50. With zero sales the division is skipped and the rate stays as it was.
            totDcRate->setText(rateText(discount.toDouble() * 100 / r.sales.toDouble()));
        }

        const double taxRate = Module1::controlValue(totTaxRate);
        totTaxRate->setText(rateText(taxRate));
        // Outside a save, a typed tax amount is replaced by the one worked out from the rate.
        if (saveEnabled)
            totTaxAmt->setText(amountText(moneyOf(totTaxAmt)));
        else
            totTaxAmt->setText(amountText(sodiscount::salesTax(r.subjectToTax, taxRate)));
        totCommRate->setText(rateText(Module1::controlValue(totCommRate)));
        if (totFreight && m_policy.formatsFreight)
            totFreight->setText(amountText(moneyOf(totFreight)));
        // Must follow all the writes above, because it reads the boxes and not the local values.
        showTotal();
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return false;
    }
}

void OrderTotalsEntry::totDcRate_LostFocus() {
    // While the amount governs, passing through the rate box must not touch it. An amount of 10 on
    // sales of 300 shows a rate of 3.33, and working back from that would turn the 10 into 9.99.
    if (totDcAmtEntered->text() == u"Y" && solines::isNumeric(totDcRate->text()))
        return;
    const double rate = Module1::controlValue(totDcRate);
    totDcRate->setText(rateText(rate));
    const Money sales = moneyOf(totSalesAmt);
    // Exactly 100 is accepted. Above it both boxes are cleared and the focus returns to the rate,
    // and the total below is then made without a discount.
    if (rate > 100) {
        inform(QStringLiteral("Please enter D/C % value under 100!"), m_form);
        totDcRate->setText(QStringLiteral(".00"));
        totDcAmt->setText(amountText(Money()));
        totDcRate->setFocus();
    } else if (rate > 0 && sales > Money()) {
        totDcAmt->setText(
            NumberFormat::format(sodiscount::percentDiscount(sales, rate), u"######.00"));
    } else {
        totDcAmt->setText(amountText(Money()));
    }
    if (rate == 0) {
        totDcRate->setText(QStringLiteral(".00"));
        totDcAmt->setText(amountText(Money()));
    }
    showTotal();
}

void OrderTotalsEntry::totDcAmt_LostFocus() {
    // The mirror of the rate box: while the rate governs, leaving the amount box changes nothing.
    if (totDcAmtEntered->text() != u"Y" && solines::isNumeric(totDcAmt->text()))
        return;
    const Money amount = moneyOf(totDcAmt);
    totDcAmt->setText(amountText(amount));
    const Money sales = moneyOf(totSalesAmt);
    if (amount > moneyOf(totTotAmt) + moneyOf(totTaxAmt)) {
        inform(QStringLiteral("D/C amount exceeded total amount !"), m_form);
        totDcRate->setText(QStringLiteral(".00"));
        totDcAmt->setText(amountText(Money()));
        totDcAmt->setFocus();
    } else {
        // Zero sales would mean dividing by 0, so the rate already in the box is kept.
        const double rate = sales.isZero() ? Module1::controlValue(totDcRate)
                                           : amount.toDouble() * 100 / sales.toDouble();
        totDcRate->setText(rateText(rate));
    }
    if (amount.isZero()) {
        totDcRate->setText(QStringLiteral(".00"));
        totDcAmt->setText(amountText(Money()));
    }
    showTotal();
}

// Uses the taxable sum last written to totSubjTax, and replaces a tax amount typed earlier.
void OrderTotalsEntry::totTaxRate_LostFocus() {
    const double rate = Module1::controlValue(totTaxRate);
    totTaxRate->setText(rateText(rate));
    totTaxAmt->setText(amountText(sodiscount::salesTax(moneyOf(totSubjTax), rate)));
    showTotal();
}

// The typed tax does not change the tax rate, so the next recalculation outside a save works the
// tax out from the rate again.
void OrderTotalsEntry::totTaxAmt_LostFocus() {
    totTaxAmt->setText(amountText(moneyOf(totTaxAmt)));
    showTotal();
}

void OrderTotalsEntry::totFreight_LostFocus() {
    // Uses the plain two-decimal pattern, so 1250 becomes 1250.00.
    totFreight->setText(rateText(Module1::controlValue(totFreight)));
    showTotal();
}

// Commission is not part of the total, so showTotal is not needed.
void OrderTotalsEntry::totCommRate_LostFocus() {
    totCommRate->setText(solines::isNumeric(totCommRate->text())
                             ? rateText(Module1::controlValue(totCommRate))
                             : QStringLiteral(".00"));
}

// A numeric weight keeps the text as typed; the total does not depend on it.
void OrderTotalsEntry::totWeight_LostFocus() {
    if (!solines::isNumeric(totWeight->text()))
        totWeight->setText(QStringLiteral("0"));
}

// The prepayment is not deducted in showTotal, so only its format changes.
void OrderTotalsEntry::totPrepayAmt_LostFocus() {
    totPrepayAmt->setText(amountText(moneyOf(totPrepayAmt)));
}
