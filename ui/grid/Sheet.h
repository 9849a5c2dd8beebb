#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "ui/page/Document.h"

// The data of a spreadsheet grid: cells addressed 1-based by (column, row), row 0 holding the
// column headings and column 0 the row headings, each cell keeping its text exactly as the
// program or the user wrote it. Kinds, alignment, bold, font sizes, locking and colours are set
// on blocks; a block over every row of a column also holds for the rows added to it later. The
// print settings travel with the sheet, so that a preview or a page setup that changes them
// changes them for the next print of the same sheet.
namespace grid {

// Corners of a block, 1-based; -1 in col or row takes in every column or row. col2/row2 below
// col/row (the default) make a block of one column or row.
struct Block {
    int col = -1;
    int row = -1;
    int col2 = 0;
    int row2 = 0;

    static Block cell(int c, int r) { return {c, r, c, r}; }
    static Block columns(int c, int c2) { return {c, -1, c2, -1}; }
    static Block rows(int r, int r2) { return {-1, r, -1, r2}; }
    static Block all() { return {-1, -1, -1, -1}; }
};

// Integer, Number (0 or 2 decimals), Money and Date cells take only what reads as their kind
// when the user types; what the program writes is kept as written. A Code cell is an edit cell
// holding a code (a customer or item code, a document's number, a ZIP code, a telephone
// number): a text in a workbook whatever its digits.
enum class CellKind { Edit, Static, CheckBox, ComboList, Integer, Number, Money, Date, Code };

// A cell's text as the sheet reads a number (its sort, its numeric cells): commas and a leading
// "$" allowed; none for a text that is no finite number.
std::optional<double> readNumber(QString text);

// Horizontal alignment by the grid's codes: 0 left, 1 right, 2 centred.
enum class CellAlign { Left = 0, Right = 1, Center = 2 };

// A cell address or a block outside the sheet.
class SheetError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// What a print of the sheet takes: margins in twips, orientation 1 portrait or 2 landscape, the
// on/off options, which pages (0 all) and the header and footer in the header code language
// (HeaderCodes.h).
struct SheetPrintSettings {
    double marginLeft = 720;
    double marginRight = 720;
    double marginTop = 720;
    double marginBottom = 720;
    int orientation = 1;
    bool colHeaders = true;
    bool rowHeaders = true;
    bool grid = true;
    bool border = true;
    bool useDataMax = false;
    bool color = false;
    bool shadows = true;
    bool smartPrint = false;
    int printType = 0;
    QString header;
    QString footer;
    QString title;  // the name the sheet's print jobs carry in the print queue
    // The first columns, the rows' key (an item's number and name), print at the left of
    // every page of columns, so that each figure of a sheet wider than its page stands beside
    // its key; 0 prints every column once.
    int keyCols = 0;
    // The columns of names or descriptions: a text too wide for its cell prints cut after its
    // last whole word that fits, with "..." (page::fitWords), so that a reader sees it goes on;
    // in the other columns it is cut at the cell.
    QList<int> markedCols;
};

// How a row holds to its neighbour when the printed sheet breaks into pages: a group's heading
// stays with the row after it, a group's closing or total row with the row before it.
enum class RowKeep { Free, WithNext, WithPrevious };

// One sort key: column and direction.
struct SortKey {
    int col = 1;
    bool ascending = true;
};

class SheetModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit SheetModel(QObject* parent = nullptr);
    ~SheetModel() override;

    // --- size -------------------------------------------------------------------------------
    int maxRows() const;
    int maxCols() const { return m_cols; }
    // 0 empties the sheet; raising the count adds empty rows or columns, lowering it drops the
    // last ones with their cells.
    void setMaxRows(int rows);
    void setMaxCols(int cols);

    // --- cells ------------------------------------------------------------------------------
    // Row 0 is the column headings (empty text: the letters A, B, ...), column 0 the row
    // headings (empty: the row number). A cell outside 0..maxCols, 0..maxRows throws
    // SheetError. Writing a check cell signals checkChanged, also when the value stays.
    QString text(int col, int row) const;
    void setText(int col, int row, const QString& text);
    // The heading shown and printed for a column or a row.
    QString colHeading(int col) const;
    QString rowHeading(int row) const;
    // A check cell's value, 1 ticked or 0; setValue on a check cell writes "1" or "0".
    int value(int col, int row) const;
    void setValue(int col, int row, int value);
    bool isChecked(int col, int row) const { return value(col, row) != 0; }
    // The text read as the cell's kind: a number (Integer: qlonglong; Number and Money:
    // double, thousands commas and a leading "$" allowed), a date (QDate, month/day/year) or
    // the value of a check cell; the text itself for the other kinds; null for a text that
    // does not read as the kind.
    QVariant typedValue(int col, int row) const;
    // Whether a cell holds text (a check cell always holds its value).
    bool hasData(int col, int row) const;

    // --- rows -------------------------------------------------------------------------------
    // Rows row.. move down by n; the sheet grows by n rows, so no row is lost.
    void insertRowsAt(int row, int n = 1);
    // Removes rows row..row+n-1; the sheet shrinks by as many.
    void deleteRowsAt(int row, int n = 1);
    // Sorts the rows of the block (every row: -1) by up to three keys; cells that both read as
    // numbers compare by value, dates (date cells) by date, other texts without regard to case;
    // equal rows keep their order.
    void sortRows(Block block, const QList<SortKey>& keys);

    // --- look and kinds ---------------------------------------------------------------------
    CellKind kind(int col, int row) const;
    void setKind(Block block, CellKind kind);
    // Decimals of Number cells: 0 or 2.
    int decimals(int col, int row) const;
    void setDecimals(Block block, int decimals);
    // The values an Integer cell takes when the user types (none: any whole number); a typed
    // value outside them leaves the cell as it was.
    std::optional<std::pair<qint64, qint64>> integerRange(int col, int row) const;
    void setIntegerRange(Block block, qint64 min, qint64 max);
    CellAlign align(int col, int row) const;
    void setAlign(Block block, CellAlign align);
    void setAlign(Block block, int code) { setAlign(block, CellAlign(qBound(0, code, 2))); }
    bool bold(int col, int row) const;
    void setBold(Block block, bool on);
    // The points a cell shows and prints its text in: the sheet font's size unless the block
    // was given its own (sizes of 0 or less are ignored).
    double fontSize(int col, int row) const;
    void setFontSize(Block block, double points);
    // The largest size among a row's cells that hold text (the sheet font's size when none is
    // larger): the row is as tall as that text needs.
    double rowFontSize(int row) const;
    bool locked(int col, int row) const;
    void setLocked(Block block, bool on);
    QColor backColor(int col, int row) const;  // invalid: none
    void setBackColor(Block block, const QColor& color);
    QColor foreColor(int col, int row) const;  // the text's; invalid: the grid's own
    void setForeColor(Block block, const QColor& color);
    // A line along the cell's bottom edge on screen; invalid: none.
    QColor bottomLineColor(int col, int row) const;
    void setBottomLineColor(Block block, const QColor& color);
    // A line along the cell's top edge on screen (the first row of a group); invalid: none.
    QColor topLineColor(int col, int row) const;
    void setTopLineColor(Block block, const QColor& color);

    // List cells: the entries, and the entry chosen (-1 none). Choosing writes its text into
    // the cell; writing a text chooses the entry of that text.
    QStringList comboItems(int col, int row) const;
    void setComboItems(Block block, const QStringList& items);
    int comboIndex(int col, int row) const;
    void setComboIndex(int col, int row, int index);

    // Column widths in characters of the sheet's font (0 hides the column), row heights in
    // twips (0: the font's height).
    double colWidth(int col) const;
    void setColWidth(int col, double chars);
    bool isColHidden(int col) const { return colWidth(col) <= 0; }
    int rowHeight(int row) const;
    void setRowHeight(int row, int twips);
    int rowHeightTwips(int row) const;  // the height a row prints with
    // Kept with the row: it moves with the row when rows are inserted, deleted or sorted.
    RowKeep rowKeep(int row) const;
    void setRowKeep(int row, RowKeep keep);
    // The groups a row opens or ends when the printed sheet breaks into pages (a customer's
    // rows, an item's band): a group's heading row has the group's level, from 1 for the
    // outermost, and a row that ends groups (a total row) the level of the outermost it ends;
    // 0 for neither. A page that begins inside groups begins with their heading rows again,
    // outermost first, marked continued. Kept with the row, as its keep.
    int rowGroupHeading(int row) const;
    void setRowGroupHeading(int row, int level);
    int rowGroupEnd(int row) const;
    void setRowGroupEnd(int row, int level);
    // What a group's heading row prints in its empty first column when it heads a page that
    // goes on with what an earlier row began (an item's later band, whose item number stands
    // on its first band only): that row's name, marked continued. The sheet's own cell stays
    // empty. Kept with the row, as its keep.
    QString rowGroupName(int row) const;
    void setRowGroupName(int row, const QString& name);

    int frozenRows() const { return m_frozenRows; }
    void setFrozenRows(int rows);
    int frozenCols() const { return m_frozenCols; }
    void setFrozenCols(int cols);
    // Text too wide for its cell runs on over the empty cells to its right.
    bool overflow() const { return m_overflow; }
    // The column headings (row 0) in bold, on screen and printed.
    bool headingsBold() const { return m_headingsBold; }
    void setHeadingsBold(bool on);
    void setOverflow(bool on);

    // The font of the cells, on screen and printed.
    page::Font font() const { return m_font; }
    void setFont(const page::Font& font);

    // Stops the view updates while a program fills the sheet; switching it on again redraws.
    bool redraw() const { return m_redraw; }
    void setRedraw(bool on);
    // Switches it on again after a fill that changed only cell texts and the number of rows
    // (which the views are told of as they change): the cells are redrawn without the reset
    // of setRedraw(true), which makes the views lay out their rows and columns anew.
    void redrawTexts();

    // --- print ------------------------------------------------------------------------------
    SheetPrintSettings print;

    // The last column and row that hold data (0 when none).
    int lastDataCol() const;
    int lastDataRow() const;

    // The texts of the block as tab-separated lines, with the heading row and column when
    // headings is true (what the grid puts on the clipboard).
    QString copyText(Block block, bool headings) const;
    // The texts of another sheet into this one: cells (col, row) from 1,1 (0,0 with headings) to
    // the other's size, this sheet first given the other's column and row count.
    void copyCellsFrom(const SheetModel& other, bool headings);

    // --- the item model (0-based rows and columns of the cells) -----------------------------
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // A check cell was written, by the program or by the user.
    void checkChanged(int col, int row);
    // Widths, frozen rows, overflow or the font changed: the view lays out again.
    void layoutSettingsChanged();
    // A row got a height of its own (twips; 0 the font's).
    void rowHeightChanged(int row, int twips);

private:
    struct Style;
    struct Cell;
    struct Row;

    void requireCell(int col, int row, const char* what) const;
    const Cell* cellAt(int col, int row) const;
    Cell& cellRef(int col, int row);
    const Style* columnStyle(int col) const;
    template <typename Get>
    auto resolve(int col, int row, Get get) const;
    template <typename Apply>
    void applyStyle(Block block, Apply apply);
    void changed(int col, int row);
    void changedAll();
    Row makeRow() const;

    int m_cols = 0;
    std::vector<Row> m_rows;
    std::vector<QString> m_colHeadings;  // index col (1-based; 0 unused)
    std::vector<std::unique_ptr<Style>> m_colStyles;
    std::vector<double> m_colWidths;
    int m_frozenRows = 0;
    int m_frozenCols = 0;
    bool m_overflow = false;
    bool m_headingsBold = false;
    bool m_redraw = true;
    page::Font m_font{QStringLiteral("MS Sans Serif"), 8};
};

// Column letters of the headings: A .. Z, AA ...
QString columnLetters(int col);

}  // namespace grid
