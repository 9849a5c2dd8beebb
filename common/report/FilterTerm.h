#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>
#include <stdexcept>

#include "base/Connection.h"

// One filter row of a report's criteria (a field, a condition, one or two values) as a piece of
// a WHERE clause with "?" placeholders and the values bound to them. The column comes only from
// the entity's field catalogue, by index; no typed value ever becomes statement text.
namespace report {

// A field of a filter row: its caption in the field list, the column (or expression) it compares
// and how: as text, or as a date whose typed values are read month/day/year.
struct FilterField {
    enum class Kind { Text, Date };
    QString caption;
    QString column;
    Kind kind = Kind::Text;
    // The column is a function result, which loses the column's collation: the comparison
    // restates it so that case is still ignored.
    bool expression = false;
};

// The conditions of the condition lists, in the order the programs list them.
enum class FilterCondition { BeginWith, Equals, Between, NotEqual };
QString conditionCaption(FilterCondition condition);

// Which "Begin With" the program means: the prefix of the value with its blanks trimmed, or
// the prefix of the value as typed, leading and trailing blanks kept and counted.
enum class BeginWithDialect { Trimmed, AsTyped };

// Which blanks of a typed value the conditions drop: both ends, or the trailing ones only (a
// leading blank then counts).
enum class ValueTrim { Both, Trailing };

// The filter rows of one entity as a program offers them.
struct FilterDescriptor {
    QList<FilterField> fields;
    QList<FilterCondition> conditions{FilterCondition::BeginWith, FilterCondition::Equals,
                                      FilterCondition::Between};
    BeginWithDialect beginWith = BeginWithDialect::Trimmed;
    ValueTrim trim = ValueTrim::Both;

    QStringList fieldCaptions() const;
    QStringList conditionCaptions() const;
};

// What a filter row holds: the list positions of its field and condition (-1: none chosen)
// and its two value boxes as typed.
struct FilterRow {
    int fieldIndex = -1;
    int conditionIndex = -1;
    QString value1;
    QString value2;
};

// A typed value that a date field cannot read as a date.
class FilterValueError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FilterTerm {
    QString sql;  // "column LIKE ? ESCAPE '\'", "column BETWEEN ? AND ?", ...
    QVariantList params;

    // The term of a row; nullopt when its field or condition index is outside the lists. A date
    // field whose value reads as no date throws FilterValueError.
    static std::optional<FilterTerm> of(const FilterDescriptor& descriptor, const FilterRow& row,
                                        Connection::Engine engine);

    // Appends " AND " + the term to a WHERE clause that is already there.
    void appendTo(QString& where, QVariantList& whereParams) const;
};

// The row as the page header names it: " " + field caption + " " + condition caption + " " +
// first value + " " + second value (the texts as typed); empty for a row without field or
// condition.
QString criteriaText(const FilterDescriptor& descriptor, const FilterRow& row);

}  // namespace report
