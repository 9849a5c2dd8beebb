/*
 * Paints the pages of a shared, read-only document in a scrolling viewport, one page or a grid of
 * them starting at the current page. Document, view type, zoom and grid size are the state; their
 * setters recompute the scroll ranges and ask for a repaint. The scale is derived afresh from that
 * state and the viewport's size whenever it is needed, so ranges and painting agree. Page changes
 * and double clicks are reported by signals.
 */
#include "common/spread/SpreadPreviewView.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "ui/page/PaintPage.h"

namespace {

constexpr double kTwipsPerPixel = 15;  // the screens' design resolution
constexpr int kGap = 12;               // pixels around and between the pages

}  // namespace

SpreadPreviewView::SpreadPreviewView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
}

void SpreadPreviewView::setDocument(std::shared_ptr<const page::Document> document) {
    m_document = std::move(document);
    // With page 7 current, a new document of 4 pages gives 4; an empty or null document gives 1,
    // as the upper bound never falls below 1.
    const int kept = qBound(1, m_page, qMax(1, pageCount()));
    const bool moved = kept != m_page;
    m_page = kept;
    updateScrollBars();
    viewport()->update();
    if (moved)
        emit currentPageChanged(m_page);
}

void SpreadPreviewView::setCurrentPage(int page) {
    const int clamped = qBound(1, page, qMax(1, pageCount()));
    // Turning past either end clamps to the page already shown and stops here, without a repaint
    // or a signal.
    if (clamped == m_page)
        return;
    m_page = clamped;
    // A new page starts at its top; the horizontal position is kept.
    verticalScrollBar()->setValue(0);
    viewport()->update();
    emit currentPageChanged(m_page);
}

void SpreadPreviewView::setViewType(ViewType type) {
    m_viewType = type;
    updateScrollBars();
    viewport()->update();
}

void SpreadPreviewView::setZoomPercent(int percent) {
    m_zoom = qBound(10, percent, 400);
    updateScrollBars();
    viewport()->update();
}

void SpreadPreviewView::setPagesAcrossDown(int across, int down) {
    m_across = qMax(1, across);
    m_down = qMax(1, down);
    updateScrollBars();
    viewport()->update();
}

void SpreadPreviewView::switchZoom() {
    // From 150 percent this goes to the whole page; from 75 percent or a fitted view it goes to
    // 100 percent.
    if (m_viewType == Percent && m_zoom >= 100) {
        setViewType(WholePage);
    } else {
        // Set before setViewType, which computes the scroll ranges from it.
        m_zoom = 100;
        setViewType(Percent);
    }
}

// The current page's size stands for all the pages shown with it; without such a page a letter
// page is assumed, so the scale never divides by zero for want of a document.
QSizeF SpreadPreviewView::pageTwips() const {
    if (m_document && m_page <= m_document->pageCount())
        return m_document->page(m_page).sizeTwips;
    return QSizeF(page::kLetterWidth, page::kLetterHeight);
}

// A page 12240 twips wide is 816 pixels at 100 percent. In a viewport 840 pixels wide, the two
// outer gaps leave 816, so PageWidth gives exactly 100.
double SpreadPreviewView::effectiveZoom() const {
    const QSizeF twips = pageTwips();
    const double fullW = twips.width() / kTwipsPerPixel;
    const double fullH = twips.height() / kTwipsPerPixel;
    // At least 1, so that a viewport smaller than its gaps still gives a positive scale.
    const double roomW = qMax(1, viewport()->width() - 2 * kGap);
    const double roomH = qMax(1, viewport()->height() - 2 * kGap);
    switch (m_viewType) {
        case Percent:
            return m_zoom;
        case PageWidth:
            return 100.0 * roomW / fullW;
        case PageHeight:
            return 100.0 * roomH / fullH;
        case WholePage:
            return 100.0 * qMin(roomW / fullW, roomH / fullH);
        case MultiplePages: {
            // Only the gaps between pages come off here, the outer ones being off already: 3 pages
            // across in 816 pixels get (816 - 24) / 3 = 264 each.
            const double w = (roomW - (m_across - 1) * kGap) / m_across;
            const double h = (roomH - (m_down - 1) * kGap) / m_down;
            return 100.0 * qMin(w / fullW, h / fullH);
        }
    }
    return 100;
}

QSize SpreadPreviewView::contentSize() const {
    const QSizeF twips = pageTwips();
    const double scale = effectiveZoom() / 100.0 / kTwipsPerPixel;
    const int across = m_viewType == MultiplePages ? m_across : 1;
    const int down = m_viewType == MultiplePages ? m_down : 1;
    // There is one gap more than there are pages: two pages of 400 pixels take 800 + 36 = 836.
    return QSize(qRound(twips.width() * scale) * across + (across + 1) * kGap,
                 qRound(twips.height() * scale) * down + (down + 1) * kGap);
}

void SpreadPreviewView::updateScrollBars() {
    const QSize size = contentSize();
    // Content that fits gets the range 0 to 0, so there is nothing to scroll.
    horizontalScrollBar()->setRange(0, qMax(0, size.width() - viewport()->width()));
    horizontalScrollBar()->setPageStep(viewport()->width());
    verticalScrollBar()->setRange(0, qMax(0, size.height() - viewport()->height()));
    verticalScrollBar()->setPageStep(viewport()->height());
}

void SpreadPreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const double scale = effectiveZoom() / 100.0 / kTwipsPerPixel;
    const QSizeF twips = pageTwips();
    // Rounded in the same way as in contentSize, so the painted pages end where the scroll range
    // does.
    const QSize pagePx(qRound(twips.width() * scale), qRound(twips.height() * scale));
    const QSize content = contentSize();
    // Narrow content is centred, 600 pixels in 1000 starting at 200; wider content is shifted by
    // the scroll bar. Vertically it starts at the top.
    const int originX = content.width() < viewport()->width()
                            ? (viewport()->width() - content.width()) / 2
                            : -horizontalScrollBar()->value();
    const int originY = -verticalScrollBar()->value();
    const int across = m_viewType == MultiplePages ? m_across : 1;
    const int down = m_viewType == MultiplePages ? m_down : 1;
    for (int d = 0; d < down; ++d) {
        for (int a = 0; a < across; ++a) {
            // Pages run row by row: from page 5 with 3 across, the third place in the second row
            // is 5 + 3 + 2 = 10.
            const int number = m_page + d * across + a;
            // Numbers only rise from here on, so the first one past the end finishes the painting.
            if (!m_document || number > m_document->pageCount())
                return;
            const QRect rect(originX + kGap + a * (pagePx.width() + kGap),
                             originY + kGap + d * (pagePx.height() + kGap), pagePx.width(),
                             pagePx.height());
            // The shadow goes first, so that the white page covers all but its right and lower
            // edges.
            painter.fillRect(rect.translated(3, 3), palette().shadow());
            painter.fillRect(rect, Qt::white);
            page::paintPage(m_document->page(number), painter, rect);
        }
    }
}

void SpreadPreviewView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // Fitted scales follow the viewport, so a resize changes the content's size as well as the
    // room for it.
    updateScrollBars();
}

void SpreadPreviewView::scrollContentsBy(int, int) {
    // Painting takes its origin from the scroll bars, so a full repaint replaces moving the
    // pixels.
    viewport()->update();
}

void SpreadPreviewView::mousePressEvent(QMouseEvent* event) {
    m_leftButtonDown = event->button() == Qt::LeftButton;
    QAbstractScrollArea::mousePressEvent(event);
}

void SpreadPreviewView::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is a press too.
    m_leftButtonDown = event->button() == Qt::LeftButton;
    // The flag is already set, so a slot can ask leftButtonDown() which button was used.
    emit doubleClicked();
    event->accept();
}

void SpreadPreviewView::keyPressEvent(QKeyEvent* event) {
    // Page Up and Page Down turn the pages shown at once.
    if (event->key() == Qt::Key_PageDown) {
        // A 3 by 2 grid moves by 6 pages; from page 5 of 8 the clamp in setCurrentPage stops at 8.
        setCurrentPage(m_page + pagesShown());
        return;
    }
    if (event->key() == Qt::Key_PageUp) {
        setCurrentPage(m_page - pagesShown());
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}
