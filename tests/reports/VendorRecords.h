#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include "base/Connection.h"
#include "base/Recordset.h"

// Vendor rows of the vendor list and label tests.
namespace records {

struct Vendor {
    QString uid;
    QString uname;
    QVariant tel = QStringLiteral("555-0100");
    QString contact = QStringLiteral("Ann");
    QString terms = QStringLiteral("NET 30");
    QString address1 = QStringLiteral("1 Main St");
    QVariant address2 = QStringLiteral("Suite 2");
    QString city = QStringLiteral("Boston");
    QString st = QStringLiteral("MA");
    QString zip = QStringLiteral("02110");
    QVariant country = QStringLiteral("USA");
    QString custom1;
    QString custom2;
};

inline void vendor(Connection& c, const Vendor& v) {
    c.execute(
        "INSERT INTO vendor (uid, uname, tel, contact, terms, address1, address2, city, st, zip, "
        "country, custom1, custom2) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {v.uid, v.uname, v.tel, v.contact, v.terms, v.address1, v.address2, v.city, v.st, v.zip,
         v.country, v.custom1, v.custom2});
}

// Many vendors in one transaction: V00001 ... with names and cities as given.
inline void vendors(Connection& c, int count, const QString& prefix = QStringLiteral("V")) {
    c.begin();
    for (int i = 1; i <= count; ++i) {
        Vendor v;
        v.uid = prefix + QStringLiteral("%1").arg(i, 5, 10, QChar(u'0'));
        v.uname = QStringLiteral("Vendor %1").arg(i);
        vendor(c, v);
    }
    c.commit();
}

// The uid column of a record set, in its order.
inline QStringList uids(Recordset rows) {
    QStringList list;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        list << rows.text(u"uid");
    return list;
}

}  // namespace records
