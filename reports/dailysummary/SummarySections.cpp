/*
 * Runs grouped SQL statements for the period and writes their results into one sheet, which grows
 * at the bottom as it goes. In each section a query function gives the SQL text with its two
 * dates, the reader returns a record set, and a loop turns the groups into rows of formatted text
 * while adding them to running sums. The sheet is the only state the sections share, and its last
 * row is where the next one carries on. The sales section sets the row count to zero, so it has to
 * run first.
 */
#include "reports/dailysummary/SummarySections.h"

#include <QList>
#include <QStringList>

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/ReportReader.h"
#include "ui/grid/Sheet.h"

namespace dailysummary {

namespace {

using Module1::nullToEmpty;

// Adds rows at the bottom (the first ones empty) and gives the new last row.
int addRows(grid::SheetModel& sheet, int n = 1) {
    sheet.setMaxRows(sheet.maxRows() + n);
    return sheet.maxRows();
}

void boldRow(grid::SheetModel& sheet, int row) {
    sheet.setBold({1, row, sheet.maxCols(), row}, true);
    sheet.setOverflow(true);
}

// A section's or a block's title in column 1: bold and 10 points, running on over the empty
// cells to its right.
void titleCell(grid::SheetModel& sheet, int row) {
    sheet.setBold(grid::Block::cell(1, row), true);
    sheet.setOverflow(true);
    sheet.setFontSize(grid::Block::cell(1, row), 10);
}

// Printed, a section's or a block's heading and its caption row stay with the row under them.
void heading(grid::SheetModel& sheet, int row) {
    // Marks one row only, so a block with a title row and a caption row needs a call for each: the
    // title then holds to the captions and the captions to the first data row.
    sheet.setRowKeep(row, grid::RowKeep::WithNext);
}

bool emptyRow(const grid::SheetModel& sheet, int row) {
    for (int c = 1; c <= sheet.maxCols(); ++c)
        if (sheet.hasData(c, row))
            return false;
    return true;
}

// Printed, a total or closing line stays with the row above it, over the empty rows between.
void closing(grid::SheetModel& sheet, int row) {
    sheet.setRowKeep(row, grid::RowKeep::WithPrevious);
    // Without this loop a page break could fall in the empty gap and part the total from its
    // block. A total at row 12 with row 11 empty and row 10 filled marks 12 and 11 and stops at
    // 10. The loop ends before row 1, which has no row above it.
    for (int above = row - 1; above > 1 && emptyRow(sheet, above); --above)
        sheet.setRowKeep(above, grid::RowKeep::WithPrevious);
}

void texts(grid::SheetModel& sheet, int row, int firstCol, const QStringList& cells) {
    for (int i = 0; i < cells.size(); ++i)
        sheet.setText(firstCol + i, row, cells.at(i));
}

// Amounts, and the headings over them, stand right-aligned in their cells. They are money
// cells: the sheet's columns mix captions and amounts, and a workbook still takes each amount
// as a number (a heading, no number, stays a text).
void figures(grid::SheetModel& sheet, int row, int firstCol, const QStringList& cells) {
    texts(sheet, row, firstCol, cells);
    // The last column is inclusive: five cells from column 3 cover columns 3 to 7, hence the minus
    // one.
    const grid::Block block{firstCol, row, firstCol + int(cells.size()) - 1, row};
    sheet.setAlign(block, grid::CellAlign::Right);
    sheet.setKind(block, grid::CellKind::Money);
}

Money sum(const Recordset& rs, QStringView column) {
    return FieldValue::toMoney(rs.value(column));
}

// The sums of one group of documents, in the order the sales rows show them.
struct Sums {
    Money amount;
    Money dc;
    Money tax;
    Money freight;
    Money total;

    void add(const Sums& o) {
        amount += o.amount;
        dc += o.dc;
        tax += o.tax;
        freight += o.freight;
        total += o.total;
    }
    // The values are matched to the fields by position, so both orders must stay the same. All
    // five aliases are read whichever cells are shown later, which is why the purchase statement
    // selects the tax and the D/C too.
    static Sums of(const Recordset& rs) {
        return {sum(rs, u"sumamt"), sum(rs, u"sumdc"), sum(rs, u"sumtax"), sum(rs, u"sumfrt"),
                sum(rs, u"sumtot")};
    }
    QStringList salesCells() const {
        return {amountText(amount), amountText(dc), amountText(tax), amountText(freight),
                amountText(total)};
    }
    QStringList purchaseCells() const {
        return {amountText(amount), amountText(freight), amountText(total)};
    }
};

struct Row {
    QString name;
    Sums sums;
};

// The where text must hold exactly two placeholders, the start date first, because the parameters
// are the from and the to date in that order. BETWEEN takes in both end days, and a start after
// the end selects nothing.
Statement grouped(const QString& head, const QString& where, QDate from, QDate to,
                  const QString& groupBy) {
    // Blank groups first on both engines, so the summary reads alike on each.
    QStringList order;
    // The list is cut at a comma plus one space, so callers have to write it that way. One arg
    // call fills both marks: "type, shipvia" becomes CASE WHEN type IS NULL THEN 0 ELSE 1 END,
    // type, CASE WHEN shipvia IS NULL THEN 0 ELSE 1 END, shipvia.
    for (const QString& column : groupBy.split(QStringLiteral(", ")))
        order << QStringLiteral("CASE WHEN %1 IS NULL THEN 0 ELSE 1 END, %1").arg(column);
    return {head + QStringLiteral(" WHERE ") + where + QStringLiteral(" GROUP BY ") + groupBy +
                QStringLiteral(" ORDER BY ") + order.join(QStringLiteral(", ")),
            {from, to}};
}

QString payType(const QVariant& value) {
    const QString text = nullToEmpty(value);
    return text == u"Credit Card" ? QStringLiteral("C/C") : text;
}

// CASH and CHECK leave the cell blank, so a group with such a subtype and one with an empty
// subtype look alike on the sheet, though each has its own row.
QString paySubtype(const QVariant& value) {
    const QString text = nullToEmpty(value);
    return text == u"CASH" || text == u"CHECK" ? QString() : text;
}

// Ends in a space, so the table name can be appended directly. The sum has the alias sumtot, as in
// the invoice statements, and is read the same way.
const QString kPaymentHead =
    QStringLiteral("SELECT paytype, paysubtype, SUM(amount) AS sumtot FROM ");

}  // namespace

QString amountText(Money value) {
    return NumberFormat::format(value, u"###,###.00");
}

// Grouping by arinvflag as well keeps the receivables invoices apart from the ordinary sales. A
// NULL flag and a 0 flag are different groups, so one shipping method can come back in two
// records, each with its own row.
Statement salesQuery(QDate from, QDate to) {
    return grouped(QStringLiteral("SELECT type, shipvia, arinvflag, SUM(amount) AS sumamt, "
                                  "SUM(freight) AS sumfrt, SUM(tax) AS sumtax, SUM(dc) AS sumdc, "
                                  "SUM(total) AS sumtot, SUM(balance) AS sumbal FROM soinv"),
                   QStringLiteral("invdate BETWEEN ? AND ?"), from, to,
                   QStringLiteral("type, shipvia, arinvflag"));
}

// PAY and PRE entries are merged in the same group, since the type is not part of the grouping.
Statement receiptsQuery(QDate from, QDate to) {
    return grouped(kPaymentHead + QStringLiteral("arpayheader"),
                   QStringLiteral("paymentdate BETWEEN ? AND ? AND type IN ('PAY', 'PRE')"), from,
                   to, QStringLiteral("paytype, paysubtype"));
}

// Same table and grouping as the receipts, but for type NSF alone, so no entry is in both lists.
Statement bouncesQuery(QDate from, QDate to) {
    return grouped(kPaymentHead + QStringLiteral("arpayheader"),
                   QStringLiteral("paymentdate BETWEEN ? AND ? AND type = 'NSF'"), from, to,
                   QStringLiteral("paytype, paysubtype"));
}

// Refunds to customers are read from apcheck, not from arpayheader. vendorPaymentsQuery leaves the
// same RFN type out, so a refund is not counted in two sections.
Statement refundsQuery(QDate from, QDate to) {
    return grouped(kPaymentHead + QStringLiteral("apcheck"),
                   QStringLiteral("type = 'RFN' AND paymentdate BETWEEN ? AND ?"), from, to,
                   QStringLiteral("paytype, paysubtype"));
}

Statement purchasesQuery(QDate from, QDate to) {
    return grouped(QStringLiteral("SELECT type, badressname, SUM(amount) AS sumamt, SUM(freight) "
                                  "AS sumfrt, SUM(tax) AS sumtax, SUM(dc) AS sumdc, SUM(total) AS "
                                  "sumtot, SUM(balance) AS sumbal FROM poinv"),
                   QStringLiteral("apinvflag = 0 AND invdate BETWEEN ? AND ?"), from, to,
                   QStringLiteral("type, badressname"));
}

// The <> test also drops rows whose type is NULL, because SQL does not count that comparison as
// true.
Statement vendorPaymentsQuery(QDate from, QDate to) {
    return grouped(QStringLiteral("SELECT custname, paytype, paysubtype, SUM(amount) AS sumtot "
                                  "FROM apcheck"),
                   QStringLiteral("paymentdate BETWEEN ? AND ? AND type <> 'RFN'"), from, to,
                   QStringLiteral("custname, paytype, paysubtype"));
}

void fillSalesSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from, QDate to) {
    sheet.setMaxRows(0);
    const Statement q = salesQuery(from, to);
    Recordset rs = reader.query(q.sql, q.params);
    int row = addRows(sheet);
    texts(sheet, row, 1, {"Sales", "Shipping Method"});
    figures(sheet, row, 3, {"Amount", "D/C", "Tax", "Freight", "Total"});
    titleCell(sheet, row);
    heading(sheet, row);

    Sums sales;
    Sums returns;
    // The statement sorts by type, which puts C/M groups ahead of INV groups. They wait in this
    // list until the sales rows and their total are on the sheet.
    QList<Row> memos;
    Money bounceTotal;
    Money bounceBalance;
    Money debitTotal;
    Money creditTotal;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.value(u"type").isNull())
            continue;
        const QString type = rs.value(u"type").toString();
        const QVariant flag = rs.value(u"arinvflag");
        // Flagged documents go only into the two totals for the closing lines and skip the rest,
        // so they never enter the sales, return or net figures. A NULL flag counts as an ordinary
        // document.
        if (!flag.isNull() && flag.toInt() == 1) {
            if (type == u"INV")
                debitTotal += sum(rs, u"sumtot");
            else if (type == u"C/M")
                creditTotal += sum(rs, u"sumtot");
            continue;
        }
        const Sums s = Sums::of(rs);
        if (type == u"INV") {
            row = addRows(sheet);
            sheet.setText(2, row, nullToEmpty(rs.value(u"shipvia")));
            figures(sheet, row, 3, s.salesCells());
            sales.add(s);
        } else if (type == u"C/M") {
            memos.append({nullToEmpty(rs.value(u"shipvia")), s});
            returns.add(s);
        } else if (type == u"B/F") {
            bounceTotal += sum(rs, u"sumtot");
            bounceBalance += sum(rs, u"sumbal");
        }
    }
    row = addRows(sheet);
    sheet.setText(2, row, QStringLiteral("Total Sales :"));
    figures(sheet, row, 3, sales.salesCells());
    closing(sheet, row);
    // Adds the empty row after the total but leaves row on the total itself, which is the one
    // boldRow needs next. With the total at row 8, row 9 stays empty and the next block starts at
    // row 10.
    addRows(sheet);
    boldRow(sheet, row);

    if (!memos.isEmpty()) {
        row = addRows(sheet);
        sheet.setText(1, row, QStringLiteral("Return (Sales C/M)"));
        titleCell(sheet, row);
        heading(sheet, row);
        row = addRows(sheet);
        sheet.setText(2, row, QStringLiteral("Shipping Method"));
        figures(sheet, row, 3, {"Amount", "D/C", "Tax", "Freight", "Total"});
        heading(sheet, row);
        for (const Row& memo : memos) {
            row = addRows(sheet);
            sheet.setText(2, row, memo.name);
            figures(sheet, row, 3, memo.sums.salesCells());
        }
        row = addRows(sheet);
        sheet.setText(2, row, QStringLiteral("Total Return :"));
        figures(sheet, row, 3, returns.salesCells());
        boldRow(sheet, row);
        closing(sheet, row);
        // Credit memos store their amounts negative: the net adds them.
        Sums net = sales;
        // Every field is added on its own: a sales total of 1,000.00 and a return total of -150.00
        // give 850.00.
        net.add(returns);
        row = addRows(sheet, 2);
        sheet.setText(2, row, QStringLiteral("Net Sales (Sales - Return) :"));
        figures(sheet, row, 3, net.salesCells());
        boldRow(sheet, row);
        closing(sheet, row);
    }
    // The test is on the sum, not on whether records were found: fees of 25.00 and -25.00 cancel
    // out, and the line is left out together with its balance.
    if (!bounceTotal.isZero()) {
        row = addRows(sheet);
        texts(sheet, row, 2, {QStringLiteral("Bounce Fee Charged :")});
        figures(sheet, row, 3, {amountText(bounceTotal)});
        texts(sheet, row, 5, {QStringLiteral("Balance :")});
        figures(sheet, row, 6, {amountText(bounceBalance)});
        // The sales section's closing lines, as the totals above them.
        closing(sheet, row);
    }
    if (!debitTotal.isZero()) {
        row = addRows(sheet);
        texts(sheet, row, 2, {QStringLiteral("Debit Invoice (A/R) :")});
        figures(sheet, row, 3, {amountText(debitTotal)});
        closing(sheet, row);
    }
    if (!creditTotal.isZero()) {
        row = addRows(sheet);
        texts(sheet, row, 2, {QStringLiteral("Credit Invoice (A/R) :")});
        figures(sheet, row, 3, {amountText(creditTotal)});
        closing(sheet, row);
    }
}

void fillCustomerPaymentsSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from,
                                 QDate to) {
    const Statement receipts = receiptsQuery(from, to);
    Recordset rs = reader.query(receipts.sql, receipts.params);
    int row = addRows(sheet, 2);
    sheet.setText(1, row, QStringLiteral("Customer Payment"));
    titleCell(sheet, row);
    texts(sheet, row, 3, {"Paytype", "Subtype"});
    figures(sheet, row, 5, {"Total"});
    heading(sheet, row);
    Money running;
    // Writes one group and returns its amount with the sign as stored; the caller decides whether
    // to add or subtract it. The row variable is shared by reference, so totalRow carries on from
    // the last row written here.
    const auto groupRow = [&](const Recordset& g, const QString& caption) {
        row = addRows(sheet);
        if (!caption.isEmpty())
            sheet.setText(2, row, caption);
        const Money value = sum(g, u"sumtot");
        texts(sheet, row, 3, {payType(g.value(u"paytype")), paySubtype(g.value(u"paysubtype"))});
        figures(sheet, row, 5, {amountText(value)});
        return value;
    };
    // Prints the running sum as it stands at the call. Receipts of 500.00, bounced checks of 80.00
    // and refunds of 20.00 give three total lines: 500.00, 420.00 and 400.00.
    const auto totalRow = [&](const QString& caption) {
        row = addRows(sheet);
        sheet.setText(2, row, caption);
        figures(sheet, row, 5, {amountText(running)});
        boldRow(sheet, row);
        closing(sheet, row);
    };
    // At the end straight after the query means no records. The running sum then stays at zero,
    // and deductions below take it under zero: 80.00 of bounced checks shows as -80.00.
    if (rs.eof()) {
        row = addRows(sheet);
        sheet.setText(3, row, QStringLiteral("No Payment Found"));
    } else {
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            running += groupRow(rs, {});
        totalRow(QStringLiteral("Total Payment:"));
    }
    // Kept for the last caption, which names the bounced checks only when some were deducted.
    bool bounced = false;
    const Statement bounces = bouncesQuery(from, to);
    Recordset bs = reader.query(bounces.sql, bounces.params);
    if (!bs.eof()) {
        addRows(sheet);
        for (bs.moveFirst(); !bs.eof(); bs.moveNext())
            running -= groupRow(bs, QStringLiteral("Bouce Check"));
        totalRow(QStringLiteral("Total Payment - Bounced Check:"));
        bounced = true;
    }
    const Statement refunds = refundsQuery(from, to);
    Recordset fs = reader.query(refunds.sql, refunds.params);
    if (!fs.eof()) {
        addRows(sheet);
        for (fs.moveFirst(); !fs.eof(); fs.moveNext())
            running -= groupRow(fs, QStringLiteral("Refund to Customer"));
        totalRow(bounced ? QStringLiteral("Total Payment - Bounce CK - Refund :")
                         : QStringLiteral("Total Payment - Refund :"));
    }
}

void fillPurchasesSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from,
                          QDate to) {
    const Statement q = purchasesQuery(from, to);
    Recordset rs = reader.query(q.sql, q.params);
    // Without a purchase record the section adds nothing, not even a heading, and the vendor
    // payments follow the customer payments with a single empty row between.
    if (rs.eof())
        return;
    int row = addRows(sheet, 2);
    texts(sheet, row, 1, {"Purchase", "Vendor"});
    figures(sheet, row, 3, {"Amount", "Freight", "Total"});
    titleCell(sheet, row);
    heading(sheet, row);
    Sums purchases;
    Sums returns;
    // Held back as in the sales section: D/M sorts ahead of INV, but the returns are printed under
    // the purchase total.
    QList<Row> memos;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (rs.value(u"type").isNull())
            continue;
        const QString type = rs.value(u"type").toString();
        const Sums s = Sums::of(rs);
        if (type == u"INV") {
            row = addRows(sheet);
            sheet.setText(2, row, nullToEmpty(rs.value(u"badressname")));
            figures(sheet, row, 3, s.purchaseCells());
            purchases.add(s);
        } else if (type == u"D/M") {
            memos.append({nullToEmpty(rs.value(u"badressname")), s});
            returns.add(s);
        }
    }
    row = addRows(sheet);
    sheet.setText(2, row, QStringLiteral("Total Purchase :"));
    figures(sheet, row, 3, purchases.purchaseCells());
    boldRow(sheet, row);
    closing(sheet, row);
    if (memos.isEmpty())
        return;
    row = addRows(sheet, 2);
    sheet.setText(1, row, QStringLiteral("Return (Purchase D/M)"));
    titleCell(sheet, row);
    heading(sheet, row);
    row = addRows(sheet);
    sheet.setText(2, row, QStringLiteral("Vendor"));
    figures(sheet, row, 3, {"Amount", "Freight", "Total"});
    heading(sheet, row);
    for (const Row& memo : memos) {
        row = addRows(sheet);
        sheet.setText(2, row, memo.name);
        figures(sheet, row, 3, memo.sums.purchaseCells());
    }
    row = addRows(sheet);
    sheet.setText(2, row, QStringLiteral("Total Return :"));
    figures(sheet, row, 3, returns.purchaseCells());
    boldRow(sheet, row);
    closing(sheet, row);
    // Debit memos store their amounts negative: the net adds them.
    Sums net = purchases;
    net.add(returns);
    row = addRows(sheet, 2);
    sheet.setText(2, row, QStringLiteral("Net Purchase (Purchase - Return) :"));
    figures(sheet, row, 3, net.purchaseCells());
    boldRow(sheet, row);
    closing(sheet, row);
}

void fillVendorPaymentsSection(grid::SheetModel& sheet, report::ReportReader& reader, QDate from,
                               QDate to) {
    const Statement q = vendorPaymentsQuery(from, to);
    Recordset rs = reader.query(q.sql, q.params);
    int row = addRows(sheet, 2);
    sheet.setText(1, row, QStringLiteral("A/P Payment"));
    titleCell(sheet, row);
    heading(sheet, row);
    row = addRows(sheet);
    texts(sheet, row, 2, {"Pay To", "Paytype", "Subtype"});
    figures(sheet, row, 5, {"Total"});
    heading(sheet, row);
    // The title and captions are already on the sheet, so a period without payments shows them
    // with this notice and no total.
    if (rs.eof()) {
        row = addRows(sheet);
        sheet.setText(3, row, QStringLiteral("No A/P Payment Found"));
        return;
    }
    Money total;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        row = addRows(sheet);
        const Money value = sum(rs, u"sumtot");
        texts(sheet, row, 2,
              {nullToEmpty(rs.value(u"custname")), payType(rs.value(u"paytype")),
               paySubtype(rs.value(u"paysubtype"))});
        figures(sheet, row, 5, {amountText(value)});
        total += value;
    }
    row = addRows(sheet);
    sheet.setText(2, row, QStringLiteral("Total A/P Payment:"));
    figures(sheet, row, 5, {amountText(total)});
    boldRow(sheet, row);
    closing(sheet, row);
}

// All four use the same reader and period. An exception in one skips those after it and leaves the
// rows already written.
void fillSummary(grid::SheetModel& sheet, report::ReportReader& reader, QDate from, QDate to) {
    fillSalesSection(sheet, reader, from, to);
    fillCustomerPaymentsSection(sheet, reader, from, to);
    fillPurchasesSection(sheet, reader, from, to);
    fillVendorPaymentsSection(sheet, reader, from, to);
}

}  // namespace dailysummary
