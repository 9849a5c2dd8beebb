#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>

#include "base/Connection.h"
#include "common/report/FilterTerm.h"

// What an open-order report selects, read from its criteria: the orders of one kind (sales or
// purchases) that are still open, their items, their numbers, a date bound, a salesperson, and
// the sort; and the one statement that reads their lines with every typed value bound.
namespace openorders {

enum class Kind { Sales, Purchase };

// Sales orders by their type: both, new orders only (ordtype 0), back orders only (1).
enum class OrderType { Both, New, Back };

// The order tables of a kind and how a line's open quantity and its detail entry read.
struct OrderSource {
    Kind kind;
    QString header;      // so, po
    QString lines;       // sodetail, podetail
    QString dateColumn;  // orddate (the shipping date), invdate (the order date)
    QString dateOperator;
    // A line's open quantity, as SQL over the two tables: on sales qord of a new order and
    // qbord of a back order, on purchases qord less qshp.
    QString openQuantity;
    // The order of an item's lines after the item number, before the line's own key.
    QString tieBreak;
    // The text after "*** Grand Total" and five blanks: this many equal signs.
    int grandRuleLength;
    // The grand total row printed bold across the sheet.
    bool grandBold;

    static const OrderSource& of(Kind kind);
};

struct Selection {
    Kind kind = Kind::Sales;
    OrderType orderType = OrderType::Both;
    // Items: all (neither set), a range of numbers as typed, or the filter rows' terms.
    std::optional<std::pair<QString, QString>> itemRange;
    QList<report::FilterRow> filterRows;
    report::FilterDescriptor filter;
    std::optional<std::pair<QString, QString>> orderRange;
    // The date the orders' date is compared with, by the kind's operator.
    std::optional<QDate> date;
    // A salesperson's code as typed; blanks alone select every salesperson.
    QString salesperson;
    // 0 item number, 1 name, 2 product line, 3 group, 4 and 5 the categories; any other: the
    // lines in the order the database gives.
    int sort = 0;
    bool detail = true;

    // The customers of the reports by customer: all (neither set), a range, or filter rows.
    std::optional<std::pair<QString, QString>> customerRange;
    QList<report::FilterRow> customerRows;
    std::optional<report::FilterDescriptor> customerFilter;
};

// The item columns of the filter rows and the sort list, on itemcopy: "Item No" to
// "Catagory2" with "Not Equal To".
report::FilterDescriptor itemFilter();
QStringList sortCaptions();

struct Statement {
    QString sql;
    QVariantList params;
};

// The open lines of the selection with the columns the sheets read: itemno, custno, orderno,
// orderdate, unit and the open quantity openqty. Only orders whose payflag is below 2 are read.
Statement openLinesStatement(const Selection& selection, Connection::Engine engine);

}  // namespace openorders
