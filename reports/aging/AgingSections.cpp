/*
 * Prints the prepayment and post-dated check blocks of one customer as table rows: a bold caption,
 * a row for each payment, then the total and the overdue amount left after it. Both functions only
 * read the customer, so its lists and sums must be filled before they are called.
 */
#include "reports/aging/AgingSections.h"

#include "reports/aging/AgingText.h"
#include "ui/page/PageWriter.h"

namespace aging {

namespace {

// The three formats each add up to 10500, which keeps the right edge of the closing rows in line
// with the rows above. A width changed in one has to be balanced within it.
const QString kClosing = QStringLiteral(">8100|>1200|>1200;");
const QString kPrepaymentFormat = QStringLiteral(">3250|>1250|>1200|>1200|>1200|>1600|>800;");
const QString kCheckFormat = QStringLiteral(">3250|>1250|>1200|>1200|>1200|>1200|>1200;");

QStringList prepaymentCaption() {
    return {QStringLiteral("*** Prepayment (Deposit) ***"),
            QStringLiteral("Register No"),
            QStringLiteral("Type"),
            QStringLiteral("Date"),
            QStringLiteral("Prepay Amt"),
            QStringLiteral("Unapplied Amt"),
            QString()};
}

QStringList checkCaption() {
    return {QStringLiteral("*** Postdated Check ***"),
            QStringLiteral("PDC No"),
            QString(),
            QStringLiteral("PDC Date"),
            QString(),
            QStringLiteral("PDC Amount"),
            QString()};
}

void caption(page::PageWriter& w, const QString& format, const QStringList& cells) {
    w.paragraph();
    // Bold is switched on for the caption alone; left on, it would carry over to the payment rows
    // that follow.
    w.setFontBold(true);
    tableRow(w, format, cells, false);
    w.setFontBold(false);
}

}  // namespace

void drawPrepayments(page::PageWriter& w, const AgingCustomer& c) {
    if (c.prepayments.isEmpty())
        return;
    caption(w, kPrepaymentFormat, prepaymentCaption());
    for (const AgingPayment& p : c.prepayments) {
        tableRow(w, kPrepaymentFormat,
                 {QString(), p.transnum, p.paysubtype, shortDate(p.paymentdate), amount(p.amount),
                  amount(p.unapplied), QString()},
                 false);
    }
    const Money total = c.prepaymentTotal();
    tableRow(w, kClosing,
             {QStringLiteral("Total Prepay/Deposit Amount :"), QString(), amount(total), QString()},
             false);
    // Overdue leaves out the Current column, and nothing stops the result at zero: 100 overdue
    // against prepayments of 250 gives -150.
    tableRow(w, kClosing,
             {QStringLiteral("( Total A/R Amount except Current - Total Prepay Amt) Over Due A/R "
                             "to Collect :"),
              QString(), amount(c.sums.overdue() - total), QString()},
             false);
}

void drawPostdatedChecks(page::PageWriter& w, const AgingCustomer& c, bool withPrepayments) {
    if (c.checks.isEmpty())
        return;
    caption(w, kCheckFormat, checkCaption());
    for (const AgingPayment& p : c.checks) {
        // The number under PDC No is cardno, not transnum. The empty cells hold their columns'
        // places so that the amount lands in the sixth, below its title.
        tableRow(w, kCheckFormat,
                 {QString(), p.cardno, QString(), shortDate(p.paymentdate), QString(),
                  amount(p.amount), QString()},
                 false);
    }
    const Money total = c.checkTotal();
    tableRow(w, kClosing,
             {QStringLiteral("Total PDC Amount :"), QString(), amount(total), QString()}, false);
    // With 500 overdue, checks of 150 and prepayments of 100, this row shows 250 when
    // withPrepayments is set and 350 otherwise.
    Money collect = c.sums.overdue() - total;
    if (withPrepayments)
        collect = collect - c.prepaymentTotal();
    tableRow(w, kClosing,
             {QStringLiteral("( Total A/R Amount except Current - Total Postdate Check Amt) Over "
                             "Due A/R to Collect :"),
              QString(), amount(collect), QString()},
             false);
}

}  // namespace aging
