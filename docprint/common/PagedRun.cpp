/*
 * Runs the page breaks of a document: start prints the first head, rows draws a section from its
 * cursor, and breakAt ends one page and opens the next through the caller's hooks. The steps share
 * the writer's current y, compared with the limit and with the top noted after each head.
 */
#include "docprint/common/PagedRun.h"

#include "ui/page/PageFonts.h"
#include "ui/page/PageWriter.h"

int pageFullLimit(const page::PageWriter& w, int footRuleAbove, const page::Font& rowFont) {
    page::FontMetricsCache metrics;
    const int bottom = w.pageHeight() - w.marginBottom();
    // With a foot rule 1400 above the bottom, a line height of 200 puts both values 1600 above it,
    // while a height of 260 lowers the limit to 1660 above.
    return qMin(bottom - 1600, bottom - footRuleAbove - metrics.lineHeight(rowFont));
}

PagedRun::PagedRun(page::PageWriter& writer, int limit, Hooks hooks)
    : m_w(writer), m_limit(limit), m_hooks(std::move(hooks)) {}

bool PagedRun::full() const {
    return m_w.currentY() > m_limit;
}

bool PagedRun::overruns(int height) const {
    // The middle test exempts the first row under a head: a row taller than a whole page is drawn
    // there, where a break would only leave a page without rows.
    return m_rowsEnd > 0 && m_w.currentY() > m_rowsTop && m_w.currentY() + height > m_rowsEnd;
}

void PagedRun::start(Resume point) {
    m_stage = point;
    m_hooks.pageHead(point);
    m_rowsTop = m_w.currentY();
}

void PagedRun::breakAt(Resume point, bool linesRemain) {
    m_hooks.pageFoot(linesRemain);
    m_stage = point;
    m_w.newPage();
    m_hooks.pageHead(point);
    m_rowsTop = m_w.currentY();
}

void PagedRun::foot(bool linesRemain) {
    m_hooks.pageFoot(linesRemain);
}

void PagedRun::testBefore(Resume point) {
    if (full())
        breakAt(point);
}

bool PagedRun::rows(Recordset& cursor, Resume point,
                    const std::function<void(const Recordset&)>& draw, bool linesRemainOnBreak,
                    const std::function<int(const Recordset&)>& height) {
    while (!cursor.eof()) {
        if (height && overruns(height(cursor)))
            breakAt(point, linesRemainOnBreak);
        draw(cursor);
        cursor.moveNext();
        if (full()) {
            if (cursor.eof())
                return true;
            breakAt(point, linesRemainOnBreak);
        }
    }
    return false;
}
