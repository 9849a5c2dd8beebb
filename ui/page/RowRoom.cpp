#include "ui/page/RowRoom.h"

#include <algorithm>
#include <limits>

namespace page {

namespace {

// Where a text starts in its cell by its alignment, whether it fits or not.
double alignedLeft(const RowText& t, double padding) {
    switch (t.align) {
        case HAlign::Right:
            return t.cellRight - padding - t.width;
        case HAlign::Center:
            return (t.cellLeft + t.cellRight - t.width) / 2;
        case HAlign::Left:
            break;
    }
    return t.cellLeft + padding;
}

bool overflows(const RowText& t, double padding) {
    return t.width > t.cellRight - t.cellLeft - 2 * padding;
}

}  // namespace

bool placeRowTexts(std::vector<RowText>& texts, double rowLeft, double rowRight, double padding) {
    const std::size_t n = texts.size();
    const double gap = 2 * padding;
    for (RowText& t : texts)
        t.left = alignedLeft(t, padding);
    const auto lowest = [&](std::size_t i) {
        return i == 0 ? rowLeft + padding : texts[i - 1].left + texts[i - 1].width + gap;
    };
    const auto highest = [&](std::size_t i) {
        return i + 1 == n ? rowRight - padding : texts[i + 1].left - gap;
    };
    const auto fitsAll = [&] {
        for (std::size_t i = 0; i < n; ++i)
            if (texts[i].left < lowest(i) - 0.5 ||
                texts[i].left + texts[i].width > highest(i) + 0.5)
                return false;
        return true;
    };
    bool any = false;
    for (std::size_t i = 0; i < n; ++i) {
        if (!texts[i].movable || !overflows(texts[i], padding))
            continue;
        any = true;
        // The free room between its neighbours as they stand: as near its aligned place as
        // that room allows.
        RowText& t = texts[i];
        const double from = lowest(i), to = highest(i);
        if (to - from >= t.width)
            t.left = std::clamp(t.left, from, to - t.width);
    }
    const auto done = [&] {
        for (RowText& t : texts)
            t.shift = t.left - alignedLeft(t, padding);
        return true;
    };
    if (!any || fitsAll())
        return done();
    // The movable texts move aside: from the right, each ends no later than the next text allows,
    // then from the left each starts no earlier than the one before it ends.
    for (std::size_t i = n; i-- > 0;)
        if (texts[i].movable)
            texts[i].left = std::min(texts[i].left, highest(i) - texts[i].width);
    for (std::size_t i = 0; i < n; ++i)
        if (texts[i].movable)
            texts[i].left = std::max(texts[i].left, lowest(i));
    if (fitsAll())
        return done();
    for (RowText& t : texts) {
        t.left = alignedLeft(t, padding);
        t.shift = 0;
    }
    return false;
}

}  // namespace page
