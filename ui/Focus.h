#pragma once

#include <QColor>
#include <QFlags>

class QWidget;

// Focus behaviour of the entry forms: Enter moves the focus on as Tab does, and the entry
// field that has the focus shows the highlight colour with its text selected.
namespace Focus {

// Moves the focus from the given control (the focused one when nullptr) to the next or the
// previous control of its window in tab order, as Tab and Shift+Tab do. False when nothing
// could take the focus.
bool next(QWidget* from = nullptr);
bool previous(QWidget* from = nullptr);

// Colours are stored as the system's colour values: blue, green and red bytes, red lowest.
QColor fromBgr(quint32 value);
quint32 toBgr(const QColor& color);
// The background of the focused entry field: colour value 12640511, red 255 green 224 blue 192.
inline constexpr quint32 kHighlightBgr = 12640511;
inline QColor highlightColor() {
    return fromBgr(kHighlightBgr);
}

// The highlight: background in the highlight colour and the whole text selected. unhighlight()
// gives the field its own background back.
void highlight(QWidget* field);
void unhighlight(QWidget* field);
bool isHighlighted(const QWidget* field);

enum class Behaviour { EnterMovesOn = 0x1, HighlightOnFocus = 0x2 };
Q_DECLARE_FLAGS(Behaviours, Behaviour)

// Installs the behaviours on a form: one event filter, on every entry control the form holds
// now or gets later (line edits, spin and date boxes, combo boxes, check boxes and radio
// buttons). Enter (Return or the keypad's Enter, without Ctrl, Alt or Shift) in such a control
// moves the focus on and is swallowed; buttons, multi-line text and the calendar keep their
// own Enter. Alt with a letter or digit that no command took is never typed into a control. A
// button's access key moves the focus to the button before it presses it, as a click does, so
// that the control left runs its leave handling first; a leave handling that takes the focus
// back (it refused the control's text) stops the press.
// A form installed again keeps its one filter, with the behaviours given added.
void install(QWidget* form, Behaviours behaviours = Behaviour::EnterMovesOn);
// A control whose Enter does something of its own (confirms a dialog) opts out here.
void setEnterMovesOn(QWidget* control, bool on);

}  // namespace Focus

Q_DECLARE_OPERATORS_FOR_FLAGS(Focus::Behaviours)
