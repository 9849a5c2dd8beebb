/*
 * Turns loosely typed values into the exact type a field holds, or throws a DbError that names the
 * field and the value. convert() first lets Null and values that already fit through, then
 * converts by the field's type, using the readers toDate(), toDateTime() and toTime() at the end.
 * Those readers report failure by an invalid result, which convert() turns into a mismatch.
 * checkStorable() is a separate test on a value without its field, and convert() does not call it.
 */
#include "base/FieldValue.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>
#include <limits>

#include "base/Dates.h"
#include "base/DbError.h"
#include "base/Rounding.h"

namespace {

// That this does not return matters to convert(): several of its cases end in this call without a
// break, and would otherwise run on into the next field type.
[[noreturn]] void mismatch(const FieldDef& field, const QVariant& value) {
    throw DbError(DbError::Kind::Other, 13,
                  QStringLiteral("Type mismatch: '%1' cannot take the value '%2' (%3).")
                      .arg(field.name, value.toString(), fieldTypeName(field.type)));
}

// A number that no field can store: NaN or an infinity, typed ("nan", "inf") or handed in.
[[noreturn]] void notFinite(const FieldDef& field, const QVariant& value) {
    throw DbError(DbError::Kind::Other, 13,
                  QStringLiteral("Type mismatch: '%1' cannot take the value '%2': it is not a "
                                 "finite number.")
                      .arg(field.name, value.toString()));
}

// For finite numbers only, so callers test for NaN and infinities first. The limit in the message
// is 2^63 - 1 ten-thousandths.
[[noreturn]] void beyondMoney(const FieldDef& field, const QVariant& value) {
    throw DbError(DbError::Kind::Other, 6,
                  QStringLiteral("Overflow: '%1' cannot take the amount '%2': amounts go up to "
                                 "922,337,203,685,477.5807.")
                      .arg(field.name, value.toString()));
}

bool isText(const QVariant& v) {
    return v.metaType().id() == QMetaType::QString;
}

// Text form of any value that has one. Dates and times are written as ISO text, and an invalid one
// that gets this far becomes an empty text, not a mismatch.
QVariant toText(const FieldDef& field, const QVariant& value) {
    QString text;
    switch (value.metaType().id()) {
        case QMetaType::QString:
            text = value.toString();
            // alreadyFits() turns a null QString away, so one that is not taken for Null before
            // arrives here and leaves as a text that is empty but not null.
            if (text.isNull())
                text = QStringLiteral("");  // the empty text, not Null
            break;
        case QMetaType::QDate:
            text = Dates::toIso(value.toDate());
            break;
        case QMetaType::QDateTime:
            text = Dates::toIso(value.toDateTime());
            break;
        case QMetaType::QTime:
            text = Dates::toIso(value.toTime());
            break;
        case QMetaType::Bool:
            // convert() reads these two words back for a Boolean field, whatever their case.
            text = value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        default:
            // Money is a registered type whose id is known only at run time, so it cannot be a
            // case label above.
            if (value.metaType() == QMetaType::fromType<Money>())
                text = value.value<Money>().toPlainString(4);
            else if (value.canConvert<QString>())
                text = value.toString();
            else
                mismatch(field, value);
    }
    // A text too long is refused, not cut: size 5 takes "12345" and refuses "123456". size()
    // counts UTF-16 units, so a character made of a surrogate pair counts as two. A size of 0 sets
    // no limit.
    if (field.size > 0 && text.size() > field.size) {
        throw DbError(DbError::Kind::Other, 3163,
                      QStringLiteral("The field '%1' is too small to accept the amount of data "
                                     "you attempted to add (%2 characters, at most %3).")
                          .arg(field.name)
                          .arg(text.size())
                          .arg(field.size));
    }
    return text;
}

// The value as a number, or nullopt when it is none, as for a date. The whole text must be a
// number in the C locale: " 12.5 " gives 12.5, while "1,234" gives nullopt. NaN and infinities can
// come back, so callers that store the result test it with isfinite().
std::optional<double> numberOf(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>().toDouble();
    switch (value.metaType().id()) {
        case QMetaType::Bool:
            return value.toBool() ? 1.0 : 0.0;  // stored flags are 1/0 on every engine
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Double:
        case QMetaType::Float:
            return value.toDouble();
        case QMetaType::QString: {
            bool ok = false;
            const double d = value.toString().trimmed().toDouble(&ok);
            if (ok)
                return d;
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

// The value itself when it already has the field's type and passes its checks: the common
// case, with no conversion.
bool alreadyFits(const FieldDef& field, const QVariant& value, QMetaType type) {
    const int id = type.id();
    switch (field.type) {
        case FieldType::Text:
        case FieldType::LongText:
            // In each case the type is compared before the data is looked at: the cast of
            // constData() is valid only when the variant holds exactly that type.
            return id == QMetaType::QString &&
                   (field.size <= 0 ||
                    static_cast<const QString*>(value.constData())->size() <= field.size) &&
                   !static_cast<const QString*>(value.constData())->isNull();
        case FieldType::Double:
            return id == QMetaType::Double &&
                   std::isfinite(*static_cast<const double*>(value.constData()));
        case FieldType::Integer:
            // Only a 32-bit int passes; a wider whole number goes through convert(), where its
            // range is checked.
            return id == QMetaType::Int;
        case FieldType::Date:
            return id == QMetaType::QDate &&
                   static_cast<const QDate*>(value.constData())->isValid();
        case FieldType::DateTime:
            return id == QMetaType::QDateTime &&
                   static_cast<const QDateTime*>(value.constData())->isValid();
        case FieldType::Time:
            return id == QMetaType::QTime &&
                   static_cast<const QTime*>(value.constData())->isValid();
        case FieldType::Boolean:
            return id == QMetaType::Bool;
        case FieldType::Currency:
            return type == QMetaType::fromType<Money>();
    }
    return false;
}

}  // namespace

namespace FieldValue {

// True when convert() would hand the value back unchanged. False does not mean refused: Null gives
// false, and so does an int for a Double field, which convert() takes.
bool fitsAsIs(const FieldDef& field, const QVariant& value) {
    const QMetaType type = typeOf(value);
    return !isNull(value, type) && alreadyFits(field, value, type);
}

QVariant convert(const FieldDef& field, const QVariant& value) {
    const QMetaType type = typeOf(value);
    // Null stays Null for every field type; whether a field may be empty is not decided here.
    if (isNull(value, type))
        return {};
    if (alreadyFits(field, value, type))
        return value;
    switch (field.type) {
        case FieldType::Text:
        case FieldType::LongText:
            return toText(field, value);
        case FieldType::Currency: {
            if (value.metaType() == QMetaType::fromType<Money>())
                return value;
            if (isText(value)) {
                if (auto m = Money::parse(value.toString()))
                    return QVariant::fromValue(*m);
                // A number that parse() refused for its size, or no finite number at all.
                if (const auto d = numberOf(value)) {
                    // These tests only choose the message: a text reaching them has already been
                    // refused as an amount.
                    if (!std::isfinite(*d))
                        notFinite(field, value);
                    if (!Money::tryFromDouble(*d))
                        beyondMoney(field, value);
                }
                // Left here are texts that are no number, and numbers that tryFromDouble() takes
                // but parse() does not.
                mismatch(field, value);
            }
            const int id = value.metaType().id();
            if (id == QMetaType::Int || id == QMetaType::LongLong || id == QMetaType::UInt) {
                // Whole numbers go to Money without passing through a double, which holds them
                // exactly only up to 2^53. ULongLong takes the path below, since its upper half
                // does not fit a qlonglong.
                if (auto m = Money::tryFromWhole(value.toLongLong()))
                    return QVariant::fromValue(*m);
                beyondMoney(field, value);
            }
            // Floating-point numbers, flags and ULongLong arrive here; true becomes the amount 1.
            if (auto d = numberOf(value)) {
                if (!std::isfinite(*d))
                    notFinite(field, value);
                if (auto m = Money::tryFromDouble(*d))
                    return QVariant::fromValue(*m);
                beyondMoney(field, value);
            }
            mismatch(field, value);
        }
        case FieldType::Double: {
            if (auto d = numberOf(value)) {
                if (!std::isfinite(*d))
                    notFinite(field, value);
                return *d;
            }
            mismatch(field, value);
        }
        case FieldType::Integer: {
            // A fraction goes to the nearest whole number, a half to the even one.
            auto d = numberOf(value);
            if (!d)
                mismatch(field, value);
            if (!std::isfinite(*d))
                notFinite(field, value);
            const double whole = Rounding::wholeHalfEven(*d);
            // The range is tested after rounding, because a fraction can round out of it:
            // 2147483647.4 becomes 2147483647 and fits, 2147483647.5 goes to the even 2147483648
            // and is refused. Converting a double outside the range to int would be undefined.
            if (!std::isfinite(whole) || whole < double(std::numeric_limits<int>::min()) ||
                whole > double(std::numeric_limits<int>::max()))
                mismatch(field, value);
            return int(whole);
        }
        case FieldType::Boolean: {
            if (value.metaType().id() == QMetaType::Bool)
                return value;
            if (isText(value)) {
                // The two words are tried before numbers, so "TRUE" and "0" are both understood
                // while "yes" ends as a mismatch.
                const QString t = value.toString().trimmed();
                if (t.compare(u"true", Qt::CaseInsensitive) == 0)
                    return true;
                if (t.compare(u"false", Qt::CaseInsensitive) == 0)
                    return false;
            }
            if (auto d = numberOf(value))
                return *d != 0.0;
            mismatch(field, value);
        }
        case FieldType::Date: {
            // A date-time is taken for its date here, and its time of day is dropped.
            const QDate d = toDate(value);
            if (!d.isValid())
                mismatch(field, value);
            return d;
        }
        case FieldType::DateTime: {
            const QDateTime dt = toDateTime(value);
            if (!dt.isValid())
                mismatch(field, value);
            return dt;
        }
        case FieldType::Time: {
            const QTime t = toTime(value);
            if (!t.isValid())
                mismatch(field, value);
            return t;
        }
    }
    // Reached only by a field type outside the enumeration, as each case above returns or throws.
    mismatch(field, value);
}

// True when the text holds no NUL and each surrogate stands in a full pair, high half first; an
// empty text passes. driverstatements::rewriteRefusal() applies the same rule to statements.
bool isStorableText(QStringView text) {
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i];
        if (c == 0)
            return false;
        if (QChar::isHighSurrogate(c)) {
            // The end is tested first, so that a high half standing last does not lead to a read
            // past the text.
            if (i + 1 == n || !QChar::isLowSurrogate(p[i + 1]))
                return false;
            // Steps over the low half just matched, which the next round would otherwise take for
            // one standing alone.
            ++i;
        } else if (QChar::isLowSurrogate(c)) {
            return false;
        }
    }
    return true;
}

// Throws for a value that has the right type but no stored form. Types without a case here pass
// unchecked.
void checkStorable(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::Double:
        case QMetaType::Float:
            if (!std::isfinite(value.toDouble()))
                throw DbError(DbError::Kind::Other, 13,
                              QStringLiteral("Type mismatch: '%1' is not a finite number and "
                                             "cannot be stored.")
                                  .arg(value.toString()));
            return;
        case QMetaType::QDate:
        case QMetaType::QDateTime: {
            const QDate d = toDate(value);
            // An invalid date passes this test. Years outside 1 to 9999 do not fit the four year
            // digits of the ISO text.
            if (d.isValid() && (d.year() < 1 || d.year() > 9999))
                throw DbError(DbError::Kind::Other, 13,
                              QStringLiteral("Type mismatch: a date of the year %1 cannot be "
                                             "stored; dates go from the year 1 to 9999.")
                                  .arg(d.year()));
            return;
        }
        case QMetaType::QString:
            if (!isStorableText(*static_cast<const QString*>(value.constData())))
                throw DbError(DbError::Kind::Other, 13,
                              QStringLiteral("Type mismatch: a text holding a NUL character or "
                                             "half a surrogate pair cannot be stored."));
            return;
        default:
            return;
    }
}

// More lenient than convert(): a text that is no amount, or a type not listed such as Bool, gives
// a default Money and no error, so a bad text cannot be told from an empty amount by the result.
Money toMoney(const QVariant& value) {
    if (value.metaType() == QMetaType::fromType<Money>())
        return value.value<Money>();
    switch (value.metaType().id()) {
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt: {
            const qlonglong whole = value.toLongLong();
            if (const auto m = Money::tryFromWhole(whole))
                return *m;
            return Money::fromDouble(double(whole));  // throws: beyond the range
        }
        case QMetaType::Double:
        case QMetaType::Float:
            return Money::fromDouble(value.toDouble());
        case QMetaType::QString:
            return Money::parse(value.toString()).value_or(Money());
        default:
            return {};
    }
}

QDate toDate(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QDate:
            return value.toDate();
        case QMetaType::QDateTime:
            return value.toDateTime().date();
        case QMetaType::QString: {
            const QString t = value.toString().trimmed();
            // ISO is tried first, then month/day/year: "2005-03-31" and "3/31/05" both give March
            // 31, 2005. A text that is neither leaves the date invalid.
            QDate d = Dates::fromIsoDate(t);
            return d.isValid() ? d : Dates::parseMdy(t);
        }
        default:
            return {};
    }
}

QDateTime toDateTime(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QDateTime:
            return value.toDateTime();
        case QMetaType::QDate:
            // The first moment that exists on that date, which is 00:00 except where a clock
            // change skips midnight.
            return value.toDate().startOfDay();
        case QMetaType::QString: {
            const QString t = value.toString().trimmed();
            QDateTime dt = Dates::fromIsoDateTime(t);
            if (dt.isValid())
                return dt;
            // fromIsoDateTime() already takes an ISO date standing alone, so this serves
            // month/day/year texts: "3/31/2005" becomes the start of that day. Such a text with a
            // time after it is not read.
            const QDate d = toDate(value);
            return d.isValid() ? d.startOfDay() : QDateTime();
        }
        default:
            return {};
    }
}

// A QDate holds no time and gives an invalid QTime, although toDateTime() would take it as the
// start of its day. Text is read as a time alone, so "14:25" gives 14:25:00.
QTime toTime(const QVariant& value) {
    switch (value.metaType().id()) {
        case QMetaType::QTime:
            return value.toTime();
        case QMetaType::QDateTime:
            return value.toDateTime().time();
        case QMetaType::QString:
            return Dates::fromIsoTime(value.toString().trimmed());
        default:
            return {};
    }
}

}  // namespace FieldValue
