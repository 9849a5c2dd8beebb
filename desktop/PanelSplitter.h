#pragma once

#include <QSplitter>

// The module panels, one shown at a time in the same place: as large as the largest of them
// (hidden ones too), so that a switch of module neither moves the bar nor squeezes the panel
// shown.
class PanelStack : public QWidget {
public:
    using QWidget::QWidget;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    QSize largest(QSize (QWidget::*hint)() const) const;
};

// The bar between a module's command panel and its report list. Dragged and dropped, it moves
// the boundary between the two; its left edge never comes closer to the window's left edge
// than a floor, where a drop short of it lands. The panel scrolls sideways when the bar leaves
// it less room than its buttons take.
class PanelSplitter : public QSplitter {
public:
    static constexpr int kFloorTwips = 2000;

    // panels left of the bar, list right of it, both made children of the splitter.
    PanelSplitter(QWidget* panels, QWidget* list, QWidget* parent = nullptr);

    // The bar: the handle between the two, named picSplitter.
    QSplitterHandle* bar() const { return handle(1); }
    // Its left edge in its window, in twips.
    int barLeftTwips() const;
    // The layout's first step: the floor kept wherever the splitter stands in its window now.
    void keepFloor();

protected:
    QSplitterHandle* createHandle() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
