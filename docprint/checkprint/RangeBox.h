#pragma once

#include <QLineEdit>

// A page range box of the check form: every key typed goes through the amount key filter with
// the box's text and caret, and the whole text is selected, the caret at its start, when the
// box takes the focus.
class RangeBox : public QLineEdit {
public:
    explicit RangeBox(QWidget* parent = nullptr) : QLineEdit(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void selectWhole();
};
