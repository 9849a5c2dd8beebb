#pragma once

#include <QString>
#include <algorithm>

// How wide a printed code or document number must be: wide enough to hold whole, on one line,
// the longest one its field keeps, written in the widest letter ("W"), in the font it prints
// in. The entry boxes of the screens follow the same rule in theirs.
namespace page {

// The longest code the system makes: customer, vendor, item and salesperson codes and the
// document numbers (a prefix and digits) take ten characters at most.
inline constexpr int kCodeLength = 10;

// The longest code of length characters (at most kCodeLength).
inline QString widestCode(int length = kCodeLength) {
    return QString(std::clamp(length, 0, kCodeLength), u'W');
}

}  // namespace page
