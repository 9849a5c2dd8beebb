#include "docprint/common/LayoutContext.h"

#include <QPushButton>

#include "base/Clock.h"
#include "common/DirectTable.h"
#include "common/preview/fVantorPrint.h"

CompanyHeader CompanyHeader::read(DirectTable& db) {
    CompanyHeader h;
    Recordset rs = db.snapshotQuery(QStringLiteral(
        "SELECT CompanyName, address1, address2, tel, fax FROM companyinfo LIMIT 1"));
    if (rs.recordCount() == 0)
        return h;
    h.name = rs.text(u"CompanyName");
    h.address1 = rs.text(u"address1");
    h.address2 = rs.text(u"address2");
    h.tel = rs.text(u"tel");
    h.fax = rs.text(u"fax");
    return h;
}

page::PageWriter& FormPreview::writer() {
    return fVantorPrint::instance().vsPrinter();
}

void FormPreview::showModal() {
    fVantorPrint& form = fVantorPrint::instance();
    if (auto* print = form.findChild<QPushButton*>(QStringLiteral("cmdPrint_0")))
        print->hide();
    form.showPreview();
}

void FormPreview::showModalPrintable() {
    fVantorPrint& form = fVantorPrint::instance();
    if (auto* print = form.findChild<QPushButton*>(QStringLiteral("cmdPrint_0")))
        print->show();
    form.showPreview();
}

void FormPreview::unload() {
    if (fVantorPrint::isLoaded())
        fVantorPrint::instance().unload();
}

QDateTime LayoutContext::now() const {
    return clock ? clock() : Clock::now();
}
