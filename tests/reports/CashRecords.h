#pragma once

#include <QDate>
#include <QRegularExpression>
#include <QStringList>
#include <QVariant>

#include "base/Connection.h"
#include "base/Money.h"
#include "base/Recordset.h"

// Rows of the cash reports' tables for the tests, and the query plan check of their
// statements.
namespace cashrecords {

inline QVariant money(qint64 cents) {
    return QVariant::fromValue(Money::fromCents(cents));
}

inline void customer(Connection& c, const QString& uid, const QString& name,
                     const QVariant& city = QString()) {
    c.execute(QStringLiteral("INSERT INTO customer (uid, uname, tel, city, terms) VALUES (?, ?, "
                             "'555-0100', ?, 'NET30')"),
              {uid, name, city});
}

// A receipt header (arpayheader) or a refund to a customer (apcheck).
inline void receipt(Connection& c, const char* table, const QString& transnum, const QString& type,
                    const QVariant& custno, QDate date, qint64 cents, const QString& subtype,
                    const QString& cardno = QString(), const QString& paytype = QString()) {
    c.execute(QStringLiteral("INSERT INTO ") + QLatin1String(table) +
                  QStringLiteral(" (transnum, type, custno, paymentdate, amount, paytype, "
                                 "paysubtype, cardno) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
              {transnum, type, custno, date, money(cents), paytype.isEmpty() ? subtype : paytype,
               subtype, cardno});
}

// The statement's plan scans none of the tables named (SQLite's EXPLAIN QUERY PLAN).
inline QString scans(Connection& c, const QString& sql, const QVariantList& params,
                     const QStringList& tables) {
    Recordset rs = c.query(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, params);
    const QRegularExpression scan(QStringLiteral("\\bSCAN (%1)\\b").arg(tables.join(u'|')));
    QStringList details;
    bool found = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString detail = rs.value(u"detail").toString();
        details << detail;
        found = found || scan.match(detail).hasMatch();
    }
    return found ? details.join(u'\n') : QString();
}

}  // namespace cashrecords
