#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "base/Money.h"
#include "ui/grid/Sheet.h"

// The matrix sheets: the quantities of row and column items (colours by sizes) in bands of C
// sheet columns. Per item a bold header row of its column texts per band, one row per row text
// and band (also where the row text has no quantity in that band), and a total row per band;
// the last band carries the line and item totals with dozens and amount in columns C + 3 to
// C + 5. Optionally an outer block per customer with its header and total rows. Every row's
// place is computed from the item's number of row texts, so building is linear in the records.
// Printed, a header row stays with the row under it, a total row with the row above it, a
// page that goes on with an item's later band names the item at its top, and the item number
// and row text columns lead every page of columns.
namespace openorders {

// One record of a cell, in sheet order: by customer (when blocks of customers are asked for),
// item, row text and column number. Several records of one cell add up.
struct MatrixRecord {
    QString customer;
    QString customerName;
    QString item;
    QString rowText;
    int column = 0;  // 1 to 30
    Money quantity;
    Money amount;
};

struct MatrixBandStyle {
    QString totalLabel = QStringLiteral("** Ord Tot");
    int totalColumn = 2;
    // Blocks of customers: a bold header row (number, name), a bold total row after the
    // customer's items and an empty row before each further customer and the grand total.
    bool customers = false;
    // One empty row between two items (without customer blocks).
    bool gapBetweenItems = true;
    // The last line of the sheet, the last item's totals and the grand totals print a zero
    // quantity as an empty cell.
    bool blankZeroOnLast = false;

    static MatrixBandStyle byItem();       // "*** Ord Tot" in column 1, zero blank at the end
    static MatrixBandStyle byItemBands();  // "** Ord Tot" in column 2
    static MatrixBandStyle byCustomer();   // "** Ord Tot", customer blocks
};

class MatrixBands {
public:
    static constexpr int kMaxColumns = 30;
    static constexpr int kStartRows = 40;

    // The column texts of an item, in column number order, read by its first row text.
    using ColumnTexts = std::function<QStringList(const QString& item, const QString& rowText)>;

    MatrixBands(grid::SheetModel& sheet, int bandWidth, MatrixBandStyle style,
                ColumnTexts columnTexts);

    // Empties the sheet to C + 5 columns and 40 rows and writes the records; no record leaves
    // it empty. Throws DbError beyond 30 columns or the 32-bit quantity range.
    void fill(const std::function<bool(MatrixRecord&)>& next);

    // C: the largest column number, lowered to the "Column:" box's number (its leading
    // digits); an empty box keeps the largest. nullopt when the box names 0 or no number.
    static std::optional<int> bandWidth(int largest, const QString& columnText);
    static const QString& rewriteNumberMessage();

    static QString customerTotalText(bool last);
    static QString grandTotalText();

private:
    struct Item;
    void writeItem(const Item& item, bool lastOfSheet);
    void writeCustomerTotal(bool last);
    void writeTotals(int row, Money quantity, Money amount, bool blankZero);
    int cellColumn(int column) const;
    int bandOf(int column) const;

    grid::SheetModel& m_sheet;
    int m_c;
    MatrixBandStyle m_style;
    ColumnTexts m_columnTexts;
    int m_row = 1;
    int m_lastRow = 0;
    Money m_customerQuantity, m_customerAmount;
    Money m_grandQuantity, m_grandAmount;
};

}  // namespace openorders
