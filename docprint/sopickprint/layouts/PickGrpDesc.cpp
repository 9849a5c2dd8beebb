/*
 * Supplies the shared grouped printing with what is particular to this sheet: the orders to print,
 * each order's lines, the texts of its head and the rows at its foot. Both entry points end in a
 * Style handed to grouped::printOverlayGrouped, which calls back into it. The remote entry settles
 * the range in a copy of the context and then takes the ordinary path, so a change to Style shows
 * in both. Style keeps nothing between orders but its title: lines() and head() work from the
 * order row they are given.
 */
#include "docprint/sopickprint/layouts/PickGrpDesc.h"

#include <optional>

#include "base/Rounding.h"
#include "common/DirectTable.h"
#include "docprint/common/ItemNumberSplit.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/NullJoin.h"
#include "docprint/common/OrderRun.h"
#include "docprint/common/OverlayGroupedLayout.h"
#include "docprint/common/Queries.h"
#include "docprint/common/SheetOverlayHead.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/sopickprint/layouts/OrderLayouts.h"

namespace {

const QString kCr = QStringLiteral("\r");

// The picking sheet in the grouped family: "Packed By:" for the totals, the remarks under their
// caption, one copy, no standing message.
class Style : public grouped::OverlayGroupedStyle {
public:
    explicit Style(const QString& title) : m_title(title) {}

    QString table() const override { return QStringLiteral("so"); }
    Recordset documents(const LayoutContext& ctx) const override {
        return orderSelection(ctx.db, ctx.window);
    }
    QString documentKind() const override { return QStringLiteral("Sales Order"); }
    QString documentName(const Recordset& so) const override {
        return QStringLiteral("Sales Order ") + so.text(u"invno");
    }
    grouped::GroupedLines lines(const LayoutContext& ctx, const Recordset& so) const override;
    sheethead::Texts head(const LayoutContext& ctx, const Recordset& so,
                          bool preview) const override;
    QStringList groupCells(const grouping::DescriptionGroup& g) const override {
        return {docfmt::number(g.quantity, u"###0"), QString(), g.description, QString(),
                QString()};
    }
    QList<grouped::FootRow> totals(const Recordset&, bool amounts) const override {
        // The labels alone: a blank row under the rule.
        if (!amounts)
            return {{QStringLiteral(" "), QString()}};
        return {{QStringLiteral("Packed By:"), QString(), false, true}};
    }
    QString standingMessage(const LayoutContext&) const override { return QString(); }
    grouped::OverlayGroupedOptions options() const override {
        grouped::OverlayGroupedOptions o;
        o.groupKey = grouping::GroupKey::JoinedText;
        o.variantFormat = QStringLiteral(">1000|>100|>10|<20|<9660");
        o.quantityCaption = QStringLiteral("Total Qty:");
        o.remarkCaption = QStringLiteral("** REMARKS **") + kCr;
        o.boldFootBox = false;
        o.labelsBoxWidth = 7000;
        o.previewCompanyPoints = 24;
        o.emptyPreviewTop = 720;
        o.copies = QStringLiteral("1");
        return o;
    }

private:
    const QString m_title;
};

// Hands on each detail as description, price text, item suffix and quantity; the grouping itself
// happens in the shared code. An order without details gives no lines and a total of 0.
grouped::GroupedLines Style::lines(const LayoutContext& ctx, const Recordset& so) const {
    Recordset rows = docquery::rows(
        ctx.db, QStringLiteral("SELECT * FROM sodetail WHERE invno = ? ORDER BY linenum, autonum"),
        {so.value(u"invno")});
    grouped::GroupedLines out;
    double total = 0;
    for (; !rows.eof(); rows.moveNext()) {
        const QVariant description = rows.value(u"Description");
        const QVariant qord = rows.value(u"qord");
        const QVariant unit = rows.value(u"unit");
        // Grouping needs the price and the total needs the quantity, so a null in either stops
        // with an error naming the order. A null description is let through as empty text.
        if (qord.isNull() || unit.isNull())
            throw LayoutError(QStringLiteral("A line of sales order %1 has no quantity or price.")
                                  .arg(so.text(u"invno")));
        // The price travels as text with two decimals, so prices that differ only beyond the
        // second decimal can look alike to a grouping by text.
        out.lines.append({description.toString(), docfmt::number(unit, u"######.00"),
                          ItemNumberSplit::of(rows.text(u"itemno")).suffix, qord.toDouble()});
        // Rounded after every line, half to even, and not once at the end: quantities 2.5 and 2.5
        // give 2, then 4.5 gives 4, where rounding the plain sum would give 5. Whole quantities
        // are unaffected.
        total = Rounding::wholeHalfEven(total + qord.toDouble());
    }
    out.total = qint32(total);
    return out;
}

// Builds the two address cells in one NullJoin, then the cells of the information bar. A customer
// not on file leaves the bill-to without text and stops the sheet only if the ship-to refers to
// it.
sheethead::Texts Style::head(const LayoutContext& ctx, const Recordset& so, bool preview) const {
    const std::optional<Recordset> c =
        ctx.db.seekEqual(QStringLiteral("customer"), QStringLiteral("uididx"), so.value(u"CustNo"));
    NullJoin address;
    if (c)
        address.field(c->value(u"uname"))
            .text(kCr)
            .field(c->value(u"address1"))
            .text(kCr)
            .field(c->value(u"address2"))
            .text(kCr)
            .field(c->value(u"City"))
            .text(QStringLiteral(", "))
            .field(c->value(u"st"))
            .text(QStringLiteral(" "))
            .field(c->value(u"zip"))
            .text(kCr)
            .text(QStringLiteral("Phone : "))
            .field(c->value(u"tel"));
    address.cell();
    const QVariant name = so.value(u"sadressname");
    const auto shipTo = [&](NullJoin& j) {
        j.field(so.value(u"sAddress1"))
            .text(kCr)
            .field(so.value(u"sAddress2"))
            .text(kCr)
            .field(so.value(u"sCity"))
            .text(QStringLiteral(", "))
            .field(so.value(u"sstate"))
            .text(QStringLiteral(" "))
            .field(so.value(u"szip"));
    };
    // Four cases by sadressname: null gives an empty name line over the order's own address, "
    // Same As Bill To" repeats the customer's address without the phone, " None" adds nothing, and
    // other text is the name above the order's address. The marks are compared whole, leading
    // blank included, so "None" without the blank would print as a name.
    if (name.isNull()) {
        address.text(kCr);
        shipTo(address);
    } else if (name.toString() == u" Same As Bill To") {
        if (!c)
            throw NullValueError();
        address.field(c->value(u"uname"))
            .text(kCr)
            .field(c->value(u"address1"))
            .text(kCr)
            .field(c->value(u"address2"))
            .text(kCr)
            .field(c->value(u"City"))
            .text(QStringLiteral(", "))
            .field(c->value(u"st"))
            .text(QStringLiteral(" "))
            .field(c->value(u"zip"));
    } else if (name.toString() != u" None") {
        address.text(name.toString()).text(kCr);
        shipTo(address);
    }

    // The cells follow the order of barCaptions, so orddate stands under SHIP and invdate under
    // ORD DATE. Move a field and its caption together.
    NullJoin bar;
    bar.field(so.value(u"CustNo"))
        .cell()
        .field(so.value(u"terms"))
        .cell()
        .field(so.value(u"salesman"))
        .cell()
        .text(docfmt::date(so.value(u"orddate")))
        .cell()
        .field(so.value(u"shipvia"))
        .cell()
        .field(so.value(u"custpo"))
        .cell()
        .text(docfmt::date(so.value(u"invdate")))
        .cell();

    sheethead::Texts t;
    t.title = m_title;
    t.dateCaptions = {QStringLiteral("DATE"), QStringLiteral("ORDER NO")};
    t.dateCells = {docfmt::date(ctx.now().date()), so.text(u"invno")};
    t.addressCaptions = {QStringLiteral("BILL TO :"), QStringLiteral("SHIP TO :")};
    t.addressCells = address.takeCells();
    t.barCaptions = {QStringLiteral("Acct. No."), QStringLiteral("TERMS"),
                     QStringLiteral("REP"),       QStringLiteral("SHIP"),
                     QStringLiteral("VIA"),       QStringLiteral("PO. No."),
                     QStringLiteral("ORD DATE")};
    t.barCells = bar.takeCells();
    t.columnCaptions =
        preview ? QStringLiteral("QTY||DESCRIPTION||;") : QStringLiteral("QTY||DESCRIPTION|||;");
    return t;
}

}  // namespace

void printPickGrpDesc(const LayoutContext& ctx, bool preview, const QString& title) {
    grouped::printOverlayGrouped(ctx, Style(title), preview);
}

void printRemotePickGrpDesc(const LayoutContext& ctx, bool preview, RemoteOrderArgs args) {
    // The boxes count only when both ends are empty: with from empty and to 500 the pair goes on
    // as given.
    if (args.from.isEmpty() && args.to.isEmpty()) {
        args.from = args.boxFrom;
        args.to = args.boxTo;
    }
    LayoutContext own = ctx;
    // With allNew off the run is asked for by its range. The change stays in the copy, and the
    // caller's context keeps its window.
    own.window.allNew = false;
    own.window.from = args.from;
    own.window.to = args.to;
    printPickGrpDesc(own, preview, args.title);
}
