#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "ui/page/Document.h"

namespace page {

// Shows one page of a document at a zoom, in a scroll area. At 100 percent a page has its
// printed size at the screen's design resolution (15 twips a pixel). Ctrl and the mouse wheel
// zoom by the zoom step, Page Up and Page Down turn the pages; each change is signalled.
class PreviewView : public QAbstractScrollArea {
    Q_OBJECT

public:
    static constexpr int kZoomMin = 10;
    static constexpr int kZoomMax = 400;

    explicit PreviewView(QWidget* parent = nullptr);

    // Shows page 1 of the document (nothing for null).
    void setDocument(std::shared_ptr<const Document> document);
    std::shared_ptr<const Document> document() const { return m_document; }
    int pageCount() const { return m_document ? m_document->pageCount() : 0; }

    // The page shown, from 1; kept between 1 and the page count.
    int page() const { return m_page; }
    void setPage(int page);

    // Percent, kept between zoomMin() and zoomMax().
    int zoom() const { return m_zoom; }
    void setZoom(int percent);
    int zoomMin() const { return kZoomMin; }
    int zoomMax() const { return kZoomMax; }
    int zoomStep() const { return m_zoomStep; }
    void setZoomStep(int step) { m_zoomStep = qMax(1, step); }

signals:
    void pageChanged(int page);
    void zoomChanged(int zoom);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSize pagePixels() const;
    QRect pageRect() const;  // where the page stands in the viewport
    void updateScrollBars();

    std::shared_ptr<const Document> m_document;
    int m_page = 1;
    int m_zoom = 100;
    int m_zoomStep = 10;
};

}  // namespace page
