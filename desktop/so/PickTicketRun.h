#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>
#include <functional>
#include <optional>

#include "base/Recordset.h"
#include "desktop/so/PickAllocation.h"

class clsServer;

// The pick ticket generation without its window: the choice of orders from the criteria of the
// picking list form, and the batch of tickets made from them by the picking list's allocation,
// in the header and line record sets the batch posting takes.
namespace pickrun {

// A condition of a statement with its values ("?" placeholders).
struct Condition {
    QString text;
    QVariantList params;
    bool isEmpty() const { return text.isEmpty(); }
};

// One customer condition of "Filter By": connector "where" or "and", the field and operator by
// their positions in the form's lists (fields "Customer No" to "Custom Field2", operators
// "Begin With", "Equals", "Between"). A field or operator out of range gives no condition.
Condition buildCustomerFilter(const QString& connector, int field, int op, const QString& value1,
                              const QString& value2);

struct Criteria {
    enum class Customers { All, Range, Filter };
    struct Filter {
        int field = -1;
        int op = -1;
        QString value1, value2;
        bool complete() const { return field >= 0 && op >= 0 && !value1.trimmed().isEmpty(); }
    };
    Customers customers = Customers::All;
    QString customerFrom, customerTo;
    Filter filter[2];
    bool orderRange = false;
    QString orderFrom, orderTo;
    std::optional<QDate> shipLimit;   // "<=": orders shipping on or before it
    int sort = 0;                     // position in the sort list, "NONE" to "Shipping Date"
    bool orderShipDate = false;       // the ticket ships on its order's shipping date
    std::optional<QDate> cancelDate;  // written into every ticket and line when given
};

// The conditions and order of the order query, after "FROM so INNER JOIN customer ON ...":
// open orders only (payflag below 3).
Condition orderSelection(const Criteria& criteria);

// The batch a run made: one header row per ticket (provisional numbers, in the order of the
// orders), the ticket lines carrying their ticket's number.
struct Batch {
    Recordset headers;
    Recordset lines;
    int tickets = 0;
};

struct Hooks {
    // An open ticket with lines exists for the order: true generates another one.
    std::function<bool(const QString& order, const QString& ticket, const QDate& shipDate)>
        anotherTicket;
    // The order being visited.
    std::function<void(const QString& order)> visiting;
    // A ticket was built: the count of tickets built so far.
    std::function<void(int tickets)> ticketBuilt;
};

// Visits the chosen orders in the chosen order and builds their tickets; throws a
// std::exception with the database's text when a read fails.
Batch build(clsServer& server, const Criteria& criteria, PickAllocation& allocation,
            const QString& userId, const Hooks& hooks = {});

}  // namespace pickrun
