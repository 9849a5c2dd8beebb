/*
 * Describes the salesperson sales report's form and turns its choices into a print run. The form
 * description supplies captions, filter rows, lookup and listing; the builder set in the
 * constructor calls the print method with the report type and the preview flag. That method checks
 * the period, translates the criteria into SQL conditions with matching parameters, and sets up
 * the page. The database is read inside the page callback, where either the grouped or the plain
 * writer fills the pages.
 */
#include "reports/salesrep/ar_rptasp.h"

#include <QComboBox>
#include <QLineEdit>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/salesrep/SalespersonListings.h"

using salesrep::SalespersonReport;

namespace {

listing::FormDescriptor salespersonForm() {
    listing::FormDescriptor d;
    d.objectName = QStringLiteral("ar_rptasp");
    d.caption = QStringLiteral(" Sales Report  By Salesperson");
    d.widthTwips = 6900;
    d.criteria.frameCaption = QStringLiteral("2. Select Criteria ");
    d.criteria.optionCaptions = {QStringLiteral("All Salespersons"),
                                 QStringLiteral("Selected Salesperson No"),
                                 QStringLiteral("Filter By")};
    d.criteria.filter = salesrep::salespersonFilter();
    d.criteria.lookup = salesrep::salespersonLookup();
    d.rangeCaption = QStringLiteral("Selected Salesman No :");
    d.reportTypes = {QStringLiteral("By Invoice"), QStringLiteral("By Item")};
    // The positions matter: index 0 means no grouping, and the others, less one, pick from
    // salesrep::customerGroupColumns(). A caption added or moved here needs the same change there.
    d.groupCaptions = {"NONE",          "City",          "State",        "Salesperson (Customer)",
                       "Customer Type", "Custom Field1", "Custom Field2"};
    d.groupFrameCaption = QStringLiteral("5. Group Option");
    d.titleFrameCaption = QStringLiteral("6. Report Title ");
    d.defaultTitle = QStringLiteral("Sales Report By Salesperson");
    d.plainType = int(SalespersonReport::ByItem);
    d.calendarKey = true;
    // The explicit return type keeps this a reference to the static descriptor; a deduced one
    // would return a copy.
    d.listing = [](int report) -> const listing::ListingDescriptor& {
        return salesrep::salespersonListing(SalespersonReport(report));
    };
    return d;
}

}  // namespace

ar_rptasp::ar_rptasp(QWidget* parent) : ListingForm(salespersonForm(), parent) {
    // The builder drops the bool result; code that needs to know whether the report was refused
    // calls printSalespersons() directly.
    setBuilder([this](int report, bool preview) { printSalespersons(report, preview); });
}

bool ar_rptasp::printSalespersons(int reportType, bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    if (!period().checkPeriodDates())
        return false;
    const SalespersonReport type = SalespersonReport(reportType);
    listing::ListingRun run;
    run.from = period().from();
    run.to = period().to();
    const bool byItem = type == SalespersonReport::ByItem;
    // The item report is never grouped, whatever the list shows. A list without a selection gives
    // -1, which qMax turns into 0, no grouping.
    run.groupIndex = byItem ? 0 : qMax(0, groupList()->currentIndex());
    switch (criteria().mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            run.masterWhere = QStringLiteral(" AND d.salesman BETWEEN ? AND ?");
            // The two box texts are bound in placeholder order, lower bound first. BETWEEN is not
            // true for NULL, so documents without a salesperson fall outside a range.
            run.masterParams = {criteria().rangeBox(0)->text(), criteria().rangeBox(1)->text()};
            break;
        case report::CriteriaPanel::Mode::Filter:
            // The rows narrow the documents, not the salespersons; a document without its
            // customer meets none.
            run.rowWhere = QStringLiteral(" AND customer.uid IS NOT NULL");
            // The terms and their values are appended together so that placeholders and parameters
            // stay in step. Without a database the SQLite dialect stands in here, and the missing
            // database is reported later, in the page callback.
            if (!criteria().appendFilterTerms(
                    run.rowWhere, run.rowParams,
                    database() ? database()->connection().engine() : Connection::Engine::Sqlite))
                return false;
            break;
    }
    // Must follow the switch: the Range case assigns masterParams, which would wipe out the four
    // dates appended here. With a range the run then holds six values, the two bounds before the
    // dates, in the order of the placeholders.
    if (byItem)
        salesrep::onlyInvoiceSalespersons(run);
    const listing::ListingDescriptor& d = salesrep::salespersonListing(type);
    const bool grouped = run.groupIndex > 0;
    report::PageSetup setup;
    setup.device = printers()->currentText();
    setup.options = options;
    setup.marginTop = grouped ? 1700 : d.marginTop;
    report::PageHeader header = pageHeader(d, run.from, run.to);
    // The grouped layout goes without the first heading row, so pageHeader() must have supplied at
    // least one.
    if (grouped)
        header.headingRows.removeFirst();
    report::PagedReport paged;
    // The callback uses run, d and reader's connection by reference, and returns nothing: a closed
    // database leaves it as a DbError thrown through run().
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!database())
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(database()->connection());
        if (grouped)
            salesrep::writeGroupedBySalesperson(w, reader, run);
        else
            listing::writeListing(w, reader, d, run);
    });
}
