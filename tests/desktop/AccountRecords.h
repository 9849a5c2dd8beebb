/*
 * Builds single table rows for account view tests from a few named arguments and an optional map
 * of further columns. Each record function fills its map and passes it to insert(), which turns it
 * into one INSERT statement. Columns taken from named arguments overwrite the same key in the map,
 * while defaults such as custno are set only if the map lacks them.
 */
#pragma once

#include <QDate>
#include <QStringList>
#include <QVariantMap>

#include "base/Connection.h"

// Rows of the documents and payments that the account views read, written straight into the
// tables with only the columns a test names.
namespace accountrecords {

// QVariantMap sorts by key, and keys() and values() follow the same order, so each mark meets its
// own column: balance and total give "(balance,total) VALUES (?,?)". Values are bound, but table
// and column names go into the statement as they are and must come from test code.
inline void insert(Connection& db, const QString& table, const QVariantMap& values) {
    QStringList marks(values.size(), QStringLiteral("?"));
    db.execute(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, values.keys().join(u','), marks.join(u',')),
               values.values());
}

// A sales or receivables document of customer C1 unless custno is given.
inline void soinv(Connection& db, const QString& invno, const QString& type, QDate invdate,
                  double total, double balance, QVariantMap more = {}) {
    more.insert(QStringLiteral("invno"), invno);
    more.insert(QStringLiteral("type"), type);
    more.insert(QStringLiteral("invdate"), invdate);
    // Unless the test gives a due date, the document is due on its own date.
    if (!more.contains(QStringLiteral("duedate")))
        more.insert(QStringLiteral("duedate"), invdate);
    more.insert(QStringLiteral("total"), total);
    more.insert(QStringLiteral("balance"), balance);
    if (!more.contains(QStringLiteral("custno")))
        more.insert(QStringLiteral("custno"), QStringLiteral("C1"));
    if (!more.contains(QStringLiteral("arinvflag")))
        more.insert(QStringLiteral("arinvflag"), 0);
    insert(db, QStringLiteral("soinv"), more);
}

// A payment header (arpayheader) or a vendor check (apcheck).
inline void header(Connection& db, const QString& table, const QString& transnum,
                   const QString& type, QDate date, double amount, double unapplied,
                   QVariantMap more = {}) {
    more.insert(QStringLiteral("transnum"), transnum);
    more.insert(QStringLiteral("type"), type);
    more.insert(QStringLiteral("paymentdate"), date);
    more.insert(QStringLiteral("amount"), amount);
    more.insert(QStringLiteral("unappliedamount"), unapplied);
    // Set for either table, so a vendor check also gets C1 unless the test names another custno.
    if (!more.contains(QStringLiteral("custno")))
        more.insert(QStringLiteral("custno"), QStringLiteral("C1"));
    insert(db, table, more);
}

// An applied line (arpay or appay).
inline void line(Connection& db, const QString& table, const QString& transnum, const QString& seq,
                 const QString& type, const QString& invno, QDate date, double amount,
                 QVariantMap more = {}) {
    more.insert(QStringLiteral("transnum"), transnum);
    // The sequence is passed by the test and not counted here, so several lines of one payment
    // need different values if the table demands it.
    more.insert(QStringLiteral("transnumseq"), seq);
    more.insert(QStringLiteral("type"), type);
    more.insert(QStringLiteral("invno"), invno);
    more.insert(QStringLiteral("paydate"), date);
    more.insert(QStringLiteral("amount"), amount);
    if (!more.contains(QStringLiteral("custno")))
        more.insert(QStringLiteral("custno"), QStringLiteral("C1"));
    insert(db, table, more);
}

// A sales order (so) or purchase order (po).
inline void order(Connection& db, const QString& table, const QString& invno, QDate date,
                  double total, double amount, QVariantMap more = {}) {
    more.insert(QStringLiteral("invno"), invno);
    more.insert(QStringLiteral("invdate"), date);
    more.insert(QStringLiteral("total"), total);
    more.insert(QStringLiteral("amount"), amount);
    // An open order by default: the balance follows amount, not total. With total 100 and amount
    // 40 it becomes 40.
    if (!more.contains(QStringLiteral("balance")))
        more.insert(QStringLiteral("balance"), amount);
    if (!more.contains(QStringLiteral("custno")))
        more.insert(QStringLiteral("custno"), QStringLiteral("C1"));
    if (!more.contains(QStringLiteral("payflag")))
        more.insert(QStringLiteral("payflag"), 0);
    if (!more.contains(QStringLiteral("ordtype")))
        more.insert(QStringLiteral("ordtype"), 0);
    insert(db, table, more);
}

}  // namespace accountrecords
