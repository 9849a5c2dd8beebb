#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "base/Connection.h"
#include "base/Money.h"
#include "base/Recordset.h"

namespace grid {
class SheetModel;
}
namespace report {
class ReportReader;
}

// The cross-tab of document lines by a row key and a column key (a period of the document
// date, or a code), each cell the summed amount or quantity, with row and column totals: one
// grouped query, pivoted here, into a sheet. The sales and the purchase programs are two kinds.
namespace crosstab {

enum class Kind { Sales, Purchases };
enum class RowKey { Item, Group, Master, Salesman };
enum class ColumnKey { Month, Quarter, Year, State, Master, Item, Salesman };
enum class Measure { Amount, Quantity };
// Sales Only / Credit Only / Sales+Credit (purchases: Purchase, Debit, both).
enum class DocumentTypes { Sales, Credit, Both };
enum class PaidState { Paid, Unpaid, Both };

// What a kind reads and offers.
struct KindTable {
    QString documents;   // soinv, poinv
    QString lines;       // soinvdetail, poinvdetail
    QString master;      // customer, vendor
    QString creditType;  // C/M, D/M
    bool paidFrame = false;
    QList<RowKey> rowKeys;
    QList<ColumnKey> columnKeys;
};
const KindTable& kindTable(Kind kind);

struct Selection {
    Kind kind = Kind::Sales;
    Measure measure = Measure::Amount;
    QDate from;
    QDate to;
    DocumentTypes types = DocumentTypes::Both;
    PaidState paid = PaidState::Both;
    RowKey row = RowKey::Item;
    ColumnKey column = ColumnKey::Month;
    // Terms on itemcopy and on the master table, each after " AND ".
    QString itemWhere;
    QVariantList itemParams;
    QString masterWhere;
    QVariantList masterParams;
};

struct GroupedQuery {
    QString sql;
    QVariantList params;
};
// The grouped query: one row per row key and column key with the summed measure (rowkey,
// colkey, total); the period keys written in the engine's own words, the same on both.
GroupedQuery groupedQuery(const Selection& selection, Connection::Engine engine);

// The pivot: rows and columns sorted ascending (a Null key an empty one, first), cells absent
// where no line falls.
struct Pivot {
    QStringList rows;
    QStringList columns;
    QList<QList<std::optional<Money>>> cells;  // [row][column]
};
Pivot readPivot(report::ReportReader& reader, const Selection& selection);

// The month of a date column as the cross-tab heads it ("2024/03 MO"), in the engine's words,
// for other reports that group by month.
QString monthKey(const QString& dateColumn, Connection::Engine engine);
// The pivot of any grouped result with the columns rowkey, colkey and total.
Pivot pivotRows(Recordset& rows);

// The widths of the first column and of the others as typed in the form's two boxes; nullopt
// when either holds no number.
struct Widths {
    double first = 12;
    double other = 8;
};
std::optional<Widths> readWidths(const QString& first, const QString& other);

// The sheet: a heading row, the data rows, "Row Total" last, the "Col Total" row, at least 40
// rows and four to spare; with names, a name column after the key and the rows sorted by it.
// The widths are the least a column takes: one whose texts need more is widened to them.
// Printed, the "Col Total" row stays with the last data row, and the key (with its name) leads
// every page of columns.
// Names: by row key, without regard to case; a key without a name gets an empty one.
// The sheet with names holds at most kMaxNamedColumns column keys: a pivot with more stops the
// build (std::runtime_error with namedColumnsMessage()) before the sheet is touched, so that
// nothing is printed.
struct Names {
    bool on = false;
    QHash<QString, QString> byKey;
};
inline constexpr int kMaxNamedColumns = 100;
QString namedColumnsMessage();
void fillSheet(grid::SheetModel& sheet, const Pivot& pivot, Measure measure, const Widths& widths,
               const Names& names = {});

// The names of the row keys from their master table: item, customer, employee or vendor.
Names loadNames(report::ReportReader& reader, Kind kind, RowKey row);

}  // namespace crosstab
