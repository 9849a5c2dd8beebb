/*
 * Draws the body of the landscape aging summary from a model that is already built.
 * drawSummaryPages makes one SummaryWriter for the run, and its draw walks the customers, directly
 * or through their groups, handing each piece to a PageFlow as a function of a writer. The pieces
 * only read the model, the lists and the options, so one may be drawn on a measuring writer as
 * well as on the page. Rows and summary rows share the variant's column formats, and their cells
 * must keep the same order.
 */
#include "reports/aging/SummaryPages.h"

#include "common/report/PageFlow.h"
#include "reports/aging/AgingSections.h"
#include "reports/aging/AgingText.h"
#include "ui/page/PageWriter.h"

namespace aging {

// The list is asked first, so the two texts appear only for a number it does not hold. A number of
// blanks alone gets an empty number cell; an unknown one is still printed as given.
QStringList customerCells(const AgingLists& lists, const QString& custno) {
    if (const CustomerEntry* e = lists.customer(custno))
        return {e->uid, e->uname, e->tel};
    if (custno.trimmed().isEmpty())
        return {QString(), QStringLiteral("*** Customer not Specified"), QString()};
    return {custno, QStringLiteral("*** Not Found ***"), QString()};
}

namespace {

// Each piece draws on the writer it is handed (the flow measures some first on its own).
class SummaryWriter {
public:
    SummaryWriter(page::PageWriter& w, const AgingModel& m, const AgingLists& l,
                  const SummaryOptions& o)
        : flow(w),
          model(m),
          lists(l),
          opt(o),
          v(*o.variant),
          set(m.request.criteria.depositOnly() ? 1 : 0) {}

    // The cells must fill the format chosen by set: with five buckets that is 3 + 5 + terms +
    // total = 10 cells, or 9 for deposits only.
    void customerRow(page::PageWriter& w, const AgingCustomer& c) const {
        QStringList cells = customerCells(lists, c.custno);
        for (Money m : c.sums.buckets)
            cells << amount(m);
        if (set == 0) {
            const CustomerEntry* e = lists.customer(c.custno);
            cells << (e ? e->terms : QString());
        }
        // Added from the columns, whereas the summary rows print the stored balance.
        cells << amount(c.sums.bucketSum());
        // Bold is still on after a group summary, so the row turns it off itself.
        w.setFontBold(false);
        tableRow(w, v.landscapeFormat[set], cells);
        if (model.request.prepayments)
            drawPrepayments(w, c);
        if (model.request.checks)
            drawPostdatedChecks(w, c, model.request.prepayments);
    }

    void customer(const AgingCustomer& c) {
        // The piece keeps a pointer into the model instead of a copy of the customer with its
        // sections.
        const AgingCustomer* at = &c;
        const auto piece = [this, at](page::PageWriter& w) { customerRow(w, *at); };
        // The sections print on the page of the customer's row.
        if ((model.request.prepayments && !c.prepayments.isEmpty()) ||
            (model.request.checks && !c.checks.isEmpty()))
            flow.block(piece);
        else
            flow.row(piece);
    }

    void sumsRow(page::PageWriter& w, const QString& label, const Sums& s) const {
        QStringList cells{label};
        for (Money m : s.buckets)
            cells << amount(m);
        // The empty cell stands under the terms, so that the balance stays in the last column.
        if (set == 0)
            cells << QString();
        cells << amount(s.balance);
        // Under the customer columns as the page lays them out.
        tableRow(w, underColumns(w, v.landscapeFormat[set], v.landscapeSummaryFormat[set]), cells);
    }

    void heading(const QString& value) {
        flow.heading([this, value](page::PageWriter& w) {
            w.setFontBold(true);
            w.setFontSize(opt.fontSize + 2);
            w.paragraph(QStringLiteral("Group Field: ") + value);
            // Customer rows set no font size of their own; without this they would print in the
            // heading's.
            w.setFontSize(opt.fontSize);
            w.setFontBold(false);
        });
    }

    void groupSummary(const Sums& sums) {
        flow.closing([this, sums](page::PageWriter& w) {
            w.setFontSize(opt.fontSize);
            w.setFontBold(true);
            sumsRow(w, QStringLiteral("Group Summary:"), sums);
            w.paragraph();
        });
    }

    void totals(page::PageWriter& w) const {
        w.setFontBold(true);
        w.paragraph();
        w.setPenWidth(v.asOf ? 0 : 20);
        w.setCurrentY(w.currentY() - 100);
        w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
        w.setPenWidth(0);
        w.paragraph();
        sumsRow(w, QStringLiteral("Total Summary:"), model.totals);
        const bool deposits = set == 1;
        QString invoiceLabel =
            v.asOf ? QStringLiteral(" Invoice Total  : ") : QStringLiteral("Invoice Total  : ");
        QString balanceLabel =
            v.asOf ? QStringLiteral(" Total Balance : ") : QStringLiteral("Total Balance : ");
        // A grouped run replaces both labels whatever the variant, and only there do deposits
        // change the wording.
        if (model.grouped()) {
            invoiceLabel = deposits ? QStringLiteral(" Deposit total : ")
                                    : QStringLiteral(" Invoice Total : ");
            balanceLabel = QStringLiteral(" Total Balance : ");
        }
        w.paragraph(invoiceLabel + amount(model.totals.total));
        w.paragraph(balanceLabel + amount(model.totals.balance));
    }

    void draw() {
        if (!model.grouped()) {
            for (const AgingCustomer& c : model.customers)
                customer(c);
        } else {
            for (int g = 0; g < model.groups.size(); ++g) {
                const AgingGroup& group = model.groups.at(g);
                // A group's summary is drawn when the next group starts; the last one follows the
                // loop.
                if (g > 0)
                    groupSummary(model.groups.at(g - 1).sums);
                heading(group.value);
                for (int i : group.customers)
                    customer(model.customers.at(i));
            }
            if (!model.groups.isEmpty())
                groupSummary(model.groups.last().sums);
        }
        flow.closing([this](page::PageWriter& w) { totals(w); });
        // The pieces refer to this writer, so what the flow still holds must be drawn before it
        // goes.
        flow.flush();
    }

private:
    report::PageFlow flow;
    const AgingModel& model;
    const AgingLists& lists;
    const SummaryOptions& opt;
    const AgingVariant& v;
    const int set;
};

}  // namespace

void drawSummaryPages(page::PageWriter& w, const AgingModel& model, const AgingLists& lists,
                      const SummaryOptions& options) {
    SummaryWriter(w, model, lists, options).draw();
}

}  // namespace aging
