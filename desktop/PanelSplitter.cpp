#include "desktop/PanelSplitter.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QStyle>

#include "ui/WindowPlacement.h"

namespace {

// The floor in whole pixels, rounded up: an edge at the floor is never less than it in twips.
constexpr int kFloorPixels = (PanelSplitter::kFloorTwips + WindowPlacement::kTwipsPerPixel - 1) /
                             WindowPlacement::kTwipsPerPixel;

// The panel's room: as high as the panel always (the page round it scrolls up and down),
// narrower than it where the bar is dragged, then scrolled sideways.
class SidewaysScroll : public QScrollArea {
public:
    explicit SidewaysScroll(QWidget* content) {
        setObjectName(QStringLiteral("panelScroll"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        setWidget(content);
    }
    QSize sizeHint() const override { return around(widget()->sizeHint()); }
    QSize minimumSizeHint() const override {
        // Room for the sideways bar under the panel, so that it never covers the last buttons.
        const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return {bar, around(widget()->minimumSizeHint()).height() + bar};
    }

private:
    QSize around(QSize content) const {
        const QMargins m = contentsMargins();
        return content.grownBy(m);
    }
};

// The bar drawn as a sunken line down its middle, as the panel and the list were parted before.
class BarHandle : public QSplitterHandle {
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        const int x = width() / 2;
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(x - 1, 0, x - 1, height());
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(x, 0, x, height());
    }
};

}  // namespace

QSize PanelStack::sizeHint() const {
    return largest(&QWidget::sizeHint);
}

QSize PanelStack::minimumSizeHint() const {
    return largest(&QWidget::minimumSizeHint);
}

QSize PanelStack::largest(QSize (QWidget::*hint)() const) const {
    QSize size(0, 0);
    for (const QWidget* panel : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        size = size.expandedTo((panel->*hint)());
    return size.grownBy(contentsMargins());
}

PanelSplitter::PanelSplitter(QWidget* panels, QWidget* list, QWidget* parent)
    : QSplitter(Qt::Horizontal, parent) {
    setObjectName(QStringLiteral("panelSplitter"));
    setChildrenCollapsible(false);
    // Moved when dropped, not while dragged.
    setOpaqueResize(false);
    setHandleWidth(9);
    addWidget(new SidewaysScroll(panels));
    addWidget(list);
    // Named after its list by the splitter; the bar has its own name.
    bar()->setObjectName(QStringLiteral("picSplitter"));
    // A wider window widens the list; the panel keeps its width.
    setStretchFactor(0, 0);
    setStretchFactor(1, 1);
}

QSplitterHandle* PanelSplitter::createHandle() {
    return new BarHandle(orientation(), this);
}

int PanelSplitter::barLeftTwips() const {
    return WindowPlacement::twips(bar()->mapTo(window(), QPoint(0, 0)).x());
}

void PanelSplitter::keepFloor() {
    QWidget* panel = widget(0);
    const int least = qMax(1, kFloorPixels - panel->mapTo(window(), QPoint(0, 0)).x());
    if (panel->minimumWidth() != least)
        panel->setMinimumWidth(least);
}

void PanelSplitter::resizeEvent(QResizeEvent* event) {
    keepFloor();
    QSplitter::resizeEvent(event);
}

void PanelSplitter::showEvent(QShowEvent* event) {
    keepFloor();
    QSplitter::showEvent(event);
}
