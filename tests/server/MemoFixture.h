#pragma once

// Record sets as the credit memo, debit memo and memo application forms hand them to the
// postings, and the stored rows the memo tests set up directly.
#include <QDate>
#include <QString>

#include "OrderRecords.h"
#include "PurchaseFixture.h"
#include "StoredRows.h"
#include "base/Connection.h"
#include "base/Recordset.h"
#include "server/forms/OpenItemForms.h"

namespace memos {

using stored::cents;

struct Header {
    Money total;
    Money balance;
    int ordtype = 0;
    QString sono = {};
    QDate date = QDate(2025, 6, 2);
    QString custno = QStringLiteral("C1");
};

// The credit memo form's header: the sales document layout with the source invoice.
inline Recordset creditHeader(const Header& h) {
    const Recordset base = records::header(h.ordtype);
    Recordset r = Recordset::inMemory(forms::creditMemoHeaderFields());
    r.addNew();
    for (const FieldDef& f : base.fields())
        if (r.hasField(f.name))
            r.setValue(f.name, base.value(f.name));
    r.setValue(u"custno", h.custno);
    r.setValue(u"sono", h.sono);
    r.setValue(u"invdate", h.date);
    r.setValue(u"amount", QVariant::fromValue(h.total));
    r.setValue(u"total", QVariant::fromValue(h.total));
    r.setValue(u"balance", QVariant::fromValue(h.balance));
    r.setValue(u"dc", QVariant::fromValue(Money()));
    r.setValue(u"ordtype", h.ordtype);
    r.update();
    return r;
}

// The debit memo form's header: the purchase document layout.
inline Recordset debitHeader(const Header& h) {
    purchase::Header p;
    p.date = h.date;
    p.total = h.total;
    p.balance = h.balance;
    p.sono = h.sono;
    p.ordtype = h.ordtype;
    return purchase::header(p, false, true);
}

struct Line {
    QString item;
    double qshp = 0;  // negative: what the memo takes back or returns
    QString autonum = {};
    bool edited = false;
    double unit = 2.0;
};

inline Recordset creditLines(const QList<Line>& list) {
    Recordset rs = records::lines();
    for (const Line& l : list) {
        records::add(rs, {l.item, 0, 0, l.autonum, l.edited});
        rs.setValue(u"qshp", l.qshp);
        rs.setValue(u"qord", l.qshp);
        rs.setValue(u"unit", l.unit);
        rs.setValue(u"extended", l.unit * l.qshp);
        rs.update();
    }
    return rs;
}

inline Recordset debitLines(const QList<Line>& list) {
    Recordset rs = purchase::lines();
    for (const Line& l : list)
        purchase::add(rs, {l.item, 0, l.qshp, 0, l.unit, l.autonum,
                           l.edited ? QStringLiteral("Y") : QString()});
    return rs;
}

// One line of the application forms: a new one (no orgtransnum) or a stored one edited.
struct Apply {
    QString invno;
    double amount = 0;
    QString orgtransnum = {};
    double orgamount = 0;
};

inline Recordset applyLines(const QList<Apply>& list, const QString& type,
                            const QString& custno = QStringLiteral("C1")) {
    Recordset rs = Recordset::inMemory(forms::applicationLineFields());
    int seq = 0;
    for (const Apply& a : list) {
        rs.addNew();
        rs.setValue(u"transnumseq", QString::number(++seq));
        rs.setValue(u"invno", a.invno);
        rs.setValue(u"custno", custno);
        rs.setValue(u"terms", QString());
        rs.setValue(u"type", type);
        rs.setValue(u"orgtransnum", a.orgtransnum);
        rs.setValue(u"editflag", a.orgtransnum.isEmpty() ? QString() : QStringLiteral("Y"));
        rs.setValue(u"balance", 0.0);
        rs.setValue(u"amount", a.amount);
        rs.setValue(u"dc", 0.0);
        rs.setValue(u"dcpercent", 0.0);
        rs.setValue(u"orgamount", a.orgamount);
        for (const char* c : {"invdate", "duedate", "dcdate"})
            rs.setValue(QString::fromLatin1(c), QDate(2025, 5, 1));
        rs.setValue(u"paydate", QDate(2025, 6, 3));
        rs.update();
    }
    return rs;
}

// A stored document row of the given kind ("INV", "C/M", "D/M") in soinv or poinv.
inline void insertDocument(Connection& db, const QString& table, const QString& invno,
                           const QString& type, const QString& custno, Money total, Money balance) {
    db.execute(QStringLiteral("INSERT INTO ") + table +
                   QStringLiteral(" (invno, type, custno, invdate, total, balance, payflag) "
                                  "VALUES (?, ?, ?, '2025-05-01', ?, ?, ?)"),
               {invno, type, custno, QVariant::fromValue(total), QVariant::fromValue(balance),
                balance.isZero() ? 3 : 0});
}

}  // namespace memos
