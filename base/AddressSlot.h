#pragma once

#include <QtGlobal>
#include <cstddef>

// The slot of 2^bits that a small cache keyed by an address keeps p in: the address multiplied
// by the golden ratio's 64-bit fraction, its top bits taken, so that nearby addresses (texts
// built one after the other) spread over the slots.
template <unsigned bits>
std::size_t addressSlot(const void* p) {
    static_assert(bits > 0 && bits < sizeof(quintptr) * 8);
    return std::size_t((quintptr(p) * quintptr(0x9E3779B97F4A7C15ull)) >>
                       (sizeof(quintptr) * 8 - bits));
}
