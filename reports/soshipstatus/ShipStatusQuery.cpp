#include "reports/soshipstatus/ShipStatusQuery.h"

#include "common/ItemCopyRows.h"
#include "common/report/FieldCatalogues.h"

namespace shipstatus {

StatusSelection::StatusSelection() : customerFilter(shipstatus::customerFilter()) {}

report::FilterDescriptor customerFilter() {
    return report::catalogue::profitCustomers();
}

namespace {

// The conditions both halves share, on the lines' item column and the header's columns.
void appendShared(const StatusSelection& s, const QString& itemColumn, QString& sql,
                  QVariantList& params, Connection::Engine engine) {
    const openorders::Selection& o = s.orders;
    if (o.itemRange) {
        sql += QStringLiteral(" AND %1 BETWEEN ? AND ?").arg(itemColumn);
        params << o.itemRange->first << o.itemRange->second;
    }
    if (!o.filterRows.isEmpty()) {
        QString terms;
        for (const report::FilterRow& row : o.filterRows)
            if (const std::optional<report::FilterTerm> term =
                    report::FilterTerm::of(o.filter, row, engine))
                term->appendTo(terms, params);
        // The filter rows test the item's chosen copy row.
        sql +=
            QStringLiteral(" AND %1 IN (SELECT itemcopy.uid FROM itemcopy WHERE ").arg(itemColumn) +
            itemcopyrows::isChosen() + terms + u')';
    }
    if (s.customerRange) {
        sql += QStringLiteral(" AND customer.uid BETWEEN ? AND ?");
        params << s.customerRange->first << s.customerRange->second;
    }
    for (const report::FilterRow& row : s.customerRows)
        if (const std::optional<report::FilterTerm> term =
                report::FilterTerm::of(s.customerFilter, row, engine))
            term->appendTo(sql, params);
}

}  // namespace

Statement statusStatement(const StatusSelection& s, Connection::Engine engine) {
    const openorders::Selection& o = s.orders;
    const bool salesperson = !o.salesperson.trimmed().isEmpty();
    Statement st;

    QString open = QStringLiteral(
        "SELECT so.custno AS custno, so.invno AS orderno, 0 AS kind, '' AS invno, "
        "SUM(sodetail.qremain) AS qty, SUM(sodetail.qremain * sodetail.unit) AS amount "
        "FROM so JOIN sodetail ON sodetail.invno = so.invno");
    if (!s.allCustomers)
        open += QStringLiteral(" JOIN customer ON customer.uid = so.custno");
    open += QStringLiteral(" WHERE so.payflag < 2");
    if (s.orderDates) {
        open += QStringLiteral(" AND so.invdate BETWEEN ? AND ?");
        st.params << s.orderDates->first << s.orderDates->second;
    }
    appendShared(s, QStringLiteral("sodetail.itemno"), open, st.params, engine);
    if (o.orderRange) {
        open += QStringLiteral(" AND so.invno BETWEEN ? AND ?");
        st.params << o.orderRange->first << o.orderRange->second;
    }
    if (salesperson) {
        open += QStringLiteral(" AND so.salesman = ?");
        st.params << o.salesperson;
    }
    open += QStringLiteral(" GROUP BY so.custno, so.invno");

    QString shipped = QStringLiteral(
        "SELECT soinv.custno AS custno, COALESCE(soinv.sono, '') AS orderno, 1 AS kind, "
        "soinvdetail.invno AS invno, SUM(soinvdetail.qshp) AS qty, "
        "SUM(soinvdetail.extended) AS amount FROM ");
    // With an order-date range, the invoices of the orders dated in it that are still open:
    // reached from those orders (one each, by key), so that the invoices are sought by their
    // order's number rather than all read. On SQLite a cross join keeps that order of the
    // tables and the index is named: with the dates bound its planner would otherwise read
    // every invoice, in customer order or into an index of its own.
    if (!s.orderDates)
        shipped += QStringLiteral("soinv");
    else if (engine == Connection::Engine::Sqlite)
        shipped += QStringLiteral("so CROSS JOIN soinv INDEXED BY soinv_sonoidx");
    else
        shipped += QStringLiteral("so CROSS JOIN soinv");
    shipped += QStringLiteral(" JOIN soinvdetail ON soinvdetail.invno = soinv.invno");
    if (!s.allCustomers)
        shipped += QStringLiteral(" JOIN customer ON customer.uid = soinv.custno");
    shipped += QStringLiteral(" WHERE 1 = 1");
    if (s.orderDates) {
        shipped += QStringLiteral(
            " AND soinv.sono = so.invno AND so.invdate BETWEEN ? AND ? AND so.payflag < 2");
        st.params << s.orderDates->first << s.orderDates->second;
    }
    appendShared(s, QStringLiteral("soinvdetail.itemno"), shipped, st.params, engine);
    if (o.orderRange) {
        shipped += QStringLiteral(" AND soinv.sono BETWEEN ? AND ?");
        st.params << o.orderRange->first << o.orderRange->second;
    }
    if (s.invoiceDates) {
        shipped += QStringLiteral(" AND soinv.invdate BETWEEN ? AND ?");
        st.params << s.invoiceDates->first << s.invoiceDates->second;
    }
    if (salesperson) {
        shipped += QStringLiteral(" AND soinv.salesman = ?");
        st.params << o.salesperson;
    }
    shipped += QStringLiteral(" GROUP BY soinv.custno, soinv.sono, soinvdetail.invno");

    // The name by a join on the grouped rows, so that the walk needs no look-up of its own.
    st.sql = QStringLiteral(
                 "SELECT u.custno, u.orderno, u.kind, u.invno, u.qty, u.amount, "
                 "customer.uname AS custname, customer.uid AS custuid FROM (%1 UNION ALL %2) u "
                 "LEFT JOIN customer ON customer.uid = u.custno "
                 "ORDER BY u.custno%3, u.orderno%3, u.kind, u.invno%3")
                 .arg(open, shipped,
                      // The keys in the order the walk compares them, on both engines: letter
                      // case aside (a literal column of a union would be binary on SQLite).
                      engine == Connection::Engine::Sqlite ? QStringLiteral(" COLLATE NOCASE")
                                                           : QString());
    return st;
}

}  // namespace shipstatus
