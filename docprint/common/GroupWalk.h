#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "docprint/common/VariantRuns.h"

// The grouping of the grouped document layouts: consecutive lines with the same name (an item
// number's stem, a description) and the same price text form a group; within a group each run
// of consecutive lines with the same member label (the item number's suffix) is one entry
// "label-(qty)" of its members text, the entries joined by two blanks. Lines are not sorted:
// a key that returns after another one opens a new group, a label that returns a new entry.
namespace grouping {

// The columns of the grouped rows as drawn: a group's row (quantity, a gap, name, price,
// amount), the members row under it, and the caption row over them.
inline constexpr QStringView kGroupFormat = u">1000|<130|<6460|>1600|>1600;";
inline constexpr QStringView kMembersFormat = u">1000|>100|>10|<20|<8060|>1600";
inline constexpr QStringView kGroupColumns = u"^1000|<140|<6460|>1600|>1600;";
inline constexpr QStringView kGroupCaptions = u"QTY||DESCRIPTION|PRICE|TOTAL";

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

// The split of an item number at its first "-" (ItemNumberSplit): the stem before it (the
// whole number without one) and the label after it ("." without one).
QString stemOf(const QString& itemno);
QString labelOf(const QString& itemno);

// A group's cells as drawn in kGroupFormat: the quantity ("###0"), a gap, the name, the price
// and price x quantity ("#,##0.00"); and its members text in the fifth cell of kMembersFormat.
QStringList groupCells(const Group& group);
QStringList membersCells(const QString& members);

class Walk {
public:
    explicit Walk(MinusPlace minus = MinusPlace::BeforeEntry) : m_runs(minus) {}

    // The next line in order; the group it closed, if its key differs from the open group's.
    std::optional<Group> add(const Line& line);
    // After the last line: the open group, none when no line came.
    std::optional<Group> finish();

private:
    VariantRuns m_runs;
    std::optional<Group> m_open;
    QString m_priceText;
};

}  // namespace grouping
