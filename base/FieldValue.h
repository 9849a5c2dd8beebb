#pragma once

#include <QVariant>

#include "base/FieldType.h"
#include "base/Money.h"

// Conversions between the values that callers hand in and the typed values that record set
// fields hold.
namespace FieldValue {

// Null is an invalid QVariant, or the null value of a non-text type (an invalid date). A text,
// even a null QString, is text: an empty one stays the empty text, never Null.
bool isNull(const QVariant& value);

// The value converted to the field's type; Null stays Null. Throws DbError when the value does
// not convert or a text is longer than the field's declared size.
QVariant convert(const FieldDef& field, const QVariant& value);

// Lenient readers: Null and unconvertible values give the empty or zero value.
Money toMoney(const QVariant& value);
QDate toDate(const QVariant& value);
QDateTime toDateTime(const QVariant& value);
QTime toTime(const QVariant& value);

}  // namespace FieldValue
