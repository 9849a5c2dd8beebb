/*
 * Gives the readable name of a column type, which the type mismatch message in FieldValue.cpp
 * shows after the refused value.
 */
#include "base/FieldType.h"

QString fieldTypeName(FieldType type) {
    switch (type) {
        case FieldType::Text:
            return QStringLiteral("text");
        case FieldType::LongText:
            return QStringLiteral("long text");
        case FieldType::Currency:
            return QStringLiteral("currency");
        case FieldType::Double:
            return QStringLiteral("double");
        case FieldType::DateTime:
            return QStringLiteral("date-time");
        case FieldType::Date:
            return QStringLiteral("date");
        case FieldType::Time:
            return QStringLiteral("time");
        case FieldType::Boolean:
            return QStringLiteral("boolean");
        case FieldType::Integer:
            return QStringLiteral("integer");
    }
    // Reached only by a value outside the enumeration; with no default above, compilers can warn
    // of a type without a name.
    return {};
}
