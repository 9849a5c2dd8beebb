#pragma once

class QLineEdit;

// Entry boxes take no more characters than the column they fill holds; the widths are the
// company database schema's.
namespace desk {

// The declared width of a text column; 0 when the schema gives none (or knows no such column).
int columnWidth(const char* table, const char* column);
// The box's maximum length set to the column's width (left as it is when the schema gives none).
void limitToColumn(QLineEdit* box, const char* table, const char* column);

}  // namespace desk
