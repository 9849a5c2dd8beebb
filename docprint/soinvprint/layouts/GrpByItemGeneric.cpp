/*
 * Builds the invoice style that prints an invoice's lines as item groups. The style is a set of
 * values and functions that the print run works through. Its line section copies the lines into a
 * sorted text table, feeds the table's rows to the group walk and prints each group the walk hands
 * back. Sorting has to come before the walk, since only consecutive lines can join a group. The
 * small row functions turn one credit, payment or credit memo record into the cells of a table
 * row.
 */
#include "docprint/soinvprint/layouts/GrpByItemGeneric.h"

#include "docprint/common/ItemNumberSplit.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/PagedRun.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/layouts/PackingListNoLine.h"
#include "ui/page/PageWriter.h"

namespace grpbyitem {

// The table is made with its heading row already in place, so addRow gives the first invoice line
// row 1. The base item is stored twice, once as the value to print and once beside the other sort
// keys.
TextTable workTable(Recordset& lines) {
    TextTable table(14);
    table.setRowCount(1);
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const ItemNumberSplit split = ItemNumberSplit::of(lines.text(u"itemno"));
        const int r = table.addRow();
        table.setText(r, kBase, split.base);
        table.setText(r, kQty, docfmt::quantityText(lines.toDouble(u"qshp")));
        table.setText(r, kSortBase, split.base);
        // The walk sees the price only as this text, so prices that agree to two decimals count as
        // one: 2.001 and 2.004 both become 2.00.
        table.setText(r, kPriceText, docfmt::number(lines.value(u"unit"), u"######.00"));
        table.setText(r, kSuffix, split.suffix);
    }
    // A count of 2 is the heading and a single line, which needs no sorting. From 3 on, rows 1 to
    // the last are sorted and the heading stays on top.
    if (table.rowCount() > 2)
        table.sort(1, table.rowCount() - 1, kSortBase, kSuffix);
    return table;
}

// Starts at row 1 to leave out the heading. The quantity was stored as text and is read back as a
// number here, so the walk can add it up.
std::vector<grouping::Line> walkLines(const TextTable& table) {
    std::vector<grouping::Line> out;
    for (int r = 1; r < table.rowCount(); ++r)
        out.push_back({table.text(r, kBase), table.text(r, kPriceText), table.text(r, kSuffix),
                       docfmt::leadingNumber(table.text(r, kQty))});
    return out;
}

}  // namespace grpbyitem

namespace {

// The grouped rows: after every line walked, a full page breaks, the open group going on on
// the next page, where it prints whole.
bool groupedLines(LineSection& s) {
    page::PageWriter& w = s.writer;
    auto print = [&w](const grouping::Group& g) {
        w.setFontSize(12);
        w.addTableCells(grouping::kGroupFormat.toString(), {grouping::groupCells(g)});
        w.addTableCells(grouping::kMembersFormat.toString(), {grouping::membersCells(g.members)});
    };
    w.setTableBorder(0);
    // Building the work table reads the recordset through to its end, before anything is printed.
    const std::vector<grouping::Line> lines = grpbyitem::walkLines(grpbyitem::workTable(s.lines));
    grouping::Walk walk;
    for (const grouping::Line& line : lines) {
        // A group comes back only when a line that does not belong to it arrives. With A at 2.00,
        // A at 2.00 and B at 3.00, the third add returns the A group.
        if (const std::optional<grouping::Group> closed = walk.add(line))
            print(*closed);
        if (s.paged.full())
            s.paged.breakAt(Resume::Lines, true);
    }
    // No further line closes the last group, so it is fetched here; in the example above this is
    // B.
    if (const std::optional<grouping::Group> last = walk.finish())
        print(*last);
    // The recordset goes back to its first line, because workTable left it at the end.
    s.lines.moveFirst();
    // The last group was printed after the loop's final check, so the page may have become full
    // since.
    return s.paged.full();
}

QStringList creditRow(const Recordset& credit) {
    return {QString(), QString(), QStringLiteral("Credit Applied :  "), QString(),
            docfmt::amount(credit.value(u"amount"))};
}

// A type equal to the labels' prepayment type gets the prepayment label, and every other type the
// plain one. The label is joined straight to the date, so the spaces between them must come from
// the label itself.
QStringList paymentRow(const Recordset& payment, const applied::PaymentLabels& labels) {
    const QString label =
        payment.text(u"type") == labels.prepaymentType ? labels.prepayment : labels.payment;
    return NullJoin()
        .cell()
        .cell()
        .text(docfmt::date(payment.value(u"paydate")) + label)
        .cell()
        .field(payment.value(u"paysubtype"))
        .cell()
        .text(docfmt::amount(payment.value(u"amount")))
        .takeCells();
}

// These cells go into the group format, the style's memoLineFormat, so their number and order must
// follow that format's columns.
QStringList memoLineRow(const Recordset& line) {
    return NullJoin()
        .number(docfmt::quantity(line.value(u"qshp")))
        .cell()
        .cell()
        .field(line.value(u"description"))
        .cells({docfmt::amount(line.value(u"unit")), docfmt::amount(line.value(u"extended"))})
        .takeCells();
}

// Starts from the shared one-bar head and sets only what differs for this style.
head::Style grpHead() {
    head::Style s = head::oneBarHead(QStringLiteral("INVOICE"));
    s.barsY = 3820;
    s.billToAccount = true;
    s.pageLabelPoints = 12;
    s.belowFrame = 330;
    return s;
}

}  // namespace

InvoiceStyle grpByItemGenericStyle() {
    InvoiceStyle s;
    s.code = QStringLiteral("GRPBYITEMGENERIC");
    s.head = grpHead();
    s.headingFormat = grouping::kGroupColumns.toString();
    s.headingCaptions = grouping::kGroupCaptions.toString() + u';';
    // This format and the closing one both add up to 10800 and end in two right-aligned columns of
    // 1600, so the amounts stand under each other. A width changed in one needs the same care in
    // the other.
    s.rowFormat = QStringLiteral("<1000|<140|<6460|>1600|>1600;");
    s.closingFormat = QStringLiteral("<1000|<1640|<4960|>1600|>1600;");
    s.memoHeadingCell = 2;
    s.memoLineRow = memoLineRow;
    s.memoLineFormat = grouping::kGroupFormat.toString();
    s.memoParagraph = true;
    s.creditRow = creditRow;
    s.paymentRow = paymentRow;
    s.payments.prepayment = QStringLiteral("  Payment (Pre):  ");
    s.payments.payment = QStringLiteral("  Payment :  ");
    s.linePoints = 12;
    s.afterLinePoints = 12;
    s.storeRemarkRow = false;
    s.returnPolicyRow = true;
    s.lineSection = groupedLines;
    s.descriptionOrder = true;
    s.marginTop = 300;
    s.limitAbove = 4300;
    s.amountsOnce = true;
    s.totalQtyInFoot = true;
    s.oneCopy = true;
    s.foot.ruleAbove = 2800;
    // The box has to be assigned before its height can be set through it.
    s.foot.totalsBox = foot::Style::TextBox{};
    // Room for all seven lines in 12 points (the tax and the total quantity among them): the
    // first four over the foot rule, the others under it, where the balance has always stood.
    s.foot.totalsBox->height = 2000;
    s.foot.totals = {{QStringLiteral("Sub Total :"), QStringLiteral("amount"), false},
                     {QStringLiteral("Freight   :"), QStringLiteral("freight"), false},
                     {QStringLiteral("Discount  :"), QStringLiteral("dc"), false},
                     {QStringLiteral("Total     :"), QStringLiteral("total"), false},
                     {QStringLiteral("Balance   :"), QStringLiteral("balance"), false}};
    // The tax has its own entry outside the list above. Its label is padded to ten characters
    // before the colon, like the others, to keep the colons in line.
    s.foot.tax->label = QStringLiteral("Tax       :");
    s.foot.totalsFontSize = 12;
    s.foot.dunInNote = false;
    s.foot.noteAbove = 3900;
    s.foot.noteHeight = 1500;
    s.foot.noteFontSize = 12;
    s.foot.endFontSize = 0;
    s.overlayNamePoints = 12;
    s.overlayLabelPoints = 12;
    s.overlayAddressBold = true;
    s.previewAddressPoints = 12;
    s.packingList = printPackingListNoLine;
    return s;
}
