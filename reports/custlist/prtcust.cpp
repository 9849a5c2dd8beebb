/*
 * Sets up the customer list form and runs its two layouts. A button click picks the layout from
 * the check box and the mode from the button index, and both layouts meet in run. There the
 * controls become a selection, then a page header, and runPages receives a callback that writes
 * the list. A refused selection ends the run before any page is started.
 */
#include "reports/custlist/prtcust.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/CriteriaPanel.h"
#include "common/report/EnterMovesOn.h"
#include "common/report/PagedReport.h"
#include "common/report/ReportProgram.h"
#include "common/report/ReportReader.h"
#include "reports/custlist/CustomerList.h"
#include "ui/Dialogs.h"

namespace {

report::ListProgramDescriptor customerListForm() {
    report::ListProgramDescriptor d;
    d.objectName = QStringLiteral("prtcust");
    d.caption = QStringLiteral(" Customer Listing");
    d.heightTwips = 5325;
    d.criteria = report::customerListCriteria(QStringLiteral(" 1. Select Criteria "));
    d.sortCaptions = customers::sortCaptions();
    d.titleFrameCaption = QStringLiteral("  3.Title");
    d.titleLabelName = QStringLiteral("Label4");
    d.defaultTitle = QStringLiteral("Customer List");
    return d;
}

}  // namespace

// The base class builds the common controls from the descriptor; the check box is then added and
// handed to finish, and only afterwards are the lists fetched for the Enter handling.
prtcust::prtcust(QWidget* parent) : report::ListProgramForm(customerListForm(), parent) {
    Check1 = new QCheckBox(QStringLiteral("Include Shipping Address"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    addBeforeButtons(Check1);
    finish({Check1});
    report::CriteriaPanel& c = criteria();
    report::EnterMovesOn::installOnOpenLists(
        this, {printers(), c.fieldList(0), c.conditionList(0), c.fieldList(1), c.conditionList(1),
               sortList()});
}

// Index 0 prints and 1 previews; another index does nothing.
void prtcust::btnprint_Click(int index) {
    if (index != 0 && index != 1)
        return;
    if (Check1->isChecked())
        printCustomerListWithShipTo(index == 1);
    else
        printCustomerList(index == 1);
}

QString prtcust::criteriaLine() const {
    // The kit's text starts with a blank, for reports that append it to a line of their own.
    return criteria().criteriaText(QStringLiteral("Selected Cust No :")).mid(1);
}

std::optional<customers::CustomerSelection> prtcust::selection() {
    try {
        // The engine is passed along with the criteria; without an open database SQLite is
        // assumed.
        return customers::customerSelection(
            criteria(), sortList()->currentIndex(),
            database() ? database()->connection().engine() : Connection::Engine::Sqlite);
    } catch (const std::exception& e) {
        // Refused criteria arrive as an exception, which stops here: the user sees its text and
        // the caller gets nullopt.
        Dialogs::message(QString::fromStdString(e.what()),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        return std::nullopt;
    }
}

bool prtcust::printCustomerList(bool preview) {
    return run(preview, false);
}

bool prtcust::printCustomerListWithShipTo(bool preview) {
    return run(preview, true);
}

bool prtcust::run(bool preview, bool withShipTo) {
    const report::ReportOptions options = report::ReportProgram::options();
    const std::optional<customers::CustomerSelection> chosen = selection();
    // The message has already been shown by selection, so the run just reports failure.
    if (!chosen)
        return false;
    const report::PageHeader header = custlist::customerListHeader(
        title()->text(), criteriaLine(), report::gReportUserId, withShipTo);
    // The callback refers to locals of this function, so it may only be called while runPages is
    // running.
    return runPages(options, preview, 1900, header,
                    [&](page::PageWriter& w, report::ReportReader& reader) {
                        // The namespace is needed: the class has members of the same names, which
                        // would be found first.
                        if (withShipTo)
                            custlist::printCustomerListWithShipTo(w, reader, *chosen);
                        else
                            custlist::printCustomerList(w, reader, *chosen);
                    });
}
