#pragma once

#include <QString>

// An order's two files, its customer file and its order lines file, moved as one: a saved order
// from the terminal host's work files into the queue, a posted one from the queue into the saved
// folder or under its backup names. Either both arrive or neither does, also when the program
// ends part-way: the next start settles the move (settlePair).
namespace queue {

struct FilePair {
    QString customerFrom;  // empty: the order lines file moves alone
    QString orderFrom;
    QString customerTo;
    QString orderTo;
};

// How the mark of a pair move is kept: synced to the disk, or only written (enough for a
// program that is killed; the machine's power is the caller's to care for).
enum class PairMark { Synced, Written };

// Moves the pair, never replacing a file (a target that exists refuses the move before anything
// moves). The customer file goes first and the order lines file last, so that the order lines
// file's arrival is the pair's: within one file system two renames; across file systems the
// customer file is copied and its source removed only once the order lines file has followed.
// Before the first file moves, the mark (a hidden file beside the sources) names the four
// paths; a folder too full for it lets the move go on without it. The error text of what
// failed, the pair then back where it was, else empty; *cause (when given) its errno.
QString movePair(const QString& mark, const FilePair& pair, PairMark kept, int* cause = nullptr);

// Completes or undoes the pair move that the mark names, left part-way by its program's end:
// once the order lines file is at its target (or gone from its source) the move is done and
// what is left of the customer file's source goes; else the customer file goes back. The
// moves' own marks and the temporaries of their copies go, and the mark. Nothing when there is
// no mark. Only for a pair that nobody moves now.
void settlePair(const QString& mark);

}  // namespace queue
