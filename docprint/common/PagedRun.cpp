#include "docprint/common/PagedRun.h"

#include "ui/page/PageWriter.h"

PagedRun::PagedRun(page::PageWriter& writer, int limit, Hooks hooks)
    : m_w(writer), m_limit(limit), m_hooks(std::move(hooks)) {}

bool PagedRun::full() const {
    return m_w.currentY() > m_limit;
}

void PagedRun::start(Resume point) {
    m_stage = point;
    m_hooks.pageHead(point);
}

void PagedRun::breakAt(Resume point, bool linesRemain) {
    m_hooks.pageFoot(linesRemain);
    m_stage = point;
    m_w.newPage();
    m_hooks.pageHead(point);
}

void PagedRun::foot(bool linesRemain) {
    m_hooks.pageFoot(linesRemain);
}

void PagedRun::testBefore(Resume point) {
    if (full())
        breakAt(point);
}

bool PagedRun::rows(Recordset& cursor, Resume point,
                    const std::function<void(const Recordset&)>& draw, bool linesRemainOnBreak) {
    while (!cursor.eof()) {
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
