#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "base/Connection.h"
#include "base/Money.h"

// Rows of the aging report tests: customers with the columns the aging criteria read, their
// open documents, prepayments and post-dated checks.
namespace agingrecords {

struct Customer {
    QString uid;
    QVariant uname, tel, terms, city, st, zip, contact, salesperson, pricelevel;
    QVariant custom1, custom2, custom3, custom4, custom5, since;
};

inline void customer(Connection& c, const Customer& k) {
    c.execute(
        "INSERT INTO customer (uid, uname, tel, terms, city, st, zip, contact, salesperson, "
        "pricelevel, custom1, custom2, custom3, custom4, custom5, since) VALUES (?, ?, ?, ?, ?, "
        "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {k.uid, k.uname, k.tel, k.terms, k.city, k.st, k.zip, k.contact, k.salesperson,
         k.pricelevel, k.custom1, k.custom2, k.custom3, k.custom4, k.custom5, k.since});
}

inline void memo(Connection& c, const QString& uid, const QString& text) {
    c.execute("INSERT INTO m_cust (uid, memo) VALUES (?, ?)", {uid, text});
}

struct Document {
    QString invno;
    QString custno;
    QString type = QStringLiteral("INV");
    QVariant invdate;
    QVariant duedate;
    Money total;
    Money balance;
    QVariant housefactor = QStringLiteral("H");
    QVariant memo;
    QVariant terms;
};

inline void document(Connection& c, const Document& d) {
    c.execute(
        "INSERT INTO soinv (invno, custno, type, invdate, duedate, total, balance, housefactor, "
        "memo, terms) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {d.invno, d.custno, d.type, d.invdate, d.duedate, QVariant::fromValue(d.total),
         QVariant::fromValue(d.balance), d.housefactor, d.memo, d.terms});
}

inline void payment(Connection& c, const QString& transnum, const QString& type,
                    const QString& custno, QDate date, Money amount, Money unapplied,
                    const QVariant& paysubtype = {}, const QVariant& cardno = {}) {
    c.execute(
        "INSERT INTO arpayheader (transnum, type, custno, paymentdate, amount, unappliedamount, "
        "paysubtype, cardno) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {transnum, type, custno, date, QVariant::fromValue(amount), QVariant::fromValue(unapplied),
         paysubtype, cardno});
}

inline Money money(double v) {
    return Money::fromDouble(v);
}

}  // namespace agingrecords
