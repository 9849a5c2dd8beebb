/*
 * Inserts single rows into the customer, soinv, arpayheader and arpay tables through a Connection,
 * with fixed values for customer columns a test does not choose. open() goes through doc(), which
 * does the insert for soinv. header() and line() write the two payment tables independently:
 * neither creates the other's row, so a test that needs both calls both with the same transnum.
 * open(), header() and line() take amounts as doubles and pass them through money().
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "base/Connection.h"
#include "base/Money.h"

// Rows of the customer statement tests: customers, receivables documents, payment headers and
// payment lines with the columns the statements print.
namespace stmtrecords {

inline Money money(double v) {
    return Money::fromDouble(v);
}

inline void customer(Connection& c, const QString& uid, const QVariant& uname = {},
                     const QVariant& city = {}, const QVariant& since = {},
                     const QVariant& terms = {}) {
    c.execute(
        "INSERT INTO customer (uid, uname, address1, address2, city, st, zip, tel, fax, "
        "terms, contact, since) VALUES (?, ?, ?, '', ?, 'MA', '02101', '555-0100', "
        "'555-0101', ?, 'Pat', ?)",
        {uid, uname, QStringLiteral("1 Main St"), city, terms, since});
}

struct Doc {
    QString invno;
    QString custno;
    QString type = QStringLiteral("INV");
    QDate invdate;
    QVariant duedate;  // the invoice date unless set; QDate() for none
    Money total;
    Money balance;
    QVariant memo;
};

inline void doc(Connection& c, const Doc& d) {
    // An unset QVariant differs from QVariant(QDate()): the first is invalid and takes the invoice
    // date, the second is valid but holds an invalid date, which goes into the row as NULL below.
    // So a Doc of 2004-03-01 without duedate falls due that day.
    const QVariant due = d.duedate.isValid() ? d.duedate : QVariant(d.invdate);
    c.execute(
        "INSERT INTO soinv (invno, custno, type, invdate, duedate, total, balance, memo) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {d.invno, d.custno, d.type, d.invdate,
         due.typeId() == QMetaType::QDate && !due.toDate().isValid() ? QVariant() : due,
         QVariant::fromValue(d.total), QVariant::fromValue(d.balance), d.memo});
}

inline void open(Connection& c, const QString& invno, const QString& custno, QDate date,
                 double amount, const QString& type = QStringLiteral("INV")) {
    // Total and balance are equal, so nothing is paid yet; the empty duedate lets doc() use the
    // invoice date.
    doc(c, {invno, custno, type, date, {}, money(amount), money(amount), {}});
}

inline void header(Connection& c, const QString& transnum, const QString& type,
                   const QString& custno, QDate date, double amount,
                   const QVariant& paysubtype = {}, const QVariant& cardno = {}) {
    c.execute(
        "INSERT INTO arpayheader (transnum, type, custno, paymentdate, amount, paysubtype, "
        "cardno) VALUES (?, ?, ?, ?, ?, ?, ?)",
        {transnum, type, custno, date, QVariant::fromValue(money(amount)), paysubtype, cardno});
}

// A payment or application line on a document; invdate is the document's date.
inline void line(Connection& c, const QString& transnum, const QString& type, const QString& custno,
                 const QString& invno, QDate invdate, QDate paydate, double amount,
                 const QVariant& paysubtype = {}, const QVariant& cardno = {},
                 const QVariant& memo = {}) {
    // Counts over all calls in the process, whatever the transnum: two lines of one payment get
    // different numbers, but a payment's first line need not be 1.
    static int seq = 0;
    c.execute(
        "INSERT INTO arpay (transnum, transnumseq, type, custno, invno, invdate, paydate, "
        "amount, paysubtype, cardno, memo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {transnum, QString::number(++seq), type, custno, invno, invdate, paydate,
         QVariant::fromValue(money(amount)), paysubtype, cardno, memo});
}

}  // namespace stmtrecords
