#include "reports/common/OpenOrders/OpenOrderSelection.h"

#include "common/ItemCopyRows.h"

namespace openorders {

const OrderSource& OrderSource::of(Kind kind) {
    static const OrderSource sales{
        Kind::Sales,
        QStringLiteral("so"),
        QStringLiteral("sodetail"),
        QStringLiteral("orddate"),
        QStringLiteral("<="),
        QStringLiteral("CASE WHEN so.ordtype = 0 THEN COALESCE(sodetail.qord, 0) ELSE "
                       "COALESCE(sodetail.qbord, 0) END"),
        QStringLiteral("so.orddate DESC, so.custno"),
        158,
        false};
    static const OrderSource purchases{
        Kind::Purchase,
        QStringLiteral("po"),
        QStringLiteral("podetail"),
        QStringLiteral("invdate"),
        QStringLiteral(">="),
        QStringLiteral("COALESCE(podetail.qord, 0) - COALESCE(podetail.qshp, 0)"),
        QStringLiteral("po.custno, po.invdate"),
        149,
        true};
    return kind == Kind::Sales ? sales : purchases;
}

report::FilterDescriptor itemFilter() {
    report::FilterDescriptor d;
    const QString q = QStringLiteral("itemcopy.");
    d.fields = {
        {QStringLiteral("Item No"), q + QStringLiteral("uid")},
        {QStringLiteral("Item Name"), q + QStringLiteral("uname")},
        {QStringLiteral("Product Line"), q + QStringLiteral("pline")},
        {QStringLiteral("Group Name"), q + QStringLiteral("style")},
        {QStringLiteral("Catagory1"), q + QStringLiteral("custom1")},
        {QStringLiteral("Catagory2"), q + QStringLiteral("custom2")},
    };
    d.conditions.append(report::FilterCondition::NotEqual);
    return d;
}

QStringList sortCaptions() {
    return itemFilter().fieldCaptions();
}

namespace {

// The sort column of each sort entry, before the tie-breaks.
const char* const kSortColumns[] = {"itemcopy.uid",   "itemcopy.uname",   "itemcopy.pline",
                                    "itemcopy.style", "itemcopy.custom1", "itemcopy.custom2"};

}  // namespace

Statement openLinesStatement(const Selection& s, Connection::Engine engine) {
    const OrderSource& src = OrderSource::of(s.kind);
    const QString h = src.header, l = src.lines;
    // A line joins its item's one chosen copy row, whichever cell it is in: it is read once.
    Statement st;
    st.sql = QStringLiteral(
                 "SELECT %2.itemno AS itemno, %1.custno AS custno, %1.invno AS orderno, "
                 "%1.%3 AS orderdate, COALESCE(%2.unit, 0) AS unit, %4 AS openqty "
                 "FROM %1 JOIN %2 ON %2.invno = %1.invno")
                 .arg(h, l, src.dateColumn, src.openQuantity) +
             itemcopyrows::join(l + QStringLiteral(".itemno")) +
             QStringLiteral(" WHERE %1.payflag < 2").arg(h);
    // The lines of an item range come from their item index, which gives each line's order: on
    // SQLite the order is first looked for in the index of the open ones, so that a line of a
    // closed order costs two index entries, and neither its row nor its order's is read.
    if (s.itemRange && engine == Connection::Engine::Sqlite)
        st.sql += QStringLiteral(
                      " AND EXISTS (SELECT 1 FROM %1 openorder INDEXED BY %1_openidx WHERE "
                      "openorder.invno = %2.invno AND openorder.payflag < 2)")
                      .arg(h, l);
    if (s.kind == Kind::Sales && s.orderType != OrderType::Both) {
        st.sql += QStringLiteral(" AND so.ordtype = ?");
        st.params << (s.orderType == OrderType::Back ? 1 : 0);
    }
    if (s.itemRange) {
        st.sql += QStringLiteral(" AND itemcopy.uid BETWEEN ? AND ?");
        st.params << s.itemRange->first << s.itemRange->second;
    }
    for (const report::FilterRow& row : s.filterRows) {
        if (const std::optional<report::FilterTerm> term =
                report::FilterTerm::of(s.filter, row, engine))
            term->appendTo(st.sql, st.params);
    }
    if (s.orderRange) {
        st.sql += QStringLiteral(" AND %1.invno BETWEEN ? AND ?").arg(h);
        st.params << s.orderRange->first << s.orderRange->second;
    }
    if (s.date) {
        st.sql += QStringLiteral(" AND %1.%2 %3 ?").arg(h, src.dateColumn, src.dateOperator);
        st.params << *s.date;
    }
    if (s.kind == Kind::Sales && !s.salesperson.trimmed().isEmpty()) {
        st.sql += QStringLiteral(" AND so.salesman = ?");
        st.params << s.salesperson;
    }
    // Each sort keeps an item's lines together; the line's key last, so that both engines give
    // lines that agree on every key in one order.
    const QString ties = QStringLiteral("itemcopy.uid, ") + src.tieBreak;
    if (s.sort == 0)
        st.sql += QStringLiteral(" ORDER BY ") + ties;
    else if (s.sort > 0 && s.sort < 6)
        st.sql += QStringLiteral(" ORDER BY %1, ").arg(QLatin1String(kSortColumns[s.sort])) + ties;
    if (s.sort >= 0 && s.sort < 6)
        st.sql += QStringLiteral(", %1.autonum").arg(l);
    return st;
}

}  // namespace openorders
