#include "reports/aging/AgingText.h"

#include "base/NumberFormat.h"
#include "common/report/PagedReport.h"
#include "ui/page/PageWriter.h"

namespace aging {

QString amount(Money value) {
    return NumberFormat::format(value, u"######.00");
}

QString documentTotal(Money value) {
    return NumberFormat::format(value, u"#####0.00");
}

QString shortDate(QDate date) {
    return NumberFormat::formatDate(date, u"mm/dd/yy");
}

namespace {
QStringList* gRecorded = nullptr;
}  // namespace

void recordTableRows(QStringList* rows) {
    gRecorded = rows;
}

void tableRow(page::PageWriter& w, const QString& format, const QStringList& cells, bool closed) {
    QString body = report::tableRowText(cells);
    if (closed)
        body += u';';
    if (gRecorded)
        gRecorded->append(body);
    w.addTable(format, {}, body);
}

}  // namespace aging
