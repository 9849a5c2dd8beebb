#pragma once

#include <QList>
#include <QString>

// How long the numbers of each number source (a no_setup row) may be: a number is stored in
// the key column of its own table, in every column of another table that refers to it, and in
// the fields of the record sets that carry it from a form to a posting. The narrowest of these
// places decides; a longer number could not be stored whole (a terms code goes through the
// document headers' six characters).
namespace NumberWidths {

// One place that stores a source's numbers: a column of the company database (holder "so",
// field "terms") or a field of a record set that the forms hand to the postings (holder
// "record salesHeader"); beside: characters the value holds besides the number (a line key
// stores the document number and a four-digit line counter).
struct Place {
    const char* holder;
    const char* field;
    int beside = 0;
};

struct Source {
    const char* name;     // the no_setup row, "no_term"
    const char* caption;  // its description as the empty database ships it, "Terms Code"
    QList<Place> places;
};

// Every number source the programs draw from, with the places that store its numbers.
const QList<Source>& sources();
// The source of that name (letter case ignored); nullptr for a source without places.
const Source* find(const QString& sourceName);

// The width a place gives the number: the column's or field's declared width less what is
// stored beside the number; 0 when the place has no width (a holder or field unknown).
int width(const Place& place);
// The longest number of the source that every place stores whole; 0 for a source without
// places.
int limit(const QString& sourceName);

// The longest number that a place holds as the sources that store their numbers there allow
// (holder "customer", field "terms": 6); 0 where no source stores its numbers.
int limitAt(const QString& holder, const QString& field);

// "Terms Code can be at most 6 characters."
QString tooLongText(const QString& caption, int limit);
// The same for a source, with its caption and limit; empty for a source without places.
QString tooLongText(const QString& sourceName);

}  // namespace NumberWidths
