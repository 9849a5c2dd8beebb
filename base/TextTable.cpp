/*
 * Each row is a list of exactly m_columns strings: addRow gives it that width, and setRowCount
 * grows the table through addRow. The cell accessors and the sort rely on this when they index a
 * row after checking or clamping against m_columns alone. Sorting moves whole rows, so cells
 * outside the key columns travel with their row.
 */
#include "base/TextTable.h"

#include <algorithm>
#include <optional>

namespace {

// A cell reads as a number when its trimmed text is one ("12", "-3", ".50", " 10.00 ").
std::optional<double> numberOf(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

}  // namespace

// At least one column, so a zero or negative count still gives a usable table.
TextTable::TextTable(int columns) : m_columns(std::max(columns, 1)) {}

void TextTable::setRowCount(int n) {
    n = std::max(n, 0);
    if (n < rowCount()) {
        m_rows.resize(n);
        return;
    }
    while (rowCount() < n)
        addRow();
}

int TextTable::addRow() {
    QStringList row;
    row.resize(m_columns);
    m_rows.append(std::move(row));
    return rowCount() - 1;
}

QString TextTable::text(int row, int column) const {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return {};
    return m_rows[row][column];
}

void TextTable::setText(int row, int column, const QString& text) {
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns)
        return;
    m_rows[row][column] = text;
}

// "9" sorts before "10" by value, but "10" before "1a" and "1a" before "9" as text, which makes a
// cycle. Text is compared untrimmed, so leading spaces count there.
int TextTable::compareCells(const QString& a, const QString& b) {
    const std::optional<double> x = numberOf(a);
    const std::optional<double> y = numberOf(b);
    if (x && y)
        return *x < *y ? -1 : (*y < *x ? 1 : 0);
    return QString::compare(a, b, Qt::CaseInsensitive);
}

void TextTable::sort(int firstRow, int lastRow, int firstColumn, int lastColumn) {
    firstRow = std::max(firstRow, 0);
    lastRow = std::min(lastRow, rowCount() - 1);
    firstColumn = std::max(firstColumn, 0);
    lastColumn = std::min(lastColumn, m_columns - 1);
    // An empty table ends here too, its lastRow clamped to -1.
    if (lastRow <= firstRow || lastColumn < firstColumn)
        return;
    // Mixed number and text cells need not order transitively, so the sort is a plain merge
    // of its own, which stays within the block and stable whatever the cells hold.
    const auto before = [&](const QStringList& a, const QStringList& b) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            if (const int d = compareCells(a[c], b[c]))
                return d < 0;
        }
        return false;
    };
    QList<QStringList> block(m_rows.begin() + firstRow, m_rows.begin() + lastRow + 1);
    QList<QStringList> merged(block.size());
    const qsizetype n = block.size();
    for (qsizetype width = 1; width < n; width *= 2) {
        for (qsizetype lo = 0; lo < n; lo += 2 * width) {
            // The clamps handle a short tail: with n = 5 and width = 2, lo = 4 gives mid = hi = 5,
            // and the lone row is just carried over.
            const qsizetype mid = std::min(lo + width, n);
            const qsizetype hi = std::min(lo + 2 * width, n);
            qsizetype i = lo, j = mid, k = lo;
            // The right run's row goes first only when strictly before the left's; a tie takes the
            // left, which keeps the sort stable.
            while (i < mid && j < hi)
                merged[k++] =
                    before(block[j], block[i]) ? std::move(block[j++]) : std::move(block[i++]);
            while (i < mid)
                merged[k++] = std::move(block[i++]);
            while (j < hi)
                merged[k++] = std::move(block[j++]);
        }
        block.swap(merged);
    }
    std::move(block.begin(), block.end(), m_rows.begin() + firstRow);
}
