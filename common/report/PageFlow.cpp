#include "common/report/PageFlow.h"

#include <QScopeGuard>

#include "common/report/PagedReport.h"
#include "ui/page/PageWriter.h"

namespace report {

namespace {

// The writer a flow is measuring pieces on just now.
thread_local const page::PageWriter* gMeasuring = nullptr;

// A page as wide as the report's and so high that nothing measured on it breaks a page.
constexpr int kMeasuringHeight = 100'000'000;

}  // namespace

PageFlow::PageFlow(page::PageWriter& writer) : m_w(writer) {}

PageFlow::~PageFlow() = default;

bool PageFlow::measuring(const page::PageWriter& writer) {
    return gMeasuring == &writer;
}

bool PageFlow::holdsOnlyHeadings() const {
    for (const Held& h : m_held)
        if (h.role != Role::Heading)
            return false;
    return true;
}

void PageFlow::heading(Piece piece, Piece again) {
    if (!holdsOnlyHeadings())
        place();
    m_held.push_back({Role::Heading, std::move(piece), std::move(again)});
}

void PageFlow::row(Piece piece, Piece again) {
    if (!holdsOnlyHeadings())
        place();
    m_held.push_back({Role::Row, std::move(piece), std::move(again)});
}

void PageFlow::block(Piece piece) {
    if (!holdsOnlyHeadings())
        place();
    m_held.push_back({Role::Block, std::move(piece), {}});
}

void PageFlow::closing(Piece piece) {
    m_held.push_back({Role::Closing, std::move(piece), {}});
}

void PageFlow::flush() {
    place();
}

void PageFlow::place() {
    if (m_held.empty())
        return;
    // One row or one line alone flows as the page control breaks it; what belongs together,
    // a block, and a piece that starts the page it moves onto with a heading again are
    // measured first.
    const Held& first = m_held.front();
    const bool keep = m_held.size() > 1 || first.role == Role::Block || first.again;
    if (keep && m_w.currentY() > m_w.marginTop() && keepTogether(m_w, measure()) && first.again)
        first.again(m_w);
    // A piece that throws leaves nothing held behind it.
    std::vector<Held> chain;
    chain.swap(m_held);
    for (const Held& h : chain)
        h.piece(m_w);
}

int PageFlow::measure() {
    if (!m_scratch)
        m_scratch = std::make_unique<page::PageWriter>();
    page::PageWriter& s = *m_scratch;
    s.setOrientation(QPageLayout::Portrait);
    s.setPaperSize(QSize(m_w.pageWidth(), kMeasuringHeight));
    s.setMarginLeft(m_w.marginLeft());
    s.setMarginRight(m_w.marginRight());
    s.setMarginTop(m_w.marginTop());
    s.setMarginBottom(m_w.marginBottom());
    s.setFontName(m_w.fontName());
    s.setFontSize(m_w.fontSize());
    s.setFontBold(m_w.fontBold());
    s.setFontItalic(m_w.fontItalic());
    s.setFontUnderline(m_w.fontUnderline());
    s.setTextAlign(m_w.textAlign());
    s.setLineSpacing(m_w.lineSpacing());
    s.setPen(m_w.penWidth(), m_w.penStyle());
    s.setTableBorder(m_w.tableBorder());
    s.setTableSpacing(0, 0);
    s.startDoc();
    const int top = s.marginTop();
    s.setCurrentY(top);
    s.setCurrentX(m_w.currentX());
    gMeasuring = &s;
    const auto done = qScopeGuard([] { gMeasuring = nullptr; });
    for (const Held& h : m_held)
        h.piece(s);
    return s.currentY() - top;
}

}  // namespace report
