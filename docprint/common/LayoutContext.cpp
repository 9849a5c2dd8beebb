/*
 * Supplies a layout run with its surroundings: the company texts from the database, the preview
 * form and the time. The form is one shared instance, so each show method sets the Print button's
 * visibility itself instead of relying on what the previous run left. Both commit the marks before
 * the form opens.
 */
#include "docprint/common/LayoutContext.h"

#include <QPushButton>

#include "base/Clock.h"
#include "base/CompanyInfo.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"
#include "docprint/common/DocumentRun.h"

CompanyHeader CompanyHeader::read(DirectTable& db) {
    const CompanyInfo c =
        readCompanyInfo([&db](const QString& sql) { return db.snapshotQuery(sql); });
    return {c.name, c.address1, c.address2, c.tel, c.fax};
}

page::PageWriter& FormPreview::writer() {
    return fVantorPrint::instance().vsPrinter();
}

void FormPreview::showModal() {
    // Nothing a run has written waits uncommitted while the user looks at the pages.
    docrun::PrintMarks::commitAll();
    fVantorPrint& form = fVantorPrint::instance();
    if (auto* print = form.findChild<QPushButton*>(QStringLiteral("cmdPrint_0")))
        print->hide();
    form.showPreview();
}

void FormPreview::showModalPrintable() {
    docrun::PrintMarks::commitAll();
    fVantorPrint& form = fVantorPrint::instance();
    if (auto* print = form.findChild<QPushButton*>(QStringLiteral("cmdPrint_0")))
        print->show();
    form.showPreview();
}

void FormPreview::unload() {
    // Checked first, so that a run which loaded no form does not reach for one here.
    if (fVantorPrint::isLoaded())
        fVantorPrint::instance().unload();
}

QDateTime LayoutContext::now() const {
    // A clock set in the context wins over Clock::now().
    return clock ? clock() : Clock::now();
}
