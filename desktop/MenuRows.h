#pragma once

#include <QList>
#include <QWidget>

class QAction;
class QMenu;
class QMenuBar;

// A window's menu bar that wraps: its menus go on as many rows as the window's width needs, in
// their order, so that every menu stays in sight on a narrow window (a single menu bar would
// hide the last ones behind its extension button). Each row is a menu bar of its own; the
// access keys of every row work as in one bar.
class MenuRows : public QWidget {
    Q_OBJECT

public:
    explicit MenuRows(QWidget* parent = nullptr);

    // A new menu at the end, like QMenuBar::addMenu; the menu is a child of this widget.
    QMenu* addMenu(const QString& title);
    // The rows in use, top to bottom.
    QList<QMenuBar*> rows() const;

    // The height the rows take at a width. The widget keeps the height of the rows it shows
    // (a window's least size then counts the rows of its width, not those of its least width).
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The menus' actions of each row for the width: as many in a row as fit, at least one.
    QList<QList<QAction*>> split(int width) const;
    int rowHeight() const;
    void relayout();

    QMenuBar* m_measure;  // a row never shown: the style's item sizes come from it
    QList<QMenuBar*> m_rows;
    QList<QAction*> m_menus;
    QList<QList<QAction*>> m_shown;
    bool m_sized = false;
};
