#pragma once

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

#include "base/Connection.h"
#include "base/Money.h"

// Rows the report tests put into a fresh company database, written as the postings write them.
namespace records {

inline void code(Connection& c, const QString& table, const QString& uid, const QString& name) {
    c.execute(QStringLiteral("INSERT INTO %1 (uid, uname) VALUES (?, ?)").arg(table), {uid, name});
}

inline void customer(Connection& c, const QString& uid, const QString& name,
                     const QVariant& route = {}) {
    c.execute("INSERT INTO customer (uid, uname, routeno) VALUES (?, ?, ?)", {uid, name, route});
}

// A sales invoice header with a ship-to address in Boston, MA.
inline void invoice(Connection& c, const QString& invno, const QString& custno, QDate invdate,
                    const QString& shipvia, const QString& type, Money total,
                    const QString& salesman = {}, const QString& terms = {},
                    const QVariant& address1 = QStringLiteral("1 Main St"),
                    const QVariant& address2 = QStringLiteral("Suite 2"), Money freight = {}) {
    c.execute(
        "INSERT INTO soinv (invno, custno, invdate, shipvia, type, total, salesman, terms, "
        "saddress1, saddress2, scity, sstate, szip, freight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
        "?, ?, 'Boston', 'MA', '02110', ?)",
        {invno, custno, invdate, shipvia, type, QVariant::fromValue(total), salesman, terms,
         address1, address2, QVariant::fromValue(freight)});
}

}  // namespace records
