#pragma once

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <optional>

// One page of a lookup list or one step of record browsing, as a statement. A page starts after
// the last row shown, found by its key (and description) rather than by position, so every page
// is one index seek however large the table. The clauses come from the system's own lookup
// definitions and go in as they are (the comparison operators are checked); the start values are
// what the user typed or picked, and are bound. The posting library and the report programs'
// data class both page through this.
namespace ListPage {

struct Query {
    QString startId;
    QString startDesc;  // "" pages by key alone; " " the empty text; "^d"/"^c" a date/number
    QString selectStr;  // "select [distinct] [top n]"
    QString table;
    QString extendedWhere;
    QString orderBy;
    QString ascDes;
    QString uniqueField;
    QString uniqueOp;
    QString descField;
    QString descOp;
    // The values of the "?" of extendedWhere, in order; bound wherever the condition goes.
    QVariantList extendedParams;
};

// The definitions' "select [distinct] top n" head: the select words and the row limit, which
// goes at the end of the statement.
struct Head {
    QString select;
    std::optional<int> limit;
};
Head splitHead(const QString& selectStr);

// The start description as the value it stands for: " " the empty text, "^d" a date, "^c" a
// number (a whole one as a whole number, so it also compares with a text column), anything else
// the text itself. A "^d" rest that is no date is 1 January 1900 when lenient (the list pages
// from the start); otherwise it, and a "^c" rest that is no number, throw DbError 13.
QVariant startValue(const QString& startDesc, bool lenientDate);

// SELECT head columns FROM table WHERE <start condition> extra ORDER BY ... [LIMIT n], with its
// parameters appended to params. maxRows caps the definition's own limit. Throws DbError for an
// operator that is not a comparison and for a start value that cannot be read.
QString statement(const Query& query, const QString& columns, std::optional<int> maxRows,
                  bool lenientDate, QVariantList& params);

}  // namespace ListPage
