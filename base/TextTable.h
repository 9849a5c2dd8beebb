#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// A work table of text cells, the layouts' hidden sortable grid: rows of a fixed number of
// columns, appended one by one, read and written by (row, column) from 0, and a stable sort of
// a block of rows by a range of columns.
class TextTable {
public:
    explicit TextTable(int columns);

    int rowCount() const { return int(m_rows.size()); }
    int columnCount() const { return m_columns; }

    // Cuts the table to n rows or pads it with empty ones.
    void setRowCount(int n);
    // Appends an empty row; its index.
    int addRow();

    // A cell outside the table reads as empty text; writing one is ignored.
    QString text(int row, int column) const;
    void setText(int row, int column, const QString& text);

    // Sorts rows firstRow..lastRow ascending by columns firstColumn..lastColumn, the first
    // column first. Rows equal in all those columns keep their order.
    void sort(int firstRow, int lastRow, int firstColumn, int lastColumn);

    // The order of two cells: both reading as numbers by value, otherwise as text without
    // regard to case. Negative, zero or positive.
    static int compareCells(const QString& a, const QString& b);

private:
    int m_columns;
    QList<QStringList> m_rows;
};
