#pragma once

#include <QColor>
#include <QPoint>
#include <QPointer>
#include <QTableView>

#include "ui/grid/Sheet.h"

// The spreadsheet grid of the forms: a table view on its own SheetModel, addressed 1-based by
// (column, row) as the forms address it, with the cell events the forms handle.
namespace grid {

class SpreadGrid : public QTableView {
    Q_OBJECT

public:
    enum class Mode { Normal, ReadOnly, SingleSelect };
    // What the active cell shows: the cell alone, or its whole row in the row colours.
    enum class Highlight { Cell, Row };

    explicit SpreadGrid(QWidget* parent = nullptr);
    ~SpreadGrid() override;

    SheetModel& sheet() { return *m_sheet; }
    const SheetModel& sheet() const { return *m_sheet; }

    // Shortcuts to the sheet, by the names the forms use.
    int maxRows() const { return m_sheet->maxRows(); }
    void setMaxRows(int rows) { m_sheet->setMaxRows(rows); }
    int maxCols() const { return m_sheet->maxCols(); }
    void setMaxCols(int cols) { m_sheet->setMaxCols(cols); }
    QString getText(int col, int row) const { return m_sheet->text(col, row); }
    void setText(int col, int row, const QString& text) { m_sheet->setText(col, row, text); }

    // The active cell, 1-based; 0 when there is none. Making a cell active scrolls it into
    // view; it signals leaveCell like a move by the user and stays put when that is cancelled.
    int activeCol() const;
    int activeRow() const;
    void setActiveCell(int col, int row);

    // Ends an edit in progress, the typed text kept in the cell (nothing without one).
    void commitEdit();

    // Inserting rows at the active row and deleting it, as the forms' row commands do.
    void insertActiveRows(int n = 1);
    void deleteActiveRow();

    // The first row shown below the frozen rows; setting it scrolls.
    int topRow() const;
    void setTopRow(int row);

    // Column widths in characters of the grid's font; 0 hides the column.
    void setColWidthChars(int col, double chars) { m_sheet->setColWidth(col, chars); }
    double colWidthChars(int col) const { return m_sheet->colWidth(col); }
    // The pixels a column of that many characters takes.
    int pixelsForChars(double chars) const;
    void setFrozenRows(int rows) { m_sheet->setFrozenRows(rows); }

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    Highlight highlight() const { return m_highlight; }
    // Row highlight colours: the back colour of the active row and its outline, and the active
    // cell's own back colour when it takes typing and when it does not (invalid: the row's).
    void setHighlight(Highlight highlight, const QColor& rowBack = QColor(255, 255, 245),
                      const QColor& rowOutline = QColor(0, 0, 128), const QColor& editCellBack = {},
                      const QColor& staticCellBack = {});
    QColor rowBack() const { return m_rowBack; }
    QColor rowOutline() const { return m_rowOutline; }
    // The back colour the row highlight paints a cell of the active row with.
    QColor highlightBack(int col, int row) const;
    // Whether the active row shows its highlight (entry grids drop it while they have no focus).
    bool rowHighlightShown() const { return m_rowHighlightShown; }
    void setRowHighlightShown(bool shown);
    // The focus look of lists and entry grids: the active row in the row colours while the
    // grid or its cell editor has the focus, and in a plain light grey (its place kept, no
    // outline) while the focus is elsewhere in the window. Turns the row highlight on.
    void setFocusLook(bool on);
    bool focusLook() const { return m_focusLook; }
    // The back colour of the active row while the grid has no focus, under the focus look.
    static QColor unfocusedRowBack() { return QColor(0xE0, 0xE0, 0xE0); }
    // Whether the user may type into the cell (the grid's mode, the cell's kind and lock).
    bool takesTyping(int col, int row) const;

    // The cell under a point of the screen: (column, row) 1-based, 0 for a heading, (-1, -1)
    // outside the cells.
    QPoint cellAt(const QPoint& globalPos) const;

    // The view of the frozen rows laid over the top of the cells (null without frozen rows).
    QTableView* frozenView() const { return m_frozenView; }

signals:
    void cellClicked(int col, int row);
    void cellDoubleClicked(int col, int row);
    // Before the active cell moves; *cancel = true keeps it where it is.
    void leaveCell(int col, int row, int newCol, int newRow, bool* cancel);
    // mode 1 when an edit of the cell starts, 0 when it ends (changeMade: the text changed).
    void editMode(int col, int row, int mode, bool changeMade);
    // A check cell was ticked or cleared, by the user or by the program.
    void buttonClicked(int col, int row);
    // The user chose another entry of a list cell.
    void comboSelChange(int col, int row);
    // A key on the grid; *key = 0 swallows it.
    void keyDown(int* key, Qt::KeyboardModifiers modifiers);
    // A typed character; *ascii = 0 swallows it.
    void keyPress(int* ascii);
    void mouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPoint pos);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    class Delegate;
    friend class Delegate;

    void applyLayoutSettings();
    void updateFrozenGeometry();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);

    SheetModel* m_sheet;
    Delegate* m_delegate;
    QTableView* m_frozenView = nullptr;
    Mode m_mode = Mode::Normal;
    Highlight m_highlight = Highlight::Cell;
    QColor m_rowBack{255, 255, 245};
    QColor m_rowOutline{0, 0, 128};
    QColor m_editCellBack, m_staticCellBack;
    bool m_rowHighlightShown = true;
    bool m_focusLook = false;
    QMetaObject::Connection m_focusWatch;
    QPointer<QWidget> m_editor;
    bool m_revertingCurrent = false;
};

}  // namespace grid
