/*
 * Turns the stored and displayed values of an order into the figures and texts a form shows beside
 * it, without touching a widget. The line totals read the grid's cell texts rather than stored
 * numbers, so they follow what is on screen, and the text-to-number helpers decide how a blank or
 * malformed cell counts. The functions keep no state between calls, so their order does not
 * matter.
 */
#include "desktop/so/OrderFigures.h"

#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "base/Rounding.h"

namespace sofigures {

// The test for 4 has to come before the one for 3 and above, which 4 would also pass. ordtype
// matters only below 3: payflag 3 with ordtype 1 is still "< COMPLETED >".
OrderState orderState(int payflag, int ordtype) {
    if (payflag == 4)
        return {QStringLiteral("< CANCELED >"), QStringLiteral("Cancel")};
    if (payflag >= 3)
        return {QStringLiteral("< COMPLETED >"), QStringLiteral("Bk Ord")};
    return {ordtype == 0 ? QStringLiteral("NEW ORDER") : QStringLiteral("BACK ORDER"),
            QStringLiteral("Bk Ord")};
}

// Commas are dropped wherever they stand, so "1,234.5" gives 1234.5 and "1,2" gives 12. A blank
// yields nullopt and not 0, which lets shownTotals report the row.
std::optional<double> cellNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return v;
}

namespace {

// A money cell; one that holds no number counts as 0, as the figures always have.
Money moneyCell(const QString& text) {
    return Money::parse(text).value_or(Money());
}

bool counted(const QString& kind) {
    return kind == u"nm" || kind == u"m" || kind == u"mp";
}

}  // namespace

OrderTotals shownTotals(const QList<LineCells>& lines, bool backOrder, bool byShipped) {
    OrderTotals t;
    for (int i = 0; i < lines.size(); ++i) {
        const LineCells& l = lines[i];
        if (!counted(l.kind))
            continue;
        const Money unit = moneyCell(l.unitPrice);
        const std::optional<double> order = cellNumber(l.order);
        const std::optional<double> ship = cellNumber(l.ship);
        const std::optional<double> back = cellNumber(l.backOrder);
        t.totalOrder += unit.timesQuantity(order.value_or(0));
        t.totalShipped += unit.timesQuantity(ship.value_or(0));
        if (backOrder)
            t.totalRemained += unit.timesQuantity(back.value_or(0));
        const Money extended = moneyCell(l.extended);
        if (l.taxable == u"Y")
            t.subjectToTax += extended;
        if (l.subjectToCommission == u"Y")
            t.subjectToCommission += extended;
        // byShipped takes precedence over backOrder.
        const std::optional<double> quantity = byShipped ? ship : backOrder ? back : order;
        const std::optional<double> factor = cellNumber(l.factor);
        // The money sums above already include this row, so a bad quantity or factor keeps it out
        // of the quantity alone.
        if (!quantity || !factor) {
            t.badRows << i + 1;
            continue;
        }
        // Rounded after each line, as the quantity has always been added up.
        t.quantity = Rounding::wholeHalfEven(t.quantity + *quantity * *factor);
    }
    if (!backOrder)
        t.totalRemained = t.totalOrder;
    if (t.quantity == 0)
        t.quantity = 0;  // never "-0"
    return t;
}

QString splitList(const Recordset& header) {
    QString list;
    const char* const reps[3][2] = {
        {"salesman", "commrate1"}, {"salesman2", "commrate2"}, {"salesman3", "commrate3"}};
    for (int i = 0; i < 3; ++i) {
        const QString rep = header.text(QString::fromLatin1(reps[i][0]));
        // The first rep is listed even when blank, so the text has at least one pair.
        if (i > 0 && rep.trimmed().isEmpty())
            continue;
        const double rate = header.isNull(QString::fromLatin1(reps[i][1]))
                                ? 0
                                : header.toDouble(QString::fromLatin1(reps[i][1]));
        list += rep + u'\t' + NumberFormat::format(rate, u"###.00") + u'\t';
    }
    return list;
}

qint64 lastLineCounter(const QString& orderNo, const QStringList& lineKeys) {
    qint64 last = 0;
    for (const QString& key : lineKeys) {
        // For order "A100" the key "A1000012" leaves "0012", which counts as 12; a tail that is
        // not a number is skipped.
        if (!key.startsWith(orderNo, Qt::CaseInsensitive))
            continue;
        bool ok = false;
        const qint64 counter = key.mid(orderNo.size()).toLongLong(&ok);
        if (ok && counter > last)
            last = counter;
    }
    return last;
}

// 7 becomes "0007", and 12345 stays whole because the padding does not cut.
QString lineCounterText(qint64 counter) {
    return QString::number(counter).rightJustified(4, u'0');
}

}  // namespace sofigures
