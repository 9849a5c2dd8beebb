#pragma once

#include <QList>
#include <QString>

#include "base/Money.h"

class Connection;

// The rule every posting that moves open items keeps: after the posting, each item it touched
// has a balance between 0 and its own total (0 to the total for invoices and debits, the total
// to 0 for credits), and what post-dated checks hold on it (cm) lies between 0 and that
// balance. The paths note the items they move (touch); one Watch per posting checks them all,
// inside the posting's transaction, before it commits, and refuses the posting when one is out.
// Amounts less than a cent beyond a bound count as on it, as the near-zero rule stores them.
namespace OpenItemBounds {

enum class Fault { None, Balance, Held };
// Which bound an item with this total, balance and held amount breaks.
Fault faultOf(Money total, Money balance, Money held);

// The refusals, naming the document ("Pay. Register No. P0001") and the item ("Invoice No : "
// and its number).
QString balanceText(const QString& document, const QString& item, Money total, Money balance,
                    bool voiding);
QString heldText(const QString& document, const QString& item, Money balance, Money held,
                 bool voiding);

// The items a posting on one connection moves. While it lives, touch() on that connection
// notes items for it (the innermost watch of the connection on this thread).
class Watch {
public:
    Watch(Connection& db, QString document, bool voiding);
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The document as the refusal names it, when it is known only later (a drawn number).
    void setDocument(const QString& document) { m_document = document; }
    // Refuses (Posting::Refusal) at the first touched item, in the order touched, that is out
    // of its bounds; items no longer stored are passed over.
    void check() const;

private:
    friend void touch(Connection& db, const QString& table, const QString& invno,
                      const QString& label);
    struct Item {
        QString table, invno, label;
    };
    Connection& m_db;
    QString m_document;
    bool m_voiding;
    QList<Item> m_items;
    Watch* m_outer;
};

// Notes that the posting on db moved the item invno of table ("soinv", "poinv"); label is how
// messages name such items ("Invoice No : "). Nothing when no posting watches db.
void touch(Connection& db, const QString& table, const QString& invno, const QString& label);

}  // namespace OpenItemBounds
