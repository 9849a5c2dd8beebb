#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// The bytes between the host and the radio base station: the prompt frame the host sends to one
// terminal, the acknowledgement, and the records the base delivers from the terminals.
namespace radio {

inline constexpr char kAck = 0x06;
inline constexpr char kNak = 0x15;
inline constexpr int kMaxBody = 255;
// The most bytes before the carriage return of a record of the base: terminal, header and
// length bytes, a body of at most kMaxBody bytes, the check and "U".
inline constexpr int kMaxRecord = 3 + kMaxBody + 2;

// The frame of one prompt: terminal number as decimal text, 0xA0, 0x80 | L, the body (prompt
// identifier, prompt text, "^", command, "~", default data), the check, "U", CR. Texts go out in
// the Windows ANSI code page. nullopt with error set when the prompt identifier is not one
// character or the body does not fit its length byte.
std::optional<QByteArray> buildFrame(int terminal, const QString& promptId, const QString& prompt,
                                     const QString& command, const QString& data,
                                     QString* error = nullptr);
// The check byte of a body whose length value (low seven bits of the length byte) is given.
char checkByte(int lengthValue, QByteArrayView body);
// The acknowledgement of a terminal: its number as decimal text, ACK, CR.
QByteArray ackFrame(int terminal);

// One record of the base, parsed.
struct Record {
    enum class Kind { Keepalive, Login, Logout, Data };
    Kind kind = Kind::Data;
    int terminal = 0;
    QString data;        // D/E: the bytes from the third on; P: empty
    QString identifier;  // "D", "E" or "P"
    QString promptId;    // the second body byte
};

// What one step of the parser found at the front of a buffer.
struct Parsed {
    enum class Step { NeedMore, Dropped, Taken };
    Step step = Step::NeedMore;
    std::optional<Record> record;  // set when Taken
};

// Takes the first record from the front of buffer: bytes before the synchronisation mark (the
// second byte with high nibble 0xA) are dropped, the record is cut at its first CR. Records that
// fail a check, end in ACK or NAK, are too short or of no known kind are Dropped; a partial
// record stays in the buffer (NeedMore).
Parsed takeRecord(QByteArray& buffer);

}  // namespace radio
