/*
 * Fills the tables that the aging report tests read, with one INSERT per call on the connection
 * the test passes in. A test sets struct fields or arguments, and the matching function binds them
 * by position, so a column list and its value list must change together. Nothing is derived
 * between tables: totals, balances and unapplied amounts are stored as given, and the test itself
 * keeps a document in step with its payment lines. The running number of the payment lines is the
 * only state kept between calls.
 */
#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "base/Connection.h"
#include "base/Money.h"

// Rows of the aging report tests: customers with the columns the aging criteria read, their
// open documents, prepayments and post-dated checks.
namespace agingrecords {

// Fields left unset stay null QVariants, so a test names only the columns it needs.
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

// total and balance are independent inputs: a document of 100 with a payment line of 40 shows 60
// open only if the test sets balance to 60.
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

// amount and unapplied are neighbours of the same type, so swapping them still compiles.
inline void payment(Connection& c, const QString& transnum, const QString& type,
                    const QString& custno, QDate date, Money amount, Money unapplied,
                    const QVariant& paysubtype = {}, const QVariant& cardno = {}) {
    c.execute(
        "INSERT INTO arpayheader (transnum, type, custno, paymentdate, amount, unappliedamount, "
        "paysubtype, cardno) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {transnum, type, custno, date, QVariant::fromValue(amount), QVariant::fromValue(unapplied),
         paysubtype, cardno});
}

// A payment line on a document: invdate is the document's date, as the postings fill it.
struct Line {
    QString transnum;
    QString type = QStringLiteral("PAY");
    QString custno;
    QString invno;
    QDate invdate;
    QDate paydate;
    Money amount;
    Money freight;
};

inline void paymentLine(Connection& c, const Line& l) {
    // One counter for the whole process, not per connection or transnum: the first call writes
    // "1", the next "2", and a new database does not restart it, so tests should not expect a
    // fixed number.
    static int seq = 0;
    c.execute(
        "INSERT INTO arpay (transnum, transnumseq, type, custno, invno, invdate, paydate, amount, "
        "freight) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {l.transnum, QString::number(++seq), l.type, l.custno, l.invno, l.invdate, l.paydate,
         QVariant::fromValue(l.amount), QVariant::fromValue(l.freight)});
}

// A refund line, dated by its own invdate.
inline void refundLine(Connection& c, const QString& custno, const QString& invno, QDate date,
                       const QString& type, Money amount, Money freight) {
    c.execute(
        "INSERT INTO arrefund (custno, invno, invdate, type, amount, freight) VALUES (?, ?, ?, ?, "
        "?, ?)",
        {custno, invno, date, type, QVariant::fromValue(amount), QVariant::fromValue(freight)});
}

inline void chargeback(Connection& c, const QString& invno, QDate cbdate) {
    c.execute("INSERT INTO soinvcb (invno, cbdate) VALUES (?, ?)", {invno, cbdate});
}

// Takes a double and returns a plain Money for the struct fields, unlike the cash records'
// money(), which takes cents and returns a QVariant.
inline Money money(double v) {
    return Money::fromDouble(v);
}

}  // namespace agingrecords
