#include "reports/custstmt/ClosingStage.h"

#include "common/report/ReportReader.h"
#include "reports/custstmt/StatementPager.h"
#include "ui/page/PageWriter.h"

namespace custstmt {

namespace {

const QString kCheckFormat = QStringLiteral(">3250|>1250|>1200|>2400|>1200|>1200;");

}  // namespace

ClosingStage::ClosingStage(StatementPager& pager, report::ReportReader& reader,
                           bool continuationMark)
    : m_pager(pager), m_reader(reader), m_mark(continuationMark) {}

bool ClosingStage::run() {
    page::PageWriter& w = m_pager.writer();
    const Resume resume = m_resume;
    m_resume = Resume::None;
    bool heading = false, lines = false, total = false;
    bool forceRemarks = false;
    switch (resume) {
        case Resume::None: {
            m_pager.measureLineHeight();
            if (m_pager.request().showPostdated) {
                m_checks = m_reader.query(
                    QStringLiteral("SELECT paymentdate, amount, cardno FROM arpayheader WHERE "
                                   "custno = ? AND type = 'PDC' ORDER BY paymentdate, transnum"),
                    {m_pager.customerNumber()});
                if (m_checks.recordCount() > 0) {
                    if (m_pager.noRoomFor(2)) {
                        m_resume = Resume::SectionStart;
                        return false;
                    }
                    heading = lines = total = true;
                }
            }
            break;
        }
        case Resume::SectionStart:
            heading = lines = total = true;
            break;
        case Resume::NextCheck:
            lines = total = true;
            break;
        case Resume::Total:
            total = true;
            break;
        case Resume::Remarks:
            // The page after a break at the remark lines: when the lists at the top of the page
            // leave no more room than before, the remarks go below them all the same.
            forceRemarks = true;
            break;
    }

    if (heading) {
        w.paragraph();
        w.setFontBold(true);
        w.addTable(kCheckFormat, {}, u"*** Postdate Check ***|Check No|Date|Check Amount|");
        w.setFontBold(false);
        m_total = Money();
    }
    if (lines) {
        // The set stays open across a page break, its cursor on the next check.
        while (!m_checks.eof()) {
            const Money amount = m_checks.money(u"amount");
            w.addTableCells(kCheckFormat, {{QString(), m_checks.text(u"cardno"),
                                            lineDate(m_checks.date(u"paymentdate")),
                                            checkAmount(amount), QString()}});
            m_total += amount;
            m_checks.moveNext();
            if (m_pager.noRoomFor(1)) {
                m_resume = Resume::NextCheck;
                return false;
            }
        }
    }
    if (total) {
        w.setFontBold(true);
        w.addTableCells(
            QStringLiteral(">5700|>2400;"),
            {{QStringLiteral("Total Postdate Check Amount :"), checkAmount(m_total), QString()}});
        w.setFontBold(false);
    }
    if (!m_pager.remarks(forceRemarks)) {
        if (m_mark) {
            w.setCurrentY(m_pager.bottomLimit() + 600);
            w.setFontSize(12);
            w.setFontBold(true);
            w.setTextAlign(7);
            w.paragraph(QStringLiteral("Continue .."));
            w.setFontSize(10);
            w.setFontBold(false);
            w.setTextAlign(6);
        }
        m_resume = Resume::Remarks;
        return false;
    }
    m_pager.agingFooter();
    return true;
}

}  // namespace custstmt
