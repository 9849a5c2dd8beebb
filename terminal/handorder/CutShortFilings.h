#pragma once

#include <QString>

namespace handorder {

// For the program's start: what the end of a program left part-way of filing posted orders (a
// filing's mark, a move's mark and its copy's temporaries, a customer file left behind its filed
// order lines file) is completed or undone, so that each order's pair lies whole in one place
// (queue::settlePostedPair). Each order is settled while this program holds its claim: one that
// a program at work holds is that program's to finish.
void settleCutShortFilings(const QString& queueFolder, const QString& savedFolder);

}  // namespace handorder
