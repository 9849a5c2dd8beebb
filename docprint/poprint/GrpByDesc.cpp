/*
 * Supplies the data and texts of a purchase order grouped by description, while
 * grouped::printOverlayGrouped runs the print. The style picks the orders of the window's range,
 * reads each one's lines through the shared grid reader, and turns finished groups and stored
 * order totals into cell texts. Its only state is the price flag, fixed at construction, so each
 * method works from the context and the order row passed to it.
 */
#include "docprint/poprint/GrpByDesc.h"

#include "base/IniFile.h"
#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/Queries.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/poprint/PoRows.h"

namespace po {

namespace {

// Breaks lines inside a single cell, so an address block stays one cell of several lines.
const QString kCr = QStringLiteral("\r");
constexpr QStringView kGroupMoney = u"#,##0.00";

}  // namespace

// Both ends of the range are included: equal from and to select that one order, and a from above
// to selects none.
Recordset GrpByDesc::documents(const LayoutContext& ctx) const {
    return docquery::rows(
        ctx.db, QStringLiteral("SELECT * FROM po WHERE invno >= ? AND invno <= ? ORDER BY invno"),
        {ctx.window.from, ctx.window.to});
}

QString GrpByDesc::documentName(const Recordset& doc) const {
    return QStringLiteral("Purchase Order ") + doc.text(u"invno");
}

// Lines come in linenum order, and autonum settles the order of lines sharing a linenum.
grouped::GroupedLines GrpByDesc::lines(const LayoutContext& ctx, const Recordset& doc) const {
    Recordset rows = docquery::rows(
        ctx.db, QStringLiteral("SELECT * FROM podetail WHERE invno = ? ORDER BY linenum, autonum"),
        {doc.value(u"invno")});
    return grouped::gridLines(rows, documentName(doc));
}

sheethead::Texts GrpByDesc::head(const LayoutContext& ctx, const Recordset& doc,
                                 bool preview) const {
    const QString invno = doc.text(u"invno");
    QString vendor;
    // An order whose vendor is not found still prints, with the vendor cell left empty.
    if (const std::optional<Recordset> v = ctx.db.seekEqual(
            QStringLiteral("vendor"), QStringLiteral("uididx"), doc.value(u"CustNo"))) {
        vendor = v->text(u"uname") + kCr + v->text(u"address1") + kCr + v->text(u"address2") + kCr +
                 v->text(u"city") + QStringLiteral(", ") + v->text(u"st") + QStringLiteral(" ") +
                 v->text(u"zip");
        // The phone line appears on paper only; the preview's vendor block ends with the zip.
        if (!preview)
            vendor += kCr + QStringLiteral("Phone : ") + v->text(u"tel");
    }
    const CompanyHeader& c = ctx.company;
    sheethead::Texts t;
    t.title = QStringLiteral("Purchase Order");
    t.dateCaptions = {QStringLiteral("DATE"), QStringLiteral("ORDER NO")};
    t.dateCells = {date(doc.value(u"invdate"), invno, u"invdate"), invno};
    t.addressCaptions = preview
                            ? QStringList{QStringLiteral("VENDOR"), QStringLiteral("SHIP TO")}
                            : QStringList{QStringLiteral("VENDOR :"), QStringLiteral("SHIP TO :")};
    // The ship-to is always the company's own address, not one stored with the order. The leading
    // break leaves its first line blank.
    t.addressCells = {vendor, kCr + c.name + kCr + c.address1 + kCr + c.address2};
    t.barFormat = QStringLiteral("^2000|^2880|^2880|^1440|^1440;");
    t.barCaptions = {QStringLiteral("TERMS"), QStringLiteral("VIA"),
                     QStringLiteral("DELIVERY DATE")};
    // The bar has five columns, so the two without a value get empty cells to keep the count equal
    // to barFormat's.
    t.barCells = {doc.text(u"terms"), doc.text(u"shipvia"),
                  date(doc.value(u"orddate"), invno, u"orddate"), QString(), QString()};
    // Without prices the last two captions are blank but their columns stay, matching the five
    // cells groupCells returns either way.
    t.columnCaptions = m_showPrice ? QStringLiteral("QTY||DESCRIPTION|PRICE|TOTAL;")
                                   : QStringLiteral("QTY||DESCRIPTION||;");
    return t;
}

QStringList GrpByDesc::groupCells(const grouping::DescriptionGroup& g) const {
    const QString quantity = docfmt::number(g.quantity, u"###0");
    if (!m_showPrice)
        return {quantity, QString(), g.description, QString(), QString()};
    // The price as its text shows it, rounded to cents; the lines' own amounts are not used.
    const double price = g.priceText.toDouble();
    // The amount is price times the group's summed quantity: a price text of 1250.00 and quantity
    // 2 give 1,250.00 and 2,500.00.
    return {quantity, QString(), g.description, money(price, kGroupMoney),
            money(price * g.quantity, kGroupMoney)};
}

QList<grouped::FootRow> GrpByDesc::totals(const Recordset& doc, bool amounts) const {
    const QString invno = doc.text(u"invno");
    // A Null would convert to 0 and print as a real total, so it raises an error naming the order
    // and the column instead.
    const auto value = [&](QStringView column) {
        const QVariant v = doc.value(column);
        if (v.isNull())
            throw LayoutError(
                QStringLiteral("Purchase order %1: %2 has no value").arg(invno, column.toString()));
        return v.toDouble();
    };
    // Returns before any column is read, so a Null total cannot stop a run that shows no amounts.
    if (!amounts)
        return {{QStringLiteral("Sub Total"), {}},
                {QStringLiteral("Freight"), {}},
                {QStringLiteral("Discount"), {}},
                {QStringLiteral("TOTAL"), {}, true}};
    const double dc = value(u"dc");
    // The discount is stored positive and shown as a deduction: 15 prints as minus 15. Zero is
    // passed through unchanged, since negating a floating-point 0 gives a negative zero that could
    // print with a sign.
    return {{QStringLiteral("Sub Total"), money(value(u"amount"))},
            {QStringLiteral("Freight"), money(value(u"freight"))},
            {QStringLiteral("Discount"), money(dc != 0 ? -dc : dc)},
            {QStringLiteral("TOTAL"), money(value(u"total")), true}};
}

QString GrpByDesc::standingMessage(const LayoutContext& ctx) const {
    return IniFile::read(ctx.configPath, QStringLiteral("DunMessage"),
                         QStringLiteral("DunMessage"));
}

// The temporary style lives until the whole call returns, so the run can use it by reference
// throughout.
bool printGrpByDesc(const LayoutContext& ctx, bool preview) {
    return grouped::printOverlayGrouped(ctx, GrpByDesc(ctx.window.showPrice), preview);
}

}  // namespace po
