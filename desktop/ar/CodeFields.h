#pragma once

#include <QString>

class QLineEdit;

// The leave rules of the code forms' number fields, and the "###.00" display of a stored
// percentage.
namespace codefields {

// A numeric text shown as an amount, any other text emptied.
void rewriteAmount(QLineEdit* box);
// The text replaced by its leading whole number; "0" when it starts with none.
void rewriteDays(QLineEdit* box);
// "###.00": 5 gives 5.00, 0 gives .00; empty stays empty.
QString percentText(const QString& stored);
// The leading number of a text ("30abc" gives 30), 0 without one.
int leadingNumber(const QString& text);

}  // namespace codefields
