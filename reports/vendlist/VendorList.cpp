/*
 * Builds the vendor query and writes its rows as list entries through a PageFlow. A caller fills a
 * VendorSelection, taking orderBy from sortClause, and printVendorList runs its statement and
 * closes with the count. vendorListHeader uses the same two column formats as the entries, so the
 * captions stand over their columns.
 */
#include "reports/vendlist/VendorList.h"

#include "base/Recordset.h"
#include "common/report/PageFlow.h"
#include "common/report/ReportReader.h"
#include "reports/common/ListEntry.h"
#include "reports/common/ListPageHeader.h"
#include "ui/page/PageWriter.h"

namespace vendlist {

// orderBy is appended as it is, so it has to bring its own leading blank. Two conditions a and b
// with " order by uid" give "SELECT * FROM vendor WHERE a AND b order by uid".
QString VendorSelection::statement() const {
    QString sql = QStringLiteral("SELECT * FROM vendor");
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + orderBy;
}

// Most clauses add uname to order vendors that share the first column: index 3 gives " order by
// city,uname".
QString sortClause(int index) {
    static const char* const clauses[] = {" order by uid",           " order by uname",
                                          " order by tel,uname",     " order by city,uname",
                                          " order by st,uname",      " order by zip,uname",
                                          " order by contact",       " order by terms,uname",
                                          " order by custom1,uname", " order by custom2,uname"};
    if (index < 0 || index >= int(std::size(clauses)))
        return {};
    return QString::fromLatin1(clauses[index]);
}

std::int64_t printVendorList(page::PageWriter& w, report::ReportReader& reader,
                             const VendorSelection& selection) {
    Recordset rows = reader.query(selection.statement(), selection.params);
    // Field positions are looked up once, before the loop, rather than by name for each row.
    const auto column = [&rows](QStringView name) { return rows.fieldIndex(name); };
    const int uid = column(u"uid"), uname = column(u"uname"), tel = column(u"tel"),
              contact = column(u"contact"), terms = column(u"terms"),
              address1 = column(u"address1"), address2 = column(u"address2"),
              city = column(u"city"), st = column(u"st"), zip = column(u"zip"),
              custom1 = column(u"custom1"), custom2 = column(u"custom2");
    // A Null column prints as empty text.
    const auto text = [&rows](int index) { return rows.value(index).toString(); };
    std::int64_t count = 0;
    report::PageFlow flow(w);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        // Empty parts keep their separators: address1 "12 Main St", no address2, city "Austin", st
        // "TX" and zip "78701" print as "12 Main St  Austin , TX , 78701", with two blanks before
        // the city.
        report::listEntry(
            flow, {QString::fromUtf16(kFirstLine),
                   {text(uid), text(uname), text(tel), text(contact), text(terms)},
                   QString::fromUtf16(kSecondLine),
                   {text(address1) + u' ' + text(address2) + u' ' + text(city) +
                        QStringLiteral(" , ") + text(st) + QStringLiteral(" , ") + text(zip),
                    text(custom1), text(custom2)}});
        ++count;
    }
    // The count closes the list.
    flow.closing([count](page::PageWriter& w) {
        w.setFontBold(true);
        w.paragraph(QStringLiteral(" Total No of Selected Record : ") + u' ' +
                    QString::number(count));
        w.setFontBold(false);
    });
    // Comes last, once the closing piece has been handed over too.
    flow.flush();
    return count;
}

report::PageHeader vendorListHeader(const QString& title, const QString& criteria,
                                    const QString& userId) {
    return report::listPageHeader(
        title, criteria, userId, 3,
        {{QStringView(kFirstLine).toString(),
          QStringLiteral("Vendor No|Name|Telephone|Contact|Terms")},
         {QStringView(kSecondLine).toString(), QStringLiteral("Address|Cust Field1|Cust Field2")}});
}

}  // namespace vendlist
