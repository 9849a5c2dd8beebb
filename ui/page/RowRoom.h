#pragma once

#include <vector>

#include "ui/page/Document.h"

// Where the texts of one row of cells print when a figure is wider than its cell, the one rule
// of every table row and sheet row: a figure (a total grown with the data) takes the room its
// row leaves beside it rather than print as "#" marks.
namespace page {

// A text of a row, in the order of its cells from the left.
struct RowText {
    double cellLeft = 0;  // the edges of its cell
    double cellRight = 0;
    double width = 0;  // as it prints, in its font
    HAlign align = HAlign::Left;
    // Whether the text may move aside for another (a cell's lines move together).
    bool movable = false;
    double left = 0;   // out: where it starts
    double shift = 0;  // out: how far that is from where its alignment in its cell puts it
};

// Places the texts of a row: each where its alignment puts it inside its cell, padding from the
// cell's edges. A text wider than its cell (a figure, a code) then takes the free room beside it
// (between its neighbours' texts), as near its own cell's aligned edge as that room allows;
// where that is not enough, the movable texts beside it move aside too, each as little as it
// can. Every text keeps twice the padding from its neighbours and the padding from the row's
// edges. False when the row has not the room, the texts placed in their cells as if each
// fitted.
bool placeRowTexts(std::vector<RowText>& texts, double rowLeft, double rowRight, double padding);

}  // namespace page
