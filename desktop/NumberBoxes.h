#pragma once

#include <QFlags>
#include <QString>
#include <functional>

class QLineEdit;
class QWidget;

// The amount, price, rate and quantity boxes of the entry forms. A box marked here takes only
// what can form a number of its kind as the user types, and the save of its form refuses a box
// that still holds no number (pasted text, a lone "-", "1.2.3") with "<caption> must be a
// number.", the focus in the box, before anything is written. An empty box is no refusal: the
// forms read it as 0.
namespace desk {

enum class NumberKind : quint8 {
    Amount,    // money: a decimal point, the amount format's thousands separator
    UnitCost,  // unit prices and costs: the unit cost format's decimals and separator
    Quantity,  // quantities and weights: a decimal point, no separator
    Rate,      // percents and rates: a decimal point, no separator
    Whole,     // counts and days: digits only
};

enum class NumberFlag : quint8 {
    Negative = 0x1,   // a leading minus is taken
    Plain = 0x2,      // shown without a thousands separator, so none is typed either
    OwnKeys = 0x4,    // the form filters the keys itself: marked for the checks only
    LineEntry = 0x8,  // a box of the line being entered: checked when the line is accepted,
                      // not by the record's save
    Heading = 0x10,   // a box of a table of boxes: named by its column's heading above it
    Cents = 0x20,     // an amount the form keeps to the cent: shown rounded to cents
};
Q_DECLARE_FLAGS(NumberFlags, NumberFlag)

// Marks box as a number box of the kind and, unless OwnKeys, installs its key filter: digits,
// one decimal point where the kind has decimals, a minus in front where Negative, the thousands
// separator where the kind's format shows one; Backspace, Enter, arrows, shortcuts pass. The
// caption names the box in the refusal; when empty, the caption beside the box is taken (its
// buddy label, else the label on its left, else the heading above it).
void markNumberBox(QLineEdit* box, NumberKind kind, NumberFlags flags = {},
                   const QString& caption = {});
bool isNumberBox(const QLineEdit* box);

// How a marked box shows its number once its form has filled the record from the database or
// saved it, as leaving the box shows it: amounts in the company's amount format, unit costs in
// its unit cost format, rates "######.00"; quantities and whole numbers stay as they stand. A box
// its form shows otherwise gets its own format here, after it is marked: a number mask, or the
// text of a value.
void setShownFormat(QLineEdit* box, const QString& mask);
void setShownFormat(QLineEdit* box, std::function<QString(double)> text);
// Every marked box inside root that holds a number shows it in its format. Empty boxes, texts
// that are no number and the boxes of the line being entered stay as they are.
void showNumbers(QWidget* root);

// Whether a box's text reads as a number: digits with an optional leading minus, one decimal
// point and thousands commas before it. An empty text passes.
bool isNumberText(const QString& text);

// The first marked box inside root whose text is no number: the record's boxes (LineEntry
// ones left out), or the line's alone when lineEntry. Read-only boxes, boxes the form has
// disabled and boxes it has hidden are left out; boxes on another page of a tab control (or in
// a frame disabled with its page) are not.
QLineEdit* firstNonNumberBox(const QWidget* root, bool lineEntry = false);
// The check the saves (and the line accepts, with lineEntry) call before they write: true when
// every box holds a number; otherwise "<caption> must be a number." in the system's message
// box, the box brought to the front (its tab page) with the focus, and false.
bool numberBoxesValid(QWidget* root, bool lineEntry = false);

// The caption the refusal names the box by.
QString numberBoxCaption(const QLineEdit* box);

}  // namespace desk

Q_DECLARE_OPERATORS_FOR_FLAGS(desk::NumberFlags)
