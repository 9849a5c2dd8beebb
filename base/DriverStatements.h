#pragma once

#include <QString>
#include <QStringView>

// What PostgreSQL's ODBC driver does to a statement text before it sends it, and the texts
// handed in by callers that it must send unchanged. The driver reads the text with a reading
// of its own, which is not the server's: where it finds a second statement it sends the whole
// text as a plain query, which the server runs statement by statement; a "{" or "}" opens or
// closes an ODBC escape, which it rewrites (a function it maps, whose arguments it may put in
// another order, a procedure it calls); each "?" it takes for a parameter marker becomes "$n",
// which joins whatever stands beside it (after a "$" it opens a dollar quote); and it turns the
// program's UTF-16 into the server's UTF-8 (half a surrogate pair swallows the character after
// it). None of that is modelled here: a text is refused when it holds any character the driver
// acts on, wherever it stands, but the caller's parameter markers, each standing apart. What
// the driver then sends is asSent(): the same characters, each marker numbered.
namespace driverstatements {

// Why the driver could send another text than this one, with boundValues values bound;
// empty when it sends asSent(sql).
QString rewriteRefusal(QStringView sql, qsizetype boundValues);

// The text the server receives for one that rewriteRefusal passes: each "?" made "$1", "$2",
// ... in order.
QString asSent(QStringView sql);

}  // namespace driverstatements
