/*
 * Turns small structs and plain arguments into in-memory record sets, and inserts single rows
 * straight into the database. The record set builders take their layouts from the forms::
 * functions, so the names passed to setValue must match those, and each row is opened with addNew
 * and closed with update. The structs carry defaults, so a caller names just what its case is
 * about. insertBank and insertReceipt work on a Connection instead and need the glacct and
 * arpayheader tables to be there.
 */
#pragma once

// The record sets that the bank forms hand to the bank postings, and the rows of other
// subsystems (receipts, checks) that the bank postings mark, inserted directly.
#include <QDate>
#include <QTest>
#include <QTime>

#include "StoredRows.h"
#include "base/Connection.h"
#include "base/Recordset.h"
#include "server/clsServer.h"
#include "server/forms/BankForms.h"

namespace bank {

// A fixed day keeps the rows the same whatever day the tests run. Being inline, it is one object
// however many sources include this header.
inline const QDate kDate(2025, 6, 2);

using stored::closeThrough;
using stored::kClosed;
using stored::money;
using stored::row;
using stored::setNumbering;

struct DepositRow {
    QString transnumseq;
    QString bankid;
    QString depositno;
    double amount = 0;
};

// transnum goes in empty for each deposit, while transnumseq carries what the caller gave. An
// empty list gives a set with the fields and no rows.
inline Recordset depositHeader(const QList<DepositRow>& rows) {
    Recordset r = Recordset::inMemory(forms::bankDepositHeaderFields());
    for (const DepositRow& d : rows) {
        r.addNew();
        r.setValue(u"transnumseq", d.transnumseq);
        r.setValue(u"transnum", QString());
        r.setValue(u"bankid", d.bankid);
        r.setValue(u"depositno", d.depositno);
        r.setValue(u"depositdate", kDate);
        r.setValue(u"amount", d.amount);
        r.setValue(u"Memo", QStringLiteral("Morning deposit"));
        r.setValue(u"inputdate", kDate);
        r.setValue(u"inputtime", QTime(9, 30));
        r.setValue(u"userid", QStringLiteral("ANN"));
        r.update();
    }
    return r;
}

// The deposit number comes first, so a braced line has to give it before the strings: {2, "R1",
// "001", "1010"} belongs to deposit 2. A line that leaves it out by name belongs to deposit 1.
struct DepositLine {
    int deposit = 1;
    QString transnum;
    QString depositno;
    QString glacct;
};

inline Recordset depositLines(const QList<DepositLine>& lines) {
    Recordset r = Recordset::inMemory(forms::bankDepositLineFields());
    for (const DepositLine& l : lines) {
        r.addNew();
        r.setValue(u"deposit", l.deposit);
        r.setValue(u"transnum", l.transnum);
        r.setValue(u"depositno", l.depositno);
        r.setValue(u"glacct", l.glacct);
        r.update();
    }
    return r;
}

// The charges and the income are QVariant rather than double, so a caller can hand over a null or
// a text as well as a number. The ending balance is fixed at 1000, and a case that has to
// reconcile must work towards that figure.
inline Recordset reconciliationHeader(const QString& account, const QVariant& sc,
                                      const QVariant& oc, const QVariant& oi) {
    Recordset r = Recordset::inMemory(forms::reconciliationHeaderFields());
    r.addNew();
    r.setValue(u"accountno", account);
    r.setValue(u"Description", QStringLiteral("First Bank"));
    r.setValue(u"statementdate", kDate);
    r.setValue(u"endbal", 1000.0);
    r.setValue(u"reference", QStringLiteral("June statement"));
    r.setValue(u"ServiceCharge", sc);
    r.setValue(u"OtherCharge", oc);
    r.setValue(u"OtherIncome", oi);
    r.setValue(u"inputdate", kDate);
    r.setValue(u"inputtime", QTime(10, 0));
    r.setValue(u"userid", QStringLiteral("ANN"));
    r.update();
    return r;
}

// A line is marked cleared unless the caller says otherwise, so a case about an open item has to
// set cleared itself.
struct Listed {
    QString drcr;
    int cleared = 1;
    QString type;
    QString transnum;
};

inline Recordset reconciliationLines(const QList<Listed>& lines) {
    Recordset r = Recordset::inMemory(forms::reconciliationLineFields());
    for (const Listed& l : lines) {
        r.addNew();
        r.setValue(u"drcr", l.drcr);
        r.setValue(u"cleared", l.cleared);
        r.setValue(u"Type", l.type);
        r.setValue(u"transnum", l.transnum);
        r.update();
    }
    return r;
}

// The one date serves as both the posting date and the input date.
inline Recordset transferHeader(const QDate& date, double amount, const QString& memo) {
    Recordset r = Recordset::inMemory(forms::transferHeaderFields());
    r.addNew();
    r.setValue(u"postingdate", date);
    r.setValue(u"postingamount", amount);
    r.setValue(u"postingcomment", memo);
    r.setValue(u"Type", QStringLiteral("TRANSFER"));
    r.setValue(u"inputdate", date);
    r.setValue(u"inputtime", QTime(11, 0));
    r.setValue(u"userid", QStringLiteral("ANN"));
    r.update();
    return r;
}

struct TransferLine {
    QString glacct;
    double debit = 0;
    double credit = 0;
    QString autonum;
};

// Date and memo are repeated on each row, so pass the values given to transferHeader if the two
// sets are to agree. Debits and credits are stored as given and not compared: a transfer of 50
// takes one line with debit 50 and another with credit 50.
inline Recordset transferLines(const QDate& date, const QString& memo,
                               const QList<TransferLine>& lines) {
    Recordset r = Recordset::inMemory(forms::transferLineFields());
    for (const TransferLine& l : lines) {
        r.addNew();
        r.setValue(u"glacct", l.glacct);
        r.setValue(u"Description", l.glacct + QStringLiteral(" account"));
        r.setValue(u"debit", l.debit);
        r.setValue(u"credit", l.credit);
        r.setValue(u"postingdate", date);
        r.setValue(u"postingcomment", memo);
        r.setValue(u"autonum", l.autonum);
        r.update();
    }
    return r;
}

// Account{} is already a complete bank account dated kDate, and a case overrides single fields of
// it.
struct Account {
    QString uname = QStringLiteral("First Bank");
    QString accttype = QStringLiteral("Bank");
    double begBal = 0;
    QDate postingdate = kDate;
    QString sourcetransnum;
    int breakid = 2;
};

inline Recordset account(const Account& a) {
    Recordset r = Recordset::inMemory(forms::accountFields());
    r.addNew();
    r.setValue(u"uname", a.uname);
    // Both type fields are filled from accttype, so they cannot differ in a set made here.
    r.setValue(u"gltype", a.accttype);
    r.setValue(u"accttype", a.accttype);
    // The comparison is exact and minds case: "Bank" gets 000100 and 001 as its next numbers,
    // while any other type, "bank" included, gets empty ones.
    const bool isBank = a.accttype == QLatin1String("Bank");
    r.setValue(u"nextno", isBank ? QStringLiteral("000100") : QString());
    r.setValue(u"nextdepositno", isBank ? QStringLiteral("001") : QString());
    r.setValue(u"breakid", a.breakid);
    r.setValue(u"begBal", a.begBal);
    // Passing QDate() leaves postingdate unset, which is how a caller makes an account without a
    // posting date.
    if (a.postingdate.isValid())
        r.setValue(u"postingdate", a.postingdate);
    r.setValue(u"sourcetransnum", a.sourcetransnum);
    r.setValue(u"sourcetype", QString());
    r.setValue(u"userid", QStringLiteral("ANN"));
    r.update();
    return r;
}

struct Default {
    QString uid;
    QString uname;
    QString paysubtype;
    int sequenceno = 0;
};

// sequenceno comes from the caller and not from the place in the list, so two rows that leave it
// out both have 0.
inline Recordset defaults(const QList<Default>& rows) {
    Recordset r = Recordset::inMemory(forms::defaultAccountFields());
    for (const Default& d : rows) {
        r.addNew();
        r.setValue(u"uid", d.uid);
        r.setValue(u"uname", d.uname);
        r.setValue(u"paysubtype", d.paysubtype);
        r.setValue(u"sequenceno", d.sequenceno);
        r.update();
    }
    return r;
}

// A bank account as the account form stores it.
inline void insertBank(Connection& db, const QString& uid, const QString& nextDepositNo = {}) {
    // The account number also makes the name: 1010 is stored as "1010 Bank". Without a third
    // argument a null string is bound for nextdepositno, while nextno is 000100 for each bank.
    db.execute(QStringLiteral("INSERT INTO glacct (uid, uname, accttype, nextno, nextdepositno) "
                              "VALUES (?, ?, 'Bank', '000100', ?)"),
               {uid, uid + QStringLiteral(" Bank"), nextDepositNo});
}

// A received-money row (payment, prepayment, refund received) as the cash postings leave it.
inline void insertReceipt(Connection& db, const QString& transnum, double amount = 100,
                          const QString& type = QStringLiteral("PAY")) {
    // Customer, date, payment subtype and card number are the same for each receipt, so rows
    // differ just in transnum, type and amount. The amount passes through money() before it is
    // bound.
    db.execute(QStringLiteral("INSERT INTO arpayheader (transnum, type, custno, custname, "
                              "paymentdate, amount, paysubtype, cardno) VALUES (?, ?, 'C1', "
                              "'Customer One', ?, ?, 'CHECK', '1001')"),
               {transnum, type, kDate, money(amount)});
}

}  // namespace bank
