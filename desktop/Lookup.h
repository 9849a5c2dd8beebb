#pragma once

#include <QString>

// Lookup definitions of set_lookup, and stepping a screen to the first, previous, next or last
// record in the order of a definition.
namespace Module1 {

inline constexpr int kLookupFields = 24;

// The row of set_lookup in force for the id (defaultflag 1) as its 24 fields joined by "^"
// (null fields empty); the empty text when no row is in force.
QString getLookupDefinition(const QString& definitionId);

// The key of the record beyond the one shown in direction 0 first, 1 previous, 2 next, 3 last;
// empty when there is none (the caller beeps). Browsing by the definition's second column,
// directions 1 and 2 take its value of the record shown as description; direction 3 takes a
// single blank. Directions 0 and 3 clear key, direction 3 by description also description.
// An empty definition is read by id.
QString browseRecord(const QString& definitionId, QString& key, QString& description, int direction,
                     QString definition = {});

}  // namespace Module1
