/*
 * Lays out the payables aging on report pages and prepares the page header that goes with it.
 * drawPayablesPages makes a writer for one run, whose draw hands the vendors, groups and totals as
 * small drawing pieces to a page flow and then flushes it; the flow decides on which writer a
 * piece runs. payablesHeader uses the same format strings as the rows, so that titles and cells
 * line up. The asOf option switches formats, labels and some amounts in both.
 */
#include "reports/aging/PayablesPages.h"

#include "base/Clock.h"
#include "base/NumberFormat.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/PageFlow.h"
#include "reports/aging/AgingText.h"
#include "ui/page/PageWriter.h"

namespace aging {

namespace {

const QString kDetailToday =
    QStringLiteral("<1500|<1250|>1250|>1100|>1100|>1100|>1100|>1100|=>1300;");
const QString kDetailAsOf =
    QStringLiteral("<1500|<1150|>1250|>1100|>1100|>1100|>1100|>1100|=>1300;");
const QString kVendorToday = QStringLiteral("<3000|<4000|<2000");
const QString kVendorAsOf = QStringLiteral("3000|4000|2000");
// The first width is that of the first three detail columns together, 1500 + 1250 + 1250 = 4000
// here and 1500 + 1150 + 1250 = 3900 below, so that the sums stand under the bucket columns. A
// change to the detail widths has to be carried over.
const QString kTotalsToday = QStringLiteral(">4000|>1100|>1100|>1100|>1100|>1100|>1300;");
const QString kTotalsAsOf = QStringLiteral(">3900|>1100|>1100|>1100|>1100|>1100|>1300;");

// Each piece draws on the writer it is handed (the flow measures some first on its own).
class PayablesWriter {
public:
    PayablesWriter(page::PageWriter& w, const AgingModel& m, const AgingLists& l,
                   const PayablesOptions& o)
        : flow(w), model(m), vendors(l), opt(o) {}

    QString detailFormat() const { return opt.asOf ? kDetailAsOf : kDetailToday; }
    QString totalsFormat() const { return opt.asOf ? kTotalsAsOf : kTotalsToday; }

    // The lookup comes first; only without an entry does a blank number get the "not Specified"
    // text and any other number stand with "Not Found". Documents whose vendor row is missing thus
    // still print under a line of their own.
    void header(page::PageWriter& w, const QString& no) const {
        QStringList cells;
        if (const CustomerEntry* e = vendors.customer(no))
            cells = {e->uid, e->uname, e->tel};
        else if (no.trimmed().isEmpty())
            cells = {
                opt.asOf ? QStringLiteral("** NO CUSTOMER NO") : QStringLiteral("** NO VENDOR NO"),
                QStringLiteral("*** Vendor not Specified"), QString()};
        else
            cells = {no, QStringLiteral("*** Not Found ***"), QString()};
        w.setFontBold(true);
        tableRow(w, opt.asOf ? kVendorAsOf : kVendorToday, cells, false);
        w.setFontBold(false);
    }

    // The balance goes into the one bucket column that d.bucket names and the others stay empty:
    // bucket 2 prints under 60 Days. A Null total prints as an empty cell, not as a zero.
    void documentRow(page::PageWriter& w, const AgingDocument& d) const {
        QStringList cells{d.reference(), shortDate(d.invdate),
                          d.totalNull ? QString()
                          : opt.asOf  ? documentTotal(d.total)
                                      : NumberFormat::format(d.total, u"###,##0.00")};
        for (int i = 0; i < model.bucketCount(); ++i)
            cells << (i == d.bucket ? amount(d.balance) : QString());
        // The last column is shared: the entry number on a document row, the sum of the buckets on
        // the summary row.
        cells << d.invno();
        tableRow(w, detailFormat(), cells);
    }

    // Gives nine cells for five buckets, as a document row does. asOf is asked first, so
    // summaryOnly makes no difference to this row then; the third cell, under the invoice totals,
    // repeats the bucket sum.
    void summaryRow(page::PageWriter& w, const Sums& s) const {
        QStringList cells;
        if (opt.asOf) {
            cells << QString() << QString() << amount(s.bucketSum());
        } else if (!opt.summaryOnly) {
            // Parts the sums from the document rows above; with the summary alone the row follows
            // the vendor's line directly.
            w.paragraph();
            cells << QString() << QString() << QStringLiteral("Summary:");
        } else {
            cells << QString() << QString() << QString();
        }
        for (Money m : s.buckets)
            cells << amount(m);
        cells << amount(s.bucketSum());
        tableRow(w, detailFormat(), cells);
    }

    // The left margin is taken off on the right as well, and 60 more: with a width of 12000 and a
    // margin of 500 the line runs from 500 to 11440.
    static void rule(page::PageWriter& w) {
        w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60, w.currentY());
    }

    void closing(page::PageWriter& w, const AgingCustomer& c) const {
        summaryRow(w, c.sums);
        rule(w);
        w.paragraph();
    }

    // The pieces keep the address of c, not a copy, so c must be an element of the model's own
    // list and not a local of the caller.
    void vendor(const AgingCustomer& c) {
        const AgingCustomer* at = &c;
        if (opt.summaryOnly) {
            // The vendor's line and its summary row stand together.
            flow.block([this, at](page::PageWriter& w) {
                header(w, at->custno);
                closing(w, *at);
            });
            return;
        }
        // A page the vendor's documents run onto starts with its line again.
        const report::PageFlow::Piece heading = [this, at](page::PageWriter& w) {
            header(w, at->custno);
        };
        flow.heading(heading);
        for (const AgingDocument& d : c.documents) {
            const AgingDocument* document = &d;
            flow.row([this, document](page::PageWriter& w) { documentRow(w, *document); }, heading);
        }
        flow.closing([this, at](page::PageWriter& w) { closing(w, *at); });
    }

    // The caller passes the last amount because it differs: a group ends with its bucket sum, the
    // grand total with the bucket sum as of a date and with the model's balance otherwise.
    void sumsRow(page::PageWriter& w, const QString& label, const Sums& s, Money last) const {
        QStringList cells{label};
        for (Money m : s.buckets)
            cells << amount(m);
        cells << amount(last);
        // Under the document columns as the page lays them out.
        tableRow(w, underColumns(w, detailFormat(), totalsFormat()), cells);
    }

    // The text is captured by value, since the callers pass a temporary. No other piece here sets
    // a font size, so this one has to put back 8 after the title.
    void groupTitle(const QString& text) {
        flow.heading([text](page::PageWriter& w) {
            w.setFontBold(true);
            w.setFontSize(10);
            w.paragraph(text);
            w.setFontSize(8);
            w.setFontBold(false);
            w.paragraph();
        });
    }

    // Bold is left on at the end; the piece that draw adds next, a group title or the totals, sets
    // it anew. The pen width goes back to 0 so that the rules under the vendors stay thin.
    void groupSummary(const AgingGroup& g) {
        const AgingGroup* group = &g;
        flow.closing([this, group](page::PageWriter& w) {
            w.setFontBold(true);
            sumsRow(w, QStringLiteral(" Group Summary:"), group->sums, group->sums.bucketSum());
            w.setPenWidth(20);
            rule(w);
            w.setPenWidth(0);
            w.paragraph();
        });
    }

    void totals(page::PageWriter& w) const {
        w.setFontBold(true);
        sumsRow(w, QStringLiteral("Total Summary:"), model.totals,
                opt.asOf ? model.totals.bucketSum() : model.totals.balance);
        if (!opt.asOf)
            w.setFontBold(false);
        w.paragraph();
        w.setFontBold(true);
        // The wide labels differ only by one more blank before the colon.
        const bool wide = opt.asOf || model.grouped();
        w.paragraph(
            (wide ? QStringLiteral(" Invoice Total  :") : QStringLiteral(" Invoice Total :")) +
            amount(model.totals.total));
        w.paragraph(
            (wide ? QStringLiteral(" Total Balance :") : QStringLiteral(" Total Balance:")) +
            amount(model.totals.balance));
        w.setFontBold(false);
    }

    // A group's summary is added when the next group starts, and the last one after the loop:
    // groups A and B give title A, its vendors, summary A, title B, its vendors, summary B. Only
    // the titles after the first begin with a blank.
    void draw() {
        if (model.grouped()) {
            for (int g = 0; g < model.groups.size(); ++g) {
                const AgingGroup& group = model.groups.at(g);
                if (g == 0) {
                    groupTitle(QStringLiteral("Group Field: ") + group.value);
                } else {
                    groupSummary(model.groups.at(g - 1));
                    groupTitle(QStringLiteral(" Group Field: ") + group.value);
                }
                for (int i : group.customers)
                    vendor(model.customers.at(i));
            }
            // last() needs a list that is not empty; a grouped run without groups prints the
            // totals alone.
            if (!model.groups.isEmpty())
                groupSummary(model.groups.last());
        } else {
            for (const AgingCustomer& c : model.customers)
                vendor(c);
        }
        flow.closing([this](page::PageWriter& w) { totals(w); });
        flow.flush();
    }

private:
    report::PageFlow flow;
    // Held by reference, and the pieces point into the model too, so all three must stay alive and
    // unchanged until draw returns.
    const AgingModel& model;
    const AgingLists& vendors;
    const PayablesOptions& opt;
};

}  // namespace

void drawPayablesPages(page::PageWriter& w, const AgingModel& model, const AgingLists& vendors,
                       const PayablesOptions& options) {
    // draw flushes the flow before it returns, while the temporary that the pieces reach through
    // this still exists.
    PayablesWriter(w, model, vendors, options).draw();
}

// A range from 100 to 200 gives "Selected Vendor No :100~200". Filter rows are joined by " , ",
// each without the first character of its criteria text; any other choice gives an empty line.
QString payablesSelectionLine(const AgingCriteria& c) {
    if (c.choice == CustomerChoice::Range)
        return QStringLiteral("Selected Vendor No :") + c.from + u'~' + c.to;
    if (c.choice == CustomerChoice::Filter) {
        QStringList rows;
        for (const report::FilterRow& row : c.rows)
            rows << report::criteriaText(report::catalogue::agingVendors(), row).mid(1);
        return rows.join(QStringLiteral(" , "));
    }
    return {};
}

report::PageHeader payablesHeader(const PayablesHeaderInput& in) {
    report::PageHeader h;
    h.title = in.title.trimmed();
    h.criteriaLines = {in.asOf ? QString() : payablesSelectionLine(in.criteria)};
    h.userId = in.userId;
    h.fontName = QStringLiteral("Times New Roman");
    // The callback leaves with the returned header and can run after in is gone, so it captures
    // copies. It reads the clock at each call, not when the header is made.
    const QString user = in.userId, agingDate = in.agingDateText;
    const bool asOf = in.asOf;
    h.dateText = [user, agingDate, asOf] {
        const QDateTime now = Clock::now();
        const QString when =
            now.toString(QStringLiteral("MM/dd/yy")) + u' ' + now.toString(QStringLiteral("hh:mm"));
        if (asOf)
            return QStringLiteral("Date : ") + when + QStringLiteral("  Aging Date:") + agingDate +
                   QStringLiteral("  By:") + user;
        return QStringLiteral("Date :") + when + QStringLiteral("  By:") + user;
    };
    // The titles must have as many cells as the formats: three for the vendor line and nine for
    // the document columns.
    const QString vendorFormat = asOf ? kVendorAsOf : kVendorToday;
    const QString detailFormat = asOf ? kDetailAsOf : kDetailToday;
    const QString vendorTitles =
        asOf ? QStringLiteral("Cust No|Name|Telephone") : QStringLiteral("Vendor|Name|Telephone");
    const QString detailTitles =
        asOf ? QStringLiteral(
                   "Inv No.|Inv Date|Inv Tot|Cur Bal|30 Days|60 Days|90 Days|Over "
                   "90|Entry #/Bal Tot;")
             : QStringLiteral(
                   "Invoice No.|Inv Date|Inv Tot|Cur Bal|30 Days|60 Days|90 Days|Over "
                   "90|Entry#/Bal Tot");
    // Plain titles 100 twips down, with room under the last row for the closing rule.
    h.headingRows = {{vendorFormat, vendorTitles}, {detailFormat, detailTitles}};
    h.headingShift = 100;
    h.headingLastRowSpacing = 120;
    return h;
}

}  // namespace aging
