#pragma once

#include <QString>
#include <QStringList>

#include "base/Connection.h"

// The open items (invoices, credit and debit memos, bounce fees and opening balances of both
// ledgers) and how a session notes every one its transaction adds or changes, so that the
// bounds of every item can be checked once before the commit, whichever statement wrote it:
// a company file session watches its row changes through the engine's pre-update hook (the
// posting library's OpenItemBounds), a server session through one trigger function, which
// notes the items of every session that has a journal, a temporary table of its own.
namespace schema::openitems {

// The tables of the open items: keyed by invno, with total, balance and cm (what post-dated
// checks hold on the balance).
const QStringList& tables();

// For each server session that keeps the bounds: its journal (none on the company file). May
// run again on the same session.
QStringList sessionStatements(Connection::Engine engine);
// An item's total, balance and cm as they stand, by its invno (one bound parameter).
const QString& itemQuery(const QString& table);
// The server database's trigger function and triggers, part of its creation; none on the
// company file.
QStringList schemaStatements(Connection::Engine engine);
// One row on a server database that has every trigger of schemaStatements, none on one of an
// earlier release.
QString triggersPresentQuery();

// The server's journal beside the items as they stand, in the order the items were first touched:
// seq, tablename, invno, added (1: the row is new in the transaction), oldtotal, oldbalance,
// oldcm (the item before its first change), total, balance, cm (null for an item deleted
// since).
QString journalQuery();
QString clearJournal();

}  // namespace schema::openitems
