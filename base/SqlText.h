#pragma once

#include <QDate>
#include <QString>
#include <QStringView>

#include "base/Connection.h"

// Helpers for the few places where SQL text is built from values instead of binding them.
namespace sql {

// Doubles every apostrophe, for a value that must stand inside a '...' literal.
QString fixQuote(QStringView text);
// The value as a complete text literal: 'O''Neil'.
QString quoted(QStringView text);
// A date literal in the engine's words.
QString dateLiteral(const QDate& date, Connection::Engine engine);

// A pattern for "column LIKE ? ESCAPE '\'" that matches texts beginning with what the user
// typed, taking "%", "_" and "\" in it literally. Case is ignored by the columns' collation.
QString likePrefix(QStringView typed);
// The same for texts containing what the user typed anywhere.
QString likeContains(QStringView typed);
// The ESCAPE clause that goes with the patterns above.
inline QString likeEscape() {
    return QStringLiteral(" ESCAPE '\\'");
}

// " LIMIT n": the row limit that goes at the end of a SELECT on every engine.
QString limit(int rows);

// A plain SQL name (letters, digits, "_", not starting with a digit): what may be spliced into
// statement text as a table or column name.
bool isIdentifier(QStringView name);

}  // namespace sql
