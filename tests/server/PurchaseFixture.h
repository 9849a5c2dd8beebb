/*
 * Turns small structs of test values into in-memory record sets and moves item figures to and from
 * the database. header() fills one header row, while lines() and add() build the detail rows, both
 * on field lists taken from the forms. Going the other way, insertItem() stages an item row before
 * a posting and cell() reads the same five figures back afterwards. Both find the row by uid, row
 * and column, so a matrix cell needs the same three values in each call.
 */
#pragma once

// Record sets as the purchase order and receipt forms hand them to the postings, and the
// readings the purchasing tests compare.
#include <QString>

#include "../support/TestDatabase.h"
#include "StoredRows.h"
#include "base/Recordset.h"
#include "server/clsServer.h"
#include "server/forms/PurchaseForms.h"

namespace purchase {

using stored::row;

// The layouts the forms build: the order's, the receipt's or the debit memo's.
inline FieldList headerFields(bool receipt, bool debitMemo = false) {
    // The debit memo flag decides by itself: headerFields(false, true) gives the debit memo layout
    // although receipt is false.
    if (debitMemo || receipt)
        return forms::purchaseInvoiceRecordFields(debitMemo);
    return forms::purchaseOrderRecordFields();
}

struct Header {
    QString sono;
    int ordtype = 0;
    int ordstatus = 0;
    QDate date = QDate(2025, 6, 2);
    Money total;
    Money balance;
    int versionstamp = 0;
};

inline Recordset header(const Header& h, bool receipt = false, bool debitMemo = false) {
    Recordset r = Recordset::inMemory(headerFields(receipt, debitMemo));
    r.addNew();
    r.setValue(u"custno", QStringLiteral("V1"));
    r.setValue(u"badressname", QStringLiteral("Vendor's Own"));
    // The layouts differ in their fields, so sono and versionstamp are set only where the chosen
    // one has them.
    if (r.hasField(u"sono"))
        r.setValue(u"sono", h.sono);
    r.setValue(u"invdate", h.date);
    r.setValue(u"ordtype", h.ordtype);
    r.setValue(u"ordstatus", h.ordstatus);
    r.setValue(u"payflag", 0);
    if (r.hasField(u"versionstamp"))
        r.setValue(u"versionstamp", h.versionstamp);
    r.setValue(u"total", QVariant::fromValue(h.total));
    r.setValue(u"balance", QVariant::fromValue(h.balance));
    // amount repeats the total, so a test cannot give the two different values through Header.
    r.setValue(u"amount", QVariant::fromValue(h.total));
    r.setValue(u"Memo", QStringLiteral("memo"));
    r.update();
    return r;
}

inline Recordset lines() {
    return Recordset::inMemory(forms::purchaseDetailRecordFields(true));
}

struct Line {
    QString item;
    double qord = 0;
    double qshp = 0;
    double qbord = 0;
    double unit = 0;
    QString autonum;    // a stored line's key
    QString editflag;   // "" untouched
    QString soautonum;  // the order line a new receipt line fills
    QString row;
    QString col;
    // Declared because the constructor below suppresses the implicit default one. That constructor
    // lets a test stop early: Line("A", 5, 0, 5) leaves unit at 0 and the keys and cell texts
    // empty.
    Line() = default;
    Line(QString item, double qord, double qshp, double qbord, double unit = 0,
         QString autonum = {}, QString editflag = {}, QString soautonum = {}, QString row = {},
         QString col = {})
        : item(std::move(item)),
          qord(qord),
          qshp(qshp),
          qbord(qbord),
          unit(unit),
          autonum(std::move(autonum)),
          editflag(std::move(editflag)),
          soautonum(std::move(soautonum)),
          row(std::move(row)),
          col(std::move(col)) {}
};

inline void add(Recordset& r, const Line& l) {
    r.addNew();
    r.setValue(u"itemno", l.item);
    r.setValue(u"rowtext", l.row);
    r.setValue(u"coltext", l.col);
    r.setValue(u"Description", QStringLiteral("Line of ") + l.item);
    r.setValue(u"qord", l.qord);
    r.setValue(u"qshp", l.qshp);
    r.setValue(u"qbord", l.qbord);
    r.setValue(u"unit", l.unit);
    // The extension follows the shipped quantity, not the ordered one: qord 10, qshp 4 and unit
    // 2.5 give 10, and a line with nothing shipped extends to 0.
    r.setValue(u"extended", l.qshp * l.unit);
    r.setValue(u"autonum", l.autonum);
    r.setValue(u"editflag", l.editflag);
    r.setValue(u"soautonum", l.soautonum);
    r.setValue(u"linenum", r.recordCount());
    r.update();
}

inline Recordset lines(std::initializer_list<Line> ls) {
    Recordset r = lines();
    for (const Line& l : ls)
        add(r, l);
    return r;
}

// cell() fills this by position from five doubles, so reordering the members would swap figures
// without a compile error.
struct Cell {
    double stock = 0;
    double onpo = 0;
    double pocut = 0;
    double avecost = 0;
    double lastcost = 0;
};

inline void insertItem(Connection& db, const QString& uid, const Cell& c = {},
                       const QString& row = {}, const QString& col = {}) {
    db.execute(QStringLiteral("INSERT INTO item (uid, itemrow, itemcol, stock, onpo, pocut, "
                              "avecost, lastcost) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
               {uid, row, col, c.stock, c.onpo, c.pocut, c.avecost, c.lastcost});
}

inline Cell cell(Connection& db, const QString& uid, const QString& row = {},
                 const QString& col = {}) {
    const Recordset r = db.query(QStringLiteral("SELECT stock, onpo, pocut, avecost, lastcost "
                                                "FROM item WHERE uid = ? AND itemrow = ? AND "
                                                "itemcol = ?"),
                                 {uid, row, col});
    return {r.toDouble(u"stock"), r.toDouble(u"onpo"), r.toDouble(u"pocut"), r.toDouble(u"avecost"),
            r.toDouble(u"lastcost")};
}

}  // namespace purchase
