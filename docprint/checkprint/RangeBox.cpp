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
    if (text != this->text())
        setText(text);
    setCursorPosition(caret);
    if (code != 0)
        QLineEdit::keyPressEvent(event);
    else
        event->accept();
}

void RangeBox::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    selectAll();
    // Again once a click that gave the focus has placed the caret.
    QTimer::singleShot(0, this, &QLineEdit::selectAll);
}
