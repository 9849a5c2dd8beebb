#include "ui/DateMaskEdit.h"

#include "base/Dates.h"

DateMaskEdit::DateMaskEdit(QWidget* parent) : QLineEdit(parent) {
    setInputMask(QString::fromLatin1(kInputMask));
}

QDate DateMaskEdit::date() const {
    return Dates::parseMdy(text());
}

bool DateMaskEdit::isBlank() const {
    for (const QChar c : text()) {
        if (c.isDigit())
            return false;
    }
    return true;
}

void DateMaskEdit::setDate(QDate date) {
    if (date.isValid())
        setText(Dates::formatMdy(date, true));
    else
        clearDate();
}

void DateMaskEdit::clearDate() {
    clear();
    setCursorPosition(0);
}

void DateMaskEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A blank box starts at its first place, wherever the caret was left.
    if (isBlank())
        setCursorPosition(0);
}

bool DateMaskEdit::normalize() {
    const QDate d = date();
    if (!d.isValid())
        return false;
    setDate(d);
    return true;
}
