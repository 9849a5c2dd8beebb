/*
 * Stages what a cash posting reads and checks what it leaves, working on the database directly
 * rather than through the server. A test inserts its open documents and orders, describes the
 * payment in a Header and a list of Line, and turns these into record sets with header() and
 * lines(). After posting, the balance and payflag readers fetch the stored rows afresh. The same
 * Header should go to both builders, because the lines repeat its customer, payment type, card
 * number and date.
 */
#pragma once

// Cash documents for the tests: invoices inserted directly, the header and line record sets
// as the cash forms build them, and readers of what a posting left.
#include <QDate>
#include <QTest>
#include <QTime>
#include <optional>

#include "StoredRows.h"
#include "base/Connection.h"
#include "base/Money.h"
#include "base/Recordset.h"
#include "server/CashPosting.h"

namespace cash {

// Gives the Money form, for arithmetic and comparison; mv() gives a QVariant, for SQL parameters
// and record fields.
inline Money m(double v) {
    return Money::fromDouble(v);
}
inline QVariant mv(double v) {
    return stored::money(v);
}
using stored::allRows;
using stored::autoNumbered;
using stored::closeThrough;
using stored::kClosed;
using stored::lineKeys;

// One day before the dcdate of 2025-06-11 that lines() writes, so a payment on the default date
// comes before that date.
const QDate kPayDate(2025, 6, 10);

// An open document of 2025-06-01 in soinv or poinv, its amount, total and balance alike.
inline void insertOpenDocument(Connection& db, const QString& table, const QString& invno,
                               double balance, const QString& type, const QString& custno) {
    // A table name cannot be bound as a parameter, so it is joined into the statement and must be
    // a plain identifier; the values are all bound.
    db.execute(QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (invno, type, custno, invdate, amount, total, balance, "
                                  "payflag) VALUES (?, ?, ?, ?, ?, ?, ?, 0)"),
               {invno, type, custno, QDate(2025, 6, 1), mv(balance), mv(balance), mv(balance)});
}

// The default customer is the one Header starts with, so a plain call here matches a plain Header.
inline void insertInvoice(Connection& db, const QString& invno, double balance,
                          const QString& type = QStringLiteral("INV"),
                          const QString& custno = QStringLiteral("C1")) {
    insertOpenDocument(db, QStringLiteral("soinv"), invno, balance, type, custno);
}

// A purchase invoice (or debit memo, with a negative balance) of vendor V1.
inline void insertPurchaseInvoice(Connection& db, const QString& invno, double balance,
                                  const QString& type = QStringLiteral("INV"),
                                  const QString& custno = QStringLiteral("V1")) {
    // V1 is not the customer Header starts with; a vendor payment has to set custno to V1 itself,
    // for the header and the lines.
    insertOpenDocument(db, QStringLiteral("poinv"), invno, balance, type, custno);
}

// Only the number, vendor and date are given; the other columns take their schema default or null.
inline void insertPurchaseOrder(Connection& db, const QString& invno) {
    db.execute(QStringLiteral("INSERT INTO po (invno, custno, invdate) VALUES (?, 'V1', ?)"),
               {invno, QDate(2025, 6, 1)});
}

inline void insertOrder(Connection& db, const QString& invno) {
    db.execute(QStringLiteral("INSERT INTO so (invno, custno, invdate) VALUES (?, 'C1', ?)"),
               {invno, QDate(2025, 6, 1)});
}

inline void setSource(Connection& db, const QString& source, const QString& prefix, int next,
                      int digits) {
    // Removing the source's row first lets a test call this again for the same source and still
    // have one row with the latest settings.
    db.execute(QStringLiteral("DELETE FROM no_setup WHERE sourcename = ?"), {source});
    // The next number is bound as text without padding: next 7 with digits 5 stores "7" and 5, not
    // "00007".
    db.execute(QStringLiteral("INSERT INTO no_setup (sourcename, nmethod, nprefix, ndigit, "
                              "nnextno) VALUES (?, 1, ?, ?, ?)"),
               {source, prefix, digits, QString::number(next)});
}

// The condition goes into the statement as written, with one ? for each entry of params in the
// same order.
inline Recordset row(Connection& db, const QString& table, const QString& where,
                     const QVariantList& params) {
    return db.query(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + where,
                    params);
}

// The lookup goes by number alone, without type or customer, so a test should give each of its
// soinv documents its own number.
inline Money balance(Connection& db, const QString& invno) {
    return row(db, QStringLiteral("soinv"), QStringLiteral("invno = ?"), {invno}).money(u"balance");
}
// Inserted documents start at 0, so another value here comes from what ran after the insert.
inline int payflag(Connection& db, const QString& invno) {
    return row(db, QStringLiteral("soinv"), QStringLiteral("invno = ?"), {invno}).toInt(u"payflag");
}
inline Money purchaseBalance(Connection& db, const QString& invno) {
    return row(db, QStringLiteral("poinv"), QStringLiteral("invno = ?"), {invno}).money(u"balance");
}
inline int purchasePayflag(Connection& db, const QString& invno) {
    return row(db, QStringLiteral("poinv"), QStringLiteral("invno = ?"), {invno}).toInt(u"payflag");
}

// The eight operations of a cash ledger (customer or vendor), run by name over one staged
// database.
enum class Op { Payment, PaymentVoid, Refund, RefundVoid, Deposit, DepositVoid, Apply, ApplyVoid };

// The register number an operation works on: the payment's, the refund's or the deposit's
// (applying a deposit and its void work on the deposit).
inline QString registerOf(Op op, const QString& payment, const QString& refund,
                          const QString& deposit) {
    switch (op) {
        case Op::Payment:
        case Op::PaymentVoid:
            return payment;
        case Op::Refund:
        case Op::RefundVoid:
            return refund;
        // Takes Deposit, DepositVoid, Apply and ApplyVoid; an Op added later also gets the deposit
        // number unless it has its own case.
        default:
            return deposit;
    }
}

struct Header {
    QString custno = QStringLiteral("C1");
    QString payType = QStringLiteral("CHECK");
    QString subType;
    QString cardno = QStringLiteral("1001");
    QDate date = kPayDate;
    // Not worked out from the lines: the caller adds them up, so lines of 60 and 40 need 100 here.
    double amount = 0;
    QString type = QStringLiteral("PAY");
    // Reaches the record only in the Refund and VendorDeposit layouts.
    QString bankid;
    // These two and orgamount reach the record only in the Deposit and VendorDeposit layouts.
    QString sono, orgsono;
    double orgamount = 0;
};

inline Recordset header(CashPosting::HeaderLayout layout, const Header& h) {
    Recordset r = CashPosting::paymentHeaderRecord(layout);
    r.addNew();
    r.setValue(u"custno", h.custno);
    r.setValue(u"custname", QStringLiteral("Customer ") + h.custno);
    r.setValue(u"PayType", h.payType);
    r.setValue(u"paysubtype", h.subType);
    r.setValue(u"cardno", h.cardno);
    r.setValue(u"cardholder", QString());
    r.setValue(u"expdate", QString());
    r.setValue(u"paymentdate", h.date);
    r.setValue(u"amount", mv(h.amount));
    r.setValue(u"Memo", QStringLiteral("memo"));
    r.setValue(u"Type", h.type);
    r.setValue(u"inputdate", h.date);
    r.setValue(u"inputtime", QTime(9, 30));
    r.setValue(u"userid", QStringLiteral("ANN"));
    // The extra fields depend on the layout, and the two tests overlap: Refund gets bankid,
    // Deposit gets the three order fields, VendorDeposit gets all four and Payment none.
    if (layout == CashPosting::HeaderLayout::Refund ||
        layout == CashPosting::HeaderLayout::VendorDeposit)
        r.setValue(u"bankid", h.bankid);
    if (layout == CashPosting::HeaderLayout::Deposit ||
        layout == CashPosting::HeaderLayout::VendorDeposit) {
        r.setValue(u"sono", h.sono);
        r.setValue(u"orgsono", h.orgsono);
        r.setValue(u"orgamount", mv(h.orgamount));
    }
    r.update();
    return r;
}

// The constructor lets a test write only the leading values: {"1001", 95, 5} sets amount 95 and dc
// 5, with an empty stored key and zero original figures.
struct Line {
    Line(QString invno_, double amount_, double dc_ = 0, QString storedKey_ = {},
         double orgAmount_ = 0, double orgDc_ = 0)
        : invno(std::move(invno_)),
          amount(amount_),
          dc(dc_),
          storedKey(std::move(storedKey_)),
          orgAmount(orgAmount_),
          orgDc(orgDc_) {}
    QString invno;
    double amount = 0;
    double dc = 0;
    QString storedKey;  // orgtransnumseq / orgtransnum
    double orgAmount = 0;
    double orgDc = 0;
    // Not a constructor argument, so it stays 0 unless the test assigns it afterwards.
    double shownBalance = 0;
};

// Without a Header the lines carry customer C1, CHECK and kPayDate, which suits only a header
// record built from the same defaults.
inline Recordset lines(CashPosting::LineLayout layout, const QList<Line>& ls,
                       const Header& h = {}) {
    Recordset r = CashPosting::paymentLineRecord(layout);
    int seq = 0;
    for (const Line& l : ls) {
        r.addNew();
        // Numbered from 1 in list order and stored as text, so the order of the list decides each
        // line's sequence.
        r.setValue(u"transnumseq", QString::number(++seq));
        r.setValue(u"PayType", h.payType);
        r.setValue(u"paysubtype", h.subType);
        r.setValue(u"cardno", h.cardno);
        r.setValue(u"invno", l.invno);
        r.setValue(u"balance", mv(l.shownBalance));
        r.setValue(u"amount", mv(l.amount));
        r.setValue(u"dc", mv(l.dc));
        r.setValue(u"DcPercent", 0.0);
        r.setValue(u"custno", h.custno);
        r.setValue(u"invdate", QDate(2025, 6, 1));
        r.setValue(u"duedate", QDate(2025, 7, 1));
        r.setValue(u"dcdate", QDate(2025, 6, 11));
        r.setValue(u"Terms", QStringLiteral("NET30"));
        r.setValue(u"paydate", h.date);
        r.setValue(u"payflag", 0.0);
        r.setValue(u"orgamount", mv(l.orgAmount));
        // The layout decides which field takes the stored key. Only the Payment layout takes the
        // header's type and orgDc; in the other case the type is fixed and an orgDc given by the
        // test has no effect.
        if (layout == CashPosting::LineLayout::Payment) {
            r.setValue(u"Type", h.type);
            r.setValue(u"orgDC", mv(l.orgDc));
            r.setValue(u"orgtransnumseq", l.storedKey);
        } else {
            r.setValue(u"Type", QStringLiteral("P/A"));
            r.setValue(u"orgtransnum", l.storedKey);
        }
        r.update();
    }
    return r;
}

// The lock id is the table name followed by the key, so soinv and 1001 give "soinv1001". The time
// is the current one, which makes the lock look just taken, and computer and user let a test pose
// as another workstation.
inline void holdLock(Connection& db, const QString& table, const QString& key,
                     const QString& computer, const QString& user) {
    db.execute(QStringLiteral("INSERT INTO locktable (lockid, tablename, fieldname, uidvalue, "
                              "formname, computername, username, lockedtime) VALUES (?, ?, "
                              "'Register No.', ?, 'Entry', ?, ?, ?)"),
               {table + key, table, key, computer, user, QDateTime::currentDateTime()});
}

}  // namespace cash
