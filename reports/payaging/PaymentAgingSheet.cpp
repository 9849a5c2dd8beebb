#include "reports/payaging/PaymentAgingSheet.h"

#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/ReportReader.h"
#include "reports/aging/AgingRules.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"
#include "ui/page/Document.h"

namespace payaging {

namespace {

using Module1::nullToEmpty;

constexpr int kColumns = 16;
constexpr int kFirstAging = 8;
constexpr double kWidthScale = 1.3;
constexpr int kRuleLength = 20;
// The page's margins, as the form prints the sheet.
constexpr int kMargin = 360;

QString amountText(Money value) {
    return NumberFormat::format(value, u"###,###,###.00");
}

void growTo(grid::SheetModel& sheet, int row) {
    if (sheet.maxRows() < row + 4)
        sheet.setMaxRows(row + 4);
}

// The widths of the columns on the landscape page. Each column is as wide as the widest text it
// holds, its caption's in bold and the total row's too (the rule above the totals cut to them):
// the dates and types at most as wide as their share of the page, in proportion 8, 11, 8, 7, 4,
// 8, 7, 8, 8, 8, 8, 8, 6, 4, 8, 7, a longer text cut; the paid amount, the aging columns, the
// customer, invoice and salesperson numbers and the terms whole, as wide as the widest of the
// run (the codes of a large company leave its names their room). The name takes what the page
// then leaves, at least a quarter of its share; a name it cannot hold is cut after a word and
// marked. False when the page leaves the name less.
bool layColumns(grid::SheetModel& sheet, int ruleRow) {
    static constexpr double shares[kColumns] = {6.5, 15.5, 8.2, 6, 5,   8, 7, 8,
                                                8,   8,    8,   8, 5.5, 4, 6, 7};
    constexpr int kName = 2;
    constexpr int kTerms = 5;
    const auto isCode = [](int c) { return c == 1 || c == 3 || c == kColumns; };
    const auto isFigure = [](int c) { return c == 6 || (c >= kFirstAging && c < kFirstAging + 5); };
    grid::ColumnFit fit(sheet);
    double others = 0;
    for (int c = 1; c <= kColumns; ++c) {
        if (c == kName)
            continue;
        double width = 0;
        for (int r = 1; r <= sheet.lastDataRow(); ++r)
            if (r != ruleRow)
                width = qMax(width, fit.width(sheet.text(c, r), sheet.bold(c, r)));
        if (!isFigure(c) && !isCode(c) && c != kTerms)
            width = qMin(width, shares[c - 1] * kWidthScale);
        sheet.setColWidth(c, width);
        others += sheet.colWidth(c);
    }
    const double share = shares[kName - 1] * kWidthScale;
    const double room = fit.units(page::kLetterHeight - 2 * kMargin) - others;
    sheet.setColWidth(kName, qMax(share / 4, room));
    sheet.print.markedCols = {kName};
    return room >= share / 4;
}

// The columns laid out in the sheet's font, or a point smaller where the page cannot hold them
// so (totals of a hundred million beside the ten-letter codes).
void fitColumns(grid::SheetModel& sheet, int ruleRow) {
    if (layColumns(sheet, ruleRow))
        return;
    page::Font font = sheet.font();
    font.size -= 1;
    sheet.setFont(font);
    layColumns(sheet, ruleRow);
}

}  // namespace

QStringList captions() {
    return {QStringLiteral("Cust No"),   QStringLiteral("Cust Name"), QStringLiteral("Inv No"),
            QStringLiteral("Inv Date"),  QStringLiteral("Term"),      QStringLiteral("Paid Amt"),
            QStringLiteral("Paid Date"), QStringLiteral("Current"),   QStringLiteral("Over 1~30"),
            QStringLiteral("31~60"),     QStringLiteral("61~90"),     QStringLiteral("Over 90"),
            QStringLiteral("Method"),    QStringLiteral("Type"),      QStringLiteral("Ck/Ref#"),
            QStringLiteral("Salesman")};
}

int agingColumn(QDate paymentDate, QDate dueDate) {
    // The aging engine's columns counted back from the day of the payment.
    return kFirstAging + aging::AgingRules(aging::BucketSet::Five, paymentDate).bucketOf(dueDate);
}

Statement paymentLinesQuery(const AgingRun& run) {
    QString sql = QStringLiteral(
        "SELECT h.custno, customer.uid AS found, customer.uname, a.transnum AS line, a.invno, "
        "a.invdate, a.terms, a.amount, a.duedate, h.paymentdate, a.paysubtype, a.cardno, "
        "a.type, s.salesman FROM arpayheader h ");
    sql += run.joined ? QStringLiteral("INNER") : QStringLiteral("LEFT");
    sql += QStringLiteral(
        " JOIN customer ON customer.uid = h.custno LEFT JOIN arpay a ON a.transnum = h.transnum "
        "AND a.custno = h.custno LEFT JOIN soinv s ON s.invno = a.invno WHERE h.paymentdate "
        "BETWEEN ? AND ? AND h.type IN ('PAY', 'NSF')");
    QVariantList params{run.from, run.to};
    if (run.joined) {
        sql += run.customerWhere;
        params += run.customerParams;
    }
    // Blank customer numbers and invoice numbers first on both engines.
    sql += QStringLiteral(
        " ORDER BY CASE WHEN h.custno IS NULL THEN 0 ELSE 1 END, h.custno, CASE WHEN a.invno IS "
        "NULL THEN 0 ELSE 1 END, a.invno, h.paymentdate, a.transnum");
    return {sql, params};
}

void buildPaymentAgingSheet(grid::SheetModel& sheet, report::ReportReader& reader,
                            const AgingRun& run) {
    const Statement q = paymentLinesQuery(run);
    Recordset rs = reader.query(q.sql, q.params);

    sheet.setOverflow(true);
    sheet.setMaxRows(0);
    sheet.setMaxRows(6);
    sheet.setMaxCols(0);
    sheet.setMaxCols(kColumns);
    // The paid amount and the aging amounts are money and the paid date a date, beside the
    // captions, the rule and the total's label in their columns: a workbook takes them as such.
    sheet.setKind(grid::Block::columns(6, 6), grid::CellKind::Money);
    sheet.setKind(grid::Block::columns(7, 7), grid::CellKind::Date);
    sheet.setKind(grid::Block::columns(kFirstAging, kFirstAging + 4), grid::CellKind::Money);
    // The customer, invoice and check numbers and the terms are codes, whatever their digits.
    for (const int c : {1, 3, 5, 15})
        sheet.setKind(grid::Block::columns(c, c), grid::CellKind::Code);
    sheet.print.orientation = 2;
    // Should the columns outgrow the landscape page, the customer's number and name lead every
    // page of them.
    sheet.print.keyCols = 2;
    const QStringList heads = captions();
    for (int c = 1; c <= kColumns; ++c)
        sheet.setText(c, 1, heads.at(c - 1));
    sheet.setBold({1, 1, kColumns, 1}, true);
    sheet.setAlign({1, 1, kColumns, 1}, grid::CellAlign::Center);

    int row = 2;
    Money totals[5];
    rs.moveFirst();
    while (!rs.eof()) {
        const QString custno = nullToEmpty(rs.value(u"custno"));
        if (!rs.value(u"found").isNull()) {
            sheet.setText(1, row, nullToEmpty(rs.value(u"found")));
            sheet.setText(2, row, nullToEmpty(rs.value(u"uname")));
        } else if (custno.trimmed().isEmpty()) {
            sheet.setText(1, row, QStringLiteral("No CustNo"));
            sheet.setText(2, row, QStringLiteral("Customer not Specified"));
        } else {
            sheet.setText(1, row, custno);
            sheet.setText(2, row, QStringLiteral("*** Not Found ***"));
        }
        bool lines = false;
        bool firstOfInvoice = true;
        QString invoice;
        for (; !rs.eof() &&
               nullToEmpty(rs.value(u"custno")).compare(custno, Qt::CaseInsensitive) == 0;
             rs.moveNext()) {
            // A payment without applied lines adds nothing of its own.
            if (rs.value(u"line").isNull())
                continue;
            const QString invno = nullToEmpty(rs.value(u"invno"));
            if (!lines || invno != invoice) {
                invoice = invno;
                firstOfInvoice = true;
            }
            lines = true;
            if (firstOfInvoice) {
                sheet.setText(3, row, invno);
                sheet.setText(4, row,
                              NumberFormat::formatDate(FieldValue::toDate(rs.value(u"invdate")),
                                                       u"mm/dd/yy"));
                sheet.setText(5, row, nullToEmpty(rs.value(u"terms")));
                firstOfInvoice = false;
            }
            const Money amount = FieldValue::toMoney(rs.value(u"amount"));
            const QDate paid = FieldValue::toDate(rs.value(u"paymentdate"));
            const QString type = nullToEmpty(rs.value(u"type"));
            sheet.setText(6, row, amountText(amount));
            sheet.setText(7, row, NumberFormat::formatDate(paid, u"mm/dd/yy"));
            const Money aged = type == u"NSF" ? -amount : amount;
            const int column = agingColumn(paid, FieldValue::toDate(rs.value(u"duedate")));
            sheet.setText(column, row, amountText(aged));
            totals[column - kFirstAging] += aged;
            sheet.setText(13, row, nullToEmpty(rs.value(u"paysubtype")));
            sheet.setText(14, row, type);
            sheet.setText(15, row, nullToEmpty(rs.value(u"cardno")));
            sheet.setText(16, row, nullToEmpty(rs.value(u"salesman")).trimmed());
            ++row;
            growTo(sheet, row);
        }
        // A customer whose payments have no lines keeps its own row.
        if (!lines) {
            ++row;
            growTo(sheet, row);
        }
    }
    for (int c = kFirstAging; c < kFirstAging + 5; ++c)
        sheet.setText(c, row, QString(kRuleLength, u'-'));
    // Printed, the rule and the totals stay on the page of the last payment line.
    sheet.setRowKeep(row, grid::RowKeep::WithPrevious);
    ++row;
    growTo(sheet, row);
    sheet.setRowKeep(row, grid::RowKeep::WithPrevious);
    sheet.setText(7, row, QStringLiteral("Total: "));
    for (int i = 0; i < 5; ++i)
        sheet.setText(kFirstAging + i, row, amountText(totals[i]));
    sheet.setBold({1, row, kColumns, row}, true);

    fitColumns(sheet, row - 1);
    sheet.setAlign({6, 2, 6, sheet.maxRows()}, grid::CellAlign::Right);
    sheet.setAlign({kFirstAging, 2, kFirstAging + 4, sheet.maxRows()}, grid::CellAlign::Right);
}

}  // namespace payaging
