#pragma once

class QLineEdit;
class QString;

// Entry boxes take no more characters than the column they fill holds; the widths are the
// company database schema's.
namespace desk {

// The declared width of a text column; 0 when the schema gives none (or knows no such column).
int columnWidth(const char* table, const char* column);
// The box's maximum length set to the column's width (left as it is when the schema gives none).
void limitToColumn(QLineEdit* box, const char* table, const char* column);

// The longest code a column keeps that every place of its kind stores whole: the column's
// width, and no more than the numbers of the source that stores its codes there may be long (a
// customer's terms: 6, as the documents take them); 0 when neither is known.
int storedWidth(const char* table, const char* column);
// The code box's maximum length set to that (left as it is when nothing is known).
void limitToStored(QLineEdit* box, const char* table, const char* column);

// Puts a stored value into its box whole. The box's length limits typing only: QLineEdit would
// cut a longer text to it, and a code stored longer than the documents take (a terms code of
// seven characters, kept from an earlier company) would be saved cut, naming a code that does
// not exist. Whole, the save refuses it by name. Once the box's text fits its length again,
// typing is held to it again.
void putStored(QLineEdit* box, const QString& text);

}  // namespace desk
