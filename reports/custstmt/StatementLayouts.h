#pragma once

#include <QStringList>

namespace report {
class ReportReader;
}

// The three statement layouts, each printing the statements of its customers into the document
// the pager has begun.
namespace custstmt {

class StatementPager;

// Open documents up to the as-of date, with the payments and credits of the period near the top
// of every page and the post-dated checks after the documents.
void printStandard(StatementPager& pager, report::ReportReader& reader,
                   const QStringList& customers);
// Open documents and the documents of the period paid in full, each with its payment and
// application lines.
void printAllTransactions(StatementPager& pager, report::ReportReader& reader,
                          const QStringList& customers);
// The open documents onto the preprinted two-part form. Printing (not previewing) sends each
// statement as a print job of its own as soon as it is complete; a job the printer refuses
// throws, naming the customer and the printer.
void printTwoPartForm(StatementPager& pager, report::ReportReader& reader,
                      const QStringList& customers, bool preview);

}  // namespace custstmt
