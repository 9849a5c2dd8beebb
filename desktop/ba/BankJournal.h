#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "base/Money.h"

class clsServer;

// The bank transaction journal of one bank account without a window: the balance forward
// before a start date, then every movement from that date on (deposits, checks, bounced
// checks, journal lines on either side), by date, kind and number, each with the balance
// after it, and the totals. Every value is bound.
namespace bankjournal {

// One listed movement as the journal shows it.
struct Row {
    QString transNo;
    QString journalType;
    QString date;
    QString debit, credit;
    QString reference;
    QString balance;
    QString moreReference;
};

struct Journal {
    QList<Row> rows;
    Money totalDebit, totalCredit, ending;
};

// The book balance of the account before the start date.
Money balanceForward(clsServer& server, const QString& account, const QDate& start);
// The forward row's balance as shown: a balance below zero is shown negated.
QString forwardText(Money forward);
// The movements from the start date on, the running balance starting at forward.
Journal listTransactions(clsServer& server, const QString& account, const QDate& start,
                         Money forward);

}  // namespace bankjournal
