#pragma once

#include <QList>
#include <QString>
#include <QStringView>

namespace page {
class PageWriter;
}

// Code columns of the document layouts: a customer, vendor, item or salesperson code or a
// document number prints whole on one line, by the page writer's rule (as wide as the widest
// code in the bold face of the font it prints in). The layouts mark such a column "=" in their
// table formats; where a table must keep its width (its cells under captions of another
// table, a frame or rules at fixed places), fitted() gives the code columns their width out of
// the widest other column, so that every format drawn in the same font lays out alike.
namespace codecols {

// The reference bar of the documents' heads (reference or order number, terms, salesperson,
// dates, ship via, F.O.B): the salesperson's column is a code column.
inline constexpr QStringView kReferenceBarFormat = u"^2000|^1440|^=1440|^1440|^1440|^1440|^1440;";

// The width a code column needs in the writer's current font, twips.
int width(const page::PageWriter& w);
// The same in a font, for layouts that fix their columns before they draw.
int width(const QString& fontName, double points);

// The format with each "=" column at least width(w) wide, the room taken from the widest
// column without the mark (which keeps a quarter of its width and never less than a code);
// the table grows by what it cannot give. Alignment marks and the closing ";" stay.
QString fitted(const page::PageWriter& w, QStringView format);
QString fitted(QStringView format, int codeWidth);
// The same with the room taken from the columns givers (indexes), in their order, each keeping
// at least keep twips: for a bar of short values, none wide enough to give it alone.
QString fitted(const page::PageWriter& w, QStringView format, const QList<int>& givers, int keep);
QString fitted(QStringView format, int codeWidth, const QList<int>& givers, int keep);

// How much wider fitted makes the format at codeWidth: what a box of it against a right edge
// grows by to the left.
int growth(QStringView format, int codeWidth);

// The column widths of a format, twips, as fitted lays them out at codeWidth.
QList<int> widths(QStringView format, int codeWidth);
// The right edges of its columns from x left (the places of rules between them).
QList<int> edges(QStringView format, int codeWidth, int left = 0);

}  // namespace codecols
