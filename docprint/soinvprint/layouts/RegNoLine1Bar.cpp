/*
 * Builds the REGNOLINE1BAR style: a one-bar head adjusted field by field, one five-column format
 * shared by headings, rows and closing blocks, and the callbacks that fill those columns. Invoice
 * lines and credit memo lines share rowCells and differ in one flag, while credits and payments
 * bring row functions of their own.
 */
#include "docprint/soinvprint/layouts/RegNoLine1Bar.h"

#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/layouts/PackingListNoLine.h"

namespace {

QStringList rowCells(const Recordset& line, bool variants) {
    NullJoin row;
    row.number(docfmt::quantity(line.value(u"qshp"))).cell().field(line.value(u"itemno")).cell();
    // The flag is tested first: with variants false even an item type starting with m prints its
    // description.
    if (variants && line.textView(u"itype").startsWith(u'm'))
        row.field(line.value(u"RowText"))
            .text(QStringLiteral("    "))
            .field(line.value(u"ColText"));
    else
        row.field(line.value(u"Description"));
    return row.cells({docfmt::amount(line.value(u"unit")), docfmt::amount(line.value(u"extended"))})
        .takeCells();
}

}  // namespace

QStringList regNoLine1BarRow(const Recordset& line) {
    return rowCells(line, true);
}

InvoiceStyle regNoLine1BarStyle() {
    InvoiceStyle s;
    s.code = QStringLiteral("REGNOLINE1BAR");
    // This assignment replaces the whole head, so the single head fields have to be set after it
    // or they would be lost.
    s.head = head::oneBarHead(QStringLiteral("INVOICE"));
    s.head.pageLabelPoints = 12;
    s.head.addressCaptions = QStringLiteral("BILL TO :|SHIP TO :");
    s.head.barSides = false;
    s.head.frameSides = false;
    s.headingFormat = QStringLiteral("<1000|<1640|<4960|>1600|>1600;");
    s.headingCaptions = QStringLiteral("QTY|ITEM NO|DESCRIPTION|UNIT PRICE|TOTAL;");
    // One format serves all three, so the credit and payment rows below have to return five cells
    // as well, with amounts in the last.
    s.rowFormat = s.headingFormat;
    s.closingFormat = s.headingFormat;
    // Counted from 0, this is the DESCRIPTION column, the same place creditRow gives its label.
    s.memoHeadingCell = 2;
    // The labels in the DESCRIPTION column, the amounts in the TOTAL column.
    s.creditRow = [](const Recordset& credit) {
        return QStringList{QString(), QString(), QStringLiteral("Credit Applied :  "), QString(),
                           docfmt::amount(credit.value(u"amount"))};
    };
    s.payments.prepayment = QStringLiteral("  Payment (Pre):  ");
    s.payments.payment = QStringLiteral("  Payment :  ");
    s.paymentRow = [](const Recordset& payment, const applied::PaymentLabels& labels) {
        const QString label =
            payment.text(u"type") == labels.prepaymentType ? labels.prepayment : labels.payment;
        // The row starts in its QTY cell, which stays empty, and the first entry of cells leaves
        // ITEM NO empty too. The date and label therefore fall under DESCRIPTION, the subtype
        // under UNIT PRICE and the amount under TOTAL.
        return NullJoin()
            .cells({QString(), docfmt::date(payment.value(u"paydate")) + label})
            .cell()
            .field(payment.value(u"paysubtype"))
            .cells({docfmt::amount(payment.value(u"amount"))})
            .takeCells();
    };
    s.foot.ruleAbove = 1600;
    s.foot.totals = {{QStringLiteral("Sub Total"), QStringLiteral("amount"), false},
                     {QStringLiteral("Freight"), QStringLiteral("freight"), false},
                     {QStringLiteral("Discount"), QStringLiteral("dc"), false},
                     {QStringLiteral("TOTAL"), QStringLiteral("total"), true}};
    s.foot.balanceDue = {QStringLiteral("BALANCE"), QStringLiteral("balance"), true};
    s.foot.noteAbove = 1500;
    s.foot.noteWidth = 6800;
    s.foot.noteHeight = 1500;
    s.foot.endFontSize = 0;
    s.foot.dunInNote = false;
    s.foot.noteWhileLinesRemain = QStringLiteral("TOTAL QUANTITY : ");
    s.lineRow = regNoLine1BarRow;
    // A credit memo's lines show their descriptions, variant items too.
    s.memoLineRow = [](const Recordset& line) { return rowCells(line, false); };
    s.linePoints = 12;
    s.storeRemarkRow = false;
    s.returnPolicyRow = true;
    s.endFontSize = 12;
    s.packingList = printPackingListNoLine;
    return s;
}
