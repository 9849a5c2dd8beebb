/*
 * Builds fixed-column text by appending padded cells to one string, so the order of the calls is
 * the order of the columns on the line. The free functions turn stored values into cell text, and
 * encode joins finished lines into the bytes of a file.
 */
#include "docprint/soinvprint/TextLines.h"

#include "base/Windows1252.h"
#include "docprint/common/CellValues.h"
#include "docprint/common/ValueFormats.h"
#include "docprint/soinvprint/InvoiceDispatch.h"
#include "ui/page/CellText.h"

namespace textlines {

Line& Line::left(QString text, int width) {
    m_text += soinv::padText(text, width, true);
    return *this;
}

Line& Line::right(QString text, int width) {
    m_text += soinv::padText(text, width, false);
    return *this;
}

Line& Line::name(const QString& text, int width) {
    // A text printer's cells are counted in characters.
    const auto characters = [](QStringView s) { return double(s.size()); };
    return left(page::fitWords(text, width, characters), width);
}

Line& Line::blanks(int n) {
    m_text += QString(n, u' ');
    return *this;
}

Line& Line::text(const QString& text) {
    m_text += text;
    return *this;
}

QString value(const QVariant& v) {
    return cell::stored(v);
}

void require(const QVariant& v) {
    if (v.isNull())
        throw NullValueError();
}

QString number(const QVariant& v) {
    if (v.isNull())
        throw NullValueError();
    // Fifteen significant digits hide binary noise: 0.1 + 0.2 comes out as 0.3. Whole values from
    // 1e15 up turn to exponent form.
    return QString::number(v.toDouble(), 'g', 15);
}

QString amount(const QVariant& v, QStringView mask) {
    if (v.isNull())
        throw NullValueError();
    return docfmt::number(v, mask);
}

QByteArray encode(const QStringList& lines) {
    QString text;
    qsizetype size = 0;
    // Two more for each line's CR LF, so the appends below need no reallocation.
    for (const QString& l : lines)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString& l : lines) {
        text += l;
        text += QStringLiteral("\r\n");
    }
    return windows1252::encode(text);
}

}  // namespace textlines
