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

}  // namespace runnablestrays
