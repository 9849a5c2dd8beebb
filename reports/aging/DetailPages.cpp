/*
 * Turns a computed aging model into the printed body by handing a page flow small drawing
 * callbacks in print order: headings, rows, closings and whole blocks. The model decides between a
 * grouped and an ungrouped walk, and both send their customers through the same routine and end
 * with the totals and a flush. The variant and the deposit flag choose the table formats, so the
 * cells built here must match the columns those formats lay out. No sums over customers are
 * accumulated here; they are read from the model.
 */
#include "reports/aging/DetailPages.h"

#include "common/report/PageFlow.h"
#include "reports/aging/AgingSections.h"
#include "reports/aging/AgingText.h"
#include "ui/page/PageWriter.h"

namespace aging {

namespace {

// Each piece draws on the writer it is handed (the flow measures some first on its own).
class DetailWriter {
public:
    // The variant pointer is dereferenced here, so the options must carry one.
    DetailWriter(page::PageWriter& w, const AgingModel& m, const AgingLists& l,
                 const DetailOptions& o)
        : flow(w),
          model(m),
          lists(l),
          opt(o),
          v(*o.variant),
          deposits(m.request.criteria.depositOnly()) {}

    // Three cases: a customer in the lists, a blank number (spaces alone count as blank) and a
    // number the lists do not have. The last two stop at three cells even when the variant has a
    // memo column.
    QStringList customerCells(const AgingCustomer& c) const {
        QStringList cells;
        if (const CustomerEntry* e = lists.customer(c.custno)) {
            cells = {e->uid, e->uname, e->tel};
            if (v.memoColumn)
                cells << lists.memo(c.custno);
        } else if (c.custno.trimmed().isEmpty()) {
            cells = {QStringLiteral("** NO CUSTOMER NO"),
                     QStringLiteral("*** Customer not Specified"), QString()};
        } else {
            cells = {c.custno, QStringLiteral("*** Not Found ***"), QString()};
        }
        return cells;
    }

    void customerLine(page::PageWriter& w, const QStringList& cells) const {
        w.setFontBold(true);
        tableRow(w, v.customerFormat, cells, false);
        w.setFontBold(false);
    }

    // The grouped run as of a date: found customers on one plain line of six fields.
    void asOfGroupedCustomerLine(page::PageWriter& w, const AgingCustomer& c) const {
        if (const CustomerEntry* e = lists.customer(c.custno)) {
            const QString gap = QStringLiteral("     ");
            w.paragraph(e->uid + gap + e->uname + gap + e->tel + gap + e->contact + gap + e->terms +
                        gap + e->pricelevel);
            return;
        }
        // The fallbacks have two cells here, without the empty telephone cell of customerCells,
        // and stay bold table rows, unlike the plain paragraph of a found customer.
        const QStringList cells = c.custno.trimmed().isEmpty()
                                      ? QStringList{QStringLiteral("** NO CUSTOMER NO"),
                                                    QStringLiteral("*** Customer not Specified")}
                                      : QStringList{c.custno, QStringLiteral("*** Not Found ***")};
        w.setFontBold(true);
        tableRow(w, v.customerFormat, cells, false);
        w.setFontBold(false);
    }

    // A row with the terms is left open.
    bool withTerms(const AgingDocument& d) const { return !v.asOf && d.invoice && !deposits; }

    // The cells are positional: the balance goes into the column of the document's bucket and the
    // columns before it are filled with empty strings to hold its place. With five columns and
    // bucket 2, the column cells are empty, empty, balance, empty, empty.
    QStringList documentCells(const AgingDocument& d) const {
        QStringList cells;
        cells.reserve(model.bucketCount() + 6);
        cells << d.invno() << shortDate(d.invdate);
        if (v.asOf) {
            // The grouped lines end with the balance: no memo, no empty cells after it.
            cells << documentTotal(d.total);
            // In a grouped run bucket 2 gives three column cells, six in all with number, date and
            // total; ungrouped, five columns give five, followed by the memo.
            const int last = model.grouped() ? d.bucket : model.bucketCount() - 1;
            for (int i = 0; i <= last; ++i)
                cells << (i == d.bucket ? amount(d.balance) : QString());
            if (!model.grouped())
                cells << d.memo();
            return cells;
        }
        if (v.memoColumn)
            cells << d.memo();
        // A null total still takes a cell, otherwise the balances would move one column to the
        // left.
        cells << (d.totalNull ? QString() : documentTotal(d.total));
        for (int i = 0; i < model.bucketCount(); ++i)
            cells << (i == d.bucket ? amount(d.balance) : QString());
        if (withTerms(d))
            cells << d.terms();
        return cells;
    }

    // withTerms decides both the extra terms cell and the row's closing flag, so the two cannot
    // disagree.
    void documentLine(page::PageWriter& w, const AgingDocument& d) const {
        tableRow(w, documentFormat(), documentCells(d), !withTerms(d));
    }

    // Document lines and customer summary rows share this format, and the report totals derive
    // theirs from it, which keeps the sums under the columns they add up.
    QString documentFormat() const { return deposits ? v.depositFormat : v.invoiceFormat; }

    void summaryRow(page::PageWriter& w, const Sums& s) const {
        if (!opt.summaryOnly)
            w.paragraph();
        QStringList cells;
        if (v.asOf) {
            // "Balance :", the sum under the date and "Summary:" under the total; under
            // "Summary Only" the sum alone under the total.
            if (opt.summaryOnly)
                cells << QString() << QString() << amount(s.bucketSum());
            else
                cells << QStringLiteral("Balance :") << amount(s.bucketSum())
                      << QStringLiteral("Summary:");
            for (Money m : s.buckets)
                cells << amount(m);
            tableRow(w, documentFormat(), cells);
            return;
        }
        // Number, date and total, plus the memo if the variant has one, come before the first
        // aging column; as many cells are put ahead of the sums.
        const int lead = v.memoColumn ? 4 : 3;
        for (int i = 0; i < lead; ++i)
            cells << QString();
        // Index 2 is the memo column when there is one and the total column otherwise.
        if (!opt.summaryOnly)
            cells[2] = QStringLiteral("Summary:");
        for (Money m : s.buckets)
            cells << amount(m);
        // The customer's sum over all columns follows the last of them, in the place where a
        // document line carries its terms.
        cells << amount(s.bucketSum());
        tableRow(w, documentFormat(), cells);
    }

    // Drawn at the current height; both callers follow it with an empty paragraph.
    static void rule(page::PageWriter& w) {
        w.drawLine(480, w.currentY(), w.pageWidth() - 540, w.currentY());
    }

    // The customer's summary row, its prepayment and post-dated check sections and the rule
    // under them.
    void customerClosing(page::PageWriter& w, const AgingCustomer& c) const {
        summaryRow(w, c.sums);
        if (model.request.prepayments)
            drawPrepayments(w, c);
        if (model.request.checks)
            drawPostdatedChecks(w, c, model.request.prepayments);
        rule(w);
        w.paragraph();
    }

    void customerHeading(page::PageWriter& w, const AgingCustomer& c) const {
        if (v.asOf && model.grouped())
            asOfGroupedCustomerLine(w, c);
        else
            customerLine(w, customerCells(c));
    }

    void customer(const AgingCustomer& c) {
        // The callbacks capture addresses of the model's elements, not copies, so the model must
        // not change while the flow can still run them.
        const AgingCustomer* at = &c;
        // A customer with a prepayment or post-dated check section prints whole on one page,
        // and so do the two rows of "Summary Only".
        const bool sections = (model.request.prepayments && !c.prepayments.isEmpty()) ||
                              (model.request.checks && !c.checks.isEmpty());
        if (sections || opt.summaryOnly) {
            flow.block([this, at](page::PageWriter& w) {
                // The block draws its own heading because it is one piece; no repeat heading is
                // handed over with it.
                customerHeading(w, *at);
                if (!opt.summaryOnly)
                    for (const AgingDocument& d : at->documents)
                        documentLine(w, d);
                customerClosing(w, *at);
            });
            return;
        }
        // A page the customer's documents run onto starts with its line again.
        const report::PageFlow::Piece heading = [this, at](page::PageWriter& w) {
            customerHeading(w, *at);
        };
        flow.heading(heading);
        for (const AgingDocument& d : c.documents) {
            const AgingDocument* document = &d;
            flow.row([this, document](page::PageWriter& w) { documentLine(w, *document); },
                     heading);
        }
        // Summary row, sections and rule form one piece, handed over after the last document row;
        // a customer without documents still gets it.
        flow.closing([this, at](page::PageWriter& w) { customerClosing(w, *at); });
    }

    // The report's totals, under the document columns as the page lays them out.
    QString totalsFormat(const page::PageWriter& w) const {
        // Needs the writer that is drawing, so it is called inside the callbacks and not ahead of
        // them. The flag serves as index: 0 for invoices, 1 for deposits.
        return underColumns(w, documentFormat(), v.totalFormat[deposits]);
    }

    // A deposit row has one more empty cell after the label, and an as-of row drops the last
    // amount, ignoring that argument. With five columns an invoice row has 7 cells, a deposit row
    // 8 and an as-of invoice row 6.
    void sumsRow(page::PageWriter& w, const QString& format, const QString& label, const Sums& s,
                 Money last) const {
        QStringList cells{label};
        if (deposits)
            cells << QString();
        for (Money m : s.buckets)
            cells << amount(m);
        if (!v.asOf)
            cells << amount(last);
        tableRow(w, format, cells);
    }

    void groupHeading(const QString& text) {
        // The text is captured by value because callers pass a temporary string. Size and weight
        // are set back within the piece, since the customer lines that follow do not set the size
        // themselves.
        flow.heading([this, text](page::PageWriter& w) {
            w.setFontSize(opt.fontSize + 2);
            w.setFontBold(true);
            w.paragraph(text);
            w.setFontSize(opt.fontSize);
            w.setFontBold(false);
            w.paragraph();
        });
    }

    void groupSummary(const AgingGroup& g) {
        const AgingGroup* group = &g;
        // Bold is still on when this piece ends. The next piece, a group heading or the report
        // totals, sets the weight itself and turns it off at its end.
        flow.closing([this, group](page::PageWriter& w) {
            w.setFontBold(true);
            sumsRow(w, v.asOf ? totalsFormat(w) : v.groupFormat[deposits],
                    QStringLiteral(" Group Summary:"), group->sums, group->sums.bucketSum());
            // The wider pen is for this rule alone; without the reset the customers' rules after
            // it would be drawn with it too.
            w.setPenWidth(20);
            rule(w);
            w.setPenWidth(0);
            w.paragraph();
        });
    }

    // Expects bold to be on already and turns it off after the last line. The labels come from the
    // caller because the runs word them differently.
    void closing(page::PageWriter& w, const QString& invoiceLabel,
                 const QString& balanceLabel) const {
        w.paragraph(invoiceLabel + amount(model.totals.total));
        w.paragraph(balanceLabel + amount(model.totals.balance));
        if (model.request.checks)
            w.paragraph(QStringLiteral(" Postdate Check Total :") + amount(model.checkTotal));
        w.setFontBold(false);
    }

    void ungrouped() {
        for (const AgingCustomer& c : model.customers) {
            if (!c.skipped)
                customer(c);
        }
        // The totals are the model's own, so passing over a skipped customer above does not change
        // them.
        flow.closing([this](page::PageWriter& w) {
            w.setFontBold(true);
            sumsRow(w, totalsFormat(w), QStringLiteral("Total Summary:"), model.totals,
                    model.totals.balance);
            w.paragraph();
            closing(w, QStringLiteral(" Invoice Total  :"), QStringLiteral(" Total Balance :"));
        });
        flow.flush();
    }

    // A group's summary is handed over when the next group begins, and the last one's after the
    // loop. Three groups give heading 0, summary 0, heading 1, summary 1, heading 2, summary 2,
    // with the customers after their heading. Without groups only the report totals print.
    void grouped() {
        for (int g = 0; g < model.groups.size(); ++g) {
            const AgingGroup& group = model.groups.at(g);
            if (g == 0) {
                groupHeading(QStringLiteral("Group Field: ") + group.value);
            } else {
                groupSummary(model.groups.at(g - 1));
                groupHeading(
                    (v.asOf ? QStringLiteral("Group Field: ") : QStringLiteral(" Group Field: ")) +
                    group.value);
            }
            // The group holds positions in the model's customer list. A group whose customers are
            // all skipped still prints its heading and summary.
            for (int i : group.customers) {
                const AgingCustomer& c = model.customers.at(i);
                if (!c.skipped)
                    customer(c);
            }
        }
        if (!model.groups.isEmpty())
            groupSummary(model.groups.last());
        flow.closing([this](page::PageWriter& w) {
            w.setFontBold(true);
            sumsRow(w, v.asOf ? totalsFormat(w) : v.groupedTotalFormat[deposits],
                    QStringLiteral("Total Summary:"), model.totals, model.totals.balance);
            w.setFontBold(false);
            w.paragraph();
            w.setFontBold(true);
            if (v.asOf)
                closing(w,
                        deposits ? QStringLiteral(" Deposit Total:")
                                 : QStringLiteral(" Invoice Total:"),
                        QStringLiteral(" Total Balance:"));
            else
                closing(w,
                        deposits ? QStringLiteral(" Deposit Total :")
                                 : QStringLiteral(" Invoice Total :"),
                        QStringLiteral(" Total Balance:"));
        });
        flow.flush();
    }

private:
    report::PageFlow flow;
    // The model, lists, options and variant are only referred to, so they must outlive the writer.
    const AgingModel& model;
    const AgingLists& lists;
    const DetailOptions& opt;
    const AgingVariant& v;
    const bool deposits;
};

}  // namespace

void drawDetailPages(page::PageWriter& w, const AgingModel& model, const AgingLists& lists,
                     const DetailOptions& options) {
    // The callbacks capture the writer itself, so it has to exist until the flush that ends either
    // walk.
    DetailWriter writer(w, model, lists, options);
    if (model.grouped())
        writer.grouped();
    else
        writer.ungrouped();
}

}  // namespace aging
