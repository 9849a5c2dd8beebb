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

PageFlow::Piece PageFlow::naming() const {
    if (m_naming.empty())
        return {};
    if (m_naming.size() == 1)
        return m_naming.front();
    return [headings = m_naming](page::PageWriter& w) {
        for (const Piece& h : headings)
            h(w);
    };
}

void PageFlow::hold(Role role, Piece piece, Piece again) {
    if (role != Role::Closing && !holdsOnlyHeadings())
        place();
    m_held.push_back({role, std::move(piece), std::move(again)});
}

void PageFlow::heading(Piece piece, Piece again, Again repeats) {
    // A run of headings names the rows under the last of them; a heading after rows, or one
    // that heads rows inside the group of its `again` (a document), starts a run of its own.
    if (!m_afterHeading || again) {
        m_naming.clear();
        if (again)
            m_naming.push_back(again);
    }
    m_afterHeading = true;
    if (repeats == Again::Never)
        m_naming.clear();
    else
        m_naming.push_back(piece);
    hold(Role::Heading, std::move(piece), std::move(again));
}

void PageFlow::row(Piece piece, Piece again) {
    m_afterHeading = false;
    hold(Role::Row, std::move(piece), again ? std::move(again) : naming());
}

void PageFlow::block(Piece piece) {
    m_afterHeading = false;
    hold(Role::Block, std::move(piece), naming());
}

void PageFlow::closing(Piece piece) {
    m_afterHeading = false;
    m_naming.clear();
    hold(Role::Closing, std::move(piece), {});
}

int PageFlow::rowsToFinishPage() const {
    const int room = m_w.pageHeight() - m_w.marginBottom() - m_w.currentY();
    return qMax(0, room / m_w.textHeight(QString())) + 2;
}

void PageFlow::flush() {
    place();
}

void PageFlow::place() {
    if (m_held.empty())
        return;
    // One row or one line alone flows as the page control breaks it (a page the writer begins
    // in it starts with the row's heading again); what belongs together, and a block, is
    // measured first.
    const Held& first = m_held.front();
    const bool keep = m_held.size() > 1 || first.role == Role::Block;
    // Where the held pieces are taller than a page, the writer splits the last row before the
    // closing lines so that its last lines stay with them.
    std::size_t lastRow = m_held.size();
    int keepBelow = 0;
    if (keep) {
        const std::vector<int> ends = measure();
        // Pieces taller than a page go on over pages wherever they start: they start where they
        // stand when their headings and a line after them fit there.
        int together = ends.back();
        if (together > m_w.pageHeight() - m_w.marginBottom() - m_w.marginTop()) {
            std::size_t headings = 0;
            while (headings < m_held.size() && m_held[headings].role == Role::Heading)
                ++headings;
            together = (headings > 0 ? ends[headings - 1] : 0) + m_w.textHeight(QString());
        }
        const bool moved = m_w.currentY() > m_w.marginTop() && keepTogether(m_w, together);
        if (moved && first.again) {
            m_w.setRepeating(true);
            const auto done = qScopeGuard([this] { m_w.setRepeating(false); });
            first.again(m_w);
        }
        for (std::size_t i = m_held.size(); i-- > 0;) {
            if (m_held[i].role != Role::Closing) {
                lastRow = i;
                break;
            }
        }
        if (lastRow < m_held.size())
            keepBelow = ends.back() - ends[lastRow];
    }
    // A piece that throws leaves nothing held behind it.
    std::vector<Held> chain;
    chain.swap(m_held);
    const auto done = qScopeGuard([this] {
        m_w.setBreakHeading({});
        m_w.setKeepBelow(0);
    });
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const Held& h = chain[i];
        m_w.setBreakHeading(h.again);
        m_w.setKeepBelow(i == lastRow ? keepBelow : 0);
        h.piece(m_w);
    }
    // Its room kept for the next pieces: a long list places its rows one at a time.
    chain.clear();
    if (m_held.empty())
        m_held.swap(chain);
}

std::vector<int> PageFlow::measure() {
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
    s.setWordsTakeRoom(m_w.wordsTakeRoom());
    s.startDoc();
    // Code columns measured as the report lays them out, whatever face a piece draws in.
    s.setCodeFontSize(m_w.codeFontSize());
    const int top = s.marginTop();
    s.setCurrentY(top);
    s.setCurrentX(m_w.currentX());
    gMeasuring = &s;
    const auto done = qScopeGuard([] { gMeasuring = nullptr; });
    std::vector<int> ends;
    ends.reserve(m_held.size());
    for (const Held& h : m_held) {
        h.piece(s);
        ends.push_back(s.currentY() - top);
    }
    return ends;
}

}  // namespace report
