/*
 * Turns prompts into the bytes the base expects and cuts the bytes it sends back into checked
 * records. Both directions share checkByte. takeRecord works on the caller's buffer, removes what
 * it has dealt with and is meant to be called again until it answers NeedMore; nothing is
 * remembered here between calls.
 */
#include "terminal/radio/RadioFrame.h"

#include "base/Windows1252.h"

namespace radio {

// Bit 7 of the result is always set, so the check can never be taken for the carriage return that
// ends a record. This also makes bit 7 of lengthValue irrelevant: buildFrame passes it set,
// takeRecord cleared, and both get the same check. For P# with length 2 the sum is 2 + 0x50 + 0x23
// = 0x75, giving 0xF5.
char checkByte(int lengthValue, QByteArrayView body) {
    unsigned s = unsigned(lengthValue) & 0xFF;
    for (const char b : body)
        s = (s + static_cast<unsigned char>(b)) % 256;
    return char(s | 0x80);
}

std::optional<QByteArray> buildFrame(int terminal, const QString& promptId, const QString& prompt,
                                     const QString& command, const QString& data, QString* error) {
    if (promptId.size() != 1) {
        if (error)
            *error = QStringLiteral("PromptID must be one character.");
        return std::nullopt;
    }
    const QByteArray body = windows1252::encode(promptId + prompt + u'^' + command + u'~' + data);
    if (body.size() > kMaxBody) {
        if (error)
            *error = QStringLiteral("The frame's body of %1 bytes is longer than %2 bytes.")
                         .arg(body.size())
                         .arg(kMaxBody);
        return std::nullopt;
    }
    const int lengthByte = int(body.size()) | 0x80;
    QByteArray frame = QByteArray::number(terminal);
    frame += char(0xA0);
    frame += char(lengthByte);
    frame += body;
    frame += checkByte(lengthByte, body);
    frame += 'U';
    frame += '\r';
    return frame;
}

QByteArray ackFrame(int terminal) {
    return QByteArray::number(terminal) + kAck + '\r';
}

Parsed takeRecord(QByteArray& buffer) {
    Parsed out;
    // The bytes before the synchronisation mark go in one cut, however many there are.
    qsizetype mark = 1;
    // The search starts at the second byte because the terminal byte precedes the mark. With no
    // mark found the last byte stays, since it may be the terminal of a record still arriving.
    while (mark < buffer.size() && (static_cast<unsigned char>(buffer[mark]) & 0xF0) != 0xA0)
        ++mark;
    buffer.remove(0, mark - 1);
    if (buffer.size() < 2)
        return out;
    const qsizetype cr = buffer.indexOf('\r');
    if (cr < 0)
        return out;
    QByteArray rec = buffer.left(cr);
    // The record leaves the buffer before it is checked, so a Dropped result still makes progress
    // and a caller's loop comes to an end.
    buffer.remove(0, cr + 1);
    out.step = Parsed::Step::Dropped;
    // Terminal, header, length, check and "U" at the least.
    if (rec.size() < 5 || rec.back() != 'U')
        return out;
    rec.chop(1);
    const QByteArrayView body = QByteArrayView(rec).sliced(3, rec.size() - 4);
    if (checkByte(static_cast<unsigned char>(rec[2]) & 0x7F, body) != rec.back())
        return out;
    if (body.isEmpty() || body.back() == kAck || body.back() == kNak)
        return out;
    const int terminal = static_cast<unsigned char>(rec[0]) & 0x0F;
    if (terminal > 9)
        return out;
    Record r;
    r.terminal = terminal;
    // Login and logout are matched before the general P branch, which would otherwise take # and *
    // as prompt identifiers. D1ABC becomes identifier D, prompt 1, data ABC.
    if (body.size() == 1 && static_cast<unsigned char>(body[0]) == 0x8E) {
        r.kind = Record::Kind::Keepalive;
    } else if (body == QByteArrayView("P#")) {
        r.kind = Record::Kind::Login;
    } else if (body == QByteArrayView("P*")) {
        r.kind = Record::Kind::Logout;
    } else if ((body[0] == 'D' || body[0] == 'E') && body.size() >= 2) {
        r.identifier = QString(QChar(body[0]));
        r.promptId = windows1252::decode(body.sliced(1, 1));
        r.data = windows1252::decode(body.sliced(2));
    } else if (body[0] == 'P' && body.size() >= 2) {
        r.identifier = QStringLiteral("P");
        r.promptId = windows1252::decode(body.sliced(1, 1));
    } else {
        return out;
    }
    out.step = Parsed::Step::Taken;
    out.record = r;
    return out;
}

}  // namespace radio
