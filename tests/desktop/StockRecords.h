#pragma once

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariantMap>

#include "base/Connection.h"

// The documents that move stock, written straight into the tables with one line each: the
// receipts, debit memos, invoices, credit memos, stock adjustments and beginning inventory
// that the tracking inquiry reads.
namespace stockrecords {

inline void insert(Connection& db, const QString& table, const QVariantMap& values) {
    QStringList marks(values.size(), QStringLiteral("?"));
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, values.keys().join(u','), marks.join(u',')),
               values.values());
}

// The item cell a line is for: the item, and its row and column (empty for a plain item).
struct Cell {
    QString item = QStringLiteral("A1");
    QString row;
    QString col;
};

inline void item(Connection& db, const QString& uid, const QString& name, int type = 0,
                 const QString& row = {}, const QString& col = {}) {
    insert(db, QStringLiteral("item"),
           {{QStringLiteral("uid"), uid},
            {QStringLiteral("uname"), name},
            {QStringLiteral("itemtype"), type},
            {QStringLiteral("itemrow"), row},
            {QStringLiteral("itemcol"), col}});
}

// One header and its one line; the line's key is the number with "-1".
inline void document(Connection& db, const QString& header, const QString& detail,
                     const QString& invno, QVariantMap head, const Cell& cell, double qshp,
                     QVariantMap line = {}) {
    head.insert(QStringLiteral("invno"), invno);
    insert(db, header, head);
    line.insert(QStringLiteral("autonum"), invno + QStringLiteral("-1"));
    line.insert(QStringLiteral("invno"), invno);
    line.insert(QStringLiteral("itemno"), cell.item);
    line.insert(QStringLiteral("rowtext"), cell.row);
    line.insert(QStringLiteral("coltext"), cell.col);
    line.insert(QStringLiteral("qshp"), qshp);
    insert(db, detail, line);
}

// A purchase receipt; status 1 is an invoice entered before its goods came.
inline void receipt(Connection& db, const QString& invno, QDate received, double qshp,
                    const Cell& cell = {}, int ordstatus = 0) {
    document(db, QStringLiteral("poinv"), QStringLiteral("poinvdetail"), invno,
             {{QStringLiteral("type"), QStringLiteral("INV")},
              {QStringLiteral("invdate"), received},
              {QStringLiteral("datereceived"), received},
              {QStringLiteral("ordstatus"), ordstatus},
              {QStringLiteral("badressname"), QStringLiteral("Vendor ") + invno},
              {QStringLiteral("sono"), QStringLiteral("P") + invno}},
             cell, qshp);
}

// A purchase debit memo against the receipt sono (none when empty); qshp as stored, negative.
inline void debitMemo(Connection& db, const QString& invno, QDate date, double qshp,
                      const QString& sono, const Cell& cell = {}) {
    document(db, QStringLiteral("poinv"), QStringLiteral("poinvdetail"), invno,
             {{QStringLiteral("type"), QStringLiteral("D/M")},
              {QStringLiteral("invdate"), date},
              {QStringLiteral("badressname"), QStringLiteral("Vendor ") + invno},
              {QStringLiteral("sono"), sono}},
             cell, qshp);
}

inline void invoice(Connection& db, const QString& invno, QDate date, double qshp,
                    const Cell& cell = {}) {
    document(db, QStringLiteral("soinv"), QStringLiteral("soinvdetail"), invno,
             {{QStringLiteral("type"), QStringLiteral("INV")},
              {QStringLiteral("invdate"), date},
              {QStringLiteral("badressname"), QStringLiteral("Customer ") + invno}},
             cell, qshp);
}

// A sales credit memo of the kind (0 Return, 2 Damage); qshp as stored, negative.
inline void creditMemo(Connection& db, const QString& invno, QDate date, double qshp, int kind,
                       const Cell& cell = {}) {
    document(db, QStringLiteral("soinv"), QStringLiteral("soinvdetail"), invno,
             {{QStringLiteral("type"), QStringLiteral("C/M")},
              {QStringLiteral("invdate"), date},
              {QStringLiteral("ordtype"), kind},
              {QStringLiteral("badressname"), QStringLiteral("Customer ") + invno}},
             cell, qshp);
}

inline void adjustment(Connection& db, const QString& invno, QDate date, double qshp,
                       const QString& memo = {}, const QString& dupid = {}, const Cell& cell = {}) {
    document(db, QStringLiteral("itemaj"), QStringLiteral("itemajdetail"), invno,
             {{QStringLiteral("invdate"), date}, {QStringLiteral("memo"), memo}}, cell, qshp,
             {{QStringLiteral("invdate"), date}, {QStringLiteral("dupid"), dupid}});
}

// The entry stamp of a document of the header table: the date and time it was saved.
inline void saved(Connection& db, const QString& header, const QString& invno,
                  const QDateTime& at) {
    db.execute(
        QStringLiteral("UPDATE %1 SET inputdate = ?, inputtime = ? WHERE invno = ?").arg(header),
        {at.date(), at.time(), invno});
}

inline void beginning(Connection& db, const QString& transnum, QDate date, double qty,
                      const Cell& cell = {}) {
    insert(db, QStringLiteral("itembeg"),
           {{QStringLiteral("transnum"), transnum},
            {QStringLiteral("begdate"), date},
            {QStringLiteral("uid"), cell.item},
            {QStringLiteral("itemrow"), cell.row},
            {QStringLiteral("itemcol"), cell.col},
            {QStringLiteral("begstock"), qty}});
}

}  // namespace stockrecords
