#pragma once

#include <QPixmap>
#include <QScrollBar>
#include <QSize>
#include <vector>

// A grid's scroll bar that keeps the pictures of its last looks. Rows and columns that come and
// go change a bar's steps and its page, and each such change draws the bar again, mostly as it
// looked before: a style that fills a long bar in parts on other threads makes that drawing
// cost more than the rows' own. While the mouse is neither over the bar nor pressing a button,
// the bar is drawn from the picture of its look (its size, range, position, page, state,
// palette and style); otherwise, and for a bar its style fades in and out, as the style draws it.
namespace grid {

class GridScrollBar : public QScrollBar {
public:
    explicit GridScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Look {
        QSize size;
        int minimum = 0, maximum = 0, position = 0, value = 0, page = 0, state = 0;
        bool upsideDown = false;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        qint64 palette = 0;
        qreal ratio = 1;
        bool operator==(const Look&) const = default;
    };
    struct Picture {
        Look look;
        QPixmap pixmap;
    };
    // The latest first: a grid's bar mostly goes back and forth between two looks.
    static constexpr std::size_t kPictures = 2;
    std::vector<Picture> m_pictures;
};

}  // namespace grid
