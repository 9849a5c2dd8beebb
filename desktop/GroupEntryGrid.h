#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <initializer_list>

#include "ui/grid/SpreadGrid.h"

class QKeyEvent;

// The entry grid of the group input dialogs and the beginning inventory: one line per item
// cell, typed column by column. It gives the grid the current-row look (the row in a light
// colour, its typed cell in the entry colour, a dark outline; none while the grid has no
// focus), remembers a cell's text from the moment the cell becomes active (so that passing
// through a cell without typing reads as unchanged), and takes the keys: Enter to the next line
// (on the last line the row only loses its look), the keypad's "+" to the line before.
class GroupEntryGrid : public QObject {
    Q_OBJECT

public:
    struct EditStart {
        int col = 0;
        int row = 0;
        QString text;
    };

    explicit GroupEntryGrid(grid::SpreadGrid* grid);

    grid::SpreadGrid& grid() const { return *m_grid; }
    // The cell whose editing began last (or that became active last) and its text then.
    const EditStart& editStart() const { return m_editStart; }
    // Whether (col, row) is the remembered cell and still holds the text it had then.
    bool unchangedSinceStart(int col, int row, const QString& text) const;
    // True while the keypad's "+" moves to the line before: that move happens even where the
    // cell left refuses its value (the dialog has reset it).
    bool movingToPreviousLine() const { return m_previousLine; }

    // The widths of the group input grid's saved row ("fgridgroupso") on columns 1 to
    // lastColumn, in thousandths of a character.
    static void applyGroupWidths(grid::SpreadGrid& grid, int lastColumn);
    // The item defaults read again as stored (row and column descriptions, own item numbers
    // of group cells); a blank row description hides column 3, else a blank column
    // description column 4.
    static void applyItemDefaults(grid::SpreadGrid& grid);
    // The item's columns as wide as their longest values, before the saved widths: the item
    // number, colour and size as codes, the quantities and amounts given, then the
    // description in the room they leave.
    static void fitItemColumns(grid::SpreadGrid& grid, std::initializer_list<int> quantities,
                               std::initializer_list<int> amounts);

    // The current-row colours.
    static constexpr int kRowBack[3] = {253, 251, 230};
    static constexpr int kEditCellBack[3] = {255, 224, 192};
    static constexpr int kStaticCellBack[3] = {255, 255, 245};
    static constexpr int kOutline[3] = {0, 0, 128};

signals:
    // Enter on the last line: the row has lost its look; the dialog moves the focus on.
    void pastLastLine();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remember(int col, int row);
    bool handleKey(QKeyEvent* key, QWidget* editor);
    void focusMoved(QWidget* now);

    QPointer<grid::SpreadGrid> m_grid;
    EditStart m_editStart;
    bool m_previousLine = false;
};
