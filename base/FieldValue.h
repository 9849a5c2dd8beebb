#pragma once

#include <QVariant>

#include "base/FieldType.h"
#include "base/Money.h"

// Conversions between the values that callers hand in and the typed values that record set
// fields hold.
namespace FieldValue {

// Null is an invalid QVariant, or the null value of a non-text type (an invalid date). A text,
// even a null QString, is text: an empty one stays the empty text, never Null.
// The value's type, read in place: QVariant::metaType() is a call into Qt, and the record set
// asks it of every value it stores and binds.
inline QMetaType typeOf(const QVariant& value) {
    return value.data_ptr().type();
}
// type: typeOf(value). What QVariant::isNull() tells is its Null flag, or for a pointer the
// pointer being null; the flag is read in place too.
inline bool isNull(const QVariant& value, QMetaType type) {
    if (!type.iface())
        return true;
    if (type.id() == QMetaType::QString)
        return false;
    if (type.flags() & QMetaType::IsPointer)
        return value.isNull();
    return value.data_ptr().is_null;
}
inline bool isNull(const QVariant& value) {
    return isNull(value, typeOf(value));
}

// The value converted to the field's type; Null stays Null. Throws DbError when the value does
// not convert, a text is longer than the field's declared size, a number is not finite (NaN, an
// infinity, also typed as "nan" or "inf"), or an amount is beyond what Money holds. A fraction
// given to an integer field goes to the nearest whole number, a half to the even one.
QVariant convert(const FieldDef& field, const QVariant& value);
// Whether convert() gives the value back as it is: no Null, of the field's type, within its
// checks. A caller can then store the value itself instead of a converted copy.
bool fitsAsIs(const FieldDef& field, const QVariant& value);

// The check every bound parameter passes on either engine, so that no engine stores a value the
// other would refuse or change: a double that is not finite, a date outside the years 1 to 9999,
// or a text that is not storable (below) throws DbError.
void checkStorable(const QVariant& value);

// Whether a text can be stored as it is: no NUL character, and no half of a UTF-16 surrogate
// pair without the other half (no engine keeps one: SQLite would store "?", PostgreSQL another
// character in place of two).
bool isStorableText(QStringView text);

// Lenient readers: Null and unconvertible values give the empty or zero value. A number that
// is no amount (not finite, or beyond Money's range) is not made zero: toMoney throws DbError.
Money toMoney(const QVariant& value);
QDate toDate(const QVariant& value);
QDateTime toDateTime(const QVariant& value);
QTime toTime(const QVariant& value);

}  // namespace FieldValue
