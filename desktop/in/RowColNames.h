#pragma once

#include <QString>

class QLineEdit;
class QWidget;

// The name boxes of the row and column dialogs: ten characters, upper case as typed, and the
// refusal of a name the hand-off cannot carry.
namespace items {

void setUpNameBox(QLineEdit* box);
// True when the name may be listed; otherwise the message naming the character was shown.
bool nameAccepted(const QString& name, const QString& description, QWidget* parent);
// The duplicate-name message: "Same Color description is not allowded !".
void showDuplicateName(const QString& description, QWidget* parent);

}  // namespace items
