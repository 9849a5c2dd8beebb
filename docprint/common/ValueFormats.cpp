/*
 * Converts stored values to printed text by first sorting out the variant's type, then handing the
 * value to NumberFormat with a mask. Nulls end as empty results, while dates and times that cannot
 * be read also give an empty text. The functions keep no state; copies builds on leadingNumber,
 * and the date functions share dateOf.
 */
#include "docprint/common/ValueFormats.h"

#include <QDate>
#include <QDateTime>
#include <cmath>

#include "base/Dates.h"
#include "base/FieldValue.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Rounding.h"

namespace docfmt {

namespace {

QDate dateOf(const QVariant& value) {
    if (value.isNull())
        return {};
    if (value.metaType().id() == QMetaType::QDate)
        return value.toDate();
    if (value.metaType().id() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    // The first ten characters are tried as an ISO date, which drops a time after it, as in
    // "2024-03-05 10:30"; only then is the whole text read as month, day, year.
    QDate d = Dates::fromIsoDate(text.left(10));
    if (!d.isValid())
        d = Dates::parseMdy(text);
    return d;
}

}  // namespace

QString number(const QVariant& value, QStringView mask) {
    if (value.isNull())
        return {};
    // Tested before the general case so that an amount does not pass through a double.
    if (value.metaType() == QMetaType::fromType<Money>())
        return NumberFormat::format(value.value<Money>(), mask);
    if (value.metaType().id() == QMetaType::QString) {
        const std::optional<Money> m = Money::parse(value.toString().trimmed());
        // A text that is no amount prints as zero, unlike a Null, which prints nothing.
        return m ? NumberFormat::format(*m, mask) : NumberFormat::format(0.0, mask);
    }
    return NumberFormat::format(value.toDouble(), mask);
}

QString quantityText(double value) {
    QString text = NumberFormat::format(value, u"");
    // The zero before the point goes: "0.5" becomes ".5" and then " .5", and "-0.5" becomes "-.5".
    if (text.startsWith(u"0."))
        text.remove(0, 1);
    else if (text.startsWith(u"-0."))
        text.remove(1, 1);
    return value < 0 ? text : u' ' + text;
}

QVariant quantity(const QVariant& value) {
    if (value.isNull())
        return {};
    return quantityText(value.toDouble());
}

QString date(const QVariant& value, QStringView mask) {
    const QDate d = dateOf(value);
    return d.isValid() ? NumberFormat::formatDate(d, mask) : QString();
}

QString shortDate(const QVariant& value) {
    return date(value, kMdyyyy);
}

QString time(const QVariant& value, QStringView mask) {
    if (value.isNull())
        return {};
    QTime t =
        value.metaType().id() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
    if (!t.isValid())
        t = Dates::fromIsoTime(value.toString().trimmed());
    return t.isValid() ? NumberFormat::formatTime(t, mask) : QString();
}

double leadingNumber(QStringView text) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    const qsizetype start = i;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        ++i;
    bool digits = false;
    while (i < text.size() && text[i].isDigit()) {
        ++i;
        digits = true;
    }
    if (i < text.size() && text[i] == u'.') {
        ++i;
        while (i < text.size() && text[i].isDigit()) {
            ++i;
            digits = true;
        }
    }
    // A sign or point alone is no number. Reading stops at the first other character, so "1,000"
    // and "1e3" both give 1.
    if (!digits)
        return 0;
    bool ok = false;
    const double v = text.mid(start, i - start).toString().toDouble(&ok);
    return ok ? v : 0;
}

int copies(QStringView text) {
    const double c = leadingNumber(text);
    if (!(c >= 2))
        return 1;
    // Capped before the cast, which a huge number would overflow: "20000" gives 9999.
    return c > 9999 ? 9999 : int(std::floor(c));
}

double wholeHalfEven(double value) {
    return Rounding::wholeHalfEven(value);
}

}  // namespace docfmt
