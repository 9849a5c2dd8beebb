/*
 * Turns a list code and a key into the lookup definition that a read-only list window runs.
 * definition() sends the stock lists (M, G) through fromTable(), which names a table and key
 * field, and the order lists (S, P) through orderList(), which carries a whole UNION statement
 * made by openLines(). Both ways then call columns() for the layout, whose text lists go by
 * position. The key travels as a value and is not written into the SQL text. show() hands the
 * finished definition to the popup and keeps nothing.
 */
#include "desktop/in/StockDetailLists.h"

#include "desktop/PopupWindow.h"

namespace stocklists {

namespace {

using lookup::LookupDefinition;

// A list read from a table by its key field.
LookupDefinition fromTable(const QString& title, const QString& table, const QString& keyField,
                           const QString& key) {
    // The result is half a definition: the caller must still pass it to columns() for the selected
    // fields and their layout. The key goes into argStartID alone; the table and key field are
    // fixed names chosen by definition().
    LookupDefinition d;
    d.argHeaderPanelText = title;
    d.argStartID = key;
    d.argSelectStr = QStringLiteral("select ");
    d.argTableName = table;
    d.argUniqueField = keyField;
    d.argUniqueFieldOp = QStringLiteral("=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    // Rows follow the stored sequence numbers. Neither rownum nor colnum is among the columns the
    // callers select, so the sequence cannot be seen in the list itself.
    d.argOrderBy = QStringLiteral("order by rownum,colnum");
    return d;
}

// The entries of these lists belong together by position, so a new column needs an entry at the
// same place in each. Titles are parted by bars, the other lists by commas. An empty entry leaves
// that column without a setting: ",,,f" gives a type to the fourth column only.
void columns(LookupDefinition& d, const QString& selected, const QString& displayed,
             const QString& titles, const QString& widths, const QString& align,
             const QString& colours, const QString& types) {
    d.argSelectedField = selected;
    // A separate display list is needed once the selection holds expressions: "stock-onso AS
    // qsell" is selected, but the list shows it as "qsell". With plain column names the selection
    // serves as both.
    d.argDisplayingField = displayed.isEmpty() ? selected : displayed;
    d.argFieldTitle = titles;
    d.argFieldWidth = widths;
    d.argFieldAlign = align;
    d.argFieldColor = colours;
    d.argColDataType = types;
}

// The open order lines: new orders with their ordered quantity, back orders with their
// back-ordered quantity, each without lines of quantity 0. The halves are ordered by output
// names, which every engine takes after a UNION.
struct OrderSide {
    const char* head;    // "so" or "po"
    const char* detail;  // "sodetail" or "podetail"
    const char* name;    // the name column of the header
};

// Each column under its own output name, which a UNION's ORDER BY names on every engine.
QString named(const QStringList& columns) {
    // The output name is the part after the last dot, so "so.custno" becomes "so.custno AS
    // custno". Two columns from different tables with the same last part would get the same output
    // name.
    QStringList out;
    for (const QString& c : columns)
        out << c + QStringLiteral(" AS ") + c.section(u'.', -1);
    return out.join(u',');
}

// Builds one SELECT for type 0 and one for type 1 and joins them with UNION ALL, which keeps two
// order lines that look alike as two rows. The filter text goes into both halves, so each
// placeholder in it needs its value twice, in the same order. The orderBy argument may use only
// output names such as invdate, not so.invdate.
QString openLines(const OrderSide& s, const QStringList& extraColumns, bool joinItem,
                  const QString& filter, const QString& orderBy, bool byStatus) {
    const QString h = QString::fromLatin1(s.head);
    const QString dt = QString::fromLatin1(s.detail);
    QStringList cols{h + QStringLiteral(".ordstatus"),       h + QStringLiteral(".invdate"),
                     h + QStringLiteral(".orddate"),         h + QStringLiteral(".custno"),
                     h + u'.' + QString::fromLatin1(s.name), dt + QStringLiteral(".itemno")};
    // The extra columns follow the six fixed ones in both halves; a UNION matches its columns by
    // position, so the halves have to share one list.
    cols += extraColumns;
    QString from = h + QStringLiteral(" INNER JOIN ") + dt + QStringLiteral(" ON ") + h +
                   QStringLiteral(".invno=") + dt + QStringLiteral(".invno");
    // The item table is needed only when the filter or the extra columns name item fields, as the
    // group lists do with item.style. An inner join also drops order lines whose item number has
    // no item record.
    if (joinItem)
        from = h + QStringLiteral(" INNER JOIN (") + dt + QStringLiteral(" INNER JOIN item ON ") +
               dt + QStringLiteral(".itemno=item.uid) ON ") + h + QStringLiteral(".invno=") + dt +
               QStringLiteral(".invno");
    // The type is compared with ordstatus or ordtype depending on byStatus, and the chosen
    // quantity comes out as qtyord either way. For a purchase list by item, half(1, "qbord") asks
    // for po.ordtype = 1 AND podetail.itemno = ? AND podetail.qbord <> 0.
    auto half = [&](int type, const char* qty) {
        const QString q = dt + u'.' + QString::fromLatin1(qty);
        QString sql = QStringLiteral("SELECT ") + h + QStringLiteral(".invno AS invoiceno,") +
                      named(cols) + u',' + q + QStringLiteral(" AS qtyord FROM ") + from +
                      QStringLiteral(" WHERE ") + h + QStringLiteral(".payflag < 3 AND ") + h +
                      (byStatus ? QStringLiteral(".ordstatus = ") : QStringLiteral(".ordtype = ")) +
                      QString::number(type) + QStringLiteral(" AND ") + filter;
        if (!byStatus)
            sql += QStringLiteral(" AND ") + q + QStringLiteral(" <> 0");
        return sql;
    };
    // The group list counts the ordered quantity of both halves, zero lines included.
    return half(0, "qord") + QStringLiteral(" UNION ALL ") + half(1, byStatus ? "qord" : "qbord") +
           QStringLiteral(" ORDER BY ") + orderBy;
}

// The shape is the digit of the list code, so S3 and P3 are both shape 3. The shapes differ in
// extra columns, filter, sort order and layout; the settings before the switch hold for them all.
LookupDefinition orderList(bool sales, int shape, const QString& key) {
    const OrderSide side = sales ? OrderSide{"so", "sodetail", "badressname"}
                                 : OrderSide{"po", "podetail", "vendname"};
    const QString dt = QString::fromLatin1(side.detail);
    const QString h = QString::fromLatin1(side.head);
    LookupDefinition d;
    d.argHeaderPanelText =
        sales ? QStringLiteral("On S/O Detail By Item") : QStringLiteral("On P/O Detail By Item");
    d.argStartID = key;
    d.argSelectStr = QStringLiteral("select ");
    d.argTableName = dt;
    d.argUniqueField = QStringLiteral("itemno");
    d.argUniqueFieldOp = QStringLiteral("=");
    d.argUniqueFieldPos = QStringLiteral("1");
    d.argSelectFieldPos = QStringLiteral("1");
    // The status is shown as a word: the value text holds pairs, 0 with New and 1 with B/O.
    d.argFieldToConvert = QStringLiteral("|ordstatus|");
    d.argValueToConvert = QStringLiteral("|0|New|1|B/O|");
    // One value for each half of the UNION, since each item or group filter has a single
    // placeholder. A filter with a second placeholder would need this list to grow by two.
    d.argExtendedParams = {key, key};
    const QString no = sales ? QStringLiteral("S/O No") : QStringLiteral("P/O No");
    const QString party = sales ? QStringLiteral("Cust. No") : QStringLiteral("Vend. No");
    const QString itemFilter = dt + QStringLiteral(".itemno = ?");
    switch (shape) {
        case 1:  // by item
            d.argSqlStr =
                openLines(side, {}, false, itemFilter, QStringLiteral("invdate DESC"), false);
            columns(d, QStringLiteral("invoiceno,ordstatus,invdate,custno,custname,itemno,qtyord"),
                    {},
                    no + QStringLiteral("|Status|Order Date|") + party +
                        QStringLiteral("|Name|Item No.|Qty"),
                    QStringLiteral("9,5,8,8,15,13,5"), QStringLiteral("0,2,1,0,0,0,1"),
                    QStringLiteral("1,,,2,,,3"), QStringLiteral(",,,,,,f0"));
            break;
        case 2:  // by row, party and size
            d.argSqlStr =
                openLines(side, {dt + QStringLiteral(".rowtext"), dt + QStringLiteral(".coltext")},
                          false, itemFilter, QStringLiteral("rowtext,custno,coltext"), false);
            columns(d,
                    QStringLiteral("invoiceno,ordstatus,invdate,custno,custname,itemno,rowtext,"
                                   "coltext,qtyord"),
                    {},
                    no + QStringLiteral("|Status|Order Date|") + party +
                        QStringLiteral("|Name|Item No.|Color|Size|Qty"),
                    QStringLiteral("9,5,8,8,15,13,5,5,5"), QStringLiteral("0,2,1,0,0,0,2,2,1"),
                    QStringLiteral("1,,,2,,,,,3"), QStringLiteral(",,,,,,,,f0"));
            break;
        case 3:  // the members of a group
            // The key is a group here, so the filter goes through item.style and needs the item
            // join. The last argument makes the two sides differ: sales splits by ordstatus, takes
            // qord in both halves and keeps zero lines, while purchases split by ordtype, take
            // qbord for back orders and leave zero lines out.
            d.argSqlStr = openLines(side,
                                    {QStringLiteral("item.style"), QStringLiteral("item.color"),
                                     QStringLiteral("item.itemcol")},
                                    true, QStringLiteral("item.style = ?"),
                                    QStringLiteral("color,custno,itemcol"), sales);
            columns(d,
                    QStringLiteral("invoiceno,ordstatus,invdate,custno,custname,itemno,style,color,"
                                   "itemcol,qtyord"),
                    {},
                    no + QStringLiteral("|Status|Order Date|") + party +
                        (sales ? QStringLiteral("|Name|Item No.|Group|Row|Colunm|Qty")
                               : QStringLiteral("|Name|Item No.|Group|Row|Column|Qty")),
                    QStringLiteral("9,5,8,8,8,13,9,5,5,5"), QStringLiteral("0,2,1,0,0,0,0,2,2,1"),
                    QStringLiteral("1,,,2,,,1,,,3"), QStringLiteral(",,,,,,,,f0"));
            break;
        // The titles are fixed purchase wording, without the sales variants of the other shapes,
        // so this branch fits only a call with sales false. Any shape other than 1 to 3 ends up
        // here.
        default:  // 4: purchase lines of a matrix item with the requested date
            d.argSqlStr = openLines(
                side, {dt + QStringLiteral(".rowtext"), dt + QStringLiteral(".coltext")}, false,
                itemFilter, QStringLiteral("rowtext,custno,coltext,invoiceno"), false);
            columns(d,
                    QStringLiteral("invoiceno,ordstatus,invdate,orddate,custno,custname,itemno,"
                                   "rowtext,coltext,qtyord"),
                    {},
                    QStringLiteral("P/O No|Status|Order Date|Req. By|Vend. No|Name|Item No.|Color|"
                                   "Size|Qty"),
                    QStringLiteral("9,5,8,8,8,15,13,5,5,5"), QStringLiteral("0,2,1,0,0,0,0,2,2,1"),
                    QStringLiteral("1,,,,2,,,,,3"), QStringLiteral(",,d,d,,,,,,f0"));
            break;
    }
    (void)h;
    const QString name = QString::fromLatin1(side.name);
    // The layouts above write custname for both sides, but the statement returns the header's own
    // name column: badressname for sales, vendname for purchases. Both lists have to be changed,
    // because columns() has already copied the selection into the display list.
    d.argSelectedField.replace(QStringLiteral("custname"), name);
    d.argDisplayingField.replace(QStringLiteral("custname"), name);
    return d;
}

}  // namespace

LookupDefinition definition(List list, const QString& key) {
    // Both views give their computed columns the same names, qonso and qsell. With stock 100, onso
    // 30 and socut 10 the sell view yields qonso 20 and qsell 70; with onpo 20 and pocut 5 the
    // stock view yields qonso 20 and qsell 125.
    const QString sellCols = QStringLiteral("stock,onso-socut AS qonso,socut,stock-onso AS qsell");
    const QString stockCols = QStringLiteral("stock,onpo AS qonso,pocut,stock+onpo+pocut AS qsell");
    LookupDefinition d;
    switch (list) {
        case List::M1:
            d = fromTable(QStringLiteral("On Hand Detail By Item"), QStringLiteral("mitem"),
                          QStringLiteral("itemno"), key);
            columns(d, QStringLiteral("itemno,itemrow,itemcol,stock"), {},
                    QStringLiteral("Item No.|Color|Size|On Hand|"), QStringLiteral("9,5,5,6"),
                    QStringLiteral("0,2,2,1"), QStringLiteral("1,,2,3"), QStringLiteral(",,,f"));
            break;
        case List::M2:
        // The two views share table, key and widths; only the computed columns, the third figure
        // (socut or pocut) and the titles change.
        case List::M3: {
            const bool sell = list == List::M2;
            d = fromTable(QStringLiteral("Available Sell Detail By Item"), QStringLiteral("mitem"),
                          QStringLiteral("itemno"), key);
            columns(
                d, QStringLiteral("itemno,itemrow,itemcol,") + (sell ? sellCols : stockCols),
                sell ? QStringLiteral("itemno,itemrow,itemcol,stock,qonso,socut,qsell")
                     : QStringLiteral("itemno,itemrow,itemcol,stock,qonso,pocut,qsell"),
                sell ? QStringLiteral("Item No.|Color|Size|On Hand|On S/O|Picked|Avai Sell")
                     : QStringLiteral("Item No.|Color|Size|On Hand|On P/O|In Transit|Avai Stockl"),
                QStringLiteral("13,7,7,7,6,6,7"), QStringLiteral("0,2,2,1,1,1,1,1"),
                QStringLiteral("1,,,2,,,,3"), QStringLiteral(",,,f0,f0,f0,f0"));
            break;
        }
        case List::G1:
            // A group is read from the item table by style, so the key must be the group and not
            // an item number; uid then tells the members apart.
            d = fromTable(QStringLiteral("On Hand Detail By Item"), QStringLiteral("item"),
                          QStringLiteral("style"), key);
            columns(d, QStringLiteral("uid,uname,style,color,itemcol,stock"), {},
                    QStringLiteral("Item No.|Description|Group|Row|Column|On Hand"),
                    QStringLiteral("13,15,10,7,7,7"), QStringLiteral("0,0,0,2,2,1"),
                    QStringLiteral("1,,2,,,3"), QStringLiteral(",,,,,f"));
            break;
        case List::G2:
        case List::G3: {
            const bool sell = list == List::G2;
            d = fromTable(QStringLiteral("Available Sell Detail By Item"), QStringLiteral("item"),
                          QStringLiteral("style"), key);
            columns(
                d, QStringLiteral("uid,uname,style,color,itemcol,") + (sell ? sellCols : stockCols),
                sell ? QStringLiteral("uid,uname,style,color,itemcol,stock,qonso,socut,qsell")
                     : QStringLiteral("uid,uname,style,color,itemcol,stock,qonso,pocut,qsell"),
                sell ? QStringLiteral(
                           "Item No.|Description|Group|Row|Column|On Hand|On S/O|Picked|Avai Sell")
                     : QStringLiteral("Item No.|Description|Group|Row|Column|On Hand|On P/O|In "
                                      "Transit|Avai Stock"),
                QStringLiteral("13,12,10,7,7,7,6,6,7"), QStringLiteral("0,0,0,2,2,1,1,1,1,1"),
                QStringLiteral("1,,3,,,2,,,,3"), QStringLiteral(",,,,,,f0,f0,f0,f0"));
            break;
        }
        // The order lists return at once, as orderList() gives a complete definition with its
        // columns already set.
        case List::S1:
            return orderList(true, 1, key);
        case List::S2:
            return orderList(true, 2, key);
        case List::S3:
            return orderList(true, 3, key);
        case List::P1:
            return orderList(false, 1, key);
        case List::P2:
            return orderList(false, 2, key);
        case List::P3:
            return orderList(false, 3, key);
        case List::P4:
            return orderList(false, 4, key);
    }
    return d;
}

// The definition is built anew on each call, so lists opened one after another share no settings.
void show(List list, const QString& key, QWidget* parent, QWidget* owner) {
    popupwin::showListOnly(definition(list, key), parent, owner);
}

}  // namespace stocklists
