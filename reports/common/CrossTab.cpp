/*
 * Sums document lines by two keys in SQL, pivots the result into a full grid of optional values
 * and lays that out on a sheet with totals. readPivot joins the first two steps, while pivotRows
 * also takes a grouped result made elsewhere. The SQL uses fixed aliases, d for documents and l
 * for lines, and the master table under its own name, so criteria text must use that name. Period
 * keys put the year first, which makes their text order the date order. Names are keyed in upper
 * case by loadNames, and fillSheet looks them up the same way.
 */
#include "reports/common/CrossTab.h"

#include <QHash>
#include <algorithm>
#include <stdexcept>

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "common/ItemCopyRows.h"
#include "common/Module1.h"
#include "common/report/ReportReader.h"
#include "ui/grid/Sheet.h"
#include "ui/grid/SheetPrint.h"

namespace crosstab {

// Both tables are static, so the returned reference stays valid for the rest of the program. The
// initialisers are positional and must follow the field order of KindTable.
const KindTable& kindTable(Kind kind) {
    static const KindTable sales{
        "soinv",
        "soinvdetail",
        "customer",
        "C/M",
        true,
        {RowKey::Item, RowKey::Group, RowKey::Master, RowKey::Salesman},
        {ColumnKey::Month, ColumnKey::Quarter, ColumnKey::Year, ColumnKey::State, ColumnKey::Master,
         ColumnKey::Item, ColumnKey::Salesman}};
    static const KindTable purchases{"poinv",
                                     "poinvdetail",
                                     "vendor",
                                     "D/M",
                                     false,
                                     {RowKey::Item, RowKey::Group, RowKey::Master},
                                     {ColumnKey::Month, ColumnKey::Quarter, ColumnKey::Year}};
    return kind == Kind::Sales ? sales : purchases;
}

namespace {

// A period of the document date as its heading: "2024/03 MO", "2024/1 QTR", "2024 YR".
QString periodKey(ColumnKey key, Connection::Engine engine) {
    const bool lite = engine == Connection::Engine::Sqlite;
    switch (key) {
        case ColumnKey::Month:
            return monthKey(QStringLiteral("d.invdate"), engine);
        case ColumnKey::Quarter:
            // Integer division turns the month into a quarter: March gives (3 + 2) / 3 = 1, April
            // (4 + 2) / 3 = 2, December 14 / 3 = 4. The cast is needed because strftime returns
            // text such as '03'.
            return lite ? QStringLiteral(
                              "strftime('%Y', d.invdate) || '/' || "
                              "((CAST(strftime('%m', d.invdate) AS INTEGER) + 2) / 3) "
                              "|| ' QTR'")
                        : QStringLiteral("to_char(d.invdate, 'YYYY/Q') || ' QTR'");
        case ColumnKey::Year:
            return lite ? QStringLiteral("strftime('%Y', d.invdate) || ' YR'")
                        : QStringLiteral("to_char(d.invdate, 'YYYY') || ' YR'");
        default:
            return {};
    }
}

// The group name of a line's item: its chosen copy row's, one for all its cells.
QString groupName() {
    return itemcopyrows::column(QStringLiteral("l.itemno"), QStringLiteral("style"));
}

QString rowExpression(const Selection& s) {
    switch (s.row) {
        case RowKey::Item:
            return QStringLiteral("l.itemno");
        case RowKey::Group:
            return groupName();
        case RowKey::Master:
            return kindTable(s.kind).master + QStringLiteral(".uid");
        case RowKey::Salesman:
            return QStringLiteral("d.salesman");
    }
    return {};
}

// The code keys are handled here and the rest fall to periodKey, which returns an empty string for
// a key that is no period. A new code key therefore needs its own case, or the SELECT list gets an
// empty expression.
QString columnExpression(const Selection& s, Connection::Engine engine) {
    switch (s.column) {
        case ColumnKey::State:
            return kindTable(s.kind).master + QStringLiteral(".st");
        case ColumnKey::Master:
            return kindTable(s.kind).master + QStringLiteral(".uid");
        case ColumnKey::Item:
            return QStringLiteral("l.itemno");
        case ColumnKey::Salesman:
            return QStringLiteral("d.salesman");
        default:
            return periodKey(s.column, engine);
    }
}

// Keys ascending without regard to case, as the engines compare text; a Null key first.
void sortKeys(QStringList& keys) {
    std::sort(keys.begin(), keys.end(), [](const QString& a, const QString& b) {
        // Keys that differ only in case are separate keys in the pivot; the second comparison
        // gives them a fixed order, "AB" before "ab", instead of leaving it to the sort.
        if (const int c = a.compare(b, Qt::CaseInsensitive))
            return c < 0;
        return a.compare(b, Qt::CaseSensitive) < 0;
    });
}

}  // namespace

// The placeholders are positional, so each term and its values are appended together in one order:
// the dates, the document type, the item criteria, the master criteria. Moving a term without its
// values binds them to the wrong question marks. The inner joins leave out a line whose document
// has no matching master row.
GroupedQuery groupedQuery(const Selection& s, Connection::Engine engine) {
    const KindTable& k = kindTable(s.kind);
    // Each line's amount as a currency value: four decimals.
    const QString measure = s.measure == Measure::Amount
                                ? QStringLiteral("ROUND(CAST(l.unit * l.qshp AS NUMERIC), 4)")
                                : QStringLiteral("ROUND(CAST(l.qshp AS NUMERIC), 4)");
    // All six texts go in through one arg call, which substitutes in a single pass; chained calls
    // would also replace a %1 that happened to stand inside an inserted expression.
    QString sql = QStringLiteral(
                      "SELECT %1 AS rowkey, %2 AS colkey, SUM(%3) AS total FROM %4 d "
                      "INNER JOIN %5 l ON l.invno = d.invno INNER JOIN %6 ON d.custno "
                      "= %6.uid WHERE d.invdate BETWEEN ? AND ?")
                      .arg(rowExpression(s), columnExpression(s, engine), measure, k.documents,
                           k.lines, k.master);
    QVariantList params{s.from, s.to};
    // Both adds no term, so documents of every type count, including types other than the two
    // named here.
    if (s.types == DocumentTypes::Sales) {
        sql += QStringLiteral(" AND d.type = ?");
        params.append(QStringLiteral("INV"));
    } else if (s.types == DocumentTypes::Credit) {
        sql += QStringLiteral(" AND d.type = ?");
        params.append(k.creditType);
    }
    // A line counts only with an item copy row, once, and the item criteria test its item's
    // chosen row.
    sql += QStringLiteral(" AND ") + itemcopyrows::exists(QStringLiteral("l.itemno"), s.itemWhere);
    params += s.itemParams;
    sql += s.masterWhere;
    params += s.masterParams;
    // Paid includes a negative balance. A Null balance meets neither test and so appears only
    // under Both. For a kind without the paid frame the setting is ignored.
    if (k.paidFrame && s.paid == PaidState::Paid)
        sql += QStringLiteral(" AND d.balance <= 0");
    else if (k.paidFrame && s.paid == PaidState::Unpaid)
        sql += QStringLiteral(" AND d.balance > 0");
    // The numbers stand for the first two selected columns, which saves repeating the key
    // expressions.
    sql += QStringLiteral(" GROUP BY 1, 2");
    return {sql, params};
}

QString monthKey(const QString& dateColumn, Connection::Engine engine) {
    if (engine == Connection::Engine::Sqlite)
        return QStringLiteral("strftime('%Y/%m', ") + dateColumn + QStringLiteral(") || ' MO'");
    return QStringLiteral("to_char(") + dateColumn + QStringLiteral(", 'YYYY/MM') || ' MO'");
}

Pivot readPivot(report::ReportReader& reader, const Selection& s) {
    const GroupedQuery q = groupedQuery(s, reader.connection().engine());
    Recordset rs = reader.query(q.sql, q.params);
    return pivotRows(rs);
}

// Works in two passes, because a key's position is known only after all keys have been seen and
// sorted: the first collects the entries and distinct keys, the second places the values. The
// result must have the columns rowkey, colkey and total.
Pivot pivotRows(Recordset& rs) {
    struct Entry {
        QString row;
        QString column;
        std::optional<Money> value;
    };
    QList<Entry> entries;
    QHash<QString, int> rowIndex;
    QHash<QString, int> columnIndex;
    Pivot p;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        Entry e{Module1::nullToEmpty(rs.value(u"rowkey")),
                Module1::nullToEmpty(rs.value(u"colkey")), std::nullopt};
        const QVariant total = rs.value(u"total");
        // A Null total still brings its row and column keys into the pivot but leaves the cell
        // absent, which is different from a sum of zero.
        if (!total.isNull())
            e.value = FieldValue::toMoney(total);
        if (!rowIndex.contains(e.row)) {
            // The 0 only marks the key as seen; the real index is filled in after sorting.
            rowIndex.insert(e.row, 0);
            p.rows.append(e.row);
        }
        if (!columnIndex.contains(e.column)) {
            columnIndex.insert(e.column, 0);
            p.columns.append(e.column);
        }
        entries.append(e);
    }
    sortKeys(p.rows);
    sortKeys(p.columns);
    for (int i = 0; i < p.rows.size(); ++i)
        rowIndex[p.rows.at(i)] = i;
    for (int i = 0; i < p.columns.size(); ++i)
        columnIndex[p.columns.at(i)] = i;
    p.cells = QList<QList<std::optional<Money>>>(p.rows.size(),
                                                 QList<std::optional<Money>>(p.columns.size()));
    for (const Entry& e : entries) {
        std::optional<Money>& cell = p.cells[rowIndex.value(e.row)][columnIndex.value(e.column)];
        // Adds rather than assigns, since a Null key and an empty one are two groups in SQL but
        // one key here: sums of 5 and 3 under them give a cell of 8.
        if (e.value)
            cell = cell.value_or(Money()) + *e.value;
    }
    return p;
}

std::optional<Widths> readWidths(const QString& first, const QString& other) {
    bool ok1 = false;
    bool ok2 = false;
    const Widths w{first.trimmed().toDouble(&ok1), other.trimmed().toDouble(&ok2)};
    if (!ok1 || !ok2)
        return std::nullopt;
    return w;
}

// For the group key the result is a default Names with on false, so fillSheet leaves out the name
// column.
Names loadNames(report::ReportReader& reader, Kind kind, RowKey row) {
    QString table;
    switch (row) {
        case RowKey::Item:
            table = QStringLiteral("item");
            break;
        case RowKey::Master:
            table = kindTable(kind).master;
            break;
        case RowKey::Salesman:
            table = QStringLiteral("employee");
            break;
        case RowKey::Group:
            return {};
    }
    Names names;
    names.on = true;
    // MIN with GROUP BY yields one name per uid even where the table holds several rows for it.
    Recordset rs = reader.query(
        QStringLiteral("SELECT uid, MIN(uname) AS uname FROM %1 GROUP BY uid").arg(table));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names.byKey.insert(Module1::nullToEmpty(rs.value(u"uid")).toUpper(),
                           Module1::nullToEmpty(rs.value(u"uname")));
    return names;
}

QString namedColumnsMessage() {
    return QStringLiteral(
               "The report with names holds at most %1 columns: choose a shorter period or fewer "
               "columns, or print without names.")
        .arg(kMaxNamedColumns);
}

// Row 1 holds the headings, so pivot row i goes to sheet row i + 2 and the totals to row m + 2.
// With names on and 4 column keys, the values take columns 3 to 6 and the row total column 7;
// without names, 2 to 5 and 6.
void fillSheet(grid::SheetModel& sheet, const Pivot& p, Measure measure, const Widths& widths,
               const Names& names) {
    if (names.on && p.columns.size() > kMaxNamedColumns)
        throw std::runtime_error(namedColumnsMessage().toStdString());
    const bool amount = measure == Measure::Amount;
    const QStringView cellMask = amount ? u"###,###.00" : u"###,###0";
    const QStringView totalMask = amount ? u"###,###.00" : u"###,##0";
    const auto text = [](Money v, QStringView mask) { return NumberFormat::format(v, mask); };
    const int first = names.on ? 3 : 2;  // the first value column
    const int m = int(p.rows.size());
    const int last = first + int(p.columns.size());
    sheet.setMaxRows(0);
    sheet.setMaxCols(0);
    // With 50 data rows this gives 56 sheet rows, the totals standing in row 52; up to 34 data
    // rows the minimum of 40 holds.
    sheet.setMaxRows(qMax(40, m + 6));
    sheet.setMaxCols(last);
    // The rows' keys (item, customer or vendor numbers) are codes, whatever their digits.
    sheet.setKind(grid::Block::columns(1, 1), grid::CellKind::Code);
    for (int k = 0; k < p.columns.size(); ++k)
        sheet.setText(first + k, 1, p.columns.at(k));
    sheet.setText(last, 1, QStringLiteral("Row Total"));

    // Rows by name with names, else by key.
    QList<int> order(m);
    for (int i = 0; i < m; ++i)
        order[i] = i;
    const auto nameOf = [&](int i) { return names.byKey.value(p.rows.at(i).toUpper()); };
    if (names.on)
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            return nameOf(a).compare(nameOf(b), Qt::CaseInsensitive) < 0;
        });

    QList<Money> columnTotals(p.columns.size());
    Money grand;
    for (int i = 0; i < m; ++i) {
        const int at = order.at(i);
        const int r = i + 2;
        sheet.setText(1, r, p.rows.at(at));
        if (names.on)
            sheet.setText(2, r, nameOf(at));
        Money rowTotal;
        for (int k = 0; k < p.columns.size(); ++k) {
            const std::optional<Money>& v = p.cells.at(at).at(k);
            // An absent cell stays blank and adds nothing; a sum of zero is present and goes
            // through the mask like other values.
            if (!v)
                continue;
            sheet.setText(first + k, r, text(*v, cellMask));
            // Totals add the Money values and not the formatted texts, so a printed total can
            // differ in its last digit from the sum of the printed cells.
            rowTotal += *v;
            columnTotals[k] += *v;
        }
        sheet.setText(last, r, text(rowTotal, totalMask));
        grand += rowTotal;
    }
    const int totals = m + 2;
    sheet.setText(1, totals, QStringLiteral("Col Total"));
    for (int k = 0; k < p.columns.size(); ++k)
        sheet.setText(first + k, totals, text(columnTotals.at(k), totalMask));
    sheet.setText(last, totals, text(grand, totalMask));
    // Printed, the column totals stay on the page of the last rows they add up.
    sheet.setRowKeep(totals, grid::RowKeep::WithPrevious);

    // Starts at the first value column and at row 1, so the headings line up with their figures
    // while the key and name columns keep their own alignment.
    sheet.setAlign(grid::Block{first, 1, last, sheet.maxRows()}, grid::CellAlign::Right);
    sheet.setColWidth(1, widths.first);
    if (names.on)
        sheet.setColWidth(2, widths.first + 10);
    for (int c = first; c <= last; ++c)
        sheet.setColWidth(c, widths.other);
    // The form's widths are the least: a column whose heading or figure would print cut (or as
    // "#" marks) is widened to it.
    grid::ColumnFit fit(sheet);
    // Runs after the texts and starting widths are set, as it measures both, headings and totals
    // row included. Starting from the current width means a column can grow here but not shrink.
    for (int c = 1; c <= last; ++c) {
        double needed = sheet.colWidth(c);
        for (int r = 1; r <= totals; ++r)
            needed = qMax(needed, fit.width(sheet.text(c, r), sheet.bold(c, r)));
        sheet.setColWidth(c, needed);
    }
    sheet.setFrozenCols(1);
    // A sheet of more periods than a page holds prints the row's key (and its name) on every
    // page of its columns.
    sheet.print.keyCols = first - 1;
}

}  // namespace crosstab
