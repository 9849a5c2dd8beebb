/*
 * Turns a customer selection into SQL and writes the rows as two-line table entries, with or
 * without ship-to addresses. Each print function builds its statement, queries it through the
 * reader, hands one list entry per row to a local PageFlow and returns the number of rows walked.
 * The plain list finds its columns by name, the ship-to list by position, so the order of the
 * column constants here is part of the printing code. The page header takes its column formats
 * from the same constants as the entries, which keeps titles and cells in line.
 */
#include "reports/custlist/CustomerList.h"

#include "base/Dates.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/ListEntry.h"
#include "reports/common/ListPageHeader.h"
#include "ui/page/PageWriter.h"

namespace custlist {

namespace {

// The printed columns of a ship-to list entry, as the union names them.
const char kEntryColumns[] =
    "uid,uname,tel,contact,pricelevel,salesperson,terms,address1,address2,city,st,zip,custom1,"
    "custom2";
// Pairs by position with kShipToColumns: the union matches its halves by place and takes the names
// from this first half. The aliases must therefore read exactly like kEntryColumns, which the
// outer SELECT and GROUP BY use.
const char kCustomerColumns[] =
    "customer.uid AS uid,customer.uname AS uname,customer.tel AS tel,customer.contact AS "
    "contact,customer.pricelevel AS pricelevel,customer.salesperson AS salesperson,"
    "customer.terms AS terms,customer.address1 AS address1,customer.address2 AS address2,"
    "customer.city AS city,customer.st AS st,customer.zip AS zip,customer.custom1 AS custom1,"
    "customer.custom2 AS custom2";
// Same fourteen places as kCustomerColumns. The customer type, rep, terms and custom fields come
// from the owning customer, the rest from the address row itself.
const char kShipToColumns[] =
    "shipto.custno,shipto.shiptoname,shipto.tel,shipto.contact,customer.pricelevel,"
    "customer.salesperson,customer.terms,shipto.address1,shipto.address2,shipto.city,"
    "shipto.state,shipto.zip,customer.custom1,customer.custom2";

// The sort key of a sort entry when it is not among the union's columns.
QString extraSortKey(int sort) {
    // Only the first column of the sort option is looked at; an option without columns, or one led
    // by a printed column, gives an empty key and needs no extra column in the union.
    const QStringList columns = customers::sortColumns(sort);
    static const QStringList outside{"custom5", "custom3", "custom4", "since"};
    if (!columns.isEmpty() && outside.contains(columns.front()))
        return columns.front();
    return {};
}

// Empty parts keep their separators: "12 Main St", "", "Austin", "TX", "78701" gives "12 Main St
// Austin , TX  78701", with two blanks where the second address line would stand.
QString address(const QString& a1, const QString& a2, const QString& city, const QString& st,
                const QString& zip) {
    return a1 + u' ' + a2 + u' ' + city + QStringLiteral(" , ") + st + QStringLiteral("  ") + zip;
}

// A date column as the list prints it, month/day/year without leading zeros (3/15/2001); Null,
// or text that is no date, as it stands.
QString dateText(const QVariant& value) {
    if (value.isNull())
        return {};
    // A column may arrive as a real date or as text, so both forms are brought to a QDate before
    // formatting.
    const QDate d =
        value.typeId() == QMetaType::QDate ? value.toDate() : Dates::fromIsoDate(value.toString());
    return d.isValid() ? NumberFormat::formatDate(d, u"m/d/yyyy") : value.toString();
}

// The count closes the list.
void closeList(report::PageFlow& flow, std::int64_t count) {
    // The count is captured by value, so the piece does not depend on the caller's variable when
    // it is drawn.
    flow.closing([count](page::PageWriter& w) {
        w.setFontBold(true);
        w.paragraph(QStringLiteral(" Total No of Selected Record : ") + u' ' +
                    QString::number(count));
        w.setFontBold(false);
    });
    // Comes last, after the closing piece has been handed over; both lists end through here.
    flow.flush();
}

}  // namespace

// The selection's where text goes straight behind the join, so it has to bring its own WHERE, or
// be empty. The left join keeps customers without a comment; a customer with two m_cust rows would
// be listed and counted twice.
Statement customerListStatement(const customers::CustomerSelection& s) {
    return {QStringLiteral("SELECT customer.*, m_cust.memo AS memo FROM customer LEFT JOIN "
                           "m_cust ON m_cust.uid = customer.uid") +
                s.where + customers::orderBy(s.sort, QStringLiteral("customer.")),
            s.params};
}

Statement shipToListStatement(const customers::CustomerSelection& s) {
    // The outer query sees only what the union selects. A sort by "since", for example, therefore
    // adds ",customer.since AS sortkey" to both halves, and a ship-to entry sorts by its
    // customer's value.
    const QString key = extraSortKey(s.sort);
    const QString extra =
        key.isEmpty() ? QString() : QStringLiteral(",customer.%1 AS sortkey").arg(key);
    // The order applies to the outer query, where no table called customer exists; hence the empty
    // prefix and the bare names.
    QString order;
    if (!key.isEmpty())
        order = QStringLiteral(" ORDER BY sortkey,uname");
    else
        order = customers::orderBy(s.sort, {});
    // Entries equal in every column are one, as a union makes them; of entries that sort alike
    // the customer's own comes first and its ship-to addresses follow by their key, so that the
    // list stands in the same order every time.
    const QString columns =
        QLatin1String(kEntryColumns) + (key.isEmpty() ? QString() : QStringLiteral(",sortkey"));
    // entry is 0 for the customer's own row and shipto.autonum for an address, so the customer
    // leads as long as those keys are above 0. It is not a grouped column, so it has to pass
    // through an aggregate to be sorted on. Without any other order it becomes the whole ORDER BY.
    order += (order.isEmpty() ? QStringLiteral(" ORDER BY ") : QStringLiteral(",")) +
             QStringLiteral("MIN(entry)");
    Statement st;
    // UNION ALL keeps duplicates because entry makes them differ; the GROUP BY over the printed
    // columns then merges them. Two identical addresses with keys 7 and 9 become one entry that
    // sorts as 7.
    st.sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM (SELECT ") +
             QLatin1String(kCustomerColumns) + extra + QStringLiteral(",0 AS entry FROM customer") +
             s.where + QStringLiteral(" UNION ALL SELECT ") + QLatin1String(kShipToColumns) +
             extra +
             QStringLiteral(
                 ",shipto.autonum FROM shipto INNER JOIN customer ON shipto.custno = "
                 "customer.uid") +
             s.where + QStringLiteral(") entries GROUP BY ") + columns + order;
    // The where text stands in both halves, so its bound values are needed twice, in the same
    // order.
    st.params = s.params + s.params;
    return st;
}

std::int64_t printCustomerList(page::PageWriter& w, report::ReportReader& reader,
                               const customers::CustomerSelection& selection) {
    const Statement s = customerListStatement(selection);
    Recordset rows = reader.query(s.sql, s.params);
    const auto column = [&rows](QStringView name) { return rows.fieldIndex(name); };
    // The positions are looked up once before the loop rather than again for each row.
    const int uid = column(u"uid"), uname = column(u"uname"), tel = column(u"tel"),
              contact = column(u"contact"), pricelevel = column(u"pricelevel"),
              salesperson = column(u"salesperson"), terms = column(u"terms"),
              address1 = column(u"address1"), address2 = column(u"address2"),
              city = column(u"city"), st = column(u"st"), zip = column(u"zip"),
              custom1 = column(u"custom1"), custom2 = column(u"custom2"), since = column(u"since"),
              memo = column(u"memo");
    // A Null column prints as an empty cell.
    const auto text = [&rows](int index) { return rows.value(index).toString(); };
    std::int64_t count = 0;
    report::PageFlow flow(w);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // The number of cells must match the formats: seven for kFirstLine, five for kSecondLine,
        // where the joined address fills a single cell.
        report::listEntry(
            flow, {QString::fromUtf16(kFirstLine),
                   {text(uid), text(uname), text(tel), text(contact), text(pricelevel),
                    text(salesperson), text(terms)},
                   QString::fromUtf16(kSecondLine),
                   {address(text(address1), text(address2), text(city), text(st), text(zip)),
                    text(memo), text(custom1), text(custom2), dateText(rows.value(since))}});
        ++count;
    }
    closeList(flow, count);
    return count;
}

std::int64_t printCustomerListWithShipTo(page::PageWriter& w, report::ReportReader& reader,
                                         const customers::CustomerSelection& selection) {
    const Statement s = shipToListStatement(selection);
    // Cells are read by their place in kEntryColumns: 0 to 6 fill the first line, 7 to 11 the
    // address, 12 and 13 the custom fields. A sortkey would be at 14 and is not printed. A change
    // to the column list has to be followed here.
    Recordset rows = reader.query(s.sql, s.params);
    // The entries' columns by position.
    const auto text = [&rows](int index) { return rows.value(index).toString(); };
    std::int64_t count = 0;
    report::PageFlow flow(w);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        report::listEntry(
            flow, {QString::fromUtf16(kFirstLine),
                   {text(0), text(1), text(2), text(3), text(4), text(5), text(6)},
                   QString::fromUtf16(kShipToSecondLine),
                   {address(text(7), text(8), text(9), text(10), text(11)), text(12), text(13)}});
        ++count;
    }
    closeList(flow, count);
    return count;
}

// withShipTo must match the print function used for the body, since the second line has five
// columns in one layout and three in the other.
report::PageHeader customerListHeader(const QString& title, const QString& criteria,
                                      const QString& userId, bool withShipTo) {
    return report::listPageHeader(
        title, criteria, userId, 3,
        {{QStringView(kFirstLine).toString(),
          QStringLiteral("Cust No|Name|Telephone|Contact|Cust Type|Rep|Terms")},
         withShipTo
             ? report::PageHeader::HeadingRow{QStringView(kShipToSecondLine).toString(),
                                              QStringLiteral("Address|Cust Field1|Cust Field2")}
             : report::PageHeader::HeadingRow{
                   QStringView(kSecondLine).toString(),
                   QStringLiteral("Address|Comment|Cust Field1|Cust Field2|Reg. Date")}});
}

}  // namespace custlist
