#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>

#include "base/Connection.h"
#include "common/report/FilterTerm.h"
#include "reports/common/OpenOrders/OpenOrderSelection.h"

// What the order and shipping status report reads: the open quantities of each customer's open
// sales orders and what the invoices shipped, per customer, order and invoice, as one stream.
namespace shipstatus {

struct StatusSelection {
    StatusSelection();

    // Items, the order number range and the salesperson, as the open-order criteria read them.
    openorders::Selection orders;
    // Customers: all (neither set), a number range as typed, or filter rows over customer.
    std::optional<std::pair<QString, QString>> customerRange;
    QList<report::FilterRow> customerRows;
    report::FilterDescriptor customerFilter;
    bool allCustomers = true;
    // Limits only the shipped lines.
    std::optional<std::pair<QDate, QDate>> invoiceDates;
    // Limits both: the open orders dated in it, and the lines shipped from those orders.
    std::optional<std::pair<QDate, QDate>> orderDates;
};

// The customer fields of the filter rows: the twelve of customer, "Begin With", "Equals" and
// "Between".
report::FilterDescriptor customerFilter();

struct Statement {
    QString sql;
    QVariantList params;
};

// The stream's columns: custno, orderno, kind (0 an open order, 1 an invoice of an order),
// invno (empty for an open order), qty, amount, and the customer's uname and uid (Null when the
// customer is not on file). One row per customer and open order (the open quantity and its
// value at the lines' prices) and one per customer, order and invoice (what shipped and its
// extended amount), ordered by customer, order, kind and invoice. Every value is bound.
Statement statusStatement(const StatusSelection& selection, Connection::Engine engine);

}  // namespace shipstatus
