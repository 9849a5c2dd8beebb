#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "docprint/common/VariantRuns.h"

// The grouping by description of the picking, purchase order, receipt and memo sheets: adjacent
// lines whose description followed by the price text (joined without a separator) are equal
// form one group, its quantity the sum of theirs and its variants the runs of their suffixes.
// A group carries the description and price text of its last line. Equal keys that are not
// adjacent make two groups; no lines make no group.
namespace grouping {

struct DescriptionLine {
    QString description;
    QString priceText;  // the unit price through the layout's mask ("######.00")
    QString suffix;     // ItemNumberSplit's suffix of the item number
    double quantity = 0;
};

struct DescriptionGroup {
    double quantity = 0;
    QString description;
    QString priceText;
    QString variants;  // "RED-(3)  BLU-(3)"
};

// How a line's key is compared: as the description and price joined into one text (the
// picking sheet), or as the two texts each on its own ("SHIRT" at "11.50" and "SHIRT1" at
// "1.50" are two keys).
enum class GroupKey { JoinedText, TwoFields };

// The grouping line by line, for a layout that tests its page after every line.
class DescriptionGrouping {
public:
    explicit DescriptionGrouping(MinusPlace minus = MinusPlace::BeforeEntry,
                                 GroupKey key = GroupKey::JoinedText)
        : m_runs(minus), m_keyKind(key) {}

    // The next line; the group it closed, if its key differs from the line before.
    std::optional<DescriptionGroup> add(const DescriptionLine& line);
    // After the last line: the open group, none when no line came.
    std::optional<DescriptionGroup> finish();

private:
    VariantRuns m_runs;
    GroupKey m_keyKind;
    std::optional<DescriptionGroup> m_open;
    QString m_key;
};

QList<DescriptionGroup> descriptionGroups(const QList<DescriptionLine>& lines,
                                          MinusPlace minus = MinusPlace::BeforeEntry);

}  // namespace grouping
