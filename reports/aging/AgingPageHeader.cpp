#include "reports/aging/AgingPageHeader.h"

#include "base/Clock.h"
#include "common/report/FieldCatalogues.h"
#include "ui/page/PageWriter.h"

namespace aging {

namespace {

QString rowText(const report::FilterRow& row) {
    return report::criteriaText(report::catalogue::agingCustomers(), row).mid(1);
}

// The filter rows joined by " , ".
QString filterText(const AgingCriteria& c) {
    QStringList rows;
    for (const report::FilterRow& row : c.rows)
        rows << rowText(row);
    return rows.join(QStringLiteral(" , "));
}

// The format with each column's text kept on one line: a title wider than its column runs
// over its neighbour's space rather than into the rule below it. The page control reads the
// "~" before the alignment marks as well as after them.
QString unwrapped(const QString& format) {
    QStringList columns = format.split(u'|');
    for (QString& c : columns)
        if (!c.contains(u'~'))
            c.prepend(u'~');
    return columns.join(u'|');
}

// Bold titles 100 twips down, with room under the last row so that the closing rule 100 twips
// up stays below its text.
void setTitleRows(report::PageHeader& h, const QList<QPair<QString, QString>>& tables) {
    for (const auto& [format, titles] : tables)
        h.headingRows.append({unwrapped(format), titles});
    h.headingBold = true;
    h.headingShift = 100;
    h.headingLastRowSpacing = 120;
}

// "Date : ", now, "  Aging Date:" and the text of the aging date box, "  By:" and the user.
std::function<QString()> agingDateLine(const QString& user, const QString& agingDate) {
    return [user, agingDate] {
        const QDateTime now = Clock::now();
        return QStringLiteral("Date : ") + now.toString(QStringLiteral("MM/dd/yy")) + u' ' +
               now.toString(QStringLiteral("hh:mm")) + QStringLiteral("  Aging Date:") + agingDate +
               QStringLiteral("  By:") + user;
    };
}

}  // namespace

QString detailSelectionLine(const AgingCriteria& c) {
    QString selection;
    switch (c.choice) {
        case CustomerChoice::Range:
            selection = QStringLiteral("Selected Cust No :") + c.from + u'~' + c.to;
            break;
        case CustomerChoice::Filter:
            selection = filterText(c);
            break;
        case CustomerChoice::All:
            selection = QStringLiteral(" All Customers ");
            break;
    }
    return selection + QStringLiteral(" , Aging Period: ") + periodCaptions().value(c.period) +
           QStringLiteral(" , Sort By: ") + sortCaptions().value(c.sort);
}

QString landscapeSelectionLine(const AgingCriteria& c) {
    static const QStringList types{QStringLiteral("House AR only"),
                                   QStringLiteral("Factor AR only"),
                                   QStringLiteral("House AR+Factor AR")};
    QString line = QStringLiteral("Selected AR :") + types.value(c.arType, types.last());
    if (c.choice == CustomerChoice::Range)
        line += QStringLiteral(" , Selected Customer No :") + c.from + u'~' + c.to;
    else if (c.choice == CustomerChoice::Filter)
        line += QStringLiteral(" , ") + filterText(c);
    return line + QStringLiteral(" , Sort By: ") + sortCaptions().value(c.sort);
}

report::PageHeader detailHeader(const HeaderInput& in, const AgingVariant& v) {
    report::PageHeader h;
    h.title = in.title;
    h.criteriaLines = {detailSelectionLine(in.criteria)};
    h.userId = in.userId;
    h.fontName = QStringLiteral("Times New Roman");
    const bool deposits = in.criteria.depositOnly();
    const QString titles = !deposits        ? v.invoiceTitles
                           : in.summaryOnly ? v.depositSummaryTitles
                                            : v.depositTitles;
    setTitleRows(h, {{v.customerFormat, v.customerTitles},
                     {deposits ? v.depositFormat : v.invoiceFormat, titles}});
    return h;
}

report::PageHeader asOfDetailHeader(const HeaderInput& in, const AgingVariant& v) {
    report::PageHeader h = detailHeader(in, v);
    h.criteriaLines = {landscapeSelectionLine(in.criteria)};
    h.dateText = agingDateLine(in.userId, in.agingDateText);
    return h;
}

report::PageHeader landscapeHeader(const HeaderInput& in, const AgingVariant& v) {
    report::PageHeader h;
    h.title = in.title;
    h.criteriaLines = {landscapeSelectionLine(in.criteria)};
    h.userId = in.userId;
    h.dateText = agingDateLine(in.userId, in.agingDateText);
    const int set = in.criteria.depositOnly() ? 1 : 0;
    setTitleRows(h, {{v.landscapeFormat[set], v.landscapeTitles[set]}});
    return h;
}

}  // namespace aging
