#pragma once

#include <QList>
#include <QString>
#include <optional>

// The work list of the grouped reports: one entry per key with the value it is grouped by and
// the tab it prints under, walked in group order. Values that differ only in letter case sort
// together but each stays one block of its own, so a group heading never repeats.
namespace report {

struct GroupedKey {
    QString group;
    QString tab;
    QString key;
};

// The group value of a key: its master row's value, or "Not Found" when it has no master row.
QString groupOrNotFound(const std::optional<QString>& masterValue);

// Sorted by group value without regard to case, values equal but for case one contiguous block
// each, then by key.
void sortGroupedKeys(QList<GroupedKey>& keys);

}  // namespace report
