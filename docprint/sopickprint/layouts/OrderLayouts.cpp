/*
 * Builds the styles that describe sales order and picking sheet layouts, and starts the runs that
 * print them. A style holds an order page and a picking page: table formats, captions, lambdas
 * that turn a recordset line into row cells, and often a foot. Nothing is drawn while a style is
 * built; the lambdas are stored and wait for the StandardOrderFrame that printStandardOrders
 * passes to runOrders. Some row lambdas add to running sums behind pointers in the row context, so
 * building a row twice would count it twice.
 */
#include "docprint/sopickprint/layouts/OrderLayouts.h"

#include "common/ItemCopyRows.h"
#include "docprint/common/CodeColumns.h"
#include "docprint/common/HeadFit.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "ui/page/PageWriter.h"

namespace {

const QString kCr = QStringLiteral("\r");
const QString kRemarks = QStringLiteral("** REMARKS **");
// Heading and rows share the same five widths, 2240 + 4460 + 1000 + 1500 + 1600 = 10800, so the
// captions stand over their columns. A width changed here has to change in the row format and in
// the foot's dividers too.
const QString kOrderHeadingFormat = QStringLiteral("^2240|^4460|^1000|^1500|^1600;");
const QString kOrderHeadingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|UNIT PRICE|TOTAL;");
const QString kOrderRowFormat = QStringLiteral("<2240|<4460|>1000|>1500|>1600;");

// An amount that stays Null for a Null value, so that a row joined from it has none.
QVariant amountOrNull(const QVariant& v) {
    return v.isNull() ? QVariant() : QVariant(docfmt::amount(v));
}

// The field goes in as a QVariant, not as text, so the join can still tell a Null from an empty
// string.
NullJoin start(const Recordset& line, QStringView field) {
    NullJoin j;
    j.field(line.value(field));
    return j;
}

// The description cell with its "*" leader.
QString starred(const Recordset& line, const OrderRowContext& rc) {
    NullJoin d;
    d.field(line.value(u"Description"));
    return rc.filled(d.take(), u'*');
}

// Row text, five blanks and column text of a matrix cell.
QString cellText(const Recordset& line) {
    NullJoin t;
    t.field(line.value(u"RowText")).text(QStringLiteral("     "));
    t.field(line.value(u"ColText"));
    return t.take();
}

// The order page's rows, the same in the three layouts.
OrderPageKind orderPage() {
    OrderPageKind k;
    k.title = QStringLiteral("Sales Order");
    k.headingFormat = kOrderHeadingFormat;
    k.headingCaptions = kOrderHeadingCaptions;
    k.rowFormat = kOrderRowFormat;
    // Starts with cell() because the quantity cell is still open when it is called; it has to
    // follow the quantity directly. No cell() comes after the last amount, since cell() separates
    // cells and a trailing one would add a sixth.
    auto prices = [](NullJoin& j, const Recordset& line) {
        j.cell();
        j.field(docfmt::amount(line.value(u"unit"))).cell();
        j.field(docfmt::amount(line.value(u"extended")));
    };
    k.plainRow = [prices](const Recordset& line, const OrderRowContext& rc) {
        NullJoin j = start(line, u"itemno");
        j.cell();
        j.field(line.value(u"Description")).cell();
        rc.number(j, rc.quantity(line));
        prices(j, line);
        return j.takeCells();
    };
    // Two cells only: the quantities and prices of a matrix item stand on the cell rows below its
    // heading.
    k.matrixHeading = [](const Recordset& line, const OrderRowContext&) {
        NullJoin j = start(line, u"itemno");
        j.cell();
        j.field(line.value(u"Description"));
        return j.takeCells();
    };
    k.matrixCell = [prices](const Recordset& line, const OrderRowContext& rc) {
        NullJoin j;
        j.cell().text(QStringLiteral("     ") + cellText(line)).cell();
        rc.number(j, docfmt::quantity(line.value(u"qord")));
        prices(j, line);
        return j.takeCells();
    };
    OrderFoot foot;
    // Running sums of the row widths: 2240, 2240 + 4460 = 6700, 6700 + 1000 = 7700, 7700 + 1500 =
    // 9200. The last column's right edge, 10800, has no divider.
    foot.dividers = {2240, 6700, 7700, 9200};
    // The figures are read from the order record itself, not summed from the printed lines.
    foot.totals = [](const Recordset& o) {
        return std::vector<OrderFoot::Total>{
            {QStringLiteral("Sub Total"), docfmt::amount(o.value(u"amount"))},
            {QStringLiteral("Freight"), docfmt::amount(o.value(u"freight"))},
            {QStringLiteral("Discount"), docfmt::amount(o.value(u"dc"))},
            {QStringLiteral("TOTAL"), docfmt::amount(o.value(u"total")), true}};
    };
    foot.remark = [](const OrderFootCall& c) {
        return NullJoin(kRemarks + kCr).field(c.order.value(u"Remark")).take();
    };
    k.foot = foot;
    return k;
}

// The picking sheet's matrix heading row: item number and starred description.
QStringList pickingHeading(const Recordset& line, const OrderRowContext& rc) {
    NullJoin j = start(line, u"itemno");
    return {j.take(), starred(line, rc)};
}

// A picking sheet row: item cell, description cell, then the quantity and the hand-filled cells.
QStringList pickingRow(const QString& item, const QString& description, const QVariant& qty,
                       const OrderRowContext& rc, const QStringList& rest) {
    // rest must supply exactly the columns after the quantity. REG passes two blanks, giving item,
    // description, quantity and two more for its five columns; the boxed sheets pass three for
    // their six. Matrix cells pass an empty item, which leaves the first column blank without
    // shifting the others.
    NullJoin j(item);
    j.cell().text(description).cell();
    rc.number(j, qty).cells(rest);
    return j.takeCells();
}

QString itemCell(const Recordset& line) {
    return start(line, u"itemno").take();
}

// The picking sheet of REGBOX and REGLOT; column: the Box or Lot cell and the two after it.
OrderPageKind boxedPicking(QString headingFormat, QString captions, QString rowFormat,
                           std::vector<int> dividers,
                           std::function<QStringList(const Recordset&)> columns,
                           bool cellsOfBackOrder, bool countQty) {
    // The three formats must agree on six columns, and columns must return the last three cells.
    // cellsOfBackOrder lets matrix cells take qbord on a back order; without it they show qord.
    // countQty turns on the running total that the foot can print.
    OrderPageKind k;
    k.title = QStringLiteral("PICKING SHEET");
    k.headingFormat = std::move(headingFormat);
    k.headingCaptions = std::move(captions);
    k.rowFormat = std::move(rowFormat);
    k.ruleBeforePlain = true;
    // The flag is tested before the Null check, so a layout that does not count lets a Null
    // quantity pass here, while one that counts ends with NullValueError. The sum lies behind
    // rc.totalQty because the lambda itself keeps no state between rows: quantities 3 and 4.5
    // raise it by 7.5.
    auto count = [countQty](const QVariant& q, const OrderRowContext& rc) {
        if (!countQty)
            return;
        if (q.isNull())
            throw NullValueError();
        *rc.totalQty += q.toDouble();
    };
    // columns and count are captured by copy, since the returned page outlives this call and its
    // parameters.
    k.plainRow = [columns, count](const Recordset& line, const OrderRowContext& rc) {
        count(line.value(rc.backOrder ? u"qbord" : u"qord"), rc);
        return pickingRow(itemCell(line), starred(line, rc), rc.quantity(line), rc, columns(line));
    };
    k.matrixHeading = pickingHeading;
    k.matrixCell = [columns, count, cellsOfBackOrder](const Recordset& line,
                                                      const OrderRowContext& rc) {
        const QVariant q =
            cellsOfBackOrder ? line.value(rc.backOrder ? u"qbord" : u"qord") : line.value(u"qord");
        // Counts the raw value; the formatted quantity goes to the row alone.
        count(q, rc);
        return pickingRow(QString(), rc.filled(cellText(line), u'-'), docfmt::quantity(q), rc,
                          columns(line));
    };
    OrderFoot foot;
    foot.dividers = std::move(dividers);
    foot.totalsBelow = 0;
    foot.totals = [](const Recordset& o) {
        // The empty first entry keeps a blank row above the sub total.
        std::vector<OrderFoot::Total> rows{
            {},
            {QStringLiteral("Sub Total"), docfmt::amount(o.value(u"amount"))},
            {QStringLiteral("D/C $"), docfmt::amount(o.value(u"dc"))}};
        // The percentage row appears only when dcamtentered is "N", making five rows instead of
        // four. It is added before TOTAL, so that TOTAL stays the last row in both cases.
        if (o.text(u"dcamtentered") == u"N")
            rows.push_back({QStringLiteral("D/C %"),
                            docfmt::amount(o.value(u"tdcpercent")) + QStringLiteral(" %")});
        rows.push_back({QStringLiteral("TOTAL"), docfmt::amount(o.value(u"total")), true});
        return rows;
    };
    foot.remark = [](const OrderFootCall& c) {
        return NullJoin(kRemarks + kCr).field(c.order.value(u"Remark")).take();
    };
    k.foot = foot;
    return k;
}

}  // namespace

// The picking page is filled in place and gets no foot here; dividers, totals and remark come with
// the order page alone.
StandardOrderStyle regStyle() {
    StandardOrderStyle s;
    s.code = QStringLiteral("REG");
    s.nullAsEmpty = true;
    OrderPageKind& p = s.picking;
    p.title = QStringLiteral("PICKING SHEET");
    p.headingFormat = QStringLiteral("^2240|^4460|^1000|^1500|^1600;");
    p.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|ORDER|SHIPPED|BACK ORDERED;");
    p.rowFormat = QStringLiteral("<2240|<4460|<1000|^1500|^1600;");
    // Cells for the SHIPPED and BACK ORDERED columns, to be filled in by hand. Both row lambdas
    // hold their own copy.
    const QStringList blanks{QStringLiteral("_______"), QStringLiteral("_______")};
    p.plainRow = [blanks](const Recordset& line, const OrderRowContext& rc) {
        return pickingRow(itemCell(line), starred(line, rc), rc.quantity(line), rc, blanks);
    };
    p.matrixHeading = pickingHeading;
    p.matrixCell = [blanks](const Recordset& line, const OrderRowContext& rc) {
        return pickingRow(QString(), rc.filled(cellText(line), u'-'),
                          docfmt::quantity(line.value(u"qord")), rc, blanks);
    };
    s.order = orderPage();
    return s;
}

StandardOrderStyle regBoxStyle() {
    StandardOrderStyle s;
    s.code = QStringLiteral("REGBOX");
    // The dividers follow the row widths: 7700 + 600 = 8300 and 8300 + 1200 = 9500, with the last
    // 1300 ending at 10800. The two false flags keep matrix cells on qord and leave the quantities
    // uncounted.
    s.picking = boxedPicking(
        QStringLiteral("^2240|^4460|^1000|^600|^1200|^1300;"),
        QStringLiteral("ITEM NO|DESCRIPTION|ORDER|Box|SHIPPED|BK ORDER;"),
        QStringLiteral("<2240|<4460|>1000|^600|^1200|^1300;"), {2240, 6700, 7700, 8300, 9500},
        [](const Recordset&) {
            return QStringList{QStringLiteral("___"), QStringLiteral("_______"),
                               QStringLiteral("_______")};
        },
        false, false);
    s.order = orderPage();
    return s;
}

StandardOrderStyle regLotStyle() {
    // Starts from the Box style, so its order page and other settings carry over; a change to
    // regBoxStyle reaches this layout as well. The code, the picking page and the line query are
    // replaced below.
    StandardOrderStyle s = regBoxStyle();
    s.code = QStringLiteral("REGLOT");
    // Widths end at 10800 again: 7700 + 1000 = 8700, 8700 + 1000 = 9700, and 1100 more. Both flags
    // are on, so matrix cells follow the back order and every printed quantity enters the total of
    // the remark box, a Null one ending in NullValueError.
    s.picking = boxedPicking(
        QStringLiteral("^2240|^4460|^1000|^1000|^1000|^1100;"),
        QStringLiteral("ITEM NO|DESCRIPTION|ORDER|Lot|SHIP|BK ORD;"),
        QStringLiteral("<2240|<4460|>1000|^1000|^1000|^1100;"), {2240, 6700, 7700, 8700, 9700},
        [](const Recordset& line) {
            // lotno is not left to the default line query: the join in this style's own lines
            // query supplies it, and the two must change together.
            return QStringList{line.text(u"lotno"), QStringLiteral("_____"),
                               QStringLiteral("_____")};
        },
        true, true);
    // The remark box of the last page carries the picked total; a missing remark is no remark.
    s.picking.foot->remark = [](const OrderFootCall& c) {
        const QString remark = c.order.text(u"Remark");
        // Up to 15 significant digits without trailing zeros: 12.0 prints as 12, 7.5 as 7.5, and
        // the binary remainder of 0.1 + 0.2 disappears into 0.3.
        const QString total = QStringLiteral("Total Qty: ") + QString::number(c.totalQty, 'g', 15);
        // Earlier pages show the remark without the total, as the sum is complete only when the
        // last row has been counted.
        if (c.lastPage)
            return remark.isEmpty() ? total + u' '
                                    : total + QStringLiteral("   ") + kRemarks + kCr + remark;
        return remark.isEmpty() ? QStringLiteral(" ") : kRemarks + kCr + remark;
    };
    // The lot of a line's item, from its chosen copy row: a line is printed once whatever copy
    // rows its item holds.
    s.lines = [](DirectTable& db, const QVariant& invno) {
        // COALESCE turns a missing lot into an empty string, so lines without a lot sort first
        // whichever way the database orders Nulls. Within a lot, lines go by item number, and
        // autonum fixes the order of lines with the same item.
        return docquery::rows(
            db,
            QStringLiteral("SELECT sodetail.*, lots.lotno AS lotno FROM sodetail") +
                itemcopyrows::join(QStringLiteral("sodetail.itemno"), QStringLiteral("lots")) +
                QStringLiteral(" WHERE sodetail.invno = ? ORDER BY COALESCE(lots.lotno, ''), "
                               "sodetail.itemno, sodetail.autonum"),
            {invno});
    };
    return s;
}

StandardOrderStyle regGenericStyle() {
    StandardOrderStyle s;
    s.code = QStringLiteral("REGGENERIC");
    s.generic = true;
    s.limitAbove = 3200;
    // The same 2800 over the bottom margin at which the foot's draw function places its total
    // line; the two belong together.
    s.footTop = 2800;
    OrderPageKind& k = s.picking;
    k.title = QStringLiteral("PICKING SHEET");
    // The single widths differ from those of the rows, but both sets add up to 10800 and end at
    // the same right edge.
    k.headingFormat = QStringLiteral("^2140|^4300|^1000|^1760|^1600;");
    k.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|ORDER|UNIT PRICE|AMOUNT;");
    k.rowFormat = QStringLiteral("<2240|<4460|<1000|^1500|^1600;");
    // The item column is split for matrix cells: 1540 + 700 = 2240, as wide as the plain rows'
    // first column. The 700 part holds the "__" to fill in, and the later columns keep their
    // places.
    k.matrixCellFormat = QStringLiteral("<1540|^700|<4460|<1000|^1500|^1600;");
    // Building a row also adds its extended amount to the sum behind rc.orderTotal. Plain rows and
    // matrix cells both pass through here; matrix headings carry no amount and add nothing.
    auto prices = [](NullJoin& j, const Recordset& line, const OrderRowContext& rc) {
        j.cell()
            .number(amountOrNull(line.value(u"unit")))
            .cell()
            .number(amountOrNull(line.value(u"extended")));
        *rc.orderTotal = *rc.orderTotal + line.money(u"extended");
    };
    k.plainRow = [prices](const Recordset& line, const OrderRowContext& rc) {
        NullJoin j;
        j.field(line.value(u"itemno")).cells({starred(line, rc)}).cell().number(rc.quantity(line));
        prices(j, line, rc);
        return j.takeCells();
    };
    k.matrixHeading = pickingHeading;
    k.matrixCell = [prices](const Recordset& line, const OrderRowContext& rc) {
        NullJoin j;
        // cells() puts a separator before each entry, so the row begins with an empty cell: empty,
        // "__", description, quantity, then two prices, the six columns of matrixCellFormat.
        j.cells({QStringLiteral("__"), rc.filled(cellText(line), u'-')})
            .cell()
            .number(docfmt::quantity(line.value(u"qord")));
        prices(j, line, rc);
        return j.takeCells();
    };
    OrderFoot foot;
    // The foot prints the running order total, which is complete only after the last row.
    foot.lastPageOnly = true;
    foot.draw = [](page::PageWriter& w, const OrderFootCall& c) {
        const int bottom = w.pageHeight() - w.marginBottom();
        w.setCurrentY(bottom - 2800);
        // The empty 6600 column pushes the caption and the amount to the right, leaving the space
        // at the left for the remark box.
        headfit::figures(w, u"6600|>2000|>1800",
                         {QString(), QStringLiteral("Total :"),
                          docfmt::number(QVariant::fromValue(c.orderTotal), u"###,###,#00.00")});
        w.setTextAlign(0);
        // The box starts 400 in from the margin and is 6000 wide, so it ends at 6400, short of the
        // 6600 where the total's caption column begins.
        w.boxText(
            NullJoin(QStringLiteral("**REMARKS**") + kCr).field(c.order.value(u"Remark")).take(),
            w.marginLeft() + 400, bottom - 3000, 6000, 1200);
    };
    k.foot = foot;
    // Both kinds print the same page. The copy has to come after the foot is set, or the order
    // page would lack it.
    s.order = k;
    return s;
}

StandardOrderStyle grpSalesOrderStyle() {
    StandardOrderStyle s;
    s.code = QStringLiteral("GRP");
    s.grouped = true;
    // orderPage supplies the title, captions, totals and remark; the formats, the row lambda and
    // parts of the foot are replaced below.
    OrderPageKind k = orderPage();
    k.headingFormat = QStringLiteral("^1640|^4960|^1000|^1600|^1600;");
    // As wide as the text between the margins, the heading's width: the amounts end at the
    // right margin.
    k.rowFormat = QStringLiteral("<2200|<3900|>1000|>1700|>2000;");
    // "m" lines show neither item number nor prices; there are no matrix heading rows.
    k.plainRow = [](const Recordset& line, const OrderRowContext& rc) {
        NullJoin j;
        // Such a row ends after three cells. The indent and the description share the second one,
        // so the quantity still lands in the third column.
        if (line.text(u"itype") == u"m") {
            j.cell()
                .text(QStringLiteral("     "))
                .field(line.value(u"Description"))
                .cell()
                .number(rc.quantity(line));
            return j.takeCells();
        }
        j.field(line.value(u"itemno"))
            .cell()
            .field(line.value(u"Description"))
            .cell()
            .number(rc.quantity(line))
            .cell()
            .number(amountOrNull(line.value(u"unit")))
            .cell()
            .number(amountOrNull(line.value(u"extended")));
        return j.takeCells();
    };
    k.matrixHeading = nullptr;
    k.matrixCell = nullptr;
    // The dividers from orderPage stand at 2240, 6700, 7700 and 9200 and do not match this row
    // format, whose edges are 2200, 6100, 7100 and 8800.
    k.foot->dividers.clear();
    k.foot->toBottom = -1;
    s.order = k;
    s.picking = k;
    s.lines = [](DirectTable& db, const QVariant& invno) {
        return docquery::rows(
            db, QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY autonum"), {invno});
    };
    return s;
}

namespace {

// Templates rather than final formats: both pass through codecols::fitted with the same code
// width, which keeps captions and rows in step. The plain widths add up to 10800.
constexpr QStringView kNumberedHeading = u"^=1440|^4360|^1000|^2000|^2000;";
constexpr QStringView kNumberedRow = u"<=1440|<4360|>1000|>2000|>2000;";

int numberedCode() {
    return codecols::width(QStringLiteral("Courier New"), 12);
}

// The column rules of the numbered layouts' line area: the first `count` column edges.
std::vector<int> numberedDividers(int count) {
    // Edges come from the same template and code width as the rows, so the rules move with the
    // columns. count must not exceed the number of edges, as begin() + count is not checked.
    const QList<int> edges = codecols::edges(kNumberedRow, numberedCode());
    return std::vector<int>(edges.begin(), edges.begin() + count);
}

// The one-document layouts: pages numbered within their order, lines by autonum, Null fields
// ending the run.
StandardOrderStyle numberedStyle(QString code, QString title) {
    StandardOrderStyle s;
    s.code = std::move(code);
    s.numbered = true;
    // Only the order page is filled here. Callers complete it and then copy it to the picking
    // page.
    OrderPageKind& k = s.order;
    k.title = std::move(title);
    // The item numbers at the code width of the 12-point lines, the description giving up the
    // room (the foot's dividers follow).
    k.headingFormat = codecols::fitted(kNumberedHeading, numberedCode());
    k.rowFormat = codecols::fitted(kNumberedRow, numberedCode());
    s.lines = [](DirectTable& db, const QVariant& invno) {
        return docquery::rows(
            db, QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY autonum"), {invno});
    };
    return s;
}

// An "m" line: an empty item cell, the indent and the description; any other: item number and
// description. Then the quantity and the rest of the row.
QStringList numberedRow(const Recordset& line, const QString& indent,
                        const std::function<void(NullJoin&)>& rest) {
    NullJoin j;
    // The separator moves, not the column: an "m" line opens the second cell before its indent,
    // any other line after its item number. The description therefore stands in the second cell
    // and the quantity in the third either way.
    if (line.text(u"itype") == u"m")
        j.cell().text(indent);
    else
        j.field(line.value(u"itemno")).cell();
    j.field(line.value(u"Description")).cell().number(docfmt::quantity(line.value(u"qord")));
    rest(j);
    return j.takeCells();
}

}  // namespace

StandardOrderStyle soPricedStyle() {
    StandardOrderStyle s = numberedStyle(QStringLiteral("SOPRICED"), QStringLiteral("Sales Order"));
    OrderPageKind& k = s.order;
    k.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|QTY|UNIT PRICE|TOTAL;");
    // "m" lines: indented five blanks, no prices.
    k.plainRow = [](const Recordset& line, const OrderRowContext&) {
        if (line.text(u"itype") == u"m")
            return numberedRow(line, QStringLiteral("     "), [](NullJoin&) {});
        // line can be captured by reference because numberedRow calls the lambda before it
        // returns.
        return numberedRow(line, {}, [&line](NullJoin& j) {
            j.cell()
                .number(amountOrNull(line.value(u"unit")))
                .cell()
                .number(amountOrNull(line.value(u"extended")));
        });
    };
    OrderFoot foot;
    // Four edges rule off five columns; the right edge of the last one is left out.
    foot.dividers = numberedDividers(4);
    foot.toBottom = 6800;
    // Four total rows fit above the frame's bottom only from 200 twips under the foot rule.
    foot.totalsBelow = 200;
    foot.totalsFormat = QStringLiteral(">2000|>2000;");
    foot.totals = [](const Recordset& o) {
        return std::vector<OrderFoot::Total>{
            {QStringLiteral("Sub Total"), docfmt::amount(o.value(u"amount"))},
            {QStringLiteral("Freight"), docfmt::amount(o.value(u"freight"))},
            {QStringLiteral("Discount"), docfmt::amount(o.value(u"dc"))},
            {QStringLiteral("Total"), docfmt::amount(o.value(u"total")), true}};
    };
    foot.remark = [](const OrderFootCall& c) {
        return NullJoin(kRemarks + kCr).field(c.order.value(u"Remark")).take();
    };
    k.foot = foot;
    // Copied last, once captions, row lambda and foot are all in place.
    s.picking = k;
    return s;
}

StandardOrderStyle pickPlainStyle() {
    StandardOrderStyle s =
        numberedStyle(QStringLiteral("PICKPLAIN"), QStringLiteral("PICKING SHEET"));
    s.titlePoints = 12;
    s.shipToBlankLine = false;
    s.limitAbove = 600;
    s.footTop = 0;
    OrderPageKind& k = s.order;
    k.headingCaptions = QStringLiteral("ITEM NO|DESCRIPTION|ORDERED|SHIPPED|BACK ORDERED;");
    // "m" lines: no item number.
    k.plainRow = [](const Recordset& line, const OrderRowContext&) {
        // Both blanks go on "m" lines too, since those are picked and counted by hand like the
        // others.
        return numberedRow(line, {}, [](NullJoin& j) {
            j.cells({QStringLiteral("_______"), QStringLiteral("_______")});
        });
    };
    OrderFoot foot;
    foot.rule = false;
    // Three edges, up to the right side of ORDERED; no rule divides the two columns filled in by
    // hand.
    foot.dividers = numberedDividers(3);
    foot.toBottom = 6800;
    k.foot = foot;
    s.picking = k;
    return s;
}

void printStandardOrders(const LayoutContext& ctx, const StandardOrderStyle& style, bool preview) {
    StandardOrderFrame frame(style);
    runOrders(ctx, frame, preview);
}

void printRemoteOrders(const LayoutContext& ctx, const StandardOrderStyle& style, bool preview,
                       RemoteOrderArgs args) {
    // The boxes count only when both arguments are empty: a From with an empty To is kept as it
    // is. args is a copy, but its from and to are references, so these assignments reach the
    // caller's strings.
    if (args.from.isEmpty() && args.to.isEmpty()) {
        args.from = args.boxFrom;
        args.to = args.boxTo;
    }
    // The range is set on a copy, which leaves the caller's own window settings as they were.
    LayoutContext own = ctx;
    own.window.allNew = false;
    own.window.from = args.from;
    own.window.to = args.to;
    StandardOrderStyle titled = style;
    // Both pages take the form's title, so it shows whichever kind the run prints.
    titled.order.title = args.title;
    titled.picking.title = args.title;
    printStandardOrders(own, titled, preview);
}
