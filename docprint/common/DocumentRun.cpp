#include "docprint/common/DocumentRun.h"

#include "base/DbError.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "docprint/common/LayoutContext.h"
#include "docprint/common/LayoutError.h"
#include "docprint/common/PageControl.h"
#include "docprint/common/ValueFormats.h"
#include "ui/Dialogs.h"
#include "ui/page/PageWriter.h"

namespace docrun {

namespace {

MessageReceiver* gReceiver = nullptr;

}  // namespace

MessageReceiver::MessageReceiver(std::function<void(const QString&)> receive)
    : m_outer(gReceiver), m_receive(std::move(receive)) {
    gReceiver = this;
}

MessageReceiver::~MessageReceiver() {
    gReceiver = m_outer;
}

void tell(const QString& text, const QString& title, MsgIcon icon) {
    if (gReceiver)
        gReceiver->m_receive(text);
    else
        Dialogs::message(text, title, icon);
}

void stampPage(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay, int n,
               int count, const QString& labelPrefix) {
    const QString cr = QStringLiteral("\r");
    if (overlay.numbered) {
        w.setFontSize(overlay.labelPoints);
        w.setTextAlign(8);
        w.setCurrentX(overlay.pageLabel.x());
        w.setCurrentY(overlay.pageLabel.y());
        w.paragraph(labelPrefix + overlay.labelText + QStringLiteral("%1/%2").arg(n).arg(count));
    }
    if (!overlay.companyBlock)
        return;
    w.setCurrentX(overlay.pageLabel.x());
    w.setCurrentY(overlay.headerTop);
    w.setTextAlign(6);
    w.setFontSize(overlay.namePoints);
    w.setFontBold(true);
    w.text(cr + company.name);
    w.setLineSpacing(80);
    w.setFontSize(overlay.addressPoints);
    w.setFontBold(overlay.addressBold);
    w.text(cr + company.address1 + cr + company.address2 + cr + company.tel + cr + company.fax);
    w.setFontBold(false);
    w.setLineSpacing(100);
}

void finishPages(page::PageWriter& w, const CompanyHeader& company, const Overlay& overlay,
                 const QString& labelPrefix) {
    const int count = w.pageCount();
    for (int n = 1; n <= count; ++n) {
        w.startOverlay(n);
        stampPage(w, company, overlay, n, count, labelPrefix);
        w.endOverlay();
    }
}

int printCopies(page::PageWriter& w, const QString& copiesText) {
    const int n = docfmt::copies(copiesText);
    for (int i = 0; i < n; ++i) {
        if (!pagecontrol::sendToPrinter(w))
            return i;
    }
    return n;
}

PrintMarks::PrintMarks(DirectTable& db, QString table) : m_db(db), m_table(std::move(table)) {}

void PrintMarks::mark(const QVariant& key) {
    m_db.markPrinted(m_table, key);
    m_pending << key;
}

bool PrintMarks::takeBack() noexcept {
    if (m_pending.isEmpty())
        return true;
    try {
        m_db.resetPrinted(m_table, m_pending);
        m_pending.clear();
        return true;
    } catch (...) {
        return false;
    }
}

OneAttempt::OneAttempt(DirectTable& db)
    : m_db(db), m_attempts(db.retryPolicy().attempts), m_waitMs(db.retryPolicy().waitMs) {
    m_db.setRetryPolicy({1, 0});
}

OneAttempt::~OneAttempt() {
    m_db.setRetryPolicy({m_attempts, m_waitMs});
}

bool printEnded(page::PageWriter& w, const QString& copiesText, PrintMarks& marks,
                const QString& document) {
    const int wanted = docfmt::copies(copiesText);
    const int printed = printCopies(w, copiesText);
    if (printed == 0) {
        const bool takenBack = marks.takeBack();
        w.killDoc();
        reportNotPrinted(document, takenBack);
        return false;
    }
    // Printed at least once: the document reached the printer and its marks stand.
    marks.printed();
    if (printed < wanted) {
        reportFailure(LayoutError(
            QStringLiteral("%1 printed %2 of %3 copies").arg(document).arg(printed).arg(wanted)));
        return false;
    }
    pagecontrol::refresh(w);
    return true;
}

void reportFailure(const std::exception& e) {
    if (gReceiver)
        gReceiver->m_receive(failureText(e));
    else
        Module1::showErrorMessage(3, failureText(e));
}

void reportMarkFailure(const DbError& e) {
    tell(e.text() + QStringLiteral(
                        " Couldn't complete print job ! Please try again after few seconds ..."),
         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Information);
}

void reportNotPrinted(const QString& document, bool marksTakenBack) {
    tell(document + (marksTakenBack
                         ? QStringLiteral(": the document did not print and was not marked "
                                          "as printed.")
                         : QStringLiteral(": the document did not print, but its printed "
                                          "mark could "
                                          "not be taken back.")),
         QString::fromLatin1(Module1::kReportTitle), MsgIcon::Warning);
}

}  // namespace docrun
