/*
 * Connects the vendor form to the list printing in vendlist. btnprint_Click leads to
 * printVendorList, which gathers the options, the selection and the page header, then gives
 * runPages a callback that writes the list. The selection is read from the controls for each run,
 * so nothing has to be kept between runs.
 */
#include "reports/vendlist/prtvend.h"

#include <QComboBox>
#include <QLineEdit>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/common/CriteriaTerms.h"
#include "reports/vendlist/VendorList.h"

namespace {

report::ListProgramDescriptor vendorListForm() {
    report::ListProgramDescriptor d;
    d.objectName = QStringLiteral("prtvend");
    d.caption = QStringLiteral(" Vender Listing");
    d.printerLabelName.clear();
    d.criteria = report::vendorListCriteria(QStringLiteral(" 1. Select Criteria "));
    d.sortLabelName.clear();
    d.sortWidthTwips = 2000;
    d.titleFrameCaption = QStringLiteral(" 3.Title");
    d.defaultTitle = QStringLiteral("Vender List");
    d.stretchAboveButtons = false;
    return d;
}

}  // namespace

prtvend::prtvend(QWidget* parent) : report::ListProgramForm(vendorListForm(), parent) {
    finish({});
}

// Index 0 prints and 1 previews; any other index does nothing.
void prtvend::btnprint_Click(int index) {
    if (index == 0 || index == 1)
        printVendorList(index == 1);
}

QString prtvend::criteriaLine() const {
    // The kit's text starts with a blank, for reports that append it to a line of their own.
    return criteria().criteriaText(QStringLiteral("Selected Vend No :")).mid(1);
}

// appendCriteriaTerms fills the condition text and the bound values together, so both belong to
// the same selection and have to be used as a pair.
std::optional<vendlist::VendorSelection> prtvend::selection() {
    vendlist::VendorSelection selection;
    QString where;
    if (!report::appendCriteriaTerms(
            criteria(), QStringLiteral("vendor.uid"), where, selection.params,
            database() ? database()->connection().engine() : Connection::Engine::Sqlite))
        return std::nullopt;
    // The prefix is 5 characters long, so " AND x" becomes "x"; VendorSelection::statement puts
    // WHERE in front. For all vendors the list stays empty and no WHERE is written.
    if (criteria().mode() != report::CriteriaPanel::Mode::All)
        selection.conditions.append(where.mid(5));  // without its leading " AND "
    selection.orderBy = vendlist::sortClause(sortList()->currentIndex());
    return selection;
}

bool prtvend::printVendorList(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<vendlist::VendorSelection> chosen = selection();
    // Refused criteria end the run before a header is built or a page is started.
    if (!chosen)
        return false;
    const report::PageHeader header =
        vendlist::vendorListHeader(title()->text(), criteriaLine(), report::gReportUserId);
    // The callback captures by reference, so it may run only while this method is still active.
    return runPages(options, preview, 1900, header,
                    [&](page::PageWriter& w, report::ReportReader& reader) {
                        vendlist::printVendorList(w, reader, *chosen);
                    });
}
