/*
 * Sums the lines of a purchase document and works out its discount and total from the texts in the
 * boxes. The discount functions take the purchase amount as a plain number, share no state and
 * return a changed copy of the boxes they are given. Whichever of rate and amount governs, the
 * other is derived from it, and totalText runs last because it reads the settled discount.
 */
#include "desktop/po/PurchaseTotals.h"

#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "desktop/so/OrderFigures.h"

namespace purchase {

namespace {

using sofigures::cellNumber;

bool counted(const QString& kind) {
    return kind == u"nm" || kind == u"m" || kind == u"mp";
}

// Unreadable text counts as 0 here, while lineTotals calls cellNumber itself so that it can report
// the row.
double valueOf(const QString& text) {
    return cellNumber(text).value_or(0);
}

const QString kTrimmedZero = QStringLiteral(".00");

// The amount cut down to the cent: a half cent less, then rounded.
QString discountFromRate(double purchaseAmount, double rate) {
    // With 66.67 at 10 percent the product is 6.667, less 0.005 is 6.662, and the text is 6.66
    // rather than 6.67. A product near zero goes negative, which is why "-.01" is turned into a
    // zero amount.
    const QString text = fixedText(purchaseAmount * (rate / 100.0) - 0.005);
    return text == u"-.01" ? Module1::formatAmount(0) : text;
}

}  // namespace

QString fixedText(double value) {
    return NumberFormat::format(value, u"######.00");
}

QString totalText(double purchaseAmount, double freight, const QString& discount) {
    return Module1::formatAmount(purchaseAmount + freight - valueOf(discount));
}

// The first failing line ends the sum, so totals returned with a row number set are only partial.
// Lines of other kinds are skipped unchecked but still count in the row numbers.
LineTotals lineTotals(Kind kind, const QList<LineCells>& lines, bool backOrder) {
    LineTotals t;
    Money memoAmount;
    for (int i = 0; i < lines.size(); ++i) {
        const LineCells& l = lines[i];
        const int row = i + 1;
        if (!counted(l.kind))
            continue;
        const auto extended = cellNumber(l.extended);
        if (!extended) {
            t.badRow = row;
            return t;
        }
        if (kind == Kind::Order) {
            const auto order = cellNumber(l.order);
            const auto unit = cellNumber(l.unit);
            if (!order || !unit) {
                t.unreadableRow = row;
                return t;
            }
            t.orderValue += *order * *unit;
        } else if (kind == Kind::Receipt) {
            if (!cellNumber(l.received) || !cellNumber(l.unit)) {
                t.unreadableRow = row;
                return t;
            }
        }
        const QString& quantityText =
            kind == Kind::Order ? (backOrder ? l.backOrder : l.order) : l.received;
        const auto quantity = cellNumber(quantityText);
        const auto factor = cellNumber(l.factor);
        if (!quantity || !factor) {
            t.badRow = row;
            return t;
        }
        t.quantity += *quantity * *factor;
        // Two lines of 1.5 give 2, then 3.5 rounded to 4, where rounding once at the end would
        // give 3.
        if (kind == Kind::DebitMemo) {
            // The memo counts whole units, rounded line by line, and sums its costs exactly.
            t.quantity = Rounding::wholeHalfEven(t.quantity);
            memoAmount += Money::fromDouble(*extended);
        } else {
            t.amount += *extended;
        }
    }
    if (kind == Kind::DebitMemo)
        t.amount = memoAmount.toDouble();
    return t;
}

DiscountBoxes recomputeDiscount(DiscountBoxes b, double purchaseAmount, double freight) {
    const double rate = valueOf(b.rate);
    b.rate = fixedText(rate);
    b.amount = Module1::formatAmount(valueOf(b.amount));
    if (b.entered != u"Y") {
        if (rate > 0 && purchaseAmount > 0) {
            b.amount = discountFromRate(purchaseAmount, rate);
        } else {
            b.amount = Module1::formatAmount(0);
            b.rate = kTrimmedZero;
        }
    } else if (purchaseAmount != 0) {
        // An entered amount of 30 on a purchase of 200 gives a rate of 15.00. With a purchase
        // amount of 0 the rate box keeps its own value, which avoids the division.
        b.rate = fixedText(valueOf(b.amount) * 100.0 / purchaseAmount);
    }
    b.total = totalText(purchaseAmount, freight, b.amount);
    return b;
}

DiscountBoxes rateLeft(DiscountBoxes b, double purchaseAmount, double freight) {
    if (b.entered == u"Y" && cellNumber(b.rate))
        return b;
    const double rate = valueOf(b.rate);
    b.rate = fixedText(rate);
    if (rate > 100) {
        b.message = QStringLiteral("Please enter D/C % value under 100!");
        b.rate = kTrimmedZero;
        b.amount = Module1::formatAmount(0);
    } else {
        b.amount = rate > 0 && purchaseAmount > 0 ? discountFromRate(purchaseAmount, rate)
                                                  : Module1::formatAmount(0);
        // A rate such as 0.004 is positive yet shows as .00, so the discount is cleared to match
        // the rate shown.
        if (valueOf(b.rate) == 0) {
            b.rate = kTrimmedZero;
            b.amount = Module1::formatAmount(0);
        }
    }
    b.total = totalText(purchaseAmount, freight, b.amount);
    return b;
}

DiscountBoxes amountLeft(DiscountBoxes b, double purchaseAmount, double freight) {
    // A readable amount is left alone while the rate governs; unreadable text goes on and is
    // rewritten as a number.
    if (b.entered != u"Y" && cellNumber(b.amount))
        return b;
    const double amount = valueOf(b.amount);
    b.amount = Module1::formatAmount(amount);
    // The total as it stands, with the discount taken off before this change.
    if (valueOf(b.total) < amount) {
        b.message = QStringLiteral("D/C amount exceeded total amount !");
        b.rate = kTrimmedZero;
        b.amount = Module1::formatAmount(0);
    } else {
        if (purchaseAmount != 0)
            b.rate = fixedText(amount * 100.0 / purchaseAmount);
        if (amount == 0) {
            b.rate = kTrimmedZero;
            b.amount = Module1::formatAmount(0);
        }
    }
    b.total = totalText(purchaseAmount, freight, b.amount);
    return b;
}

}  // namespace purchase
