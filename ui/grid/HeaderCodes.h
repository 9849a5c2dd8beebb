#pragma once

#include <QString>
#include <vector>

#include "ui/page/Document.h"

// The header code language of printed sheets. A header (or footer) is one string:
//   "/l", "/c", "/r"   start the left, centred or right part of the current line
//   "/n"               a new line, in the same part
//   /fz"12"            font size in points;  /fn"Arial"  font name
//   "/fb1" "/fi1" "/fu1" "/fk1"  bold, italic, underline, strike-through on (0 off)
//   "/fs1" "/fs2"      keep the font as set so far as font 1 or 2;  "/f1" "/f2" write with it
//   "/p", "/pc"        the page number, the number of pages
//   "//"               a slash
// Codes are read case-sensitively; a slash that starts no code is text, so "G/L", "A/R" and
// "S/O" print as written.
namespace grid {

struct HeaderRun {
    QString text;
    page::Font font;
};

struct HeaderLine {
    std::vector<HeaderRun> parts[3];  // left, centre, right
    page::Font lastFont;              // the font at the line's end: an empty line's height
    bool isEmpty() const { return parts[0].empty() && parts[1].empty() && parts[2].empty(); }
};

// The lines of a header for one page, page numbers filled in. Text before any part code
// belongs to the left part. An empty header has no lines.
std::vector<HeaderLine> parseHeaderCodes(const QString& codes, const page::Font& base,
                                         int pageNumber, int pageCount);

// The texts of a line's part, runs joined (tests and layout).
QString headerPartText(const HeaderLine& line, int part);

}  // namespace grid
