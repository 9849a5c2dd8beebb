#include "reports/aging/SummaryPages.h"

#include "reports/aging/AgingSections.h"
#include "reports/aging/AgingText.h"
#include "ui/page/PageWriter.h"

namespace aging {

QStringList customerCells(const AgingLists& lists, const QString& custno) {
    if (const CustomerEntry* e = lists.customer(custno))
        return {e->uid, e->uname, e->tel};
    if (custno.trimmed().isEmpty())
        return {QString(), QStringLiteral("*** Customer not Specified"), QString()};
    return {custno, QStringLiteral("*** Not Found ***"), QString()};
}

namespace {

class SummaryWriter {
public:
    SummaryWriter(page::PageWriter& w, const AgingModel& m, const AgingLists& l,
                  const SummaryOptions& o)
        : w(w),
          model(m),
          lists(l),
          opt(o),
          v(*o.variant),
          set(m.request.criteria.depositOnly() ? 1 : 0),
          lineHeight(w.textHeight(QString())),
          sectionLines(w) {}

    void customer(const AgingCustomer& c) {
        QStringList cells = customerCells(lists, c.custno);
        for (Money m : c.sums.buckets)
            cells << amount(m);
        if (set == 0) {
            const CustomerEntry* e = lists.customer(c.custno);
            cells << (e ? e->terms : QString());
        }
        cells << amount(c.sums.bucketSum());
        w.setFontBold(false);
        // The sections print on the page of the customer's row.
        if (const int sections =
                sectionLines.of(c, model.request.prepayments, model.request.checks))
            keepBlockTogether(w, sections + tableRowLines(w, v.landscapeFormat[set], cells, false),
                              lineHeight);
        tableRow(w, v.landscapeFormat[set], cells);
        if (model.request.prepayments)
            drawPrepayments(w, c);
        if (model.request.checks)
            drawPostdatedChecks(w, c, model.request.prepayments);
    }

    void sumsRow(const QString& label, const Sums& s) {
        QStringList cells{label};
        for (Money m : s.buckets)
            cells << amount(m);
        if (set == 0)
            cells << QString();
        cells << amount(s.balance);
        tableRow(w, v.landscapeSummaryFormat[set], cells);
    }

    void heading(const QString& value) {
        w.setFontSize(opt.fontSize + 2);
        w.paragraph(QStringLiteral("Group Field: ") + value);
        w.setFontSize(opt.fontSize);
    }

    void draw() {
        if (!model.grouped()) {
            for (const AgingCustomer& c : model.customers)
                customer(c);
            w.setFontBold(true);
        } else {
            for (int g = 0; g < model.groups.size(); ++g) {
                const AgingGroup& group = model.groups.at(g);
                if (g == 0) {
                    w.setFontBold(true);
                    heading(group.value);
                    w.setFontBold(false);
                } else {
                    w.setFontBold(true);
                    sumsRow(QStringLiteral("Group Summary:"), model.groups.at(g - 1).sums);
                    w.paragraph();
                    heading(group.value);
                    w.setFontBold(false);
                }
                for (int i : group.customers)
                    customer(model.customers.at(i));
            }
            if (!model.groups.isEmpty()) {
                w.setFontSize(opt.fontSize);
                w.setFontBold(true);
                sumsRow(QStringLiteral("Group Summary:"), model.groups.last().sums);
                w.paragraph();
            }
        }
        w.paragraph();
        w.setPenWidth(v.asOf ? 0 : 20);
        w.setCurrentY(w.currentY() - 100);
        w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
        w.setPenWidth(0);
        w.paragraph();
        sumsRow(QStringLiteral("Total Summary:"), model.totals);
        const bool deposits = set == 1;
        QString invoiceLabel =
            v.asOf ? QStringLiteral(" Invoice Total  : ") : QStringLiteral("Invoice Total  : ");
        QString balanceLabel =
            v.asOf ? QStringLiteral(" Total Balance : ") : QStringLiteral("Total Balance : ");
        if (model.grouped()) {
            invoiceLabel = deposits ? QStringLiteral(" Deposit total : ")
                                    : QStringLiteral(" Invoice Total : ");
            balanceLabel = QStringLiteral(" Total Balance : ");
        }
        w.paragraph(invoiceLabel + amount(model.totals.total));
        w.paragraph(balanceLabel + amount(model.totals.balance));
    }

private:
    page::PageWriter& w;
    const AgingModel& model;
    const AgingLists& lists;
    const SummaryOptions& opt;
    const AgingVariant& v;
    const int set;
    const int lineHeight;  // of a body line in the report font
    const SectionLines sectionLines;
};

}  // namespace

void drawSummaryPages(page::PageWriter& w, const AgingModel& model, const AgingLists& lists,
                      const SummaryOptions& options) {
    SummaryWriter(w, model, lists, options).draw();
}

}  // namespace aging
