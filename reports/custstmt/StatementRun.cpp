/*
 * Turns one StatementRun into pages and sends them to the preview or the printer. runStatements
 * holds the document and the reader, while drawStatements picks the customer list and the print
 * routine by layout, with a StatementPager carrying the page state. The customers are read before
 * the pager begins the document, and the reader is ended before the output starts.
 */
#include "reports/custstmt/StatementRun.h"

#include "base/Connection.h"
#include "common/Module1.h"
#include "common/preview/fVantorPrint.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportReader.h"
#include "reports/custstmt/CustomerSet.h"
#include "reports/custstmt/StatementLayouts.h"
#include "reports/custstmt/StatementPager.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"

namespace custstmt {

Layout layoutFor(const QString& format, StatementType type) {
    if (format.isEmpty() || format == u"STANDARD")
        return type == StatementType::Standard ? Layout::Standard : Layout::AllTransactions;
    if (format == u"FORM2PART01")
        return Layout::TwoPartForm;
    return Layout::None;
}

qsizetype drawStatements(report::ReportReader& reader, const StatementRun& run,
                         page::PageWriter& w) {
    QStringList customers;
    switch (run.layout) {
        case Layout::Standard:
            customers = standardCustomers(reader, run.request);
            break;
        case Layout::AllTransactions:
            customers = allTransactionsCustomers(reader, run.request);
            break;
        case Layout::TwoPartForm:
            customers = twoPartCustomers(reader, run.request);
            break;
        case Layout::None:
            return 0;
    }
    StatementPager pager(w, reader, run.request, run.company);
    pager.setUp(run.device, run.layout == Layout::TwoPartForm);
    switch (run.layout) {
        case Layout::Standard:
            printStandard(pager, reader, customers);
            break;
        case Layout::AllTransactions:
            printAllTransactions(pager, reader, customers);
            break;
        case Layout::TwoPartForm:
            printTwoPartForm(pager, reader, customers, run.preview);
            break;
        case Layout::None:
            break;
    }
    return customers.size();
}

bool runStatements(Connection& database, const StatementRun& run) {
    // A Format text that names no layout is not a failure: the run counts as done, without a
    // document or a message.
    if (run.layout == Layout::None)
        return true;
    report::PagedReport paged;
    page::PageWriter& w = paged.writer();
    try {
        BusyCursor busy;
        report::ReportReader reader(database);
        const qsizetype statements = drawStatements(reader, run, w);
        reader.end();
        // A preview without customers goes on to the output below; only a print run stops here.
        if (!run.preview && (run.layout == Layout::TwoPartForm || statements == 0)) {
            // Every statement has gone to the printer (the two-part form's, one by one), or
            // there is none: the document holds nothing to print.
            w.killDoc();
            fVantorPrint::instance().unload();
            return true;
        }
        w.endDoc();
        // Zero statements get this far only in a preview and take the plural title.
        w.setJobTitle(statements == 1 ? QStringLiteral("Statement") : QStringLiteral("Statements"));
    } catch (const std::exception& e) {
        // Errors from the queries, the drawing and a refused two-part job all end here.
        Dialogs::message(QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        w.killDoc();
        return false;
    }
    // Outside the try block, so the busy cursor and the reader are already gone when the modal
    // preview opens.
    return paged.output(run.preview);
}

}  // namespace custstmt
