#pragma once

#include <QtGlobal>
#include <cstddef>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

// ASCII copied between UTF-8 bytes and UTF-16 units sixteen at a time, the texts of rows by
// far the most common; each answers whether all n were ASCII (else what was written is of no
// use). The last part of a text shorter than a whole step is taken with steps that overlap
// (the last sixteen, eight or four), not one by one: a loop over the few left, whose number
// changes from field to field, would be mispredicted text after text.
namespace AsciiCopy {

template <typename T>
inline T load(const void* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
template <typename T>
inline void store(void* p, T v) {
    std::memcpy(p, &v, sizeof v);
}

// The four bytes of v widened to four units.
inline quint64 widened(quint32 v) {
    quint64 w = v;
    w = (w | (w << 16)) & 0x0000ffff0000ffffull;
    return (w | (w << 8)) & 0x00ff00ff00ff00ffull;
}

// Whether the n bytes are all ASCII, eight at a time, the last part in steps that overlap.
__attribute__((always_inline)) inline bool ascii(const char* in, std::size_t n) {
    if (n >= 8) {
        quint64 all = load<quint64>(in + n - 8);
        for (std::size_t k = 0; k + 8 < n; k += 8)
            all |= load<quint64>(in + k);
        return (all & 0x8080808080808080ull) == 0;
    }
    if (n >= 4)
        return ((load<quint32>(in) | load<quint32>(in + n - 4)) & 0x80808080u) == 0;
    unsigned char all = 0;
    for (std::size_t k = 0; k < n; ++k)
        all |= static_cast<unsigned char>(in[k]);
    return all < 0x80;
}

__attribute__((always_inline)) inline bool widen(const char* __restrict in,
                                                 char16_t* __restrict out, std::size_t n) {
#ifdef __SSE2__
    // x86, whose order of bytes widened() takes.
    if (n >= 4 && n < 8) {
        const quint32 a = load<quint32>(in), b = load<quint32>(in + n - 4);
        store(out, widened(a));
        store(out + n - 4, widened(b));
        return ((a | b) & 0x80808080u) == 0;
    }
    const __m128i zero = _mm_setzero_si128();
    if (n >= 8 && n < 16) {
        const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in));
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(in + n - 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(a, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 8), _mm_unpacklo_epi8(b, zero));
        return (_mm_movemask_epi8(_mm_or_si128(a, b)) & 0xff) == 0;
    }
    if (n >= 16) {
        auto step = [&](std::size_t k) __attribute__((always_inline)) {
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(b, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(b, zero));
            return _mm_movemask_epi8(b) == 0;
        };
        for (std::size_t k = 0; k + 16 <= n; k += 16) {
            if (!step(k))
                return false;
        }
        return step(n - 16);
    }
#endif
    unsigned char all = 0;
    for (std::size_t k = 0; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(in[k]);
        all |= c;
        out[k] = c;
    }
    return all < 0x80;
}

__attribute__((always_inline)) inline bool narrow(const char16_t* __restrict in,
                                                  char* __restrict out, std::size_t n) {
#ifdef __SSE2__
    const __m128i high = _mm_set1_epi16(qint16(0xff80));
    const __m128i zero = _mm_setzero_si128();
    // Whether the eight units at k are ASCII, written as their bytes.
    auto eight = [&](std::size_t k) __attribute__((always_inline)) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(a, a));
        return _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(a, high), zero)) == 0xffff;
    };
    if (n >= 4 && n < 8) {
        const quint64 a = load<quint64>(in), b = load<quint64>(in + n - 4);
        const __m128i both = _mm_set_epi64x(qint64(b), qint64(a));
        const __m128i packed = _mm_packus_epi16(both, both);
        store(out, quint32(_mm_cvtsi128_si32(packed)));
        store(out + n - 4, quint32(_mm_cvtsi128_si32(_mm_srli_si128(packed, 4))));
        return ((a | b) & 0xff80ff80ff80ff80ull) == 0;
    }
    if (n >= 8 && n < 16) {
        const bool first = eight(0);
        return eight(n - 8) && first;
    }
    if (n >= 16) {
        auto sixteen = [&](std::size_t k) __attribute__((always_inline)) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k + 8));
            const __m128i either = _mm_and_si128(_mm_or_si128(a, b), high);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_packus_epi16(a, b));
            return _mm_movemask_epi8(_mm_cmpeq_epi16(either, zero)) == 0xffff;
        };
        for (std::size_t k = 0; k + 16 <= n; k += 16) {
            if (!sixteen(k))
                return false;
        }
        return sixteen(n - 16);
    }
#endif
    char16_t all = 0;
    for (std::size_t k = 0; k < n; ++k) {
        all |= in[k];
        out[k] = char(in[k]);
    }
    return all < 0x80;
}

// Whether the n bytes are ASCII and the n units the same characters.
__attribute__((always_inline)) inline bool same(const char* bytes, const char16_t* units,
                                                std::size_t n) {
#ifdef __SSE2__
    if (n >= 4 && n < 8) {
        const quint32 a = load<quint32>(bytes), b = load<quint32>(bytes + n - 4);
        return ((a | b) & 0x80808080u) == 0 && load<quint64>(units) == widened(a) &&
               load<quint64>(units + n - 4) == widened(b);
    }
    const __m128i zero = _mm_setzero_si128();
    // Whether the eight or sixteen bytes at k are ASCII and the units at k the same.
    auto eight = [&](std::size_t k) __attribute__((always_inline)) {
        const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(bytes + k));
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
        const __m128i equal = _mm_cmpeq_epi16(_mm_unpacklo_epi8(b, zero), u);
        return (_mm_movemask_epi8(b) & 0xff) == 0 && _mm_movemask_epi8(equal) == 0xffff;
    };
    auto sixteen = [&](std::size_t k) __attribute__((always_inline)) {
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + k));
        const __m128i lo = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k));
        const __m128i hi = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + k + 8));
        const __m128i equal = _mm_and_si128(_mm_cmpeq_epi16(_mm_unpacklo_epi8(b, zero), lo),
                                            _mm_cmpeq_epi16(_mm_unpackhi_epi8(b, zero), hi));
        return _mm_movemask_epi8(b) == 0 && _mm_movemask_epi8(equal) == 0xffff;
    };
    if (n >= 8 && n < 16)
        return eight(0) && eight(n - 8);
    if (n >= 16) {
        for (std::size_t k = 0; k + 16 <= n; k += 16) {
            if (!sixteen(k))
                return false;
        }
        return sixteen(n - 16);
    }
#endif
    for (std::size_t k = 0; k < n; ++k) {
        const unsigned char c = static_cast<unsigned char>(bytes[k]);
        if (c >= 0x80 || units[k] != c)
            return false;
    }
    return true;
}

// Whether the n units at a and b are the same. The short names of fields are compared in two
// steps that overlap, without a loop whose end would come at another length name after name.
__attribute__((always_inline)) inline bool sameUnits(const char16_t* a, const char16_t* b,
                                                     std::size_t n) {
    if (n >= 4 && n <= 8)
        return ((load<quint64>(a) ^ load<quint64>(b)) |
                (load<quint64>(a + n - 4) ^ load<quint64>(b + n - 4))) == 0;
    if (n >= 2 && n < 4)
        return ((load<quint32>(a) ^ load<quint32>(b)) |
                (load<quint32>(a + n - 2) ^ load<quint32>(b + n - 2))) == 0;
    if (n < 2)
        return n == 0 || a[0] == b[0];
    return std::memcmp(a, b, n * sizeof(char16_t)) == 0;
}

}  // namespace AsciiCopy
