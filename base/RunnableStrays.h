#pragma once

#include <QString>

// What a statement that reads could run on a database server without naming it: an object of
// the database beyond the server's own catalogue and the extensions it has installed (citext),
// which a name of the reading functions, an operator or a cast would resolve to, or which a
// view, a row policy or a domain's check calls when it is read. The company's schema makes none
// of them; one that someone made by hand (a function lower(integer) beside the server's
// lower(text), a view that ends other sessions) is found by the server's catalogue, whatever
// it is named and wherever the statement names it, so that no read runs it.
namespace runnablestrays {

// A query of one row and one column, stray: how the server names the first such object (the
// function, operator or cast; for a view, policy or check, that object and what it calls), or
// NULL when there is none. It binds no values.
const QString& firstStrayQuery();

// The refusal of a read while the database holds that object.
QString refusal(const QString& stray);

// A query of at most one row of one column that binds one value: the names of a statement that
// stand after a "." (fieldNamesValue). Where the server finds no field of that name in what
// stands before the dot (a table's row, the value of a function in FROM), it calls a function
// of that name on it ("q.f" is "f(q)"), so that such a name calls whatever function its text
// is given to run. The query tells how the server names the first function that one of those
// names could call and that is no reading function and may do more than compute its value
// (one not immutable, or not the server's own); no row when there is none.
const QString& fieldCallQuery();

// The value fieldCallQuery binds for the statement's names that stand after a ".".
QString fieldNamesValue(const QStringList& names);

// The refusal of a read that names such a function.
QString fieldCallRefusal(const QString& function);

}  // namespace runnablestrays
