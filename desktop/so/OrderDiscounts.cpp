/*
 * Holds the arithmetic behind discounts, tax and document totals, without touching any form
 * control. The recalculation walks the grid's lines in order, skips kinds that do not count and
 * stops at the first unreadable cell, reporting its row. Its caller must check the row fields
 * before using the sums, which are partial after a stop.
 */
#include "desktop/so/OrderDiscounts.h"

#include "base/Rounding.h"
#include "common/Module1.h"

namespace sodiscount {

// Reads an optional sign, digits and one decimal point, then stops: "12.5%" gives 12.5, "1,200"
// gives 1, and text with no leading number gives 0.
double leadingNumber(const QString& text) {
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t[end] == u'-' || t[end] == u'+'))
        ++end;
    bool point = false;
    while (end < t.size() && (t[end].isDigit() || (t[end] == u'.' && !point))) {
        point = point || t[end] == u'.';
        ++end;
    }
    bool ok = false;
    const double v = t.left(end).toDouble(&ok);
    return ok ? v : 0;
}

Money percentDiscount(Money amount, double percent) {
    // The 50 raw units come off before rounding, so a result can land lower than the plain
    // rounding in salesTax would give.
    return (amount.timesPercent(percent) - Money::fromRaw(50)).roundedToCents();
}

Money salesTax(Money subjectToTax, double ratePercent) {
    return subjectToTax.timesPercent(ratePercent).roundedToCents();
}

bool counts(const QString& kind) {
    return kind == u"nm" || kind == u"m" || kind == u"mp";
}

Recalc recalc(const QList<sofigures::LineCells>& lines, Counted counting, bool wholeEachLine) {
    Recalc r;
    for (int i = 0; i < lines.size(); ++i) {
        const sofigures::LineCells& l = lines[i];
        if (!counts(l.kind))
            continue;
        const std::optional<Money> extended = Money::parse(l.extended);
        if (!extended) {
            // Rows are reported counting from 1, while the loop counts from 0.
            r.badRow = i + 1;
            return r;
        }
        // The order's figures read its Order and Unit Price cells as numbers, before the
        // quantity.
        if (counting != Counted::Ship &&
            (!sofigures::cellNumber(l.order) || !sofigures::cellNumber(l.unitPrice))) {
            r.unreadRow = i + 1;
            return r;
        }
        const std::optional<double> quantity =
            sofigures::cellNumber(counting == Counted::BackOrder ? l.backOrder
                                  : counting == Counted::Ship    ? l.ship
                                                                 : l.order);
        const std::optional<double> factor = sofigures::cellNumber(l.factor);
        if (!quantity || !factor) {
            r.badRow = i + 1;
            return r;
        }
        if (l.taxable == u"Y")
            r.subjectToTax += *extended;
        if (l.subjectToCommission == u"Y")
            r.subjectToCommission += *extended;
        const Money unit = Money::parse(l.unitPrice).value_or(Money());
        // This total uses the Order cell whichever quantity is being counted.
        r.totalOrder += unit.timesQuantity(Module1::toNumber(l.order));
        r.quantity += *quantity * *factor;
        // Rounding the running total differs from rounding once at the end: 1.4 and 1.4 give 1,
        // then 2.4 and so 2, not 3.
        if (wholeEachLine)
            r.quantity = Rounding::wholeHalfEven(r.quantity);
        r.sales += *extended;
    }
    return r;
}

}  // namespace sodiscount
