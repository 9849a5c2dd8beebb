#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringView>
#include <QTime>
#include <optional>

// Dates as the database stores them (ISO text) and as people read and type them
// (month/day/year). The ISO readers run once per row of large query results, so they are
// hand-written rather than built on QDate::fromString.
namespace Dates {

// "YYYY-MM-DD"; an invalid date gives an empty text.
QString toIso(QDate date);
// "YYYY-MM-DD HH:MM:SS" (milliseconds dropped); an invalid date-time gives an empty text.
QString toIso(const QDateTime& dateTime);
// "HH:MM:SS" (milliseconds dropped); an invalid time gives an empty text.
QString toIso(QTime time);

// "YYYY-MM-DD", or a date-time text as fromIsoDateTime() reads it, of which the date is taken.
// Surrounding blanks are ignored; anything else gives an invalid QDate.
QDate fromIsoDate(QStringView text);
// "YYYY-MM-DD HH:MM:SS" ("T" also accepted between date and time, seconds optional, a fraction
// of a second after them allowed); a date alone gives the start of that day. Local time.
// Anything else gives an invalid QDateTime.
QDateTime fromIsoDateTime(QStringView text);
// "HH:MM:SS" or "HH:MM", optionally followed by a fraction of a second ("14:25:30.125").
QTime fromIsoTime(QStringView text);

// "03/31/2005", or "03/31/05" with a two-digit year; an invalid date gives an empty text.
QString formatMdy(QDate date, bool fourDigitYear = true);
// Month/day/year as typed: "3/31/2005", "03/31/05", "3-31-05", and the text of a masked date box
// ("03/31/05  " with the two unused year places blank). Month and day take one or two digits, the
// year two or four; a two-digit year 00-29 is 2000-2029 and 30-99 is 1930-1999. Blanks around the
// text and around the separators are ignored. A text that is no date (02/30/2005, 13/01/05,
// "  /  /    ") gives an invalid QDate.
QDate parseMdy(QStringView text);

// A date given as text, written as two-digit month "/" two-digit day "/" four-digit year
// (07/04/2003). Reads month/day/year as parseMdy() does, or ISO text; nullopt when the text is
// no date.
std::optional<QString> formatDateText(QStringView text);

}  // namespace Dates
