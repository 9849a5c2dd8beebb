/*
 * Builds the REGLINE2BARNOSORT style and the cells behind its eight columns. The invoice line and
 * the credit memo line both start with itemCells and differ in the price columns, while payments
 * have a row function of their own. The style holds these functions as callbacks, next to the
 * column formats their cells have to match.
 */
#include "docprint/soinvprint/layouts/RegLine2BarNoSort.h"

#include "base/Money.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/layouts/PackingList.h"

namespace {

// Fills the first four cells and ends the fourth, so the caller goes on writing in the UNIT cell
// of the same row.
NullJoin& itemCells(NullJoin& row, const Recordset& line) {
    row.field(line.value(u"itemno")).cell();
    if (line.textView(u"itype").startsWith(u'm'))
        row.field(line.value(u"RowText"))
            .text(QStringLiteral("    "))
            .field(line.value(u"ColText"));
    else
        row.field(line.value(u"Description"));
    return row.cell()
        .number(docfmt::quantity(line.value(u"qshp")))
        .cell()
        .field(line.value(u"um"))
        .cell();
}

// The payment row of the eight columns: the date and label under DESCRIPTION, the subtype under
// PRICE, the amount under TOTAL.
QStringList paymentRow(const Recordset& payment, const applied::PaymentLabels& labels) {
    // The type has to equal prepaymentType exactly; any other value gets the plain payment label.
    const QString label =
        payment.text(u"type") == labels.prepaymentType ? labels.prepayment : labels.payment;
    return NullJoin()
        .cell()
        .text(docfmt::date(payment.value(u"paydate")))
        .text(label)
        .cells({QString(), QString(), QString(), QString()})
        .cell()
        .field(payment.value(u"paysubtype"))
        .cells({docfmt::amount(payment.value(u"amount"))})
        .takeCells();
}

}  // namespace

QString discountPercent(const Recordset& line) {
    const Money stored = line.money(u"dcpercent");
    // A stored percent wins even where dcamount would give another figure.
    if (stored.raw() != 0)
        return docfmt::amount(stored.toDouble());
    const Money off = line.money(u"dcamount");
    const Money gross = line.money(u"unit") + off;
    // Guards the division below: a unit of -5 with a dcamount of 5, or 0 with 0, makes the gross
    // 0.
    if (gross.raw() == 0)
        return docfmt::amount(0.0);
    // off / gross * 100 to one decimal, half away from zero, in whole tenths.
    const std::int64_t num = off.raw() * 1000;
    const std::int64_t den = gross.raw();
    const bool negative = (num < 0) != (den < 0);
    const std::int64_t a = num < 0 ? -num : num;
    const std::int64_t b = den < 0 ? -den : den;
    // Adding half the divisor before the truncating division rounds a half up, and working on
    // absolute values makes a negative discount round away from zero as well. An amount of 1 off a
    // gross of 16 is 62.5 tenths and becomes 63, which is 6.3 percent; -1 off 16 gives -6.3.
    const std::int64_t tenths = (2 * a + b) / (2 * b);
    // One tenth is 1000 raw units, as Money holds 10000 to the whole: 63 becomes 63000, which is
    // 6.3.
    return docfmt::amount(Money::fromRaw((negative ? -tenths : tenths) * 1000).toDouble());
}

QStringList regLine2BarNoSortRow(const Recordset& line) {
    NullJoin row;
    // Worked out from the amounts even when a stored percent is shown: a unit of 8.75 and a
    // dcamount of 1.25 give 10.00 before discount.
    const Money gross = line.money(u"unit") + line.money(u"dcamount");
    itemCells(row, line)
        .text(docfmt::amount(gross.toDouble()))
        .cell()
        .text(discountPercent(line))
        .cell()
        .text(docfmt::amount(line.value(u"unit")))
        .cell()
        .text(docfmt::amount(line.value(u"extended")));
    return row.takeCells();
}

InvoiceStyle regLine2BarNoSortStyle() {
    InvoiceStyle s;
    s.code = QStringLiteral("REGLINE2BARNOSORT");
    s.head.title = QStringLiteral("INVOICE");
    s.head.bars = head::orderAndShippingBars();
    s.headingFormat = QStringLiteral("^1400|^4000|^740|^650|^1000|^800|^1000|^1200;");
    s.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|U/M|UNIT|DC %|PRICE|TOTAL;");
    s.rowFormat = QStringLiteral("<1400|<4000|>740|<650|>1000|>800|>1000|>1200;");
    s.closingFormat = QStringLiteral("<1400|<2800|>1200|>740|<650|>1000|>800|>1550;");
    s.paymentFormat = QStringLiteral("^1400|<4000|^740|^650|^1000|^800|>1000|>1200;");
    s.payments.prepayment = QStringLiteral(" Payment (Pre):");
    s.payments.payment = QStringLiteral(" Payment :");
    s.paymentRow = paymentRow;
    // The credit memo's lines: no price before discount, no percent.
    s.memoLineRow = [](const Recordset& line) {
        NullJoin row;
        // The UNIT cell is left open and empty and one more empty cell follows for DC %, so unit
        // lands under PRICE as on an invoice line.
        itemCells(row, line)
            .cells({QString()})
            .cell()
            .text(docfmt::amount(line.value(u"unit")))
            .cell()
            .text(docfmt::amount(line.value(u"extended")));
        return row.takeCells();
    };
    // Running sums of the first seven row widths, 1400, then 1400 + 4000 = 5400, up to 9590. The
    // closing rows split the 4000 into 2800 + 1200 to keep to these rules.
    s.foot.columnRules = {1400, 5400, 6140, 6790, 7790, 8590, 9590};
    s.foot.toBottom = {7790};
    s.foot.totals = {{QStringLiteral("Sub Total"), QStringLiteral("amount"), false},
                     {QStringLiteral("Freight"), QStringLiteral("freight"), false},
                     {QStringLiteral("Discount"), QStringLiteral("dc"), false},
                     {QStringLiteral("TOTAL"), QStringLiteral("total"), true}};
    s.foot.balanceDue = {QStringLiteral("BALANCE DUE"), QStringLiteral("balance"), true};
    s.foot.noteFontSize = 9;
    s.foot.endFontSize = 12;
    s.lineRow = regLine2BarNoSortRow;
    s.entryOrder = true;
    s.packingList = printPackingList;
    return s;
}
