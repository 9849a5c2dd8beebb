/*
 * Sets up the vendor payable history form and turns its fields into one listing run. The form's
 * builder calls printPayableHistory, which checks the period, translates the criteria into SQL
 * terms, picks the descriptor and hands a writing callback to PagedReport. The period and criteria
 * checks come first and end the call with false before any page is started.
 */
#include "reports/aphistory/ap_rptap1.h"

#include <QComboBox>
#include <QLineEdit>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/aphistory/PayableListings.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/common/VendorHistoryForm.h"

namespace {

listing::FormDescriptor payableForm() {
    listing::FormDescriptor d = listing::vendorHistoryForm(
        QStringLiteral("ap_rptap1"), QStringLiteral(" Payable History Report By Vendor"));
    d.rangeCaption = QStringLiteral("Selected Vendor No:");
    d.dateCaption = QStringLiteral("Selected Date:");
    d.groupFrameCaption = QStringLiteral("3. Group Option");
    d.titleFrameCaption = QStringLiteral("4. Report Title ");
    d.defaultTitle = QStringLiteral("Payable History Report By Vendor");
    return d;
}

}  // namespace

ap_rptap1::ap_rptap1(QWidget* parent) : ListingForm(payableForm(), parent) {
    // The first argument, an index, is ignored: this form has a single report to build.
    setBuilder([this](int, bool preview) { printPayableHistory(preview); });
}

bool ap_rptap1::printPayableHistory(bool preview) {
    report::ReportOptions options = report::ReportProgram::options();
    // Of the report options only the font applies: the sizes are the report's own.
    options.fontSize = 8;
    options.lineSpace = 100;
    if (!period().checkPeriodDates())
        return false;
    listing::ListingRun run;
    run.from = period().from();
    run.to = period().to();
    // A combo box without a selection reports -1; qMax turns that into 0, which counts as no
    // grouping below.
    run.groupIndex = qMax(0, groupList()->currentIndex());
    const report::CriteriaPanel::Mode mode = criteria().mode();
    // The terms depend on the database engine. Without a database Sqlite stands in, so the call
    // can go on to the callback below, where the missing database is raised as an error.
    if (!report::appendCriteriaTerms(
            criteria(), QStringLiteral("vendor.uid"), run.masterWhere, run.masterParams,
            database() ? database()->connection().engine() : Connection::Engine::Sqlite))
        return false;
    run.rowWhere = aphistory::invoiceRows(run.groupIndex > 0);
    // Mode All takes the descriptor with the outer join, which keeps documents without a known
    // vendor; a range or filter rows take the inner one.
    const listing::ListingDescriptor& d =
        aphistory::payableListing(mode == report::CriteriaPanel::Mode::All);
    report::PageSetup setup;
    setup.device = printers()->currentText();
    setup.options = options;
    setup.marginTop = d.marginTop;
    const report::PageHeader header = pageHeader(d, run.from, run.to);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!database())
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(database()->connection());
        listing::writeListing(w, reader, d, run);
    });
}
