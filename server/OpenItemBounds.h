#pragma once

#include <QHash>
#include <QString>
#include <optional>

#include "base/Money.h"

class Connection;

// The rule every write of an open item keeps: after the transaction, each item it added or
// changed has a balance between 0 and its own total (0 to the total for invoices and debits,
// the total to 0 for credits), and what post-dated checks hold on it (cm) lies between 0 and
// that balance. Amounts less than a cent beyond a bound count as on it, as the near-zero rule
// stores them. An item already beyond a bound before the transaction (data of an earlier
// release) may stay there or move toward it, never further away.
//
// The guard is kept on the connection itself (guard): triggers note every item a statement
// adds or changes, whichever code ran it, and every commit checks what was noted first. A
// posting's frame names the posting for the refusal (Watch); a commit outside any posting is
// refused as a failure of the database.
namespace OpenItemBounds {

enum class Fault { None, Balance, Held };

struct Stand {
    Money total, balance, held;
};
// Which bound an item standing so breaks.
Fault faultOf(Money total, Money balance, Money held);
// Which bound the item breaks now that it did not break as far before; before is empty for an
// item the transaction added.
Fault faultOfChange(const std::optional<Stand>& before, const Stand& now);

// The refusals, naming the document ("Pay. Register No. P0001") and the item ("Invoice No : "
// and its number); with an empty item the document is the item itself.
QString balanceText(const QString& document, const QString& item, Money total, Money balance,
                    bool voiding);
QString heldText(const QString& document, const QString& item, Money balance, Money held,
                 bool voiding);

// Keeps the bounds on every session of db from now on, whatever keys the tables of the items
// have: each session gets its journal of the items its transaction touches, and each commit
// checks them before it stores anything. A company file whose open-item tables the journal
// cannot follow (stored without rowids, or a view in their place) is refused at its opening.
void guard(Connection& db);

// An item found out of its bounds by a commit's check.
struct Found;

// Names the posting in progress on a connection for the refusals of its commit, for as long as
// it lives (the innermost one of the connection on this thread names it).
class Watch {
public:
    // document as the refusal names it; table and number: the posting's own row, when it is
    // an open item (an edit of an invoice names only the invoice).
    Watch(Connection& db, QString document, bool voiding, QString table = {}, QString number = {});
    ~Watch();
    Watch(const Watch&) = delete;
    Watch& operator=(const Watch&) = delete;

    // The document, and the number of the posting's own row, when they are known only later
    // (a drawn number).
    void setDocument(const QString& document) { m_document = document; }
    void setNumber(const QString& number) { m_number = number; }
    // Checks what the transaction has touched so far as the commit will, and refuses
    // (Posting::Refusal) at the first item, in the order touched, that is out of its bounds.
    void check() const;

    // The innermost watch of db on this thread, or none; the refusal naming found for the
    // posting it watches.
    static const Watch* innermost(const Connection& db);
    QString refusal(const Found& found) const;

private:
    friend void label(Connection& db, const QString& table, const QString& invno,
                      const QString& label);
    QString labelOf(const QString& table, const QString& invno) const;

    Connection& m_db;
    QString m_document;
    bool m_voiding;
    QString m_table;
    QString m_number;
    QHash<QString, QString> m_labels;
    Watch* m_outer;
};

// How the refusals of the postings watching db name the item invno of table ("Invoice No : ",
// "P/O Invoice Register No : "); without a label an item is named after its table.
void label(Connection& db, const QString& table, const QString& invno, const QString& label);

}  // namespace OpenItemBounds
