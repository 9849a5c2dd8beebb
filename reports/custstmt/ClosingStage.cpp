/*
 * Prints the end of a statement: the postdated checks with their total, the remarks and the aging
 * footer. run stops when the page has no room and returns false; the caller then starts a page and
 * calls it again on the same object. The resume point, the checks read, the index of the next one
 * and the running total are kept between calls.
 */
#include "reports/custstmt/ClosingStage.h"

#include "common/report/ReportReader.h"
#include "reports/custstmt/StatementPager.h"
#include "ui/page/PageWriter.h"

namespace custstmt {

namespace {

// Shared by the heading and the check rows so that their columns line up.
const QString kCheckFormat = QStringLiteral(">3250|>1250|>1200|>2400|>1200|>1200;");

}  // namespace

QList<PostdatedCheck> postdatedChecks(report::ReportReader& reader, const QString& custno) {
    Recordset rs = reader.query(
        QStringLiteral("SELECT paymentdate, amount, cardno FROM arpayheader WHERE custno = ? AND "
                       "type = 'PDC' ORDER BY paymentdate, transnum"),
        {custno});
    QList<PostdatedCheck> checks;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        checks.append({rs.date(u"paymentdate"), rs.money(u"amount"), rs.text(u"cardno")});
    return checks;
}

// Keeps a function instead of a list, so the checks are read only when the stage is reached and
// the request shows them. Whatever that function refers to must still exist then.
ClosingStage::ClosingStage(StatementPager& pager, std::function<QList<PostdatedCheck>()> checks,
                           bool continuationMark)
    : m_pager(pager), m_readChecks(std::move(checks)), m_mark(continuationMark) {}

bool ClosingStage::run() {
    page::PageWriter& w = m_pager.writer();
    const Resume resume = m_resume;
    // Cleared at once; each return of false below sets it again to the place to go on from.
    m_resume = Resume::None;
    bool heading = false, lines = false, total = false;
    bool forceRemarks = false;
    switch (resume) {
        case Resume::None: {
            m_pager.measureLineHeight();
            if (m_pager.request().showPostdated) {
                m_checks = m_readChecks();
                m_next = 0;
                if (!m_checks.isEmpty()) {
                    // Two lines are asked for so that the heading is not left without a check
                    // below it. On the next page SectionStart prints from the list already read.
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
        // Reset only with the heading, so the sum carries on over page breaks.
        m_total = Money();
    }
    if (lines) {
        while (m_next < m_checks.size()) {
            const PostdatedCheck& check = m_checks.at(m_next);
            w.addTableCells(kCheckFormat, {{QString(), check.cardno, lineDate(check.date),
                                            checkAmount(check.amount), QString()}});
            m_total += check.amount;
            ++m_next;
            // Tested after the last check too. If the page fills with the third of three, m_next
            // is 3, and the next call skips the loop and prints only the total before the remarks.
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
        // This break alone prints the mark, placed below the bottom limit. Size, weight and
        // alignment are then set again so that the mark's style does not run on into the next
        // page.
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
    // Reached only when everything above has been printed, so the caller must have aged all
    // documents by then.
    m_pager.agingFooter();
    return true;
}

}  // namespace custstmt
