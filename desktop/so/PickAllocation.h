#pragma once

#include <QList>
#include <QString>
#include <optional>

// How the pick ticket generation shares the picking list out among the lines of the orders it
// visits, first come, first served: each worksheet row taken names an item variant (row and
// column texts, either possibly "** All **") and the most that may be picked of it over the
// whole run. Kept in memory for the one run, so that runs on several workstations do not share
// it.
class PickAllocation {
public:
    static constexpr double kNoLimit = 10000000;
    static const QString kAll;  // "** All **"

    // One row of the picking list as the run works with it.
    struct WorkRow {
        QString item, row, col;
        double rest = 0;  // what later lines may still take; kNoLimit for "** All **"
        double generated = 0;
    };

    // The order line as the allocation reads it.
    struct Line {
        qint64 linenum = 0;
        QString itemno, rowtext, coltext;
        double qord = 0, qbord = 0, qremain = 0, scalefactor = 0;
    };

    // Takes a worksheet row when it is marked "X" and its quantity is "** All **" or a number
    // above 0; false when the row is not taken.
    bool addRow(const QString& mark, const QString& item, const QString& row, const QString& col,
                const QString& quantity);

    // A new order: its lines are matched on their own, even where a line number repeats one of
    // the order before.
    void startOrder();

    // The whole-number quantity picked for the line of an order of that kind (back orders pick
    // from qbord), taken off its work row; nullopt when the line gets nothing.
    std::optional<double> pick(const Line& line, bool backOrder = false);

    const QList<WorkRow>& rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }

private:
    int matchingRow(const Line& line) const;

    QList<WorkRow> m_rows;
    std::optional<qint64> m_lastLine;  // the line number of the last qualifying line
    int m_lastRow = -1;                // and its work row
};
