/*
 * Builds in memory the three kinds of record set that the open-item postings take: a document
 * header, its account lines and opening-balance rows. Each builder starts from the field list of
 * the matching form and fills one row for each struct it is given, without touching a database. A
 * test changes only the struct members it cares about. A row stored earlier is told from a new one
 * by its key or version stamp, which is empty for a new row.
 */
#pragma once

// The record sets that the receivables and payables document forms and the opening-balance
// forms hand to the postings, with every field the forms append.
#include <QDate>
#include <QTime>

#include "base/Money.h"
#include "base/Recordset.h"
#include "server/forms/OpenItemForms.h"

namespace openitems {

// The header values a test varies; the rest are what the forms put in.
struct Doc {
    QString custno = QStringLiteral("C1");
    QDate date = QDate(2025, 6, 10);
    // In cents, so 100.00. The balance equals it, which makes an unpaid document; a test that
    // changes one usually has to change the other.
    Money total = Money::fromCents(10000);
    Money balance = Money::fromCents(10000);
    QString memo = QStringLiteral("office rent");
    QString sono;
};

// receivables: the 65 fields of the receivables forms; otherwise the 49 of the payables invoice
// form.
inline Recordset docHeader(bool receivables, const Doc& d = {}) {
    // The same flag picks the field list here and the block of extra values further down, so a
    // field added to that block must be in the receivables list.
    Recordset h = Recordset::inMemory(forms::openItemHeaderFields(receivables));
    h.addNew();
    h.setValue(u"custno", d.custno);
    h.setValue(u"invdate", d.date);
    // The other dates follow the document date: 2025-06-10 gives shipping on 06-13, dcdate on
    // 06-20 and duedate on 07-10.
    h.setValue(u"shipdate", d.date.addDays(3));
    h.setValue(u"duedate", d.date.addDays(30));
    h.setValue(u"dcdate", d.date.addDays(10));
    // The amount repeats the total, which fits a document without tax or freight.
    h.setValue(u"amount", QVariant::fromValue(d.total));
    h.setValue(u"total", QVariant::fromValue(d.total));
    h.setValue(u"balance", QVariant::fromValue(d.balance));
    h.setValue(u"memo", d.memo);
    h.setValue(u"payflag", 0);
    // Fixed, so it does not move when a test changes the document date.
    h.setValue(u"inputdate", QDate(2025, 6, 11));
    h.setValue(u"inputtime", QTime(9, 5, 7));
    h.setValue(u"userid", QStringLiteral("ANN"));
    // The leading space is part of the value, and a comparison must include it.
    h.setValue(u"sadressname", QStringLiteral(" None"));
    h.setValue(u"badressname", QStringLiteral("Harbor Supply"));
    h.setValue(u"baddress1", QStringLiteral("1 Pier Rd"));
    h.setValue(u"bcity", QStringLiteral("Portland"));
    h.setValue(u"terms", QStringLiteral("N30"));
    h.setValue(u"salesman", QStringLiteral("JO"));
    h.setValue(u"ordtype", -1);
    h.setValue(u"ordstatus", receivables ? 3 : 0);
    h.setValue(u"custpo", QStringLiteral("REF-7"));
    h.setValue(u"taxrate", 0.0);
    h.setValue(u"sono", d.sono);
    h.setValue(u"fob", QString());
    h.setValue(u"remark", QStringLiteral("quarterly"));
    h.setValue(u"tdcpercent", 2.5);
    h.setValue(u"dcamtentered", QStringLiteral("N"));
    if (receivables) {
        h.setValue(u"commission", 1.5);
        h.setValue(u"housefactor", QStringLiteral("F"));
        h.setValue(u"ordstatusref", QStringLiteral("CR-1"));
        h.setValue(u"deptcode", QStringLiteral("D2"));
        h.setValue(u"salesman2", QStringLiteral("AL"));
        h.setValue(u"commrate1", 3.0);
        h.setValue(u"versionstamp", 0);
    } else {
        // Both kinds of header set this field, the receivables one to F and this one to empty
        // text.
        h.setValue(u"housefactor", QString());
    }
    h.update();
    return h;
}

struct Line {
    double amount;
    QString autonum;  // the stored key; empty for a line entered since
    // Not counted up by glLines(), so a test with several lines must number them itself.
    int linenum = 1;
    QString acctno = QStringLiteral("6100");
};

inline Recordset glLines(const QList<Line>& lines, const QDate& date = QDate(2025, 6, 10)) {
    Recordset r = Recordset::inMemory(forms::accountLineFields());
    for (const Line& l : lines) {
        r.addNew();
        // Written on stored lines too; what tells those apart is autonum.
        r.setValue(u"invno", QStringLiteral("Auto No."));
        r.setValue(u"acctno", l.acctno);
        r.setValue(u"acctname", QStringLiteral("Rent expense"));
        r.setValue(u"amount", l.amount);
        r.setValue(u"invdate", date);
        r.setValue(u"linenum", l.linenum);
        r.setValue(u"autonum", l.autonum);
        // Left empty even when the line has a stored key, so such a line goes back unmarked; a
        // test of an edited line sets the flag on the returned set.
        r.setValue(u"editflag", QString());
        r.update();
    }
    return r;
}

// One opening-balance row as the forms send it.
struct BegBal {
    QString invno = QStringLiteral("Auto No.");
    double total = 100;
    double balance = 100;
    QString versionstamp;  // empty: a new row
    // Text in month/day/year order, unlike the QDate values of the document header and account
    // lines.
    QString invdate = QStringLiteral("06/10/2025");
    QString custno = QStringLiteral("C1");
};

// The customer is not a parameter and stays C1; set custno on the result for another one.
inline BegBal begBal(const QString& invno, double total, double balance,
                     const QString& versionstamp = {},
                     const QString& invdate = QStringLiteral("06/10/2025")) {
    BegBal b;
    b.invno = invno;
    b.total = total;
    b.balance = balance;
    b.versionstamp = versionstamp;
    b.invdate = invdate;
    return b;
}

inline Recordset begBalRows(const QList<BegBal>& rows) {
    Recordset r = Recordset::inMemory(forms::openingBalanceFields());
    for (const BegBal& b : rows) {
        r.addNew();
        r.setValue(u"custno", b.custno);
        r.setValue(u"badressname", QStringLiteral("Harbor Supply"));
        r.setValue(u"invno", b.invno);
        r.setValue(u"invdate", b.invdate);
        // Fixed, so it stays at July 10 whatever invdate the row has.
        r.setValue(u"duedate", QStringLiteral("07/10/2025"));
        r.setValue(u"terms", QStringLiteral("N30"));
        r.setValue(u"balance", b.balance);
        r.setValue(u"total", b.total);
        r.setValue(u"versionstamp", b.versionstamp);
        // The edit mark follows from the stamp: a row with stamp "3" is sent with Y, a row without
        // one with an empty flag.
        r.setValue(u"editflag", b.versionstamp.isEmpty() ? QString() : QStringLiteral("Y"));
        r.setValue(u"inputdate", QDate(2025, 6, 11));
        r.setValue(u"inputtime", QTime(9, 5, 7));
        r.setValue(u"userid", QStringLiteral("ANN"));
        r.update();
    }
    return r;
}

}  // namespace openitems
