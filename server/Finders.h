#pragma once

#include <QString>
#include <QStringView>
#include <QVariantList>
#include <optional>

#include "base/Connection.h"

class clsServer;

// The statements of the record finders that the entry forms' type-ahead runs at every key, each
// one seek on an index of its table; tests read their plans.
namespace finders {

// One statement with its bound values.
struct Statement {
    QString sql;
    QVariantList params;
};

// The first row (uid, uname) of the table at or after the typed key, in key order.
Statement firstByKey(const Connection& db, const QString& table, const QString& typed);
// The first row at or after the typed name in the order of name and key; given the key of the
// row shown, the row after it in that order. extraWhere (" AND ...") narrows the rows, with
// its values.
Statement firstByName(const Connection& db, const QString& table, const QString& name,
                      const QString& key, const QString& extraWhere = {},
                      const QVariantList& extraParams = {});

}  // namespace finders

// The item boxes' type-ahead and arrow stepping of the entry forms' line entry. Each search is
// one seek on an index of the item table (a prefix range on the number or the description, or
// the neighbour of a number), so the first key costs what any other does however many items
// the company keeps. The answers are those of the items in the order of number, then
// description, read whole (ItemNameList): the first item whose number (or description) begins
// with the typed text without regard to case, and the item before or after a number.
namespace itemseek {

struct Entry {
    QString uid, uname;
};

using finders::Statement;

// The text just past every text that begins with typed, in the order in which the engine's text
// columns compare without regard to case: "column >= typed AND column < end" holds exactly the
// texts that begin with typed. Empty when no text comes after them all.
QString prefixEnd(QStringView typed, Connection::Engine engine);

// The first item, by number and description, whose number begins with typed.
Statement byNumber(const Connection& db, const QString& typed);
// The first item, by number and description, whose description begins with typed; with an
// empty text the first item.
Statement byName(const Connection& db, const QString& typed);
// The first item whose number is greater than number, and the last whose number is smaller.
Statement after(const Connection& db, const QString& number);
Statement before(const Connection& db, const QString& number);

// The searches on the server's database; nullopt when no item answers or the database cannot
// say (the type-ahead passes over a failure).
std::optional<Entry> firstByNumber(clsServer& server, const QString& typed);
std::optional<Entry> firstByName(clsServer& server, const QString& typed);
// From the text: the item before the first whose number begins with it (up), or the first
// whose number is greater (down); nullopt when no number begins with the text.
std::optional<Entry> step(clsServer& server, const QString& from, bool up);

// One search by number run ahead, as a form with the type-ahead opens: its statement prepared on
// the connection and the index's upper pages read, which a connection opened since would
// otherwise pay for at the first key.
void warm(clsServer& server);

}  // namespace itemseek
