/*
 * Fills in a group value where none exists and orders entries so that equal groups are contiguous.
 */
#include "common/report/GroupedKeys.h"

#include <algorithm>

namespace report {

QString groupOrNotFound(const std::optional<QString>& masterValue) {
    return masterValue ? *masterValue : QStringLiteral("Not Found");
}

void sortGroupedKeys(QList<GroupedKey>& keys) {
    std::stable_sort(keys.begin(), keys.end(), [](const GroupedKey& a, const GroupedKey& b) {
        if (const int c = a.group.compare(b.group, Qt::CaseInsensitive))
            return c < 0;
        // Without this step "ABC" and "abc" would tie and their keys interleave, breaking up both
        // blocks.
        if (const int c = a.group.compare(b.group, Qt::CaseSensitive))
            return c < 0;
        return a.key.compare(b.key, Qt::CaseInsensitive) < 0;
    });
}

}  // namespace report
