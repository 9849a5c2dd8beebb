#pragma once

#include <QAbstractScrollArea>
#include <memory>

#include "ui/page/Document.h"

// The preview area of the spread preview: the printed pages of a sheet, one or several at once,
// at a percentage or fitted to the window.
class SpreadPreviewView : public QAbstractScrollArea {
    Q_OBJECT

public:
    // The view types by their codes: whole page, a percentage, page width, page height, and
    // several pages across and down.
    enum ViewType { WholePage = 0, Percent = 2, PageWidth = 3, PageHeight = 4, MultiplePages = 5 };

    explicit SpreadPreviewView(QWidget* parent = nullptr);

    // Keeps the current page where the new document has it (within its pages).
    void setDocument(std::shared_ptr<const page::Document> document);
    std::shared_ptr<const page::Document> document() const { return m_document; }
    int pageCount() const { return m_document ? m_document->pageCount() : 0; }

    int currentPage() const { return m_page; }
    void setCurrentPage(int page);

    ViewType viewType() const { return m_viewType; }
    void setViewType(ViewType type);
    int zoomPercent() const { return m_zoom; }
    void setZoomPercent(int percent);  // kept between 10 and 400
    int pagesAcross() const { return m_across; }
    int pagesDown() const { return m_down; }
    void setPagesAcrossDown(int across, int down);
    // The number of pages shown at once.
    int pagesShown() const { return m_viewType == MultiplePages ? m_across * m_down : 1; }
    // The zoom state switch: from a fitted view to 100 percent and back to the whole page.
    void switchZoom();
    // The scale of what is shown, in percent of the printed size.
    double effectiveZoom() const;
    bool leftButtonDown() const { return m_leftButtonDown; }

signals:
    void currentPageChanged(int page);
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    QSizeF pageTwips() const;
    QSize contentSize() const;
    void updateScrollBars();

    std::shared_ptr<const page::Document> m_document;
    int m_page = 1;
    ViewType m_viewType = PageWidth;
    int m_zoom = 100;
    int m_across = 1;
    int m_down = 1;
    bool m_leftButtonDown = false;
};
