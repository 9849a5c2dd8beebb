#pragma once

#include <QSplitter>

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
