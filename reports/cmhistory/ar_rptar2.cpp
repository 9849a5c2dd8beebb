/*
 * Sets up the credit memo form and turns what the user chose on it into a run for
 * cmhistory::printCreditMemos, which does the reading and the page work. A descriptor built once
 * per form fixes the captions, the salesperson criteria and the single check box. The constructor
 * registers a builder that leads to the member printCreditMemos, where the period is checked
 * first, then the controls are read, then the database is tested before its connection is used.
 */
#include "reports/cmhistory/ar_rptar2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/report/PagedReport.h"
#include "common/report/PeriodRange.h"
#include "common/report/ReportProgram.h"
#include "reports/cmhistory/CreditMemoPages.h"
#include "reports/salesrep/SalespersonListings.h"
#include "ui/Dialogs.h"

namespace {

// The two option captions go with the panel's modes: the run counts as a range only when the panel
// reports Range. The one check box described here is what check(0) reads later.
listing::FormDescriptor creditMemoForm() {
    listing::FormDescriptor d;
    d.objectName = QStringLiteral("ar_rptar2");
    d.caption = QStringLiteral(" Credit Memo Report By Salesperson");
    d.widthTwips = 6960;
    d.criteria.frameCaption = QStringLiteral("2. Select Criteria ");
    d.criteria.optionCaptions = {QStringLiteral("All Salespersons"),
                                 QStringLiteral("Selected Salesperson No")};
    d.criteria.filter = salesrep::salespersonFilter();
    d.criteria.lookup = salesrep::salespersonLookup();
    d.titleFrameCaption = QStringLiteral("4. Report Title ");
    d.defaultTitle = QStringLiteral("Credit Memo Report By Salesperson");
    d.filterOption = false;
    d.toPickToTitle = true;
    d.checkCaption = QStringLiteral("Group By Reference");
    d.checkName = QStringLiteral("ChkGrpRef");
    return d;
}

}  // namespace

ar_rptar2::ar_rptar2(QWidget* parent) : ListingForm(creditMemoForm(), parent) {
    // The builder drops its first argument and the returned bool, so a refusal or a failure is
    // known to the user only through the messages shown on the way.
    setBuilder([this](int, bool preview) { printCreditMemos(preview); });
}

bool ar_rptar2::printCreditMemos(bool preview) {
    const report::ReportOptions options = report::ReportProgram::options();
    if (!period().checkPeriodDates())
        return false;
    cmhistory::CreditMemoRun run;
    run.from = period().from();
    run.to = period().to();
    run.range = criteria().mode() == report::CriteriaPanel::Mode::Range;
    // Both boxes are read whatever the mode; run.range tells whether their texts count.
    run.rangeFrom = criteria().rangeBox(0)->text();
    run.rangeTo = criteria().rangeBox(1)->text();
    run.byReference = check(0)->isChecked();
    // Tested before database()->connection() below, which would otherwise go through a null
    // pointer.
    if (!database()) {
        Dialogs::message(QStringLiteral("The database is not open."),
                         QString::fromLatin1(Module1::kReportTitle), MsgIcon::None);
        return false;
    }
    report::PageSetup setup;
    setup.device = printers()->currentText();
    setup.options = options;
    setup.marginTop = 1900;
    // Only the title and the user are set here; the period and the salesperson differ by document
    // and are added by salespersonHeader.
    report::PageHeader base;
    base.title = title()->text().trimmed();
    base.userId = report::gReportUserId;
    return cmhistory::printCreditMemos(nullptr, setup, base, database()->connection(), run,
                                       preview);
}
