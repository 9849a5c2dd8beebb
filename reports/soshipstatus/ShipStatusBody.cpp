/*
 * Prints the shipping status of sales orders from one record stream that mixes open orders and
 * invoices. The walk folds an order and the invoices after it into one detail row, and adds that
 * row to the customer's totals and to the grand total. A change of customer, or the end of the
 * stream, writes the customer's total row. The stream must therefore come sorted by customer and
 * order, with an order's open row ahead of its invoices. Rows go through a page flow, which is
 * flushed at the end.
 */
#include "reports/soshipstatus/ShipStatusBody.h"

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "base/Rounding.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "ui/page/PageWriter.h"

namespace shipstatus {

using Module1::nullToEmpty;

void Totals::add(const Totals& o) {
    ordQty += o.ordQty;
    ordAmt += o.ordAmt;
    shipQty += o.shipQty;
    shipAmt += o.shipAmt;
}

// Rounds before formatting, halves going to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4.
// Detail rows show their quantities unrounded, so a total can differ from the sum a reader makes.
QString totalQuantity(Money quantity) {
    return NumberFormat::format(Rounding::wholeHalfEven(quantity), u"0");
}

// Twelve pieces to the dozen, shown with one decimal: 30 open pieces give 2.5.
QString dozens(Money openQuantity) {
    return NumberFormat::format(openQuantity.toDouble() / 12.0, u"######.0");
}

namespace {

QString amount(Money m) {
    return NumberFormat::format(m, u"###,###.00");
}

// A row's quantity as its sum reads, without rounding.
QString plain(Money quantity) {
    return NumberFormat::format(quantity, u"");
}

// The customer and the order of a detail row.
const QList<int> kContinuedColumns{0, 2};

// Ignores case, so "ab1" and "AB1" count as one customer or one order; the spelling met first is
// the one printed.
bool sameKey(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// State of one pass over the stream. It holds references, so flow and recordset must outlive it,
// and writeStatusBody() fills the members by position, which ties their order to that initialiser.
struct Walk {
    report::PageFlow& flow;
    Recordset& rs;
    QString customer;  // the customer whose total row is pending
    QString customerName;
    Totals customerTotals;
    Totals grand;

    QString custno() const { return nullToEmpty(rs.value(u"custno")); }
    QString orderno() const { return nullToEmpty(rs.value(u"orderno")); }
    bool shipped() const { return rs.value(u"kind").toInt() == 1; }
    Money qty() const { return FieldValue::toMoney(rs.value(u"qty")); }
    Money amt() const { return FieldValue::toMoney(rs.value(u"amount")); }

    // Must run while the recordset still stands on the new customer's first row, since the name is
    // read from it. The old total is written before the totals are reset. An empty customer means
    // that none is pending, so rows with an empty number get no total row, though they count in
    // the grand total.
    void customerChange(const QString& key) {
        if (!customer.isEmpty() && !sameKey(key, customer))
            writeCustomerTotal();
        if (customer.isEmpty() || !sameKey(key, customer)) {
            customer = key;
            // A null custuid means no customer record was found for the row, which is different
            // from a customer whose name is empty.
            customerName = rs.value(u"custuid").isNull() ? QStringLiteral("**Not Found**")
                                                         : nullToEmpty(rs.value(u"custname"));
            customerTotals = {};
        }
    }

    // The customer's bold total row closes its rows.
    void writeCustomerTotal() {
        const Totals& t = customerTotals;
        // The text is built now and held by the lambda, so it keeps this customer's figures even
        // if drawn after the members have changed.
        flow.closing([row = report::tableRowText({customer,
                                                  customerName,
                                                  totalQuantity(t.ordQty),
                                                  amount(t.ordAmt),
                                                  {},
                                                  totalQuantity(t.shipQty),
                                                  amount(t.shipAmt),
                                                  totalQuantity(t.openQty()),
                                                  dozens(t.openQty()),
                                                  amount(t.openAmt())})](page::PageWriter& w) {
            w.setFontBold(true);
            w.addTable(QString::fromLatin1(kTotalFormat), {}, row);
            w.setFontBold(false);
            w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60,
                       w.currentY());
            w.paragraph();
        });
    }

    // One detail row from the current row of the stream: an open order, with the invoices of
    // that customer's order that follow it, or the invoices of an order alone.
    void detailRow() {
        // Key and order are copied first because the recordset moves on below and the loop
        // compares later rows with them. Each call moves on by at least one row: past the open
        // order, or past the invoice that the loop's first turn accepts. The caller's loop relies
        // on that to end.
        const QString key = custno();
        const QString order = orderno();
        customerChange(key);
        Totals row;
        if (!shipped()) {
            row.ordQty = qty();
            row.ordAmt = amt();
            rs.moveNext();
        }
        QStringList invoices, quantities, amounts;
        while (!rs.eof() && shipped() && sameKey(custno(), key) && sameKey(orderno(), order)) {
            const Money q = qty();
            const Money a = amt();
            // An invoice counts as ordered as well as shipped. An open row of 60 followed by
            // invoices of 24 and 16 gives 100 ordered and 40 shipped, a difference of 60, the
            // quantity of the open row.
            row.ordQty += q;
            row.ordAmt += a;
            row.shipQty += q;
            row.shipAmt += a;
            invoices << nullToEmpty(rs.value(u"invno"));
            quantities << plain(q);
            amounts << amount(a);
            rs.moveNext();
        }
        const QChar cr(13);
        // The three lists grow together, so line n of each cell belongs to the same invoice.
        // Without invoices the cells show zeros instead of staying empty.
        const QString shipQty = invoices.isEmpty() ? QStringLiteral("0") : quantities.join(cr);
        const QString shipAmt = invoices.isEmpty() ? amount({}) : amounts.join(cr);
        flow.row([text = report::tableRowText(
                      {key,
                       {},
                       order,
                       plain(row.ordQty),
                       amount(row.ordAmt),
                       invoices.join(cr),
                       shipQty,
                       shipAmt,
                       plain(row.openQty()),
                       NumberFormat::format(row.openQty().toDouble() / 12.0, u"######.0"),
                       amount(row.openAmt())})](page::PageWriter& w) {
            // A row whose invoices run over a page goes on under its customer and order
            // again, marked continued.
            const QList<int> keys = w.continuedColumns();
            w.setContinuedColumns(kContinuedColumns);
            w.addTable(QString::fromLatin1(kDetailFormat), {}, text);
            // Puts back the writer's earlier setting, so the total rows drawn after this one do
            // not inherit the continued columns.
            w.setContinuedColumns(keys);
        });
        customerTotals.add(row);
        grand.add(row);
    }
};

}  // namespace

Totals writeStatusBody(report::PageFlow& flow, Recordset& stream) {
    Walk walk{flow, stream, {}, {}, {}, {}};
    stream.moveFirst();
    while (!stream.eof())
        walk.detailRow();
    // A customer's total is otherwise written when the next customer appears; the last one has no
    // successor and is closed here.
    if (!walk.customer.isEmpty())
        walk.writeCustomerTotal();
    return walk.grand;
}

void writeGrandTotal(report::PageFlow& flow, const Totals& g) {
    flow.closing([row = report::tableRowText({{},
                                              QStringLiteral("Grand Total :"),
                                              totalQuantity(g.ordQty),
                                              amount(g.ordAmt),
                                              {},
                                              totalQuantity(g.shipQty),
                                              amount(g.shipAmt),
                                              totalQuantity(g.openQty()),
                                              dozens(g.openQty()),
                                              amount(g.openAmt())})](page::PageWriter& w) {
        w.paragraph();
        w.setFontBold(true);
        w.addTable(QString::fromLatin1(kTotalFormat), {}, row);
        w.setFontBold(false);
    });
}

void writeStatusPages(page::PageWriter& w, Recordset& stream) {
    report::PageFlow flow(w);
    // The body is an argument and so is written in full before the grand total row, and both share
    // one flow.
    writeGrandTotal(flow, writeStatusBody(flow, stream));
    flow.flush();
}

// For callers that hold a page writer and no flow. The flow is local, so it is flushed before it
// goes out of scope; the totals are returned for a grand total written separately.
Totals writeStatusBody(page::PageWriter& w, Recordset& stream) {
    report::PageFlow flow(w);
    const Totals grand = writeStatusBody(flow, stream);
    flow.flush();
    return grand;
}

void writeGrandTotal(page::PageWriter& w, const Totals& grand) {
    report::PageFlow flow(w);
    writeGrandTotal(flow, grand);
    flow.flush();
}

report::PageHeader statusHeader(const QString& title, const QString& criteriaLine,
                                std::function<QString()> orderAndDateLine) {
    report::PageHeader h;
    h.title = title;
    h.criteriaLines = {criteriaLine};
    h.fontName = QStringLiteral("Times New Roman");
    // Kept as a function, not as text, so the line can be worked out when the header needs it.
    h.dateText = std::move(orderAndDateLine);
    // Uses the detail rows' own format, which keeps the headings over their columns; a change of
    // kDetailFormat moves both.
    h.headingRows = {{QString::fromLatin1(kDetailFormat), QString::fromLatin1(kHeadings)}};
    return h;
}

}  // namespace shipstatus
