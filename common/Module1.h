#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class QLineEdit;
class QWidget;
class Recordset;

// The helper module of the programs: the procedures every form calls (the standard error
// boxes, focus moves, letter case while typing, number and date formats, date and required
// field checks, apostrophe doubling, configuration reads). The desktop and the report programs
// share it; their boxes differ only in the title, which is a setting of the program.
namespace Module1 {

inline constexpr char kReportTitle[] = "Tovan";
inline constexpr char kDesktopTitle[] = "Quillory Dorsk";

// The title of this module's message boxes: "Tovan" unless the program sets another (the
// desktop sets kDesktopTitle at start).
QString messageTitle();
void setMessageTitle(const QString& title);
// The program's own title, for the boxes that carry it (the password dialog's refusals, an
// unexpected failure of the right check): the application name unless set.
QString programTitle();
void setProgramTitle(const QString& title);

// Beep, then the box of the code, Ok button only:
//   1 exclamation  "Error ! " + errorText + " Press OK to Continue ..."
//   2 information  "No record selected !"
//   3 critical     "Error occured! Error Msg: " + errorText + ". Cancel this transaction then try
//   again!" 4 critical     "Error Msg: " + errorText + " Please try again after few seconds.." 5 no
//   icon      "Cannot display detail information! Source Form is in use!"
// Any other code beeps only (6 is the silent warning of the list paging).
void showErrorMessage(int code, const QString& errorText = {});

// Places the form in the middle of its screen once it is shown at its size.
void centerForm(QWidget* form);
// Moves the focus on as Tab does, from the given control (the focused one when nullptr); a
// key code passed along is set to 0, so that the key that asked for the move is dropped.
void sendTabKey(QWidget* from = nullptr, int* keyAscii = nullptr);
// Doubles every apostrophe of text, in place.
void Fix_Quote(QString& text);

// Letter case while the user types, applied to a text box after each change:
//   1  the whole text upper case;
//   2  capital initials: the character just typed (before the caret) becomes upper case when
//      it is the first character or follows a blank;
//   3  a text of exactly one character becomes upper case, the caret after it;
// the caret stays where it was (any other mode only puts it back).
struct CaseResult {
    QString text;
    int caret = 0;
};
CaseResult applyTextCase(const QString& text, int caret, int mode);
void setTextCase(QLineEdit* box, int mode);
// Applies the mode on every change of the box from now on.
void keepTextCase(QLineEdit* box, int mode);

// The empty text for a null value, else the value as text.
QString nullToEmpty(const QVariant& value);
// The program's folder with a trailing "/".
QString getAppPath();
// The value of key in section of an INI file: the empty text when the file, the section or
// the key is missing; at most 254 characters.
QString readIniValue(const QString& section, const QString& key, const QString& path);
// A date given as text (month/day/year with a two- or four-digit year, or ISO) as two-digit
// month "/" two-digit day "/" four-digit year, 01/05/1998; nullopt when the text is no date.
std::optional<QString> formatDateText(const QString& date);
QString formatDateText(QDate date);

// --- the desktop's ---

// The focused entry field's highlight colour with its whole text selected, and back.
void highlightField(QWidget* field);
void unhighlightField(QWidget* field);

// Money formats of the entry forms, set at start from the purchase defaults' decimals.
extern QString gUnitCostFormat;
extern QString gAmountFormat;
struct MoneyFormats {
    QString unitCost;
    QString amount;
};
// 3 and 4 decimals get their own patterns, any other number "###,###.00" for both; no
// purchase defaults (nullopt) leave both empty, which formats numbers in their general form.
MoneyFormats moneyFormatsFor(std::optional<int> decimals);

QString formatUnitCost(double value);
QString formatAmount(double value);
QString formatTierCommission(double value);
QString formatTierPrice(double value);

// The value as a number when it is numeric (blanks around it and thousands commas allowed),
// else 0.
double toNumber(const QVariant& value);
// The same for a typed text, nullopt when it is not numeric (an empty text is not).
std::optional<double> numericValue(const QString& text);
double controlValue(const QLineEdit* box);

// Checks a date box before it is used: blanks trimmed; an empty box passes unless required (1),
// which is refused with "Date required here!"; otherwise the "/" are taken out and the digits
// read as month, day and year (so 010598 and 01/05/98 give 01/05/1998), written back as
// mm/dd/yyyy. A text that is no date is refused with the format advice and emptied. A refusal
// beeps, shows its box, puts the focus into the box and gives false.
bool validateDateField(QLineEdit* box, int required);
// True, after a beep and the message label + " is required ! " (or "Blank not allowed here! "
// without a label) and the focus to focusTo (else the box), when the box is blank; the box is
// trimmed either way.
bool requireField(QLineEdit* box, const QString& label, QWidget* focusTo = nullptr);
// Replaces the first occurrence of searched and starts again from the beginning until none is
// left; the result is also written back into text. A replacement holding the searched text
// is replaced once everywhere instead of looping for ever.
QString replaceText(QString& text, const QString& searched, const QString& replacement);
// Enter (13), Backspace (8) and the digits pass; any other key code becomes 0 (dropped).
void digitsOnlyKeyPress(int& keyAscii);

// The saved column widths of a set_gridwidth row (col_width01 to col_width20): the stored value
// divided by 1000, or nullopt where the designed width is kept (negative, empty, missing).
QList<std::optional<double>> storedGridWidths(const Recordset& row);

}  // namespace Module1
