#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

// What a statement handed in as text (a form's SELECT, a lookup definition's pieces) may use to
// be run as a read: the functions that only compute from what they are given (aggregates,
// text, number and date functions, window functions, LIKE and GLOB, the null functions), and
// only the company's own tables. Both engines keep to the one list: SQLite checks each function
// the statement names as it compiles it (Connection::readOnlyQuery), a database server has the
// text checked here before it runs, since it has no such check of its own.
namespace sql {

// Whether a function of that name (any case) is one a read may call.
bool isReadingFunction(QStringView name);

// The names of those functions, in lower case and sorted.
QStringList readingFunctionNames();

// The words that a "(" may follow in a statement that reads without being taken for a call
// (clauses, type names with their length), in lower case and sorted. Some of them are names
// the server can call all the same (varbit(...), range(...)).
QStringList wordsBeforeParenthesisNames();

// Why the statement may not run as a read on a database server: a call of a function outside
// the list (also one named with its schema or as a quoted name, whatever it is, and any name
// after a value in parentheses, which may call a function on that value), a name of the
// server's own catalogs (pg_..., information_schema, also written with unicode escapes), a
// quoted name with an escape character of its own (UESCAPE), or text that ends inside a quoted
// text, name or comment. The text is read as the server reads it (sql::tokens). Empty when none
// of these is found.
QString readingRefusal(QStringView sql);

// The names that stand after a "." in the statement, as the server folds them (a plain name in
// lower case, a quoted one as it is), each once: a field, a column of a table, or a function
// that the server calls on what stands before the dot where that has no such field.
QStringList namesAfterDot(QStringView sql);

}  // namespace sql
