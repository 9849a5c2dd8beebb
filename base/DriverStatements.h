#pragma once

#include <QStringView>

// How PostgreSQL's ODBC driver reads a statement text before it sends it. Where it finds a
// second statement it sends the whole text as a plain query, which the server runs statement
// by statement; one statement it sends to be prepared, and then the server itself refuses more
// than one. Its reading is its own: a line comment ends at "\n" only, a name starts with a
// letter or a digit, a dollar-quote tag has letters and digits only, and a backslash escapes
// inside a text right after "E" (in every text on a server without standard strings, which is
// read too). Any character but a blank after the first ";" it sees counts as a second
// statement, whatever it is.
namespace driverstatements {

// True when the driver, as either server setting of standard strings has it, would send the
// text as a plain query of more than one statement.
bool seesSecondStatement(QStringView sql);

}  // namespace driverstatements
