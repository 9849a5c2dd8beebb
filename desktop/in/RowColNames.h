#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// The name boxes of the row and column dialogs: ten characters, upper case as typed, and the
// refusal of a name the hand-off cannot carry.
namespace items {

void setUpNameBox(QLineEdit* box);

// The caption, name box and OK of half `index` of a row and column dialog, at `left` twips;
// the box reports its keys to `dialog`'s event filter.
struct NameEntry {
    QLabel* caption;
    QLineEdit* box;
    QPushButton* ok;
};
NameEntry addNameEntry(QWidget* dialog, int index, int left, int halfWidth, int okWidth,
                       const QString& caption);
// True when the name may be listed; otherwise the message naming the character was shown.
bool nameAccepted(const QString& name, const QString& description, QWidget* parent);
// The duplicate-name message: "Same Color description is not allowded !".
void showDuplicateName(const QString& description, QWidget* parent);

}  // namespace items
