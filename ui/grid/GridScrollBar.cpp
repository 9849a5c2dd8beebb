/*
 * Paints a grid's scroll bar from a small store of finished pictures and asks the style to draw
 * only a look that is not in it. paintEvent hands over to QScrollBar while the mouse may be
 * changing the bar's parts. changeEvent empties the store on a new style, because a Look does not
 * record the style.
 */
#include "ui/grid/GridScrollBar.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace grid {

GridScrollBar::GridScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent) {}

void GridScrollBar::paintEvent(QPaintEvent* event) {
    QStyleOptionSlider option;
    initStyleOption(&option);
    // Hovered or pressed parts are drawn as the bar's own state says, which only it knows.
    if (underMouse() || isSliderDown() || QApplication::mouseButtons() != Qt::NoButton ||
        style()->styleHint(QStyle::SH_ScrollBar_Transient, &option, this)) {
        m_pictures.clear();
        QScrollBar::paintEvent(event);
        return;
    }
    option.subControls = QStyle::SC_All;
    option.activeSubControls = QStyle::SC_None;
    const qreal ratio = devicePixelRatioF();
    const Look look{size(),
                    option.minimum,
                    option.maximum,
                    option.sliderPosition,
                    option.sliderValue,
                    option.pageStep,
                    int(option.state),
                    option.upsideDown,
                    option.direction,
                    option.palette.cacheKey(),
                    ratio};
    auto kept = m_pictures.begin();
    while (kept != m_pictures.end() && !(kept->look == look))
        ++kept;
    if (kept == m_pictures.end()) {
        // The pixmap is sized in device pixels: a bar of 16 x 200 at a ratio of 1.5 gets 24 x 300.
        QPixmap pixmap(size() * ratio);
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter onPixmap(&pixmap);
        style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &onPixmap, this);
        onPixmap.end();
        // The last picture is the one drawn least recently. insert can move the elements, so kept
        // is taken anew from its result.
        if (m_pictures.size() == kPictures)
            m_pictures.pop_back();
        kept = m_pictures.insert(m_pictures.begin(), {look, std::move(pixmap)});
    } else if (kept != m_pictures.begin()) {
        // Moves the found picture to the front and keeps the others in order, so that pop_back
        // drops the stalest.
        std::rotate(m_pictures.begin(), kept, kept + 1);
        kept = m_pictures.begin();
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, kept->pixmap);
}

void GridScrollBar::changeEvent(QEvent* event) {
    // A style of another look draws every picture anew.
    if (event->type() == QEvent::StyleChange)
        m_pictures.clear();
    QScrollBar::changeEvent(event);
}

}  // namespace grid
