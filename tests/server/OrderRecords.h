#pragma once

// The header and line record sets that the sales order and pick ticket forms hand to the
// postings, with every field the forms append, and the quantity checks the tests state as
// invariants.
#include <QDate>
#include <QTest>

#include "base/Connection.h"
#include "base/Money.h"
#include "base/Recordset.h"
#include "server/forms/SalesForms.h"

namespace records {

inline Recordset header(int ordtype = 0, bool addedInShow = false) {
    const FieldList fields = forms::salesHeaderFields();
    Recordset h = Recordset::inMemory(fields);
    h.addNew();
    h.setValue(u"custno", QStringLiteral("C1"));
    h.setValue(u"invdate", QDate(2025, 6, 2));
    h.setValue(u"shipdate", QDate(2025, 6, 9));
    h.setValue(u"canceldate", QDate(2025, 7, 1));
    h.setValue(u"amount", QVariant::fromValue(Money::fromCents(12345)));
    h.setValue(u"total", QVariant::fromValue(Money::fromCents(12345)));
    h.setValue(u"balance", QVariant::fromValue(Money::fromCents(12345)));
    h.setValue(u"payflag", 0);
    h.setValue(u"ordtype", ordtype);
    h.setValue(u"ordstatus", 1);
    h.setValue(u"userid", QStringLiteral("ANN"));
    h.setValue(u"inputdate", QDate(2025, 6, 2));
    h.setValue(u"inputtime", QTime(9, 5, 0));
    h.setValue(u"badressname", QStringLiteral("Harbor Supply"));
    h.setValue(u"memo", QStringLiteral("call first"));
    h.setValue(u"taxrate", 8.25);
    h.setValue(u"dcamtentered", QStringLiteral("N"));
    h.setValue(u"addedinshow", addedInShow);
    h.setValue(u"srcsono", QStringLiteral("SO000009"));
    h.update();
    return h;
}

// The invoice form's header: the order header with the invoice's own dates and format.
inline Recordset invoiceHeader(const QString& sono, const Money& total, const Money& balance,
                               const QVariant& format = 0, const QDate& date = QDate(2025, 6, 2)) {
    const Recordset base = records::header();
    Recordset h = Recordset::inMemory(forms::invoiceHeaderFields());
    h.addNew();
    for (const FieldDef& f : base.fields())
        if (h.hasField(f.name))
            h.setValue(f.name, base.value(f.name));
    h.setValue(u"sono", sono);
    h.setValue(u"invdate", date);
    h.setValue(u"duedate", QDate(2025, 7, 2));
    h.setValue(u"dcdate", QDate(2025, 6, 12));
    h.setValue(u"total", QVariant::fromValue(total));
    h.setValue(u"balance", QVariant::fromValue(balance));
    h.setValue(u"dc", QVariant::fromValue(Money()));
    h.setValue(u"invoiceformat", format);
    h.update();
    return h;
}

inline Recordset lines() {
    return Recordset::inMemory(forms::salesLineFields());
}

struct Line {
    QString item;
    double qord = 0;
    double qbord = 0;
    QString autonum = {};  // a stored line's key
    bool edited = false;   // editflag "Y"
    QString row = {};      // row and column of a matrix cell
    QString col = {};
    QString ticket = {};  // invno of a batch line
};

inline void add(Recordset& rs, const Line& l) {
    rs.addNew();
    rs.setValue(u"invno", l.ticket);
    rs.setValue(u"itemno", l.item);
    rs.setValue(u"description", l.item + QStringLiteral(" each"));
    rs.setValue(u"qord", l.qord);
    rs.setValue(u"qshp", 0.0);
    rs.setValue(u"qbord", l.qbord);
    rs.setValue(u"um", QStringLiteral("EA"));
    rs.setValue(u"unit", 2.5);
    rs.setValue(u"extended", 2.5 * l.qord);
    rs.setValue(u"applytax", QStringLiteral("1"));
    rs.setValue(u"commission", QStringLiteral("0"));
    rs.setValue(u"actualqty", 1.0);
    rs.setValue(u"itype", l.row.isEmpty() ? QStringLiteral("nm") : QStringLiteral("m"));
    rs.setValue(u"rowtext", l.row);
    rs.setValue(u"coltext", l.col);
    rs.setValue(u"invdate", QDate(2025, 6, 2));
    rs.setValue(u"shpdate", QDate(2025, 6, 9));
    rs.setValue(u"canceldate", QDate(2025, 7, 1));
    rs.setValue(u"linenum", rs.recordCount());
    rs.setValue(u"commrate", 0.0);
    rs.setValue(u"dcamount", 0.0);
    rs.setValue(u"dcamtentered", QStringLiteral("N"));
    rs.setValue(u"dcpercent", 0.0);
    rs.setValue(u"scalefactor", 1.0);
    rs.setValue(u"autonum", l.autonum);
    rs.setValue(u"editflag", l.edited ? QStringLiteral("Y") : QString());
    rs.update();
}

inline Recordset lines(const QList<Line>& list) {
    Recordset rs = lines();
    for (const Line& l : list)
        add(rs, l);
    return rs;
}

// Every item cell whose counter differs from what the open documents say it must be, as
// "uid/row/col: counter N, documents M"; empty when they agree.
inline QStringList counterMismatches(Connection& db, const QString& counter,
                                     const QString& expected) {
    const Recordset rows =
        db.query(QStringLiteral("SELECT item.uid, item.itemrow, item.itemcol, item.%1 AS counted, "
                                "COALESCE((%2), 0) AS expected FROM item")
                     .arg(counter, expected));
    QStringList out;
    for (Recordset r = rows; !r.eof(); r.moveNext()) {
        if (qAbs(r.toDouble(u"counted") - r.toDouble(u"expected")) > 1e-9)
            out << QStringLiteral("%1/%2/%3: %4 %5, documents %6")
                       .arg(r.text(u"uid"), r.text(u"itemrow"), r.text(u"itemcol"), counter)
                       .arg(r.toDouble(u"counted"))
                       .arg(r.toDouble(u"expected"));
    }
    return out;
}

// onso: the open quantities of the lines of the open sales orders.
inline QStringList onsoMismatches(Connection& db) {
    return counterMismatches(
        db, QStringLiteral("onso"),
        QStringLiteral("SELECT SUM(CASE WHEN so.ordtype <> 0 THEN d.qbord ELSE d.qord END) "
                       "FROM sodetail d INNER JOIN so ON so.invno = d.invno WHERE "
                       "so.payflag < 3 AND d.itemno = item.uid AND d.rowtext = item.itemrow "
                       "AND d.coltext = item.itemcol"));
}

// stock, every cell having started with 100: that less what the stored invoices ship.
inline QStringList shippedStockMismatches(Connection& db) {
    return counterMismatches(
        db, QStringLiteral("stock"),
        QStringLiteral("SELECT 100 - COALESCE(SUM(d.qshp), 0) FROM soinvdetail d WHERE "
                       "d.itemno = item.uid AND d.rowtext = item.itemrow AND d.coltext = "
                       "item.itemcol"));
}

// socut: the ordered quantities of the lines of the open pick tickets.
inline QStringList socutMismatches(Connection& db) {
    return counterMismatches(
        db, QStringLiteral("socut"),
        QStringLiteral("SELECT SUM(d.qord) FROM sopickdetail d INNER JOIN sopick p ON "
                       "p.invno = d.invno WHERE p.payflag < 3 AND d.itemno = item.uid AND "
                       "d.rowtext = item.itemrow AND d.coltext = item.itemcol"));
}

}  // namespace records
