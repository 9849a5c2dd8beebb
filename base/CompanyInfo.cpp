#include "base/CompanyInfo.h"

#include "base/Connection.h"
#include "base/Recordset.h"

namespace {

// The CASE terms put a Null after every text on both engines (SQLite sorts Nulls first,
// PostgreSQL last); COALESCE would lose the column's collation on SQLite.
const char kCompanyInfoQuery[] =
    "SELECT CompanyName, address1, address2, tel, fax FROM companyinfo ORDER BY "
    "CASE WHEN CompanyName IS NULL THEN 1 ELSE 0 END, CompanyName, "
    "CASE WHEN address1 IS NULL THEN 1 ELSE 0 END, address1, "
    "CASE WHEN address2 IS NULL THEN 1 ELSE 0 END, address2, "
    "CASE WHEN tel IS NULL THEN 1 ELSE 0 END, tel, "
    "CASE WHEN fax IS NULL THEN 1 ELSE 0 END, fax LIMIT 1";

}  // namespace

CompanyInfo readCompanyInfo(const std::function<Recordset(const QString& sql)>& runQuery) {
    Recordset rs = runQuery(QString::fromLatin1(kCompanyInfoQuery));
    if (rs.eof() || !rs.hasField(u"CompanyName"))
        return {};
    rs.moveFirst();
    return {rs.text(u"CompanyName"), rs.text(u"address1"), rs.text(u"address2"), rs.text(u"tel"),
            rs.text(u"fax")};
}

CompanyInfo readCompanyInfo(Connection& connection) {
    return readCompanyInfo([&connection](const QString& sql) { return connection.query(sql); });
}
