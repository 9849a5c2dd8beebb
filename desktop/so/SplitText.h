#pragma once

#include <QList>
#include <QString>
#include <optional>

class Recordset;

// The split of a sales document's commission as its form keeps it in the label lblspSplit: for
// each salesperson in turn the code, a Tab, the share, a Tab. An empty text is no split.
namespace splitcomm {

struct Share {
    QString code;
    QString share;  // as the text holds it
};

// The pairs of the text in order: each code up to the next Tab, its share up to the Tab after
// it; a last code without a Tab after its share still counts.
QList<Share> pairsOf(const QString& text);
// The text of the pairs.
QString textOf(const QList<Share>& shares);

// What the save stores of a split: the main salesperson's rate and up to two more salespersons
// with theirs. A split whose first code is not the document's salesperson, or whose second or
// third entry has no code, is invalid (nullopt).
struct StoredSplit {
    double rate1 = 0;
    bool hasSecond = false;
    QString salesman2, salesman3;
    double rate2 = 0, rate3 = 0;
};
std::optional<StoredSplit> storedSplit(const QString& text, const QString& salesRep);

// The split columns of a document header (commrate1 to commrate3, salesman2 and salesman3) as
// the save stores them: without a split (splitBox not "Y" or no text) the second and third
// salesperson empty and their rates 0, commrate1 left alone; with one, the first rate with the
// document's salesperson and up to two more. The caller has refused an invalid split.
void writeSplit(Recordset& rs, const QString& splitBox, const QString& text,
                const QString& salesRep);

}  // namespace splitcomm
