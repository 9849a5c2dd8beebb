#pragma once

#include <QString>
#include <QStringView>

// Numbers kept as text with their leading zeros (deposit slips, check numbers). The numeric
// value of such a text is NumberSource::leadingNumber: "0012" and "12A" count 12, a text that
// does not begin with a digit counts 0.
namespace TextNumbers {

// The number after text, written with at least as many digits as text has characters:
// "009" gives "010", "99" gives "100".
QString following(QStringView text);

}  // namespace TextNumbers
