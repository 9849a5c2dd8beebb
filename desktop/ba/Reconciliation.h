#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include "base/Money.h"

class clsServer;

// What the bank reconciliation reads and works out without a window: the book balance of a
// bank account up to a statement date, the transactions on it that no reconciliation has
// cleared (money out and money in), the transactions one reconciliation marked, and the
// difference that must be zero before a reconciliation is saved. Every value is bound.
namespace bankrec {

// One row of a clearing list.
struct Item {
    QDate date;
    QString reference;  // check, deposit slip or journal type
    Money amount;       // as stored; a bounced check negative among the money in
    QString text;       // "( type ) " and the payee or memo
    QString type;       // the source type the posting finds the row by
    QString key;        // the source row's key
    bool cleared = false;
};

struct Lists {
    QList<Item> out;  // checks and credits
    QList<Item> in;   // deposits and debits
};

// Money in less money out on the account, cleared or not: dated on or before the date, or
// (before) dated before it.
Money bookBalance(clsServer& server, const QString& account, const QDate& date,
                  bool before = false);
// The transactions on the account dated on or before the date that no reconciliation cleared,
// checks and credits by number, deposits and debits by date and number.
Lists unclearedItems(clsServer& server, const QString& account, const QDate& statementDate);
// The transactions that carry reconciliation number's mark, ticked where it cleared them.
Lists markedItems(clsServer& server, const QString& number);

// An amount as the lists and boxes show it, and read back from such a text (0 when none).
QString amountText(Money amount);
Money shownValue(const QString& text);
// The amount as displayed, read back: what the totals add.
Money displayed(Money amount);
// The sum of the unticked rows, each as displayed.
Money outstanding(const QList<Item>& items);

// The reconciliation's figures; the difference is zero when the statement agrees with the book.
struct Figures {
    Money ending, system, outstandingChecks, depositsInTransit;
    Money serviceCharge, otherCharge, otherIncome;
};
Money difference(const Figures& f);

}  // namespace bankrec
