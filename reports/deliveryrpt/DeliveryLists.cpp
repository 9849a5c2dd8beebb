/*
 * Runs the two invoice queries and lays their rows into a sheet as finished text. Both builders go
 * the same way: query, captions, column alignment and kinds, one row per invoice with the sheet
 * growing ahead of each write, and the widths last, since these are measured from the filled
 * cells. Codes for salesman, terms and ship-via become names through the tables passed in, so the
 * queries join only the customer. That inner join drops an invoice whose customer number has no
 * customer record.
 */
#include "reports/deliveryrpt/DeliveryLists.h"

#include <vector>

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "base/SqlText.h"
#include "common/Module1.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"

namespace deliveryrpt {

using grid::Block;
using Module1::nullToEmpty;

// The three members have the same type and are filled by position, so the order here must stay
// that of the struct; a swap would compile and print terms under the sales rep.
CodeTables CodeTables::load(Connection& connection) {
    return {report::CodeNames::load(connection, QStringLiteral("employee")),
            report::CodeNames::load(connection, QStringLiteral("terms")),
            report::CodeNames::load(connection, QStringLiteral("shipvia"))};
}

// The result is text, so the builders also mark these columns as Money; the cell alone no longer
// says that it holds an amount.
QString dollars(const QVariant& amount) {
    return u'$' + NumberFormat::format(FieldValue::toMoney(amount), u"###,##0.00");
}

QString codMark(const report::CodeNames& terms, const QString& code) {
    const std::optional<QString> name = terms.name(code);
    // A code the table lacks is kept apart from terms that are known but not COD: the first leaves
    // the cell blank, the second gets the O.
    if (!name)
        return {};
    // Only the start of the name counts: " COD CHECK" gives X, while "Cod" and "NET COD" give O.
    return name->trimmed().startsWith(QLatin1String("COD"), Qt::CaseSensitive)
               ? QStringLiteral("X")
               : QStringLiteral("O");
}

namespace {

// The count leaves out column 0, so 14 means columns 0 to 14 and room for 15 captions. The
// delivery list without routes passes 14 captions, and column 14 then gets the blank heading.
void startSheet(grid::SheetModel& sheet, int columns, const QStringList& captions) {
    sheet.setMaxRows(0);
    sheet.setMaxCols(0);
    sheet.setMaxCols(columns);
    for (int col = 0; col < captions.size() && col <= columns; ++col)
        sheet.setText(col, 0, captions.at(col));
    // A column without a caption prints an empty heading, not its letters.
    for (int col = int(captions.size()); col <= columns; ++col)
        sheet.setText(col, 0, QStringLiteral(" "));
    sheet.setHeadingsBold(true);
}

// Only ever enlarges the sheet, so it can be called before every row. The row is counted in 64
// bits and narrowed here to the sheet's int.
void growTo(grid::SheetModel& sheet, qint64 row) {
    if (sheet.maxRows() < row)
        sheet.setMaxRows(int(row));
}

// The list's widths are the least: a column whose caption or cell would print cut is widened
// to what it holds.
void setWidths(grid::SheetModel& sheet, const QList<double>& widths) {
    // The list may be shorter than the sheet: a column beyond its end keeps the width it has and
    // is still fitted below.
    for (int col = 0; col < widths.size(); ++col)
        sheet.setColWidth(col, widths.at(col));
    // The fitting reads every cell, so this has to run after the rows are written. Column 0 is
    // left out and keeps its listed width. Boldness is passed along with each text because bold
    // letters take more room. For example, a column listed at 20 whose longest cell needs 26 ends
    // at 26, and one whose cells need 12 stays at 20.
    grid::ColumnFit fit(sheet);
    for (int col = 1; col <= sheet.maxCols(); ++col) {
        double needed =
            qMax(sheet.colWidth(col), fit.width(sheet.text(col, 0), sheet.headingsBold()));
        for (int row = 1; row <= sheet.maxRows(); ++row)
            needed = qMax(needed, fit.width(sheet.text(col, row), sheet.bold(col, row)));
        sheet.setColWidth(col, needed);
    }
}

}  // namespace

void buildDeliveryList(report::ReportReader& reader, const CodeTables& codes, QDate from, QDate to,
                       bool byRoute, grid::SheetModel& sheet) {
    // The dates are bound in the order of the two placeholders. The ORDER BY matters even when
    // grouping, because the rows are first numbered in this order.
    Recordset rs = reader.query(
        QStringLiteral("SELECT soinv.invno, soinv.total, soinv.remark, soinv.salesman, "
                       "soinv.terms, soinv.saddress1, soinv.saddress2, soinv.scity, "
                       "customer.uname, customer.routeno FROM soinv INNER JOIN customer ON "
                       "soinv.custno = customer.uid WHERE soinv.invdate BETWEEN ? AND ? AND "
                       "soinv.shipvia = 'DELIVERY' AND soinv.type = 'INV' ORDER BY soinv.invno"),
        {from, to});

    QStringList captions{
        QStringLiteral("#"),      QStringLiteral("Name Of Acc."), QStringLiteral("Address"),
        QStringLiteral("City"),   QStringLiteral("Sales Rep"),    QStringLiteral("Term"),
        QStringLiteral("Inv#"),   QStringLiteral("Amt"),          QStringLiteral("Memo"),
        QStringLiteral("Box"),    QStringLiteral("Cash"),         QStringLiteral("COD Ck"),
        QStringLiteral("P.O.Ck"), QStringLiteral("Check#")};
    if (byRoute)
        captions << QStringLiteral("Route");
    // Column 14 exists in both forms of the list; only the grouped one gives it a caption and
    // text.
    startSheet(sheet, 14, captions);
    sheet.setAlign(Block::columns(7, 7), grid::CellAlign::Right);
    // The invoice and check numbers are codes, the amount money: so a workbook takes them.
    sheet.setKind(Block::columns(6, 6), grid::CellKind::Code);
    sheet.setKind(Block::columns(7, 7), grid::CellKind::Money);
    sheet.setKind(Block::columns(13, 13), grid::CellKind::Code);

    // The order of the rows: by invoice number, or by route (without regard to case, each
    // spelling a block of its own, no route first) and then invoice number.
    std::vector<int> order(std::size_t(rs.recordCount()));
    // Each key carries the route, the record's position as text and the invoice number. The
    // position travels through the sort and is what leads back to the record.
    QList<report::GroupedKey> keys;
    int index = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext(), ++index) {
        // Without grouping this identity order is the final one.
        order[std::size_t(index)] = index;
        if (byRoute)
            keys.append({nullToEmpty(rs.value(u"routeno")), QString::number(index),
                         nullToEmpty(rs.value(u"invno"))});
    }
    // With routes B, none and A on records 0, 1 and 2, the sorted keys give the order 1, 2, 0.
    if (byRoute) {
        report::sortGroupedKeys(keys);
        for (int i = 0; i < keys.size(); ++i)
            order[std::size_t(i)] = keys.at(i).tab.toInt();
    }

    qint64 row = 0;
    // Counted apart from the row, because route headings take rows but no number: if the first
    // invoice has a route, it stands on row 2 with number 1.
    qint64 invoices = 0;
    // Starting empty means that customers without a route, who sort first, get no heading.
    QString route;
    for (const int at : order) {
        // Positions in the recordset count from 1, those in the order from 0.
        rs.setAbsolutePosition(at + 1);
        ++row;
        ++invoices;
        growTo(sheet, row);
        if (byRoute) {
            const QString own = nullToEmpty(rs.value(u"routeno"));
            if (own != route) {
                route = own;
                // The heading row is not an invoice, so its number cell is blanked.
                sheet.setText(0, int(row), QStringLiteral(" "));
                sheet.setText(1, int(row), QStringLiteral("Route : ") + route);
                sheet.setBold(Block::rows(int(row), int(row)), true);
                // Printed, a route's heading opens the page of its first invoice.
                sheet.setRowKeep(int(row), grid::RowKeep::WithNext);
                // The heading has used the row made above, so the invoice needs one more, and the
                // sheet must grow again before it is written.
                ++row;
                growTo(sheet, row);
            }
        }
        const int r = int(row);
        sheet.setText(0, r, QString::number(invoices));
        sheet.setText(1, r, nullToEmpty(rs.value(u"uname")));
        sheet.setText(
            2, r, nullToEmpty(rs.value(u"saddress1")) + u' ' + nullToEmpty(rs.value(u"saddress2")));
        sheet.setText(3, r, nullToEmpty(rs.value(u"scity")));
        sheet.setText(4, r,
                      codes.employee.nameOrEmpty(nullToEmpty(rs.value(u"salesman")).trimmed()));
        sheet.setText(5, r, codes.terms.nameOrEmpty(nullToEmpty(rs.value(u"terms")).trimmed()));
        sheet.setText(6, r, nullToEmpty(rs.value(u"invno")));
        sheet.setText(7, r, dollars(rs.value(u"total")));
        sheet.setText(8, r, nullToEmpty(rs.value(u"remark")));
        if (byRoute)
            sheet.setText(14, r, nullToEmpty(rs.value(u"routeno")));
    }
    // One width per column from 0 on; by route there is a fifteenth, and the COD Ck column gives
    // up 2 of its 7 for it.
    QList<double> widths{3, 13, 20, 8, 9, 9, 7, 9, 17, 3, 4, byRoute ? 5.0 : 7.0, 5, 6};
    if (byRoute)
        widths << 6;
    setWidths(sheet, widths);
}

void buildUpsList(report::ReportReader& reader, const CodeTables& codes, QDate from, QDate to,
                  grid::SheetModel& sheet) {
    // The escape clause is put into the text by arg, while the dates and the UPS pattern are
    // bound, in the order of their placeholders.
    Recordset rs = reader.query(
        QStringLiteral("SELECT soinv.invno, soinv.total, soinv.freight, soinv.remark, "
                       "soinv.salesman, soinv.terms, soinv.shipvia, soinv.sstate, soinv.szip, "
                       "customer.uname FROM soinv INNER JOIN customer ON soinv.custno = "
                       "customer.uid WHERE soinv.invdate BETWEEN ? AND ? AND soinv.shipvia LIKE "
                       "?%1 AND soinv.type = 'INV' ORDER BY soinv.invno")
            .arg(sql::likeEscape()),
        {from, to, sql::likePrefix(u"UPS")});

    startSheet(sheet, 12,
               {QStringLiteral("#"), QStringLiteral("Name Of Acc."), QStringLiteral("State"),
                QStringLiteral("ZipCode"), QStringLiteral("Ship"), QStringLiteral("COD"),
                QStringLiteral("Sales Rep"), QStringLiteral("Term"), QStringLiteral("Inv#"),
                QStringLiteral("Amount"), QStringLiteral("Memo"), QStringLiteral("Freight"),
                QStringLiteral("Box")});
    sheet.setAlign(Block::columns(9, 9), grid::CellAlign::Right);
    sheet.setAlign(Block::columns(11, 11), grid::CellAlign::Right);
    sheet.setAlign(Block::columns(5, 5), grid::CellAlign::Center);
    // Set before the rows are filled and before the fitting, which asks each cell whether it is
    // bold.
    sheet.setBold(Block::columns(5, 5), true);
    // ZIP codes and invoice numbers are codes whatever their digits; the amount and the freight
    // money, whichever way their sign prints.
    sheet.setKind(Block::columns(3, 3), grid::CellKind::Code);
    sheet.setKind(Block::columns(8, 8), grid::CellKind::Code);
    sheet.setKind(Block::columns(9, 9), grid::CellKind::Money);
    sheet.setKind(Block::columns(11, 11), grid::CellKind::Money);

    // This list has no heading rows, so the row number serves as the running number too.
    qint64 row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        growTo(sheet, row);
        const int r = int(row);
        const QString terms = nullToEmpty(rs.value(u"terms"));
        sheet.setText(0, r, QString::number(row));
        sheet.setText(1, r, nullToEmpty(rs.value(u"uname")));
        sheet.setText(2, r, nullToEmpty(rs.value(u"sstate")));
        sheet.setText(3, r, nullToEmpty(rs.value(u"szip")));
        sheet.setText(4, r, codes.shipvia.nameOrEmpty(nullToEmpty(rs.value(u"shipvia")).trimmed()));
        // The mark is worked out from the name of the terms, not from the code itself.
        sheet.setText(5, r, codMark(codes.terms, terms));
        sheet.setText(6, r,
                      codes.employee.nameOrEmpty(nullToEmpty(rs.value(u"salesman")).trimmed()));
        sheet.setText(7, r, codes.terms.nameOrEmpty(terms));
        sheet.setText(8, r, nullToEmpty(rs.value(u"invno")));
        sheet.setText(9, r, dollars(rs.value(u"total")));
        sheet.setText(10, r, nullToEmpty(rs.value(u"remark")));
        sheet.setText(11, r, dollars(rs.value(u"freight")));
    }
    setWidths(sheet, {3, 22, 5, 7, 10, 4, 9, 10, 8, 9, 22, 7, 3});
}

}  // namespace deliveryrpt
