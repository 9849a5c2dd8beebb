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
// A terms code takes six characters at most.
inline constexpr int kTermsLength = 6;

// The longest code of length characters (at most kCodeLength).
inline QString widestCode(int length = kCodeLength) {
    return QString(std::clamp(length, 0, kCodeLength), u'W');
}

// Widens each code column of columns (items with `code` and `width`) to the width needOf(col)
// gives it, taking the room from the column giver (an index, or -1 for none), which keeps a
// quarter of the width it had and never less than the widest code's; what it cannot give widens
// the table.
template <class Columns, class NeedOf>
void giveCodesRoom(Columns& columns, int giver, NeedOf needOf) {
    int room = 0;
    if (giver >= 0) {
        int most = 0;
        for (const auto& col : columns)
            if (col.code)
                most = std::max(most, int(needOf(col)));
        const int width = columns[std::size_t(giver)].width;
        room = std::max(0, width - std::max(width / 4, most));
    }
    for (auto& col : columns) {
        const int need = col.code ? int(needOf(col)) : 0;
        if (!col.code || col.width >= need)
            continue;
        const int given = std::min(room, need - col.width);
        col.width = need;
        room -= given;
        if (giver >= 0)
            columns[std::size_t(giver)].width -= given;
    }
}

// The same with one width for every code column.
template <class Columns>
void giveCodesRoom(Columns& columns, int giver, int need) {
    giveCodesRoom(columns, giver, [need](const auto&) { return need; });
}

}  // namespace page
