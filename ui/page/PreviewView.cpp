/*
 * Draws one page of a document scaled by the zoom and scrolls it. A change of document, page or
 * zoom is stored first, then the scroll bars' ranges are worked out from the page's pixel size,
 * then the viewport is repainted and the change signalled. Painting reads the bars' values back to
 * place the page, so ranges and drawing both rest on pagePixels().
 */
#include "ui/page/PreviewView.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include "ui/page/PaintPage.h"

namespace page {

namespace {

constexpr int kTwipsPerPixel = 15;  // 96 dpi, the design resolution of the screens
constexpr int kGap = 10;            // grey border around the page, pixels

}  // namespace

PreviewView::PreviewView(QWidget* parent) : QAbstractScrollArea(parent) {
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Dark);
    viewport()->setAutoFillBackground(true);
    updateScrollBars();
}

// Signals even when page 1 was shown before, since the page count may have changed with the
// document. The zoom is kept.
void PreviewView::setDocument(std::shared_ptr<const Document> document) {
    m_document = std::move(document);
    m_page = 1;
    updateScrollBars();
    viewport()->update();
    emit pageChanged(m_page);
}

void PreviewView::setPage(int page) {
    // Without pages the upper bound is still 1, so the range given to qBound is never reversed.
    const int clamped = qBound(1, page, qMax(1, pageCount()));
    if (clamped == m_page) {
        return;
    }
    m_page = clamped;
    verticalScrollBar()->setValue(0);
    updateScrollBars();
    viewport()->update();
    emit pageChanged(m_page);
}

void PreviewView::setZoom(int percent) {
    const int clamped = qBound(zoomMin(), percent, zoomMax());
    if (clamped == m_zoom) {
        return;
    }
    // Keep the middle of what is seen in the middle.
    const double h = horizontalScrollBar()->maximum() + viewport()->width();
    // A bar's maximum plus the viewport is the whole scrolled length, or just the viewport when
    // the page fits. With a height of 400, a maximum of 600 and a value of 300, cy is (300 + 200)
    // / 1000 = 0.5.
    const double v = verticalScrollBar()->maximum() + viewport()->height();
    const double cx = (horizontalScrollBar()->value() + viewport()->width() / 2.0) / h;
    const double cy = (verticalScrollBar()->value() + viewport()->height() / 2.0) / v;
    m_zoom = clamped;
    updateScrollBars();
    // Only after the ranges fit the new zoom, as setValue cuts a value to the range in force. That
    // cut also holds the view at the page's edge where the middle cannot be kept.
    horizontalScrollBar()->setValue(qRound(
        cx * (horizontalScrollBar()->maximum() + viewport()->width()) - viewport()->width() / 2.0));
    verticalScrollBar()->setValue(qRound(
        cy * (verticalScrollBar()->maximum() + viewport()->height()) - viewport()->height() / 2.0));
    viewport()->update();
    emit zoomChanged(m_zoom);
}

QSize PreviewView::pagePixels() const {
    // The letter size stands in when there is no page, so an empty sheet is still laid out and
    // drawn.
    QSize twips(kLetterWidth, kLetterHeight);
    if (m_document && m_page <= m_document->pageCount()) {
        twips = m_document->page(m_page).sizeTwips;
    }
    // At 200 percent 1500 twips give 1500 * 200 / (100 * 15) = 200 pixels.
    return QSize(qRound(twips.width() * m_zoom / (100.0 * kTwipsPerPixel)),
                 qRound(twips.height() * m_zoom / (100.0 * kTwipsPerPixel)));
}

QRect PreviewView::pageRect() const {
    const QSize size = pagePixels();
    const int contentWidth = size.width() + 2 * kGap;
    int x = kGap - horizontalScrollBar()->value();
    // A page narrower than the view is centred: 816 pixels in a view of 900 start at 42. The
    // horizontal range is 0 then, so no scroll value is lost.
    if (contentWidth < viewport()->width()) {
        x = (viewport()->width() - size.width()) / 2;
    }
    return QRect(QPoint(x, kGap - verticalScrollBar()->value()), size);
}

void PreviewView::updateScrollBars() {
    const QSize size = pagePixels() + QSize(2 * kGap, 2 * kGap);
    const QSize view = viewport()->size();
    horizontalScrollBar()->setRange(0, qMax(0, size.width() - view.width()));
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setSingleStep(20);
    verticalScrollBar()->setRange(0, qMax(0, size.height() - view.height()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setSingleStep(20);
}

void PreviewView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    const QRect rect = pageRect();
    // The shadow goes first; the white page covers all of it but 3 pixels at the right and bottom.
    painter.fillRect(rect.translated(3, 3), palette().shadow());
    painter.fillRect(rect, Qt::white);
    if (m_document && m_page <= m_document->pageCount()) {
        paintPage(m_document->page(m_page), painter, rect);
    }
}

void PreviewView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void PreviewView::scrollContentsBy(int, int) {
    // The page's place is worked out from the bars at each paint, so a full repaint replaces
    // shifting by the deltas.
    viewport()->update();
}

void PreviewView::wheelEvent(QWheelEvent* event) {
    if (event->modifiers() & Qt::ControlModifier) {
        // A wheel notch is 120 units: -240 at a zoom step of 10 takes 100 percent to 80. Smaller
        // turns give 0 steps and are not added up.
        const int steps = event->angleDelta().y() / 120;
        if (steps != 0) {
            setZoom(m_zoom + steps * m_zoomStep);
        }
        event->accept();
        return;
    }
    QAbstractScrollArea::wheelEvent(event);
}

void PreviewView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_PageDown:
            setPage(m_page + 1);
            return;
        case Qt::Key_PageUp:
            setPage(m_page - 1);
            return;
        default:
            QAbstractScrollArea::keyPressEvent(event);
    }
}

}  // namespace page
