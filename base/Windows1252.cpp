/*
 * Converts between Windows-1252 bytes and UTF-16 text one unit at a time. Both directions use the
 * same table for 0x80-0x9F, so a decoded byte encodes back to itself.
 */
#include "base/Windows1252.h"

namespace windows1252 {

namespace {

// Indexed by byte - 0x80: byte 0x85 is entry 5, U+2026.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString decode(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? QChar(kHigh[c - 0x80]) : QChar(c);
    }
    return text;
}

QByteArray encode(const QString& text) {
    // One byte a character: written in place, as long plain-text jobs are.
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const QChar* in = text.constData();
    for (qsizetype n = 0; n < text.size(); ++n) {
        const char16_t u = in[n].unicode();
        // U+0080-U+009F are left to the table: U+0081 is in it, U+0080 is not and gives "?".
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out[n] = char(u);
            continue;
        }
        char c = '?';
        for (int i = 0; i < 32; ++i) {
            if (kHigh[i] == u) {
                c = char(0x80 + i);
                break;
            }
        }
        out[n] = c;
    }
    return bytes;
}

}  // namespace windows1252
