#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "base/Connection.h"

// Rows of items, documents and their lines for the sales analysis and stock report tests.
namespace salesrecords {

inline int& lineCounter() {
    static int n = 0;
    return n;
}

// An item cell in item and its copy in itemcopy (the copy once per number, keyed like the first
// cell, as the item posting adds it).
inline void item(Connection& c, const QString& uid, const QString& name, double stock = 0,
                 double minstock = 0, const QString& pline = {}, const QString& style = {},
                 int itemtype = 0, const QString& row = {}, const QString& col = {},
                 double price = 0, double cost = 0, double avecost = 0) {
    c.execute(
        "INSERT INTO item (uid, itemrow, itemcol, uidcopy, uname, stock, minstock, pline, style, "
        "itemtype, price, cost, avecost) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {uid, row, col, uid + row + col, name, stock, minstock, pline, style, itemtype, price, cost,
         avecost});
    if (row.isEmpty() ||
        c.query("SELECT uid FROM itemcopy WHERE uid = ?", {uid}).recordCount() == 0)
        c.execute(
            "INSERT INTO itemcopy (uid, itemrow, itemcol, uname, pline, style, cost) VALUES (?, "
            "?, ?, ?, ?, ?, ?)",
            {uid, row, col, name, pline, style, cost});
}

// A document line of a table of lines (soinvdetail, sodetail, podetail, poinvdetail,
// itemajdetail); its autonum, for columns set afterwards.
inline QString line(Connection& c, const QString& table, const QString& invno, const QString& item,
                    QDate date, double qshp, double extended = 0, double unit = 0,
                    const QString& row = {}, const QString& col = {}) {
    const QString autonum = QString::number(++lineCounter());
    c.execute(QStringLiteral("INSERT INTO %1 (autonum, invno, itemno, invdate, qshp, actualqty, "
                             "extended, unit, rowtext, coltext) VALUES (?, ?, ?, ?, ?, 1, ?, ?, "
                             "?, ?)")
                  .arg(table),
              {autonum, invno, item, date, qshp, extended, unit, row, col});
    return autonum;
}

inline void setLine(Connection& c, const QString& table, const QString& autonum,
                    const QString& column, const QVariant& value) {
    c.execute(QStringLiteral("UPDATE %1 SET %2 = ? WHERE autonum = ?").arg(table, column),
              {value, autonum});
}

inline void soinv(Connection& c, const QString& invno, const QString& custno, QDate date,
                  double total, double balance = 0, const QString& salesman = {},
                  int arinvflag = 0) {
    c.execute(
        "INSERT INTO soinv (invno, custno, invdate, total, balance, salesman, arinvflag, type) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, 'INV')",
        {invno, custno, date, total, balance, salesman, arinvflag});
}

}  // namespace salesrecords
