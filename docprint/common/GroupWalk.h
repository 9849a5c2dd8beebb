#pragma once

#include <QString>
#include <optional>

// The grouping of the grouped document layouts: consecutive lines with the same name (an item
// number's stem, a description) and the same price text form a group; within a group each run
// of consecutive lines with the same member label (the item number's suffix) is one entry
// "label-(qty)" of its members text, the entries joined by two blanks. Lines are not sorted:
// a key that returns after another one opens a new group, a label that returns a new entry.
namespace grouping {

struct Line {
    QString name;
    QString priceText;  // the unit price through the layout's mask
    QString label;
    double quantity = 0;
};

struct Group {
    QString name;
    double price = 0;  // the number of the price text
    double quantity = 0;
    QString members;
};

// An entry's quantity: "-(" and the quantity rounded to a whole number, halves away from zero
// ("-(###0"), a further leading minus for a negative one: 12 "-(12", -3 "--(3".
QString memberQuantity(double quantity);

// The split of an item number at its first "-": the stem before it (the whole number without
// one) and the label after it ("." without one).
QString stemOf(const QString& itemno);
QString labelOf(const QString& itemno);

class Walk {
public:
    // The next line in order; the group it closed, if its key differs from the open group's.
    std::optional<Group> add(const Line& line);
    // After the last line: the open group, none when no line came.
    std::optional<Group> finish();

private:
    std::optional<Group> m_open;
    QString m_priceText;
    QString m_runLabel;
    double m_runQuantity = 0;
};

}  // namespace grouping
