#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>
#include <optional>

#include "base/Money.h"
#include "base/Recordset.h"

class DirectTable;

namespace flow {
class Steps;
}

// The size-column lines of the matrix invoice and the matrix picking sheet: consecutive detail
// rows of one item and one colour make one line, each row's quantity in the print column of its
// size.
namespace matrix {

inline constexpr int kSizeColumns = 13;

// The print column of each size name, from prtColPosition read once: the first row of a name
// counts, names compared without regard to case.
class SizePositions {
public:
    // The table by autonum; one query.
    static SizePositions read(DirectTable& db);

    // The first row of a name wins.
    void add(const QString& sizeName, const QVariant& colPos);
    // The column of a size (a Null size is the empty name), rounded half to even; nullopt when
    // the size has no row or its ColPos is empty or no number.
    std::optional<int> find(const QVariant& size) const;

private:
    // nullopt: the row's ColPos is no whole number.
    QHash<QString, std::optional<int>> m_columns;
};

struct SizeRules {
    QString quantityColumn = QStringLiteral("qshp");
    // "Show Ship Qty > 0 Only": only a line holding a quantity other than 0 prints.
    bool nonZeroOnly = false;
    // Whether a line without a filled size cell prints (the picking sheet prints every line).
    bool printUnfilled = false;
};

// One line: the style, colour, description and price of its first row, the 13 size cells, the
// quantity and whether it prints.
struct SizeLine {
    QVariant style;
    QVariant colour;
    QVariant description;
    QVariant price;
    std::array<QString, kSizeColumns> cells;
    qint32 quantity = 0;
    bool print = false;
    // A row that makes a line of its own: a non-matrix item, or a row whose size has no column.
    bool ownLine = false;

    // The 19 cells: style, colour, description, the sizes, quantity, price and amount
    // ("###,###.00", the amount quantity times price in Money). A Null description or price
    // fails.
    QStringList tableCells() const;
};

class SizeColumnRows {
public:
    SizeColumnRows(const SizePositions& positions, SizeRules rules);

    // The line that starts at the current row; rows then stands at the row after it. Every
    // row is taken: a non-matrix row ("nm", whatever its size), a row whose size has no column
    // and a row without item or colour each make a line of their own with empty size cells and
    // their quantity. Placing a quantity is a step of the run: a column outside 0 to 13 or a
    // quantity that is no number fails it, and the row's quantity is then not placed. Column 0
    // holds a quantity that is neither printed nor counted.
    SizeLine next(Recordset& rows, flow::Steps& steps) const;

private:
    const SizePositions& m_positions;
    SizeRules m_rules;
};

}  // namespace matrix
