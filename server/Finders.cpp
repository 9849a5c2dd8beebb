// Record finders and existence checks: the small lookups of the entry forms (type-ahead, the
// record behind a key, neighbours of an item, matrix layout). Every value is bound; the text
// comparisons follow the columns' collation, which ignores case.
#include "server/Finders.h"

#include <QChar>
#include <vector>

#include "base/DbError.h"
#include "base/SqlText.h"
#include "server/clsServer.h"
#include "server/modServer.h"

namespace {

using Group = clsServer::CursorGroup;

// A finder's frame: the rows of one query, or the blank record set after the warning.
Recordset findRows(clsServer& server, const QString& sql, const QVariantList& params) {
    try {
        server.prepare(Group::Detached);
        return server.connection().query(sql, params);
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return Recordset::blank();
    }
}

// An existence check's frame: true when the query yields a row.
bool exists(clsServer& server, Group group, const QString& sql, const QVariantList& params) {
    try {
        server.prepare(group);
        return !server.connection().query(sql + sql::limit(1), params).eof();
    } catch (const DbError& e) {
        modServer::Show_Message(6, e);
        return false;
    }
}

// "column = ?" added to a condition only when the caller gave a value.
void andEqualIfGiven(QString& where, QVariantList& params, const QString& column,
                     const QString& value) {
    if (value.isEmpty())
        return;
    where += QStringLiteral(" AND ") + column + QStringLiteral(" = ?");
    params << value;
}

// A finder's frame around a statement.
Recordset findRows(clsServer& server, const finders::Statement& statement) {
    return findRows(server, statement.sql, statement.params);
}

const QString kItemColumns = QStringLiteral(
    "uid, uname, um, price, pricecode, avecost, itemtype, taxable, commission, price8, style, "
    "itemrow, itemcol, cost, lastcost, stock, alertmsg, discont");

// One item cell when a row or column text is given (an empty one stands for the empty
// text), else every cell of the item.
Recordset itemCells(clsServer& server, const QString& columns, const QString& itemNo,
                    const QString& rowText, const QString& colText, const QString& orderBy = {}) {
    QString sql = QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM item WHERE uid = ?");
    QVariantList params{itemNo};
    if (!rowText.isEmpty() || !colText.isEmpty()) {
        sql += QStringLiteral(" AND itemrow = ? AND itemcol = ?");
        params << rowText << colText;
    }
    return findRows(server, sql + orderBy, params);
}

}  // namespace

Recordset clsServer::Get_CustomerList(int maxRecords, const QString& tmpStr) {
    return findRows(*this,
                    QStringLiteral("SELECT uid, uname, tel, address1, address2, city, st, zip, "
                                   "contact FROM customer WHERE uname >= ? ORDER BY uname, uid") +
                        (maxRecords > 0 ? sql::limit(maxRecords) : QString()),
                    {tmpStr});
}

Recordset clsServer::Get_A_Customer(const QString& tmpCustNo) {
    return findRows(*this, QStringLiteral("SELECT * FROM customer WHERE uid = ?"), {tmpCustNo});
}

Recordset clsServer::Get_Any_First_CustNo(const QString& tmpCustNo) {
    return findRows(*this,
                    finders::firstByKey(connection(), QStringLiteral("customer"), tmpCustNo));
}

Recordset clsServer::Get_Any_First_CustName(const QString& tmpCustName, const QString& tmpCustNo) {
    return findRows(*this, finders::firstByName(connection(), QStringLiteral("customer"),
                                                tmpCustName, tmpCustNo));
}

Recordset clsServer::Get_Any_First_Item(const QString& tmpItemNo) {
    return findRows(*this, finders::firstByKey(connection(), QStringLiteral("item"), tmpItemNo));
}

Recordset clsServer::Get_Any_First_ItemName(const QString& tmpCustName, const QString& tmpItemNo) {
    return findRows(
        *this, finders::firstByName(connection(), QStringLiteral("item"), tmpCustName, tmpItemNo));
}

Recordset clsServer::Get_Any_First_AcctNo(const QString& tmpAcctNo, const QString& tmpAcctType) {
    QString where = QStringLiteral("uid >= ") + connection().textParameter();
    QVariantList params{tmpAcctNo};
    andEqualIfGiven(where, params, QStringLiteral("accttype"), tmpAcctType);
    return findRows(*this,
                    QStringLiteral("SELECT uid, uname FROM glacct WHERE ") + where +
                        QStringLiteral(" ORDER BY uid") + sql::limit(1),
                    params);
}

Recordset clsServer::Get_Any_First_AcctName(const QString& tmpAcctName, const QString& tmpAcctNo,
                                            const QString& tmpAcctType) {
    QString where;
    QVariantList params;
    andEqualIfGiven(where, params, QStringLiteral("accttype"), tmpAcctType);
    return findRows(*this, finders::firstByName(connection(), QStringLiteral("glacct"), tmpAcctName,
                                                tmpAcctNo, where, params));
}

Recordset clsServer::Get_A_Vendor(const QString& tmpVendNo) {
    return findRows(*this, QStringLiteral("SELECT * FROM vendor WHERE uid = ?"), {tmpVendNo});
}

Recordset clsServer::Get_Any_First_VendNo(const QString& tmpVendNo) {
    return findRows(*this, finders::firstByKey(connection(), QStringLiteral("vendor"), tmpVendNo));
}

Recordset clsServer::Get_Any_First_VendName(const QString& tmpVendName, const QString& tmpCustNo) {
    return findRows(*this, finders::firstByName(connection(), QStringLiteral("vendor"), tmpVendName,
                                                tmpCustNo));
}

Recordset clsServer::Get_A_Item(const QString& tmpItemNo, const QString& tmpRowText,
                                const QString& tmpColText, bool argAutoUpcSearch) {
    Recordset cells = itemCells(*this, kItemColumns, tmpItemNo, tmpRowText, tmpColText);
    // A failed first query has shown its warning already; the bar code is tried only when
    // the item number was looked up and not found.
    if (!argAutoUpcSearch || cells.recordCount() > 0 || cells.hasField(u"blankfield"))
        return cells;
    return findRows(
        *this,
        QStringLiteral("SELECT ") + kItemColumns + QStringLiteral(" FROM item WHERE upcno = ?"),
        {tmpItemNo});
}

Recordset clsServer::Get_A_PriceInfo(const QString& tmpItemNo, const QString& tmpRowText,
                                     const QString& tmpColText) {
    // The cells of an item in key order, so that a caller taking the first gets the same one
    // every time.
    return itemCells(*this, QStringLiteral("price, pricecode, cost"), tmpItemNo, tmpRowText,
                     tmpColText, QStringLiteral(" ORDER BY itemrow, itemcol"));
}

Recordset clsServer::Get_A_CostInfo(const QString& tmpItemNo, const QString& tmpRowText,
                                    const QString& tmpColText) {
    return itemCells(*this, QStringLiteral("price, cost, lastcost"), tmpItemNo, tmpRowText,
                     tmpColText);
}

Recordset clsServer::Get_A_ShippingAddress(const QString& tmpCustNo) {
    return findRows(*this, QStringLiteral("SELECT shiptoname FROM shipto WHERE custno = ?"),
                    {tmpCustNo});
}

Recordset clsServer::Get_Selected_ShippingAddress(const QString& tmpCustNo,
                                                  const QString& tmpShiptoName) {
    return findRows(*this,
                    QStringLiteral("SELECT * FROM shipto WHERE custno = ? AND shiptoname = ?"),
                    {tmpCustNo, tmpShiptoName});
}

Recordset clsServer::Get_the_LastInvoiceHeader(const QString& tmpCustNo) {
    // The invoice number settles a day with several invoices, so the answer is always the same.
    return findRows(*this,
                    QStringLiteral("SELECT invno, invdate, total FROM soinv WHERE custno = ? AND "
                                   "type = 'INV' ORDER BY invdate DESC, invno DESC") +
                        sql::limit(1),
                    {tmpCustNo});
}

Recordset clsServer::Get_Matrix_Detail(const QString& tmpItemNo, bool tmpOrderByRowNum) {
    if (tmpOrderByRowNum)
        return findRows(*this,
                        QStringLiteral("SELECT DISTINCT itemrow, rownum FROM item WHERE uid = ? "
                                       "ORDER BY rownum"),
                        {tmpItemNo});
    return findRows(*this,
                    QStringLiteral("SELECT itemrow, itemcol, rownum, colnum, itemused FROM item "
                                   "WHERE uid = ? ORDER BY itemrow, colnum"),
                    {tmpItemNo});
}

Recordset clsServer::Get_Matrix_StockInfo(const QString& tmpItemNo, const QString& tmpItemColor) {
    return findRows(*this,
                    QStringLiteral("SELECT itemcol, itemused, stock, onpo, onso, socut AS soCut, "
                                   "pocut AS poCut FROM mitem WHERE itemno = ? AND itemrow = ? "
                                   "ORDER BY colnum"),
                    {tmpItemNo, tmpItemColor});
}

Recordset clsServer::Get_The_Next_Item(const QString& tmpItemNo) {
    return findRows(
        *this,
        QStringLiteral("SELECT uid, uname FROM item WHERE uid > ? ORDER BY uid") + sql::limit(1),
        {tmpItemNo});
}

Recordset clsServer::Get_The_Previous_Item(const QString& tmpItemNo) {
    return findRows(*this,
                    QStringLiteral("SELECT uid, uname FROM item WHERE uid < ? ORDER BY uid DESC") +
                        sql::limit(1),
                    {tmpItemNo});
}

// Stepping by name walks the order of name, then number, so items of one name are all
// visited and none is skipped for having a smaller number than the current one.
Recordset clsServer::Get_The_Next_ItemName(const QString& tmpCustName, const QString& tmpItemNo) {
    const bool byPair = !tmpItemNo.isEmpty();
    return findRows(
        *this,
        QStringLiteral("SELECT uid, uname FROM item WHERE ") +
            (byPair ? QStringLiteral("(uname, uid) > (?, ?)") : QStringLiteral("uname > ?")) +
            QStringLiteral(" ORDER BY uname, uid") + sql::limit(1),
        byPair ? QVariantList{tmpCustName, tmpItemNo} : QVariantList{tmpCustName});
}

Recordset clsServer::Get_The_Previous_ItemName(const QString& tmpCustName,
                                               const QString& tmpItemNo) {
    const bool byPair = !tmpItemNo.isEmpty();
    return findRows(
        *this,
        QStringLiteral("SELECT uid, uname FROM item WHERE ") +
            (byPair ? QStringLiteral("(uname, uid) < (?, ?)") : QStringLiteral("uname < ?")) +
            QStringLiteral(" ORDER BY uname DESC, uid DESC") + sql::limit(1),
        byPair ? QVariantList{tmpCustName, tmpItemNo} : QVariantList{tmpCustName});
}

bool clsServer::is_AcctNo_Exist(const QString& tmpCustNo, const QString& tmpAcctType) {
    QString where = QStringLiteral("uid = ?");
    QVariantList params{tmpCustNo};
    andEqualIfGiven(where, params, QStringLiteral("accttype"), tmpAcctType);
    return exists(*this, Group::Detached, QStringLiteral("SELECT uid FROM glacct WHERE ") + where,
                  params);
}

bool clsServer::is_AcctName_Exist(const QString& tmpUName, const QString& tmpAcctType) {
    QString where = QStringLiteral("uname = ?");
    QVariantList params{tmpUName};
    andEqualIfGiven(where, params, QStringLiteral("accttype"), tmpAcctType);
    return exists(*this, Group::Server, QStringLiteral("SELECT uid FROM glacct WHERE ") + where,
                  params);
}

bool clsServer::is_CustNo_Exist(const QString& tmpCustNo) {
    return exists(*this, Group::Detached, QStringLiteral("SELECT uid FROM customer WHERE uid = ?"),
                  {tmpCustNo});
}

bool clsServer::is_CustName_Exist(const QString& tmpCustName) {
    return exists(*this, Group::Server, QStringLiteral("SELECT uid FROM customer WHERE uname = ?"),
                  {tmpCustName});
}

bool clsServer::is_ItemNo_Exist(const QString& tmpItemNo) {
    return exists(*this, Group::Detached, QStringLiteral("SELECT uid FROM item WHERE uid = ?"),
                  {tmpItemNo});
}

bool clsServer::is_ItemName_Exist(const QString& tmpItemName) {
    return exists(*this, Group::Server, QStringLiteral("SELECT uid FROM item WHERE uname = ?"),
                  {tmpItemName});
}

bool clsServer::is_VendNo_Exist(const QString& tmpVendNo) {
    return exists(*this, Group::Detached, QStringLiteral("SELECT uid FROM vendor WHERE uid = ?"),
                  {tmpVendNo});
}

bool clsServer::is_VendName_Exist(const QString& tmpVendName) {
    return exists(*this, Group::Server, QStringLiteral("SELECT uid FROM vendor WHERE uname = ?"),
                  {tmpVendName});
}

// --- the statements of the customer, vendor and account boxes' type-ahead --------------------

namespace finders {

Statement firstByKey(const Connection& db, const QString& table, const QString& typed) {
    return {QStringLiteral("SELECT uid, uname FROM ") + table + QStringLiteral(" WHERE uid >= ") +
                db.textParameter() + QStringLiteral(" ORDER BY uid") + sql::limit(1),
            {typed}};
}

Statement firstByName(const Connection& db, const QString& table, const QString& name,
                      const QString& key, const QString& extraWhere,
                      const QVariantList& extraParams) {
    const QString text = db.textParameter();
    QString where;
    QVariantList params;
    if (key.isEmpty()) {
        where = QStringLiteral("uname >= ") + text;
        params << name;
    } else {
        // The row after the one shown in the order of name and key: a plain "uid > ?" would
        // skip a later name with a smaller key.
        where = QStringLiteral("(uname, uid) > (%1, %1)").arg(text);
        params << name << key;
    }
    return {QStringLiteral("SELECT uid, uname FROM ") + table + QStringLiteral(" WHERE ") + where +
                extraWhere + QStringLiteral(" ORDER BY uname, uid") + sql::limit(1),
            params + extraParams};
}

}  // namespace finders

// --- the item boxes' type-ahead -----------------------------------------------------------------

namespace itemseek {

namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

// A character as the engine's case-blind comparison sees it: SQLite's NOCASE folds the ASCII
// capitals only; the server's citext compares the lower case of both sides.
char32_t folded(char32_t c, Connection::Engine engine) {
    if (engine == Connection::Engine::Sqlite)
        return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
    return QChar::toLower(c);
}

// The next character after c that the comparison meets as itself: a capital never stands in a
// folded text, so the texts beginning with "@" end where "[" begins.
std::optional<char32_t> nextFolded(char32_t c, Connection::Engine engine) {
    for (char32_t n = c + 1; n <= kLastCodePoint; ++n) {
        if (n >= 0xD800 && n <= 0xDFFF)
            continue;  // surrogates are no characters
        if (folded(n, engine) == n)
            return n;
    }
    return std::nullopt;
}

Statement firstOf(const QString& where, const QVariantList& params, const QString& order) {
    return {QStringLiteral("SELECT uid, uname FROM item WHERE ") + where +
                QStringLiteral(" ORDER BY ") + order + sql::limit(1),
            params};
}

// "column >= typed AND column < end": the texts that begin with typed, as a range on the
// column's index.
QString prefixRange(const Connection& db, const QString& column, const QString& typed,
                    QVariantList& params) {
    const QString text = db.textParameter();
    QString where = column + QStringLiteral(" >= ") + text;
    params << typed;
    const QString end = prefixEnd(typed, db.engine());
    if (!end.isEmpty()) {
        where += QStringLiteral(" AND ") + column + QStringLiteral(" < ") + text;
        params << end;
    }
    return where;
}

const QString kNumberOrder = QStringLiteral("uid, uname");

std::optional<Entry> firstRow(clsServer& server, const Statement& statement) {
    try {
        server.prepare(clsServer::CursorGroup::Detached);
        const Recordset rs = server.connection().query(statement.sql, statement.params);
        if (rs.eof())
            return std::nullopt;
        return Entry{rs.text(u"uid"), rs.text(u"uname")};
    } catch (const DbError&) {
        return std::nullopt;
    }
}

}  // namespace

QString prefixEnd(QStringView typed, Connection::Engine engine) {
    std::vector<char32_t> chars;
    for (const uint c : typed.toUcs4())
        chars.push_back(folded(c, engine));
    // The last character raised by one; one that cannot be raised is dropped and the one
    // before it raised instead.
    while (!chars.empty()) {
        if (const std::optional<char32_t> next = nextFolded(chars.back(), engine)) {
            chars.back() = *next;
            return QString::fromUcs4(chars.data(), qsizetype(chars.size()));
        }
        chars.pop_back();
    }
    return {};
}

Statement byNumber(const Connection& db, const QString& typed) {
    QVariantList params;
    const QString where = prefixRange(db, QStringLiteral("uid"), typed, params);
    return firstOf(where, params, kNumberOrder);
}

Statement byName(const Connection& db, const QString& typed) {
    // Every description begins with the empty text: the first item of all.
    if (typed.isEmpty())
        return byNumber(db, typed);
    QVariantList params;
    const QString where = prefixRange(db, QStringLiteral("uname"), typed, params);
    return firstOf(where, params, kNumberOrder);
}

Statement after(const Connection& db, const QString& number) {
    return firstOf(QStringLiteral("uid > ") + db.textParameter(), {number}, kNumberOrder);
}

Statement before(const Connection& db, const QString& number) {
    return firstOf(QStringLiteral("uid < ") + db.textParameter(), {number},
                   QStringLiteral("uid DESC, uname DESC"));
}

std::optional<Entry> firstByNumber(clsServer& server, const QString& typed) {
    return firstRow(server, byNumber(server.connection(), typed));
}

std::optional<Entry> firstByName(clsServer& server, const QString& typed) {
    return firstRow(server, byName(server.connection(), typed));
}

std::optional<Entry> step(clsServer& server, const QString& from, bool up) {
    if (!firstByNumber(server, from))
        return std::nullopt;
    const Connection& db = server.connection();
    return firstRow(server, up ? before(db, from) : after(db, from));
}

void warm(clsServer& server) {
    // Any text that has an end: the statement of every typed key.
    firstByNumber(server, QStringLiteral("0"));
}

}  // namespace itemseek
