/*
 * Reads the invoiced quantities of a period in one grouped query and prints them as profit pages.
 * readProfit builds the statement from the ProfitRun and splits the ordered rows into customers;
 * writeProfit works out the money per row, adds it to a customer sum and a grand sum, and passes
 * heading, rows and totals to a PageFlow as drawing pieces. The pieces carry their own copies of
 * text and sums. headingRows and informationLine supply the texts around the table, and the
 * heading row shares the body's column format.
 */
#include "reports/profitrpt/ProfitPages.h"

#include "base/Clock.h"
#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "common/ItemCopyRows.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace profit {

namespace {

// One format for the heading, the item rows and the totals keeps their nine columns in line. A
// column added or removed here must also change the heading text and the cell lists in totalRow
// and writeProfit.
const QString kFormat = QStringLiteral("=2000|>800|>900|>1200|>800|>1200|>1200|>1200|>1200;");

QString money(Money v) {
    return NumberFormat::format(v, u"###,###.00");
}

QString money(double v) {
    return NumberFormat::format(v, u"###,###.00");
}

// Running totals for one customer or the whole report. perUnit is a sum over rows that means
// something only divided by rows, which is why every add counts one.
struct Sums {
    double quantity = 0;
    Money sales;
    Money costAmount;
    Money profit;
    Money perUnit;
    int rows = 0;

    void add(double q, Money s, Money c, Money g, Money ppu) {
        quantity += q;
        sales += s;
        costAmount += c;
        profit += g;
        perUnit += ppu;
        ++rows;
    }
};

// Without sales there is no ratio, so 0 is given instead of a division by zero. A profit of 30 on
// sales of 120 gives 25.
double percent(Money profit, Money sales) {
    return sales.isZero() ? 0 : profit.toDouble() / sales.toDouble() * 100;
}

void totalRow(page::PageWriter& w, const QString& label, const Sums& s) {
    // A plain mean over the rows, not weighted by quantity: rows with 2.00 and 4.00 per unit give
    // 3.00 whatever was sold. The percentage, in contrast, is worked out from the summed profit
    // and sales. The price and cost cells stay empty, as a total of them would say nothing.
    const double perUnit = s.rows == 0 ? 0 : s.perUnit.toDouble() / s.rows;
    w.addTable(kFormat, {},
               report::tableRowText({label,
                                     NumberFormat::format(s.quantity, u"#####0"),
                                     {},
                                     money(s.sales),
                                     {},
                                     money(s.costAmount),
                                     money(s.profit),
                                     money(perUnit),
                                     money(percent(s.profit, s.sales))}));
}

// The customer's line bold, ruled under.
void drawHeading(page::PageWriter& w, const QString& heading) {
    w.setFontBold(true);
    w.paragraph(heading);
    // Drawn after the paragraph, when currentY is already below the text. The left margin is taken
    // off on the right side too.
    w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
    w.setFontBold(false);
}

}  // namespace

QList<report::PageHeader::HeadingRow> headingRows() {
    return {{kFormat, QStringLiteral("Style|Invoiced|Sale Price|Gross Sale|Cost|Cost "
                                     "Amount|Gross Profit|Profit Per Unit|Gross Profit %;")}};
}

QString informationLine(const ProfitRun& run, const QString& userId) {
    const QDateTime now = Clock::now();
    // Indexed by the enum's value, so the order must follow Invoices: Paid, Unpaid, Both.
    const char* invoices[] = {"Paid", "Unpaid", "Paid+Unpaid"};
    QString line = QStringLiteral("Date : ") + NumberFormat::formatDate(now.date(), u"mm/dd/yy") +
                   u' ' + now.time().toString(QStringLiteral("hh:mm")) + QStringLiteral("  By:") +
                   userId + QStringLiteral(" , Used Invoices:") +
                   QString::fromLatin1(invoices[int(run.invoices)]) +
                   QStringLiteral(" , Used Cost:") +
                   (run.cost == CostBasis::ItemCost ? QStringLiteral("Item Cost")
                                                    : QStringLiteral("Average Cost"));
    if (!run.salesman.isEmpty())
        line += QStringLiteral(" , Salesperson : ") + run.salesman;
    return line;
}

QString customerHeading(report::ReportReader& reader, const QString& custno) {
    Recordset rs = reader.query(
        QStringLiteral("SELECT uname, tel, terms, salesperson FROM customer WHERE uid = ?"),
        {custno});
    rs.moveFirst();
    // An unknown number still yields a heading, so its rows are not printed under no name.
    if (rs.eof())
        return QStringLiteral("Customer : ") + custno +
               QStringLiteral("    Name : ** Not Found **");
    const auto field = [&](QStringView name) { return Module1::nullToEmpty(rs.value(name)); };
    return QStringLiteral("Customer : ") + custno + QStringLiteral("    ( ") + field(u"uname") +
           QStringLiteral(" )   Tel : ") + field(u"tel") + QStringLiteral("   Terms : ") +
           field(u"terms") + QStringLiteral("   Rep # : ") + field(u"salesperson");
}

QList<Customer> readProfit(report::ReportReader& reader, const ProfitRun& run) {
    // This expression is selected, grouped and ordered by. With the invoice line's cost, one item
    // sold at the same price but at costs of 6 and 7 makes two rows; with the item cost these fall
    // into one.
    const QString cost = run.cost == CostBasis::ItemCost ? QStringLiteral("itemcopy.cost")
                                                         : QStringLiteral("d.cost");
    // A line meets its item's chosen copy row only, for the item cost and the criteria.
    QString sql = QStringLiteral(
                      "SELECT s.custno AS custno, SUM(d.qshp) AS sumshp, d.unit AS unit, "
                      "itemcopy.uid AS uid, %1 AS itemcost FROM customer INNER JOIN soinv s ON "
                      "customer.uid = s.custno INNER JOIN soinvdetail d ON s.invno = d.invno")
                      .arg(cost) +
                  itemcopyrows::join(QStringLiteral("d.itemno")) +
                  QStringLiteral(" WHERE s.invdate BETWEEN ? AND ?");
    // The values are bound by position, so they must be appended in the order their question marks
    // enter the statement: dates, salesman, item terms, customer terms.
    QVariantList params{run.from, run.to};
    if (!run.salesman.isEmpty()) {
        sql += QStringLiteral(" AND s.salesman = ?");
        params.append(run.salesman);
    }
    // A balance of exactly 0 counts as paid. Both adds no condition, and only then does an invoice
    // with a null balance appear, since null meets neither comparison.
    if (run.invoices == Invoices::Paid)
        sql += QStringLiteral(" AND s.balance <= 0");
    else if (run.invoices == Invoices::Unpaid)
        sql += QStringLiteral(" AND s.balance > 0");
    sql += run.itemWhere + run.customerWhere;
    params += run.itemParams;
    params += run.customerParams;
    // The customer number leads the order, so that a customer's rows come one after another; the
    // loop below relies on this and looks only at the last customer.
    const QString groups = QStringLiteral("s.custno, itemcopy.uid, d.unit, ") + cost;
    sql += QStringLiteral(" GROUP BY ") + groups + QStringLiteral(" ORDER BY ") + groups;
    Recordset rs = reader.query(sql, params);
    QList<Customer> customers;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString custno = Module1::nullToEmpty(rs.value(u"custno"));
        // Case is ignored: AB1 followed by ab1 stays one customer, under the spelling read first.
        if (customers.isEmpty() ||
            custno.compare(customers.last().custno, Qt::CaseInsensitive) != 0)
            customers.append({custno, {}});
        customers.last().rows.append(
            {Module1::nullToEmpty(rs.value(u"uid")), rs.value(u"sumshp").toDouble(),
             FieldValue::toMoney(rs.value(u"unit")), FieldValue::toMoney(rs.value(u"itemcost"))});
    }
    return customers;
}

void writeProfit(page::PageWriter& w, report::ReportReader& reader, const ProfitRun& run) {
    const QList<Customer> customers = readProfit(reader, run);
    // Nothing is written for an empty result, not even a grand total.
    if (customers.isEmpty())
        return;

    report::PageFlow flow(w);
    // The variable shares its name with the namespace; report:: still works below because a name
    // before :: is never looked up as a variable.
    Sums report;
    for (const Customer& customer : customers) {
        // A page the customer's rows run onto starts with its line again.
        const report::PageFlow::Piece heading = [text = customerHeading(reader, customer.custno)](
                                                    page::PageWriter& w) { drawHeading(w, text); };
        // The same piece goes along with every row as the one to repeat on a new page. Its text is
        // captured once, so a repeat costs no further query.
        flow.heading(heading);
        Sums sums;
        for (const Row& r : customer.rows) {
            // For example, 3 pieces at 10.00 with a cost of 6.00 give sales of 30.00, a cost
            // amount of 18.00, a profit of 12.00, 4.00 per unit and 40 percent.
            const Money sales = r.price.timesQuantity(r.quantity);
            const Money costAmount = r.cost.timesQuantity(r.quantity);
            const Money profit = sales - costAmount;
            const Money perUnit = r.price - r.cost;
            sums.add(r.quantity, sales, costAmount, profit, perUnit);
            // The grand sum takes the rows themselves, not the customer totals, so its profit per
            // unit is the mean over all rows and not a mean of the customers' means.
            report.add(r.quantity, sales, costAmount, profit, perUnit);
            flow.row([row = report::tableRowText(
                          {r.uid, NumberFormat::format(r.quantity, u"#####0"), money(r.price),
                           money(sales), money(r.cost), money(costAmount), money(profit),
                           money(perUnit), money(percent(profit, sales))})](
                         page::PageWriter& w) { w.addTable(kFormat, {}, row); },
                     heading);
        }
        // The customer's total (after an empty line) closes its rows.
        flow.closing([sums](page::PageWriter& w) {
            w.paragraph();
            w.setFontBold(true);
            totalRow(w, QStringLiteral("     Total"), sums);
            w.setFontBold(false);
            w.paragraph();
        });
    }
    flow.closing(
        [report](page::PageWriter& w) { totalRow(w, QStringLiteral("** Grand Total"), report); });
    // Has to stay last, after the grand total has been handed over, so that no piece is left
    // waiting in the flow.
    flow.flush();
}

}  // namespace profit
