#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// The voided transaction list: the five void archives in a fixed order, each kind with voids
// in the period printed as a section (title, bold caption row, one row per void, the count and
// a rule); kinds without voids leave no trace.
namespace voidrpt {

struct VoidSection {
    QString table;
    QString dateColumn;  // the period is tested on it
    QString orderColumn;
    QString title;
    QString captions;
    // The nine printed columns, in caption order.
    QStringList columns;
};
const QList<VoidSection>& voidSections();

// On a landscape page: the document number, the customer or vendor and the salesperson are
// code columns, as wide as the widest ten-letter code, and the document and void dates date
// columns, whole in every size; the memo gives up the room they take.
inline constexpr char kColumnFormat[] =
    "=1200|=2000|=(d)<1000|=1000|>1000|=(d)<1000|<800|<1000|<4000";

// Writes the sections of the period, both ends included, on an open document.
void printVoidList(page::PageWriter& writer, report::ReportReader& reader, QDate from, QDate to);

}  // namespace voidrpt
