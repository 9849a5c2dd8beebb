#pragma once

// Post-dated checks and bounces for the tests: the conversion and bounce record sets as their
// forms build them, and readers of the held amount and of the fee receivable.
#include "CashFixture.h"
#include "server/Bounces.h"
#include "server/PostdatedChecks.h"

namespace cash {

const QDate kConvertDate(2025, 7, 15);
const QDate kBounceDate(2025, 7, 20);

inline Money held(Connection& db, const QString& invno) {
    return row(db, QStringLiteral("soinv"), QStringLiteral("invno = ?"), {invno}).money(u"cm");
}

struct Convert {
    QString transnum;
    QDate date = kConvertDate;
};

inline Recordset convertRecord(const QList<Convert>& checks) {
    Recordset r = PostdatedChecks::pdcConvertRecord();
    for (const Convert& c : checks) {
        r.addNew();
        r.setValue(u"transnum", c.transnum);
        r.setValue(u"Paymentdate", c.date);
        r.setValue(u"inputdate", c.date);
        r.setValue(u"inputtime", QTime(16, 45));
        r.setValue(u"userid", QStringLiteral("BOB"));
        r.update();
    }
    return r;
}

struct Bounce {
    QString check;  // the bounced register number
    double fee = 0;
    double amount = 0;
    QString cardno = QStringLiteral("1001");
    QDate date = kBounceDate;
};

inline Recordset bounceHeader(const Bounce& b) {
    Recordset r = Bounces::bounceHeaderRecord();
    r.addNew();
    r.setValue(u"custno", QStringLiteral("C1"));
    r.setValue(u"custname", QStringLiteral("Customer C1"));
    r.setValue(u"PayType", QStringLiteral("CHECK"));
    r.setValue(u"paysubtype", QStringLiteral("CHECK"));
    r.setValue(u"cardno", b.cardno);
    r.setValue(u"cardholder", QString());
    r.setValue(u"expdate", QString());
    r.setValue(u"paymentdate", b.date);
    r.setValue(u"amount", mv(b.amount));
    r.setValue(u"unappliedamount", mv(b.fee));
    r.setValue(u"Memo", QStringLiteral("returned"));
    r.setValue(u"sono", b.check);
    r.setValue(u"glacct", QStringLiteral("1010"));
    r.setValue(u"Type", QStringLiteral("NSF"));
    r.setValue(u"inputdate", b.date);
    r.setValue(u"inputtime", QTime(11, 0));
    r.setValue(u"userid", QStringLiteral("ANN"));
    r.update();
    return r;
}

inline Recordset fee(Connection& db, const QString& bounceNo) {
    return row(db, QStringLiteral("soinv"), QStringLiteral("invno = ? AND type = 'B/F'"),
               {bounceNo});
}

// A payment applied to an invoice outside the postings (the fee receivable's balance lowered).
inline void payOn(Connection& db, const QString& invno, double paid) {
    db.execute(QStringLiteral("UPDATE soinv SET balance = ? WHERE invno = ?"),
               {QVariant::fromValue(balance(db, invno) - m(paid)), invno});
}

}  // namespace cash
