#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "docprint/common/InvoiceStyle.h"

namespace page {
class PageWriter;
}

// The packing list without rules of one invoice: item, description and shipped quantity, the
// consecutive matrix lines of an item gathered into running text "BASE  VAR(shipped/back-ordered)
// ..." within the description column. On Print it is a document of its own, numbered "n/N" and
// printed once; on Print Preview its pages join the caller's open document. A failure shows
// the code 3 message once and gives the packing list up (on Print its document is discarded,
// in a preview the pages drawn so far stay); it never reaches the caller.
bool printPackingListNoLine(PackingListCall& call);

namespace nolinepacking {

// A matrix line waiting to be written: its description, its shipped quantity's text and its
// back-ordered quantity rounded half to even.
struct Pending {
    QString description;
    QString shipped;
    int backOrdered = 0;
};

// The parts of a pending line: the base description before the first run of four blanks (the
// whole description when it has none, with an empty variant), the variant after it, trimmed.
QString baseOf(const Pending& p);
QString pieceOf(const Pending& p);       // "VAR(shipped/back-ordered) "
QString groupStartOf(const Pending& p);  // base + two blanks + piece

// The matrix texts the pending lines give, each to be written as one row, measured by width
// (twips of a text) against limit: a piece that does not fit starts the next row, the last one
// a second line of the same row after one blank. Each text is trimmed.
QStringList matrixTexts(const std::vector<Pending>& pending,
                        const std::function<int(const QString&)>& width, int limit);

}  // namespace nolinepacking
