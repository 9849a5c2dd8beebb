#pragma once

#include <QString>
#include <QVariant>

#include "docprint/common/NullJoin.h"
#include "docprint/common/ValueFormats.h"

// The cells of rows passed to the page writer cell by cell: a stored text as its text (a Null is
// empty, as in a joined text); a number or a date whose value is Null fails the step as a row
// joined from it would.
namespace cell {

// The text as stored; a Null is an empty cell.
inline QString stored(const QVariant& v) {
    return NullJoin().field(v).take();
}
// A number in its plain text form (12, 1.5, 0); a Null fails.
inline QString plain(const QVariant& v) {
    if (v.isNull())
        throw NullValueError();
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? QString::number(d, 'g', 15) : v.toString();
}
// An amount through its mask; a Null fails.
inline QString masked(const QVariant& v, QStringView mask = docfmt::kAmount) {
    if (v.isNull())
        throw NullValueError();
    return docfmt::number(v, mask);
}
// A date through its mask; a Null fails.
inline QString date(const QVariant& v, QStringView mask = docfmt::kMdy) {
    if (v.isNull())
        throw NullValueError();
    return docfmt::date(v, mask);
}

}  // namespace cell
