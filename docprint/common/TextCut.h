#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace page {
class PageWriter;
}

// A name that must stay on one line (a block of a fixed height in a page head): cut to the
// width in the writer's current font after its last whole word, "..." marking the cut
// (page::fitWords).
namespace textcut {

QString oneLine(const page::PageWriter& w, const QString& text, int width);

// The cells of a table row that stands in a block of fixed height (an address block over bars
// at fixed places, a bar's values over the line table): each line of each cell (lines split by
// carriage returns) cut to one line of its column of the format in the writer's current font,
// so that no wrapped line reaches what follows the block.
QStringList oneLineCells(const page::PageWriter& w, QStringView format, const QStringList& cells);

}  // namespace textcut
