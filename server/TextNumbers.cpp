/*
 * Counts a number kept as text up by one, leaving parsing and padding to NumberSource.
 */
#include "server/TextNumbers.h"

#include "server/NumberSource.h"

namespace TextNumbers {

QString following(QStringView text) {
    return NumberSource::format({}, int(text.size()), NumberSource::leadingNumber(text) + 1);
}

}  // namespace TextNumbers
