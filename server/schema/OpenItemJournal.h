#pragma once

#include <QString>
#include <QStringList>

#include "base/Connection.h"

// The open items (invoices, credit and debit memos, bounce fees and opening balances of both
// ledgers) and the journal in which a session notes every one its transaction adds or changes,
// so that the bounds of every item can be checked once before the commit, whichever statement
// wrote it. The journal is a temporary table of the session; triggers on the item tables fill
// it: temporary triggers of the session on the company file, and on the server one function
// whose triggers note the rows of every session that has a journal.
namespace schema::openitems {

// The tables of the open items: keyed by invno, with total, balance and cm (what post-dated
// checks hold on the balance).
const QStringList& tables();

// For each session that keeps the bounds, once the company's tables exist: the journal and, on
// the company file, the triggers that fill it. Each may run again on the same session.
QStringList sessionStatements(Connection::Engine engine);
// The server database's trigger function and triggers, part of its creation; none on the
// company file.
QStringList schemaStatements(Connection::Engine engine);
// One row on a server database that has every trigger of schemaStatements, none on one of an
// earlier release.
QString triggersPresentQuery();

// The journal beside the items as they stand, in the order the items were first touched:
// seq, tablename, invno, added (1: the row is new in the transaction), oldtotal, oldbalance,
// oldcm (the item before its first change), total, balance, cm (null for an item deleted
// since).
QString journalQuery();
QString clearJournal();

}  // namespace schema::openitems
