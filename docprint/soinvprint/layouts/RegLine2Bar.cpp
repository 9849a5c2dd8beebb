/*
 * Builds the REGLINE2BAR style as plain data: titles, column formats, rule positions and totals,
 * with a row function and a packing-list printer stored beside them. The row function turns one
 * line record into six cells, in the order of the six columns of rowFormat.
 */
#include "docprint/soinvprint/layouts/RegLine2Bar.h"

#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/layouts/PackingList.h"

QStringList regLine2BarRow(const Recordset& line) {
    NullJoin row;
    row.field(line.value(u"itemno")).cell();
    // An item type that begins with a small m prints its two variant texts four spaces apart; any
    // other type prints the description. The test is case-sensitive.
    if (line.textView(u"itype").startsWith(u'm'))
        row.field(line.value(u"RowText"))
            .text(QStringLiteral("    "))
            .field(line.value(u"ColText"));
    else
        row.field(line.value(u"Description"));
    row.cell()
        .number(docfmt::quantity(line.value(u"qshp")))
        .cell()
        .field(line.value(u"um"))
        .cell()
        .text(docfmt::amount(line.value(u"unit")))
        .cell()
        .text(docfmt::amount(line.value(u"extended")));
    return row.takeCells();
}

InvoiceStyle regLine2BarStyle() {
    InvoiceStyle s;
    s.code = QStringLiteral("REGLINE2BAR");
    s.head.title = QStringLiteral("INVOICE");
    s.head.bars = head::orderAndShippingBars();
    s.headingFormat = QStringLiteral("^2160|^4380|^800|^800|^1000|^1600;");
    s.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|U/M|UNIT|TOTAL;");
    s.rowFormat = QStringLiteral("<2160|<4380|>800|<800|>1000|>1600;");
    s.closingFormat = QStringLiteral("<2160|<2880|>1500|>800|>800|>1000|>1600;");
    // Running sums of the row widths: 2160, then 2160 + 4380 = 6540, and so on to 9140, so a
    // changed width moves the rules right of it. The closing rows fit the same rules because their
    // 2880 + 1500 make up the 4380 of DESCRIPTION.
    s.foot.columnRules = {2160, 6540, 7340, 8140, 9140};
    s.foot.toBottom = {7340};
    s.foot.totals = {{QStringLiteral("Sub Total"), QStringLiteral("amount"), false},
                     {QStringLiteral("Freight"), QStringLiteral("freight"), false},
                     {QStringLiteral("Discount"), QStringLiteral("dc"), false},
                     {QStringLiteral("TOTAL"), QStringLiteral("total"), true}};
    s.foot.balanceDue = {QStringLiteral("BALANCE DUE"), QStringLiteral("balance"), true};
    s.foot.noteFontSize = 9;
    s.foot.endFontSize = 12;
    s.foot.paragraphBeforeRemarkDun = true;
    s.lineRow = regLine2BarRow;
    s.packingList = printPackingList;
    return s;
}
