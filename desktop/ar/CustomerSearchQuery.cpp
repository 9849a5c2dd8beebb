/*
 * Turns a search option and a typed text into bound queries on the customer, shipto and soinv
 * tables and returns grid-ready rows. Options 0 to 3 pick a column and a matching order from the
 * tables below and go through readPrefix(), which reads in batches until the prefix ends. Option 4
 * is an exact or ranged lookup read whole by readAll(). The row builders fix the cell order that
 * the popup's grid and its choice rely on.
 */
#include "desktop/ar/CustomerSearchQuery.h"

#include <functional>

#include "base/Recordset.h"
#include "server/clsServer.h"

namespace custsearch {

namespace {

// Rows are read in batches that double from the first, so a prefix listed whole costs at most
// twice its rows; the order of each query is an index's order.
constexpr int kFirstBatch = 32;
// The batches grow 32, 64, 128 and so on up to this size and then stay there, which limits how
// many rows one reply holds.
constexpr int kLargestBatch = 4096;

// column serves three times: in the WHERE, as the field that proves the query ran, and as the
// value compared with the typed prefix. It must therefore also be in the select list.
struct Query {
    QString select;  // "SELECT ... FROM t WHERE "
    QString column;  // searched column
    QString order;   // "ORDER BY ..."
};

// Indexed by option 0 to 3, in step with the order table below. Each order must begin with its
// searched column, because readPrefix() takes the first row that does not match as the end of the
// matches.
const char* const kCustomerColumns[] = {"uname", "tel", "contact", "zip"};
const char* const kCustomerOrders[] = {"uname, tel, uid, zip", "tel, uname, uid, zip",
                                       "contact, uname, uid, zip", "zip, contact, uname, uid"};
const char* const kShipToColumns[] = {"shiptoname", "tel", "contact", "zip"};
const char* const kShipToOrders[] = {"shiptoname, tel, custno, zip", "tel, shiptoname, custno, zip",
                                     "contact, shiptoname, custno, zip",
                                     "zip, contact, shiptoname, custno"};

const QString kCustomerSelect = QStringLiteral(
    "SELECT uid, uname, tel, contact, address1, address2, city, st, zip FROM customer WHERE ");
const QString kShipToSelect = QStringLiteral(
    "SELECT custno, shiptoname, tel, contact, address1, address2, city, state, zip, uid FROM "
    "shipto WHERE ");

QStringList customerRow(const Recordset& r) {
    return {r.text(u"uid"),      r.text(u"uname"),   QStringLiteral("Bill To"), r.text(u"tel"),
            r.text(u"address1"), r.text(u"zip"),     r.text(u"city"),           r.text(u"st"),
            r.text(u"contact"),  r.text(u"address2")};
}

// In the customer search these rows share a ten-column grid with the customers, so the key is left
// out there.
QStringList shipToRow(const Recordset& r, bool withKey) {
    QStringList row{r.text(u"custno"),  r.text(u"shiptoname"), QStringLiteral("Ship To"),
                    r.text(u"tel"),     r.text(u"address1"),   r.text(u"zip"),
                    r.text(u"city"),    r.text(u"state"),      r.text(u"contact"),
                    r.text(u"address2")};
    if (withKey)
        row << r.text(u"uid");
    return row;
}

// The rows from typed on in the query's order while the column begins with typed.
void readPrefix(clsServer& server, const Query& q, const QString& typed,
                const std::function<QStringList(const Recordset&)>& toRow,
                QList<QStringList>& out) {
    // The prefix is compared in upper case, so "smi" accepts "Smith" and "SMILEY" and stops at
    // "Snow". This needs a database order that keeps both letter cases together; otherwise a row
    // in between would end the list early.
    const QString wanted = typed.toUpper();
    const int n = int(typed.size());
    int offset = 0;
    // The offset moves on by the rows read: 32 rows from 0, then 64 from 32, then 128 from 96.
    for (int batch = kFirstBatch;; batch = std::min(batch * 2, kLargestBatch)) {
        Recordset rs =
            server.Get_sqlResult(q.select + q.column + QStringLiteral(" >= ? ") + q.order +
                                     QStringLiteral(" LIMIT %1 OFFSET %2").arg(batch).arg(offset),
                                 {typed});
        if (!rs.hasField(q.column))
            return;  // a query the server cannot run lists nothing
        int read = 0;
        for (; !rs.eof(); rs.moveNext(), ++read) {
            if (rs.text(q.column).left(n).toUpper() != wanted)
                return;
            out << toRow(rs);
        }
        // Fewer rows than were asked for means the table has ended, which saves one more query.
        if (read < batch)
            return;
        offset += read;
    }
}

// Every row of a query, without the prefix stop.
void readAll(clsServer& server, const QString& sql, const QVariantList& params,
             const std::function<QStringList(const Recordset&)>& toRow, QList<QStringList>& out) {
    Recordset rs = server.Get_sqlResult(sql, params);
    for (; !rs.eof(); rs.moveNext())
        out << toRow(rs);
}

}  // namespace

// The range check on option comes first because option indexes the column tables further down. An
// empty text returns at once, as every row would begin with it.
Result search(clsServer& server, Kind kind, int option, const QString& typed) {
    Result result;
    if (typed.isEmpty() || option < 0 || option >= kOptions)
        return result;
    const auto shipTo = [kind](const Recordset& r) { return shipToRow(r, kind == Kind::ShipTo); };
    if (option == 4) {
        if (kind == Kind::ShipTo) {
            readAll(server,
                    kShipToSelect +
                        QStringLiteral("custno >= ? ORDER BY zip, contact, shiptoname, custno"),
                    {typed}, shipTo, result.rows);
            return result;
        }
        // Two steps: the invoice gives its customer number, and that number gives the customer
        // row. A reply without the custno field counts as not found too. An invoice whose customer
        // is not on file returns no rows with invoiceNotFound still false.
        const Recordset invoice = server.Get_sqlResult(
            QStringLiteral("SELECT invno, custno FROM soinv WHERE invno = ?"), {typed});
        if (invoice.eof() || !invoice.hasField(u"custno")) {
            result.invoiceNotFound = true;
            return result;
        }
        readAll(server, kCustomerSelect + QStringLiteral("uid = ?"), {invoice.text(u"custno")},
                customerRow, result.rows);
        return result;
    }
    // The customer search does not return after this call: its "Bill To" rows come first and the
    // matching "Ship To" rows are appended to the same list by the call below.
    if (kind == Kind::Customer)
        readPrefix(server,
                   {kCustomerSelect, QString::fromLatin1(kCustomerColumns[option]),
                    QStringLiteral("ORDER BY ") + QString::fromLatin1(kCustomerOrders[option])},
                   typed, customerRow, result.rows);
    readPrefix(server,
               {kShipToSelect, QString::fromLatin1(kShipToColumns[option]),
                QStringLiteral("ORDER BY ") + QString::fromLatin1(kShipToOrders[option])},
               typed, shipTo, result.rows);
    return result;
}

}  // namespace custsearch
