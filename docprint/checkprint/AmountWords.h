#pragma once

#include <QString>

#include "base/Money.h"

// The two text helpers of the check print program: the legal amount line of the check face in
// words, and the key filter of amount boxes (the check form's page range boxes).
namespace checkprint {

// Whether a check for the amount can be written in words: from 0 to 999,999,999.99 once
// rounded to cents (the words end with millions).
bool isSayableAmount(Money amount);

// The amount in words for the check face, with its cents as a fraction: 1234.56 gives
// "One thousand two hundred thirty-four and  56/100"; an amount below 1 gives only the blank
// and the cents (" 45/100"). The blanks around the scale words and " and " are kept as they
// fall, so a scale word before " and " leaves two blanks. Empty outside isSayableAmount().
QString saydollar(Money amount);

// One key typed into an amount box, before it is inserted: code is the character's code (8 is
// backspace), text and caret (0 before the first character) are the box's. The box holds a
// number with at most two decimals: a digit past the second decimal is dropped or overwrites a
// decimal, "." only moves the caret, "-" at the start negates the value. Sets code to 0 when
// the key is dropped, and may change text and caret itself.
void filterAmountKey(int& code, QString& text, int& caret);

}  // namespace checkprint
