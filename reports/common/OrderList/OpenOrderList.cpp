/*
 * Lists the open orders of either kind, purchases or sales, in one pass over one statement. The
 * kind supplies the table names and the wording, the choice the filter, the sorting and the title,
 * so the code does not test which kind it serves. listStatement builds the query,
 * writeOpenOrderList prints two table rows per order while it adds up the totals, and listHeader
 * describes the page header. Titles and rows share the two column formats, so cells, formats and
 * the kind's title texts must agree in number and order.
 */
#include "reports/common/OrderList/OpenOrderList.h"

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "ui/page/PageWriter.h"

namespace orderlist {

using Module1::nullToEmpty;

ListChoice ListChoice::of(bool newOnly, bool backOnly, bool byDate) {
    ListChoice c;
    c.orders = newOnly ? Orders::New : backOnly ? Orders::Back : Orders::All;
    // The date meant is orddate, the second date of a row, titled "Required By" or "Ship Date";
    // invdate has no influence on the sorting.
    c.byDate = byDate;
    return c;
}

QString titleOf(const OrderListKind& kind, const ListChoice& choice) {
    // The titles stand in the order new, back, all, while the enum begins with All, so its value
    // cannot serve as the index.
    switch (choice.orders) {
        case ListChoice::Orders::New:
            return kind.titles[0];
        case ListChoice::Orders::Back:
            return kind.titles[1];
        case ListChoice::Orders::All:
            break;
    }
    return kind.titles[2];
}

// The left join keeps an order whose custno matches no master. An order with a Null payflag is
// left out, since the comparison with 3 is not true for it.
ListStatement listStatement(const OrderListKind& kind, const ListChoice& choice,
                            Connection::Engine engine) {
    const QString o = kind.orderTable, m = kind.masterTable;
    ListStatement st;
    // The bound 3 stays in the text: it is the list's own, and the partial indexes on
    // "payflag < 3" serve only a statement that says so.
    st.sql = QStringLiteral(
                 "SELECT %1.badressname, %1.invno, %1.custno, %1.invdate, %1.total, %1.ordtype, "
                 "%1.orddate, %1.salesman, %1.shipvia, %1.sadressname, %1.balance, "
                 "%1.prepaymentremain, %2.uid AS masteruid, %2.tel, %2.contact FROM %1 LEFT JOIN "
                 "%2 ON %2.uid = %1.custno WHERE %1.payflag < 3")
                 .arg(o, m);
    if (choice.orders != ListChoice::Orders::All) {
        st.sql += QStringLiteral(" AND %1.ordtype = ?").arg(o);
        st.params << (choice.orders == ListChoice::Orders::New ? 0 : 1);
    }
    // Orders without a date first on both engines, and the number after the date, so that
    // both give one order.
    if (choice.byDate)
        st.sql +=
            QStringLiteral(" ORDER BY %1.orddate%2, %1.invno")
                .arg(o, engine == Connection::Engine::Sqlite ? QString()
                                                             : QStringLiteral(" NULLS FIRST"));
    else
        st.sql += QStringLiteral(" ORDER BY %1.invno").arg(o);
    return st;
}

namespace {

QString date(const QVariant& v) {
    return NumberFormat::formatDate(FieldValue::toDate(v), u"mm/dd/yy");
}

QString amount(const QVariant& v) {
    return NumberFormat::format(FieldValue::toMoney(v), u"###,###.00");
}

void writeTotals(page::PageWriter& w, const OrderListKind& kind, qint64 count, Money total,
                 Money open) {
    w.setFontBold(true);
    w.paragraph(kind.countLine + u' ' + QString::number(count));
    // The totals print without thousands separators, unlike the amounts in the rows: 12345.5 is
    // 12345.50 here and 12,345.50 there.
    w.paragraph(kind.amountLine + NumberFormat::format(total, u"######.00"));
    w.paragraph(kind.openLine + NumberFormat::format(open, u"######.00"));
    w.setFontBold(false);
}

}  // namespace

void writeOpenOrderList(page::PageWriter& w, report::ReportReader& reader,
                        const OrderListKind& kind, const ListChoice& choice) {
    const ListStatement st = listStatement(kind, choice, reader.connection().engine());
    Recordset rs = reader.query(st.sql, st.params);
    report::PageFlow flow(w);
    qint64 count = 0;
    Money total;
    Money open;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QStringList master{nullToEmpty(rs.value(u"custno")), nullToEmpty(rs.value(u"badressname"))};
        // The master's key decides, not its telephone, because a master that exists may have no
        // telephone. A missing master gives three cells only: the mark stands in the telephone
        // column and the contact has no cell.
        if (rs.value(u"masteruid").isNull())
            master << QStringLiteral("**Not Found**");
        else
            master << nullToEmpty(rs.value(u"tel")) << nullToEmpty(rs.value(u"contact"));
        const QVariant type = rs.value(u"ordtype");
        // Null is tested first because a Null variant converts to 0 as well and would print as
        // "New"; it prints as "B/O", like each type other than 0.
        const QStringList order{
            nullToEmpty(rs.value(u"invno")),
            !type.isNull() && type.toInt() == 0 ? QStringLiteral("New") : QStringLiteral("B/O"),
            date(rs.value(u"invdate")),
            date(rs.value(u"orddate")),
            nullToEmpty(rs.value(u"shipvia")),
            nullToEmpty(rs.value(u"sadressname")),
            nullToEmpty(rs.value(u"salesman")),
            amount(rs.value(u"total")),
            amount(rs.value(u"balance")),
            amount(rs.value(u"prepaymentremain"))};
        total += FieldValue::toMoney(rs.value(u"total"));
        open += FieldValue::toMoney(rs.value(u"balance"));
        ++count;
        // An order: its bold master line heads its order line, the rule and a blank line.
        flow.heading([row = report::tableRowText(master)](page::PageWriter& w) {
            w.setFontBold(true);
            w.addTable(QString::fromLatin1(kMasterFormat), {}, row);
            w.setFontBold(false);
        });
        flow.row([row = report::tableRowText(order)](page::PageWriter& w) {
            w.addTable(QString::fromLatin1(kOrderFormat), {}, row);
            w.drawLine(w.marginLeft(), w.currentY(), w.pageWidth() - w.marginLeft() - 60,
                       w.currentY());
            w.paragraph();
        });
    }
    // Reached for an empty list too, which then prints a count of 0 and zero amounts.
    flow.closing([&kind, count, total, open](page::PageWriter& w) {
        writeTotals(w, kind, count, total, open);
    });
    flow.flush();
}

report::PageHeader listHeader(const OrderListKind& kind, const ListChoice& choice,
                              const QString& userId) {
    report::PageHeader h;
    h.title = titleOf(kind, choice);
    h.criteriaLines = {QString()};  // the empty line above the date
    h.userId = userId;
    h.fontName = QStringLiteral("Times New Roman");
    h.headingRows = {{QString::fromLatin1(kMasterFormat), kind.masterTitles},
                     {QString::fromLatin1(kOrderFormat), kind.orderTitles}};
    return h;
}

}  // namespace orderlist
