#include "reports/aging/DetailPages.h"

#include "reports/aging/AgingSections.h"
#include "reports/aging/AgingText.h"
#include "ui/page/PageWriter.h"

namespace aging {

namespace {

class DetailWriter {
public:
    DetailWriter(page::PageWriter& w, const AgingModel& m, const AgingLists& l,
                 const DetailOptions& o)
        : w(w),
          model(m),
          lists(l),
          opt(o),
          v(*o.variant),
          deposits(m.request.criteria.depositOnly()),
          lineHeight(w.textHeight(QString())),
          sectionLines(w) {}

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

    void customerLine(const QStringList& cells) {
        w.setFontBold(true);
        tableRow(w, v.customerFormat, cells, false);
        w.setFontBold(false);
    }

    // The grouped run as of a date: found customers on one plain line of six fields.
    void asOfGroupedCustomerLine(const AgingCustomer& c) {
        if (const CustomerEntry* e = lists.customer(c.custno)) {
            const QString gap = QStringLiteral("     ");
            w.paragraph(e->uid + gap + e->uname + gap + e->tel + gap + e->contact + gap + e->terms +
                        gap + e->pricelevel);
            return;
        }
        const QStringList cells = c.custno.trimmed().isEmpty()
                                      ? QStringList{QStringLiteral("** NO CUSTOMER NO"),
                                                    QStringLiteral("*** Customer not Specified")}
                                      : QStringList{c.custno, QStringLiteral("*** Not Found ***")};
        w.setFontBold(true);
        tableRow(w, v.customerFormat, cells, false);
        w.setFontBold(false);
    }

    // A row with the terms is left open.
    bool withTerms(const AgingDocument& d) const {
        return !v.asOf && d.type == u"INV" && !deposits;
    }

    QStringList documentCells(const AgingDocument& d) const {
        QStringList cells;
        cells.reserve(model.bucketCount() + 6);
        cells << d.invno << shortDate(d.invdate);
        if (v.asOf) {
            // The grouped lines end with the balance: no memo, no empty cells after it.
            cells << documentTotal(d.total);
            const int last = model.grouped() ? d.bucket : model.bucketCount() - 1;
            for (int i = 0; i <= last; ++i)
                cells << (i == d.bucket ? amount(d.balance) : QString());
            if (!model.grouped())
                cells << d.memo;
            return cells;
        }
        if (v.memoColumn)
            cells << d.memo;
        cells << (d.totalNull ? QString() : documentTotal(d.total));
        for (int i = 0; i < model.bucketCount(); ++i)
            cells << (i == d.bucket ? amount(d.balance) : QString());
        if (withTerms(d))
            cells << d.terms;
        return cells;
    }

    void documentLine(const AgingDocument& d) {
        tableRow(w, documentFormat(), documentCells(d), !withTerms(d));
    }

    QString documentFormat() const { return deposits ? v.depositFormat : v.invoiceFormat; }

    void summaryRow(const Sums& s) {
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
        const int lead = v.memoColumn ? 4 : 3;
        for (int i = 0; i < lead; ++i)
            cells << QString();
        if (!opt.summaryOnly)
            cells[2] = QStringLiteral("Summary:");
        for (Money m : s.buckets)
            cells << amount(m);
        cells << amount(s.bucketSum());
        tableRow(w, documentFormat(), cells);
    }

    void rule() { w.drawLine(480, w.currentY(), w.pageWidth() - 540, w.currentY()); }

    void customer(const AgingCustomer& c) {
        const bool plainLine = v.asOf && model.grouped();
        const QStringList head = plainLine ? QStringList() : customerCells(c);
        // The sections, and the two rows of "Summary Only", print on the page of the customer
        // line: the customer line, the documents, a blank line and the summary row above them.
        const int sections = sectionLines.of(c, model.request.prepayments, model.request.checks);
        if (sections > 0 || opt.summaryOnly) {
            int lines = sections + 1;
            lines += plainLine ? 1 : tableRowLines(w, v.customerFormat, head, true);
            if (!opt.summaryOnly) {
                lines += 1;
                for (const AgingDocument& d : c.documents)
                    lines += tableRowLines(w, documentFormat(), documentCells(d), false);
            }
            keepBlockTogether(w, lines, lineHeight);
        }
        if (plainLine)
            asOfGroupedCustomerLine(c);
        else
            customerLine(head);
        if (!opt.summaryOnly) {
            for (const AgingDocument& d : c.documents)
                documentLine(d);
        }
        summaryRow(c.sums);
        if (model.request.prepayments)
            drawPrepayments(w, c);
        if (model.request.checks)
            drawPostdatedChecks(w, c, model.request.prepayments);
        rule();
        w.paragraph();
    }

    void sumsRow(const QString& format, const QString& label, const Sums& s, Money last) {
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
        w.setFontSize(opt.fontSize + 2);
        w.setFontBold(true);
        w.paragraph(text);
        w.setFontSize(opt.fontSize);
        w.setFontBold(false);
        w.paragraph();
    }

    void groupSummary(const AgingGroup& g) {
        w.setFontBold(true);
        sumsRow(v.asOf ? v.totalFormat[deposits] : v.groupFormat[deposits],
                QStringLiteral(" Group Summary:"), g.sums, g.sums.bucketSum());
        w.setPenWidth(20);
        rule();
        w.setPenWidth(0);
        w.paragraph();
    }

    void closing(const QString& invoiceLabel, const QString& balanceLabel) {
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
        w.setFontBold(true);
        sumsRow(v.totalFormat[deposits], QStringLiteral("Total Summary:"), model.totals,
                model.totals.balance);
        w.paragraph();
        closing(QStringLiteral(" Invoice Total  :"), QStringLiteral(" Total Balance :"));
    }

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
            for (int i : group.customers) {
                const AgingCustomer& c = model.customers.at(i);
                if (!c.skipped)
                    customer(c);
            }
        }
        if (!model.groups.isEmpty())
            groupSummary(model.groups.last());
        w.setFontBold(true);
        sumsRow(v.asOf ? v.totalFormat[deposits] : v.groupedTotalFormat[deposits],
                QStringLiteral("Total Summary:"), model.totals, model.totals.balance);
        w.setFontBold(false);
        w.paragraph();
        w.setFontBold(true);
        if (v.asOf)
            closing(
                deposits ? QStringLiteral(" Deposit Total:") : QStringLiteral(" Invoice Total:"),
                QStringLiteral(" Total Balance:"));
        else
            closing(
                deposits ? QStringLiteral(" Deposit Total :") : QStringLiteral(" Invoice Total :"),
                QStringLiteral(" Total Balance:"));
    }

private:
    page::PageWriter& w;
    const AgingModel& model;
    const AgingLists& lists;
    const DetailOptions& opt;
    const AgingVariant& v;
    const bool deposits;
    const int lineHeight;  // of a body line in the report font
    const SectionLines sectionLines;
};

}  // namespace

void drawDetailPages(page::PageWriter& w, const AgingModel& model, const AgingLists& lists,
                     const DetailOptions& options) {
    DetailWriter writer(w, model, lists, options);
    if (model.grouped())
        writer.grouped();
    else
        writer.ungrouped();
}

}  // namespace aging
