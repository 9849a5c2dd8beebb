/*
 * Inserts rows for the customer list, item list and label tests, and reads a result column back
 * for comparison. The structs carry presets, so a test sets the keys and whatever it checks, then
 * hands the struct to the function that binds its fields in column order. Comments and ship-to
 * addresses are separate rows tied to a customer by its number, and customer() creates neither.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "base/Connection.h"
#include "base/Recordset.h"

// Customer, comment, ship-to and item copy rows of the customer list, item list and customer
// label tests.
namespace records {

// The presets make a complete address, so a test of a missing part must blank it explicitly; the
// QVariant fields can also be set to Null.
struct Customer {
    QString uid;
    QString uname;
    QVariant tel = QStringLiteral("555-0100");
    QVariant contact = QStringLiteral("Ann");
    QString pricelevel = QStringLiteral("RETAIL");
    QString salesperson = QStringLiteral("S1");
    QString terms = QStringLiteral("NET 30");
    QString address1 = QStringLiteral("1 Main St");
    QVariant address2 = QStringLiteral("Suite 2");
    QString city = QStringLiteral("Boston");
    QString st = QStringLiteral("MA");
    QString zip = QStringLiteral("02110");
    QVariant country = QStringLiteral("USA");
    QString custom1;
    QString custom2;
    QString custom3;
    QString custom4;
    QString custom5;
    QVariant since;  // a QDate, or Null
};

inline void customer(Connection& c, const Customer& v) {
    c.execute(
        "INSERT INTO customer (uid, uname, tel, contact, pricelevel, salesperson, terms, "
        "address1, address2, city, st, zip, country, custom1, custom2, custom3, custom4, custom5, "
        "since) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {v.uid, v.uname, v.tel, v.contact, v.pricelevel, v.salesperson, v.terms, v.address1,
         v.address2, v.city, v.st, v.zip, v.country, v.custom1, v.custom2, v.custom3, v.custom4,
         v.custom5, v.since});
}

inline void comment(Connection& c, const QString& uid, const QString& memo) {
    c.execute("INSERT INTO m_cust (uid, memo) VALUES (?, ?)", {uid, memo});
}

// The presets differ from those of Customer (Salem against Boston, Bo against Ann), so printed
// text tells which of the two addresses was used.
struct ShipTo {
    QString uid;     // the address's own number
    QString custno;  // its customer's
    QString shiptoname;
    QVariant tel = QStringLiteral("555-0199");
    QVariant contact = QStringLiteral("Bo");
    QString address1 = QStringLiteral("9 Dock Rd");
    QString address2;
    QString city = QStringLiteral("Salem");
    QString state = QStringLiteral("MA");
    QString zip = QStringLiteral("01970");
};

inline void shipTo(Connection& c, const ShipTo& s) {
    c.execute(
        "INSERT INTO shipto (uid, custno, shiptoname, tel, contact, address1, address2, city, "
        "state, zip) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {s.uid, s.custno, s.shiptoname, s.tel, s.contact, s.address1, s.address2, s.city, s.state,
         s.zip});
}

struct Item {
    QString uid;
    QVariant uname;
    QVariant pline;
    QString pricecode = QStringLiteral("A");
    QString style;
    QVariant custom1;
    QVariant custom2;
    double price = 0;
    double cost = 0;
    QVariant itemtype = 0;
};

// Writes itemcopy only, with row and column fixed to empty strings, so it makes plain items and no
// matrix cells.
inline void item(Connection& c, const Item& i) {
    c.execute(
        "INSERT INTO itemcopy (uid, itemrow, itemcol, uname, pline, pricecode, style, custom1, "
        "custom2, price, cost, itemtype) VALUES (?, '', '', ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {i.uid, i.uname, i.pline, i.pricecode, i.style, i.custom1, i.custom2, i.price, i.cost,
         i.itemtype});
}

// Customers prefix + 00001 ... in one transaction, named "Customer n".
inline void customers(Connection& c, int count, const QString& prefix = QStringLiteral("C")) {
    c.begin();
    for (int i = 1; i <= count; ++i) {
        Customer v;
        // Padding to five digits makes text order follow number order: C00002 comes before C00010.
        // This holds up to 99999, as C100000 would sort before C10001. The names are not padded,
        // so "Customer 10" sorts before "Customer 2".
        v.uid = prefix + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
        v.uname = QStringLiteral("Customer %1").arg(i);
        customer(c, v);
    }
    // The rows are committed together at the end, which spares a large count one transaction per
    // row.
    c.commit();
}

// The column of a record set, in its order.
inline QStringList column(Recordset rows, QStringView name = u"uid") {
    // Reading restarts at the first row wherever the cursor stood. Order and duplicates are kept,
    // so a test can compare the list with the exact sequence it expects, and a set without rows
    // gives an empty list.
    QStringList list;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        list << rows.text(name);
    return list;
}

}  // namespace records
