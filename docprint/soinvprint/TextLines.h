#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

// The fixed-column text outputs of the invoice print program (the text printer style and the
// invoice text export): lines of cells, every cell through padText.
namespace textlines {

class Line {
public:
    Line() { m_text.reserve(96); }
    Line& left(QString text, int width);   // left-aligned, cut to width
    Line& right(QString text, int width);  // right-aligned, cut to width
    // A name, an address or a description, left-aligned: one too long is cut after its last
    // whole word that fits, "..." showing the reader that it goes on (page::fitWords).
    Line& name(const QString& text, int width);
    Line& blanks(int n);
    Line& text(const QString& text);  // as it stands
    QString take() const { return m_text; }

private:
    QString m_text;
};

// A stored text a line shows: a Null is empty text, as on every printed document.
QString value(const QVariant& v);
// A date the line cannot go without: a Null fails the step.
void require(const QVariant& v);
// The number's plain text: no grouping, as many decimals as it has (3, 2.5, -1.25); a Null
// fails.
QString number(const QVariant& v);
// An amount through the mask; a Null fails.
QString amount(const QVariant& v, QStringView mask);

// The file's bytes: each line ended by CR LF, in windows-1252.
QByteArray encode(const QStringList& lines);

}  // namespace textlines
