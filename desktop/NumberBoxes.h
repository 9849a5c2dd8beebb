#pragma once

#include <QFlags>
#include <QString>
#include <functional>
#include <optional>

#include "base/Money.h"

class QLineEdit;
class QWidget;

// The amount, price, rate and quantity boxes of the entry forms, under one rule: a box holds a
// number its field can keep exactly, or nothing is stored. A box marked here takes only what
// can form such a number as the user types; a paste (Ctrl+V, Shift+Insert, its menu, a middle
// click) that would not give one, or would not fit the box, is refused whole with the refusal's
// message, and dropped text is not taken; leaving a box that holds no such number keeps the
// text as it stands (the form's leave handling does not read it); and the save of its form
// refuses the box with "<caption> must be a number." (or the limit it breaks), the focus in the
// box, before anything is written. An empty box is no refusal: the forms read it as 0.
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

// What a box's number may be. The fields behind the boxes are money (four decimals, up to
// 922,337,203,685,477), doubles and 32-bit whole numbers, and the forms read most boxes as a
// double: so at most 15 significant digits in all (the double reads back as typed), and as many
// whole digits and decimals as the kind's field keeps whatever the value.
struct NumberLimits {
    int wholeDigits = 14;    // before the point, leading zeros not counted
    int decimals = 4;        // after the point, trailing zeros not counted; -1: any; 0: no point
    int digits = 15;         // significant digits in all
    bool negative = false;   // a leading minus
    bool thousands = false;  // a thousands separator may be typed (a number with commas in
                             // proper groups of three before the point reads alike either way)
};

// How a text stands against limits.
enum class NumberCheck : quint8 {
    Number,       // a number within the limits (or empty)
    NotNumber,    // no number: letters, a lone "-" or ".", two points, "1,2,3", an exponent
    Negative,     // a minus where the box takes none
    WholeDigits,  // more whole digits than the field keeps
    Decimals,     // more decimals than the box keeps
    Digits,       // more significant digits than a double keeps
};
NumberCheck checkNumberText(const QString& text, const NumberLimits& limits);
// The refusal of a check other than Number, naming the box by its caption.
QString numberRefusal(const QString& caption, NumberCheck check, const NumberLimits& limits);

// The limits of a box of the kind under the company's formats: money kinds 14 whole digits and
// four decimals, rates and quantities 15 whole digits, whole numbers nine digits. A box whose
// format shows fewer decimals keeps no more than it shows (the money formats: typing 12.345
// where 12.35 would show is refused), unless its format rounds them: rates and the boxes given
// a format of their own are rounded to it, amounts kept to the cent take the amount format's
// decimals and are rounded to the cent; they show so before they are stored.
NumberLimits numberLimits(NumberKind kind, NumberFlags flags);

// Marks box as a number box of the kind and, unless OwnKeys, installs its key filter: digits,
// one decimal point where the kind has decimals, a minus in front where Negative, the thousands
// separator (in groups of three) where the kind's format shows one, within the kind's limits;
// Backspace, Enter, arrows, shortcuts pass. The caption names the box in the refusal; when
// empty, the caption beside the box is taken (its buddy label, else the label on its left, else
// the heading above it).
void markNumberBox(QLineEdit* box, NumberKind kind, NumberFlags flags = {},
                   const QString& caption = {});
bool isNumberBox(const QLineEdit* box);
// The kind a box was marked with; nullopt for a box that is not marked.
std::optional<NumberKind> numberKind(const QLineEdit* box);
// The widest number a marked box takes with at most wholeDigits digits before the point (and no
// more than its limits take), as the box shows it: all nines, the decimals it shows (two where
// it shows its number as typed and takes decimals), a minus where it takes one. Empty for a box
// that is not marked.
QString widestNumberText(const QLineEdit* box, int wholeDigits);
// The limits of a marked box (the defaults for any other): its kind's, its own format's
// decimals, and no more whole digits than its length shows in its format (a box of 15
// characters shows -999,999,999.00 at most; a longer number would be cut when it is shown).
NumberLimits numberLimits(const QLineEdit* box);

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

// Whether a text has the form of a number: digits with an optional leading minus, one decimal
// point and thousands commas in groups of three before it. An empty text passes.
bool isNumberText(const QString& text);

// The first marked box inside root whose text its rule refuses: the record's boxes (LineEntry
// ones left out), or the line's alone when lineEntry. Read-only boxes, boxes the form has
// disabled and boxes it has hidden are left out; boxes on another page of a tab control (or in
// a frame disabled with its page) are not.
QLineEdit* firstNonNumberBox(const QWidget* root, bool lineEntry = false);
// The check the saves (and the line accepts, with lineEntry) call before they write: true when
// every box holds a number; otherwise its refusal in the system's message box, the box brought
// to the front (its tab page) with the focus, and false. When true, a box whose format rounds
// shows its rounded number and a "-0" shows without its minus, so that the form reads and
// stores what the box shows.
bool numberBoxesValid(QWidget* root, bool lineEntry = false);

// The number a marked box holds as its rule reads it: 0 for an empty box, nullopt when the
// rule refuses its text. moneyIn reads it exactly, as an amount.
std::optional<double> numberIn(const QLineEdit* box);
std::optional<Money> moneyIn(const QLineEdit* box);
// What a save writes after its check: the box's amount, or std::invalid_argument with the box's
// refusal when it holds none, so that nothing is written in its place.
Money storedMoney(const QLineEdit* box);

// The caption the refusal names the box by.
QString numberBoxCaption(const QLineEdit* box);

}  // namespace desk

Q_DECLARE_OPERATORS_FOR_FLAGS(desk::NumberFlags)
