#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

#include "ui/page/CellText.h"

namespace page {
class PageWriter;
}

// The blocks of a page head kept to their room: the company's lines beside the date box, the
// addresses above a bar that stands at a fixed place, a bar's values above the line table. A
// block that does not fit wrapped in its room prints smaller, down to kLeastPoints; one that
// does not fit even so prints each of its lines on one line, cut after its last whole word with
// "...", and leaves out the lines that still pass the room's bottom. Names and addresses of
// any length thus never reach what stands beside or below their block.
namespace headfit {

// The least size of a block: a text as long as its entry box takes prints whole, smaller as it
// needs, rather than cut (the page writer's own least size).
inline constexpr double kLeastPoints = page::kSmallestSize;
// A figure is never cut: it prints smaller, down to this, before its cell shows marks.
inline constexpr double kLeastFigurePoints = kLeastPoints;

// One part of a block: its lines (split by carriage returns) in one face of the writer's font.
struct Part {
    QString text;
    double points = 12;
    bool bold = false;
    int lineSpacing = 100;  // percent of the face's line height
};

// A block as it prints: its parts in their sizes, their lines cut where they had to be.
struct Fitted {
    std::vector<Part> parts;
    int height = 0;
};

// The parts fitted into a room of the width and height, wrapped at the width.
Fitted fit(page::PageWriter& w, std::vector<Part> parts, int width, int height);

// Draws the fitted parts one under another from top, each wrapped inside [left, left + width]
// and aligned there as the writer's text alignment says; gives the y under the last. The
// writer's font size, bold face and line spacing are as before afterwards.
int draw(page::PageWriter& w, const Fitted& fitted, int left, int top, int width);

// Both: the parts fitted into the room and drawn from its top; gives the y under them.
int block(page::PageWriter& w, std::vector<Part> parts, const QRect& room);

// One line of a head at the current position, from left to right (the writer's alignment
// places it there), in the writer's face: smaller, then cut, so as to stay on its line; y then
// stands under it, the face as before.
void line(page::PageWriter& w, const QString& text, int left, int right);

// The cells of one table row at the current position that must end at bottom (an address row
// over a bar at a fixed place), in the writer's font: its size when they fit wrapped, else
// smaller, else their lines cut to one line each and the lines past bottom left out. A figure
// fits only whole on its line: a size at which the page writer would print it as "#" marks is
// too large. The row is drawn as addTableCells draws it; y ends under it, the font size is as
// before.
void row(page::PageWriter& w, QStringView format, const QStringList& cells, int bottom,
         double least = kLeastPoints);

// The same in a room of the given number of lines of the row's font as it stands: a row that
// the head's design gives that many lines.
void rowOfLines(page::PageWriter& w, QStringView format, const QStringList& cells, int lines,
                double least = kLeastPoints);

// A row of figures (a totals row, a line's amounts) on its one line, every figure whole: one
// wider than its cell takes the empty cells left of it, and the row prints smaller where that is
// not enough, down to kLeastFigurePoints.
void figures(page::PageWriter& w, QStringView format, const QStringList& cells);

// The same cells fitted but not drawn: the size they print in and the cells as they print.
struct FittedRow {
    double points = 12;
    QStringList cells;
    int height = 0;
};
FittedRow fitRow(page::PageWriter& w, QStringView format, const QStringList& cells, int height,
                 double least = kLeastPoints);

}  // namespace headfit
