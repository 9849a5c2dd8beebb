#pragma once

#include <QStringView>

// How PostgreSQL's ODBC driver reads a statement text before it sends it. Where it finds a
// second statement it sends the whole text as a plain query, which the server runs statement
// by statement; one statement it sends to be prepared, and then the server itself refuses more
// than one. Its reading is its own: a line comment ends at "\n" only, a name starts with a
// letter or a digit, a dollar-quote tag has letters and digits only, and a backslash escapes
// inside a text right after "E" (in every text on a server without standard strings, which is
// read too). Any character but a blank after the first ";" it sees counts as a second
// statement, whatever it is. A "{" or "}" it reads outside a text, name or comment opens or
// closes an ODBC escape, which it rewrites before it sends the text: a function it maps (whose
// arguments it may put in another order, moving them out of a text the server reads otherwise),
// a procedure it calls; the server never sees what was checked then.
namespace driverstatements {

// True when the driver, as either server setting of standard strings has it, would send the
// text as a plain query of more than one statement.
bool seesSecondStatement(QStringView sql);

// True when the driver, as either server setting of standard strings has it, would rewrite an
// escape in braces.
bool seesEscape(QStringView sql);

}  // namespace driverstatements
