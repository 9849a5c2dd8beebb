/*
 * Describes one invoice layout as data and callbacks and draws nothing itself. The style function
 * fills an InvoiceStyle with column formats, captions, payment labels and foot settings, and hands
 * over functions that turn a record into the cells of a table row. The order and number of those
 * cells have to match the format strings set here, eight for an invoice line, so a column is added
 * or moved in both places together.
 */
#include "docprint/soinvprint/layouts/OsbRegLine2Bar.h"

#include "base/NumberFormat.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/layouts/PackingList.h"

namespace {

// A stored quantity as its own number text: no grouping, no fixed decimals, no leading blank.
QVariant plainNumber(const QVariant& value) {
    if (value.isNull())
        return {};
    return NumberFormat::format(value.toDouble(), u"");
}

}  // namespace

QStringList osbRegLine2BarRow(const Recordset& line) {
    NullJoin row;
    row.number(plainNumber(line.value(u"qord")))
        .cell()
        .number(plainNumber(line.value(u"qshp")))
        .cell()
        .number(plainNumber(line.value(u"qbord")))
        .cell()
        .field(line.value(u"um"))
        .cell()
        .field(line.value(u"itemno"))
        .cell();
    // A variant line shows its two texts in place of the description: RowText "RED" and ColText
    // "XL" give "RED    XL".
    if (line.textView(u"itype").startsWith(u'm'))
        row.field(line.value(u"RowText"))
            .text(QStringLiteral("    "))
            .field(line.value(u"ColText"));
    else
        row.field(line.value(u"Description"));
    row.cell()
        .text(docfmt::amount(line.value(u"unit")))
        .cell()
        .text(docfmt::amount(line.value(u"extended")));
    return row.takeCells();
}

InvoiceStyle osbRegLine2BarStyle() {
    InvoiceStyle s;
    s.code = QStringLiteral("OSBREGLINE2BAR");
    s.head.title = QStringLiteral("INVOICE");
    s.head.bars = head::orderAndShippingBars();
    s.headingFormat = QStringLiteral("^800|^800|^800|^800|^1660|^3280|^1000|^1600;");
    s.headingCaptions = QStringLiteral("ORD|SHIP|B/O|U/M|ITEM NO|DESCRIPTION|PRICE|TOTAL;");
    s.rowFormat = QStringLiteral(">800|>800|>800|^800|<1660|<3280|>1000|>1600;");
    // The three widths cover the table's eight: 4860 is the first five together (4 x 800 + 1660),
    // 3280 the description, and 2600 price and total (1000 + 1600).
    s.closingFormat = QStringLiteral(">4860|<3280|>2600;");
    s.payments.types = {QStringLiteral("D/A"), QStringLiteral("PAY")};
    s.payments.prepaymentType = QStringLiteral("D/A");
    s.payments.prepayment = QStringLiteral("Deposit Applied :  ");
    s.payments.payment = QStringLiteral("Payment :  ");
    // Three cells to fit closingFormat: an empty one, the label, the amount. A type other than
    // prepaymentType takes the payment label.
    s.paymentRow = [](const Recordset& payment, const applied::PaymentLabels& labels) {
        const bool deposit = payment.text(u"type") == labels.prepaymentType;
        return NullJoin()
            .cell()
            .text(deposit ? labels.prepayment : labels.payment)
            .cells({docfmt::amount(payment.value(u"amount"))})
            .takeCells();
    };
    s.balanceLabel = QStringLiteral("Balance :  ");
    // The credit memo's lines: the shipped quantity under SHIP, its description always.
    s.memoHeadingCell = 5;
    // Eight cells as in the invoice row, with those of ORD and B/O left empty so that the later
    // ones keep their columns.
    s.memoLineRow = [](const Recordset& line) {
        return NullJoin()
            .cell()
            .number(docfmt::quantity(line.value(u"qshp")))
            .cells({QString()})
            .cell()
            .field(line.value(u"um"))
            .cell()
            .field(line.value(u"itemno"))
            .cell()
            .field(line.value(u"Description"))
            .cells({docfmt::amount(line.value(u"unit")), docfmt::amount(line.value(u"extended"))})
            .takeCells();
    };
    // The rules stand on the running sums of the row widths: 800, 1600, 2400, 3200, then + 1660 =
    // 4860, + 3280 = 8140, + 1000 = 9140. A changed width moves each rule after it.
    s.foot.columnRules = {800, 1600, 2400, 3200, 4860, 8140, 9140};
    s.foot.toBottom = {8140};
    // The labels while lines remain are not the labels of the amounts.
    s.foot.totals = {{QStringLiteral("SubTot"), QStringLiteral("amount"), false},
                     {QStringLiteral("Freight"), QStringLiteral("freight"), false},
                     {QStringLiteral("D/C"), QStringLiteral("dc"), false},
                     {QStringLiteral("TOTAL"), QStringLiteral("total"), true}};
    s.foot.pendingLabels = {QStringLiteral("SubTotal"), QString(), QStringLiteral("Discount")};
    // Copies the value totalsBelowRule holds at this moment, so a setting of that field has to
    // come before this line.
    s.foot.totalsBelowRuleBalance = s.foot.totalsBelowRule;
    s.foot.noteFontSize = 9;
    s.foot.endFontSize = 12;
    s.foot.paragraphBeforeRemarkDun = true;
    s.lineRow = osbRegLine2BarRow;
    s.packingList = printPackingList;
    return s;
}
