#include "docprint/checkprint/RangeBox.h"

#include <QKeyEvent>
#include <QTimer>

#include "docprint/checkprint/AmountWords.h"

void RangeBox::keyPressEvent(QKeyEvent* event) {
    const QString typed = event->text();
    // Moves, Delete, Tab and shortcuts are no characters for the filter.
    if (typed.size() != 1 || (!typed.at(0).isPrint() && typed.at(0) != u'\b')) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    int code = typed.at(0).unicode();
    QString text = this->text();
    int caret = cursorPosition();
    checkprint::filterAmountKey(code, text, caret);
    // Only what the filter changed is set: a key it passes replaces the selected text, as a key
    // typed into the box does.
    if (text != this->text())
        setText(text);
    if (caret != cursorPosition())
        setCursorPosition(caret);
    if (code != 0)
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void RangeBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectWhole();
    // Again once a click that gave the focus has placed the caret.
    QTimer::singleShot(0, this, &RangeBox::selectWhole);
}

void RangeBox::selectWhole() {
    // From the end back to the start: the caret stands at 0.
    setSelection(int(text().size()), -int(text().size()));
}
