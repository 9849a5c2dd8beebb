#pragma once

#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// The captions and text boxes of the entry forms, placed in twips as the forms lay them out: a
// caption sits 30 twips below its row's top so its text lines up with the box beside it.
namespace desk::form {

QLabel* label(QWidget* parent, const QString& text, int left, int top, int width,
              const QString& name = {});
QLineEdit* box(QWidget* parent, const QString& name, int left, int top, int width,
               int maxLength = 0);
// A label for a name looked up beside its code (a salesperson's): where label() puts it, its
// text wrapped at word boundaries over rows rows of rowHeight twips, the first on the code's
// row, so that a long name is shown whole where a row has no room for it.
QLabel* nameLabel(QWidget* parent, int left, int top, int width, int rows, int rowHeight,
                  const QString& name);

// A box that shows a figure the form works out: read-only, passed over by Tab and the mouse's
// focus, and drawn on the window's colour, so that it does not look like a box to type into.
void displayOnly(QLineEdit* box);

}  // namespace desk::form
