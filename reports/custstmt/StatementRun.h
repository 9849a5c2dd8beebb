#pragma once

#include <QString>

#include "reports/custstmt/StatementRequest.h"

class Connection;
namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// One press of Print or Print Preview: the layout the statement style and type name, its
// customers, its pages, and then the modal preview or the printer. Any failure on the way shows
// its description, discards the document and shows or prints nothing.
namespace custstmt {

enum class Layout { None, Standard, AllTransactions, TwoPartForm };

// veskacc.ini [ST] Format: missing, empty or "STANDARD" the layout of the statement type,
// "FORM2PART01" the two-part form whatever the type; any other text (compared exactly) none.
Layout layoutFor(const QString& format, StatementType type);

struct StatementRun {
    Layout layout = Layout::None;
    StatementRequest request;
    CompanyHeader company;
    QString device;
    bool preview = true;
};

// The run's customers and pages on the writer, the document begun and, but for the two-part
// form's printing (whose statements have gone to the printer one by one), left open. The number
// of statements drawn; throws on any failure.
qsizetype drawStatements(report::ReportReader& reader, const StatementRun& run,
                         page::PageWriter& w);

// False when the run failed (its message shown); true when it ended in the preview or on the
// printer.
bool runStatements(Connection& database, const StatementRun& run);

}  // namespace custstmt
