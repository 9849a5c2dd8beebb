#include "reports/vendlist/prtvend.h"

#include <QComboBox>
#include <QLineEdit>

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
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

void prtvend::btnprint_Click(int index) {
    if (index == 0 || index == 1)
        printVendorList(index == 1);
}

QString prtvend::criteriaLine() const {
    // The kit's text starts with a blank, for reports that append it to a line of their own.
    return criteria().criteriaText(QStringLiteral("Selected Vend No :")).mid(1);
}

std::optional<vendlist::VendorSelection> prtvend::selection() {
    vendlist::VendorSelection selection;
    switch (criteria().mode()) {
        case report::CriteriaPanel::Mode::All:
            break;
        case report::CriteriaPanel::Mode::Range:
            selection.conditions.append(QStringLiteral("vendor.uid BETWEEN ? AND ?"));
            selection.params = {criteria().rangeBox(0)->text(), criteria().rangeBox(1)->text()};
            break;
        case report::CriteriaPanel::Mode::Filter: {
            QString where;
            if (!criteria().appendFilterTerms(
                    where, selection.params,
                    database() ? database()->connection().engine() : Connection::Engine::Sqlite))
                return std::nullopt;
            selection.conditions.append(where.mid(5));  // without its leading " AND "
            break;
        }
    }
    selection.orderBy = vendlist::sortClause(sortList()->currentIndex());
    return selection;
}

bool prtvend::printVendorList(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<vendlist::VendorSelection> chosen = selection();
    if (!chosen)
        return false;
    report::PageSetup setup;
    setup.device = printers()->currentText();
    setup.options = options;
    setup.marginTop = 1900;
    const report::PageHeader header =
        vendlist::vendorListHeader(title()->text(), criteriaLine(), report::gReportUserId);
    report::PagedReport paged;
    return paged.run(setup, header, preview, [&](page::PageWriter& w) {
        if (!database())
            throw DbError(DbError::Kind::CannotOpen, 3024,
                          QStringLiteral("The database is not open."));
        report::ReportReader reader(database()->connection());
        vendlist::printVendorList(w, reader, *chosen);
    });
}
