/*
 * Turns one filter row into an SQL comparison with "?" placeholders and the values to bind, and
 * into a readable caption. FilterTerm::of checks the row's indexes, resolves the column, then
 * builds the term along a date branch or a text branch; appendTo joins the result to a caller's
 * clause. Typed values travel only in params, in the order of their placeholders. Caption and term
 * read the same descriptor lists, so one pair of indexes selects both.
 */
#include "common/report/FilterTerm.h"

#include "base/Dates.h"
#include "base/SqlText.h"

namespace report {

QString conditionCaption(FilterCondition condition) {
    switch (condition) {
        case FilterCondition::BeginWith:
            return QStringLiteral("Begin With");
        case FilterCondition::Equals:
            return QStringLiteral("Equals");
        case FilterCondition::Between:
            return QStringLiteral("Between");
        case FilterCondition::NotEqual:
            return QStringLiteral("Not Equal To");
    }
    return {};
}

// Keeps the order of fields, so a position in this list can serve as FilterRow::fieldIndex.
QStringList FilterDescriptor::fieldCaptions() const {
    QStringList captions;
    for (const FilterField& f : fields)
        captions.append(f.caption);
    return captions;
}

QStringList FilterDescriptor::conditionCaptions() const {
    QStringList captions;
    for (FilterCondition c : conditions)
        captions.append(conditionCaption(c));
    return captions;
}

namespace {

QDate dateOf(const QString& typed) {
    const QDate d = Dates::parseMdy(typed);
    if (!d.isValid())
        throw FilterValueError("Type mismatch");
    return d;
}

// The column as it is compared: a function result gets the collation of the text columns back.
QString comparedColumn(const FilterField& field, Connection::Engine engine) {
    if (!field.expression || field.kind != FilterField::Kind::Text)
        return field.column;
    // The parentheses make the collation cover the whole expression: after a || b it would
    // otherwise bind to b alone.
    if (engine == Connection::Engine::Sqlite)
        return QStringLiteral("(%1) COLLATE NOCASE").arg(field.column);
    return QStringLiteral("CAST(%1 AS citext)").arg(field.column);
}

QString trimmed(const QString& typed, ValueTrim trim) {
    if (trim == ValueTrim::Both)
        return typed.trimmed();
    // Only the end moves, so " ab  " becomes " ab"; a value of blanks alone ends up empty.
    qsizetype end = typed.size();
    while (end > 0 && typed.at(end - 1).isSpace())
        --end;
    return typed.left(end);
}

}  // namespace

std::optional<FilterTerm> FilterTerm::of(const FilterDescriptor& descriptor, const FilterRow& row,
                                         Connection::Engine engine) {
    // Runs before any value is read, so a row with nothing chosen (-1) yields nullopt even when
    // its date text is unreadable.
    if (row.fieldIndex < 0 || row.fieldIndex >= descriptor.fields.size())
        return std::nullopt;
    if (row.conditionIndex < 0 || row.conditionIndex >= descriptor.conditions.size())
        return std::nullopt;
    const FilterField& field = descriptor.fields.at(row.fieldIndex);
    const FilterCondition condition = descriptor.conditions.at(row.conditionIndex);
    const QString column = comparedColumn(field, engine);
    FilterTerm term;

    if (field.kind == FilterField::Kind::Date) {
        // Parsed ahead of the switch: an unreadable first value throws under every condition,
        // while value2 is parsed for Between alone.
        const QDate first = dateOf(row.value1);
        switch (condition) {
            case FilterCondition::BeginWith:  // that day
                term.sql = column + QStringLiteral(" BETWEEN ? AND ?");
                term.params = {first, first};
                break;
            case FilterCondition::Equals:
                term.sql = column + QStringLiteral(" = ?");
                term.params = {first};
                break;
            case FilterCondition::Between:
                term.sql = column + QStringLiteral(" BETWEEN ? AND ?");
                term.params = {first, dateOf(row.value2)};
                break;
            case FilterCondition::NotEqual:
                term.sql = column + QStringLiteral(" <> ?");
                term.params = {first};
                break;
        }
        return term;
    }

    const QString value1 = trimmed(row.value1, descriptor.trim);
    switch (condition) {
        case FilterCondition::BeginWith: {
            // AsTyped bypasses descriptor.trim. Trimmed follows it, so with ValueTrim::Trailing "
            // ab " still searches for " ab", leading blank included.
            const QString prefix =
                descriptor.beginWith == BeginWithDialect::AsTyped ? row.value1 : value1;
            term.sql = column + QStringLiteral(" LIKE ?") + sql::likeEscape();
            term.params = {sql::likePrefix(prefix)};
            break;
        }
        case FilterCondition::Equals:
            term.sql = column + QStringLiteral(" = ?");
            term.params = {value1};
            break;
        case FilterCondition::Between:
            term.sql = column + QStringLiteral(" BETWEEN ? AND ?");
            term.params = {value1, trimmed(row.value2, descriptor.trim)};
            break;
        case FilterCondition::NotEqual:
            term.sql = column + QStringLiteral(" <> ?");
            term.params = {value1};
            break;
    }
    return term;
}

// The clause needs a condition before it, since " AND " comes first. Text and values must grow
// together: after two bound values, a Between term supplies the third and fourth.
void FilterTerm::appendTo(QString& where, QVariantList& whereParams) const {
    where += QStringLiteral(" AND ") + sql;
    whereParams += params;
}

// An empty second value still leaves its separator: City, Equals, Rome gives " City Equals Rome ".
QString criteriaText(const FilterDescriptor& descriptor, const FilterRow& row) {
    if (row.fieldIndex < 0 || row.fieldIndex >= descriptor.fields.size() ||
        row.conditionIndex < 0 || row.conditionIndex >= descriptor.conditions.size())
        return {};
    return u' ' + descriptor.fields.at(row.fieldIndex).caption + u' ' +
           conditionCaption(descriptor.conditions.at(row.conditionIndex)) + u' ' + row.value1 +
           u' ' + row.value2;
}

}  // namespace report
