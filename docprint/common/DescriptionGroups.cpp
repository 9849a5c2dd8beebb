/*
 * Folds adjacent lines with equal keys into groups, holding one open group at a time. A group is
 * known to be complete only when a line with another key arrives, so add() returns it one line
 * late and finish() must be called for the last one.
 */
#include "docprint/common/DescriptionGroups.h"

namespace grouping {

std::optional<DescriptionGroup> DescriptionGrouping::add(const DescriptionLine& line) {
    // One text: "ABC1" at "10.00" is the same key as "ABC" at "110.00".
    // The two fields apart: a unit between them that neither text holds.
    const QString key = m_keyKind == GroupKey::JoinedText
                            ? line.description + line.priceText
                            : line.description + QChar(u'\x1f') + line.priceText;
    std::optional<DescriptionGroup> closed;
    // The runs are closed before the new line's suffix is added, or that suffix would count in the
    // old group.
    if (m_open && key != m_key) {
        m_open->variants = m_runs.close();
        closed = std::move(m_open);
        // Moving from an optional leaves it engaged; without the reset the new line would join the
        // emptied group.
        m_open.reset();
    }
    if (!m_open)
        m_open = DescriptionGroup{};
    m_key = key;
    m_open->quantity += line.quantity;
    m_open->description = line.description;
    m_open->priceText = line.priceText;
    m_runs.add(line.suffix, line.quantity);
    return closed;
}

std::optional<DescriptionGroup> DescriptionGrouping::finish() {
    if (!m_open)
        return std::nullopt;
    m_open->variants = m_runs.close();
    std::optional<DescriptionGroup> last = std::move(m_open);
    m_open.reset();
    return last;
}

QList<DescriptionGroup> descriptionGroups(const QList<DescriptionLine>& lines, MinusPlace minus) {
    QList<DescriptionGroup> groups;
    DescriptionGrouping grouping(minus);
    for (const DescriptionLine& line : lines) {
        if (std::optional<DescriptionGroup> g = grouping.add(line))
            groups.append(std::move(*g));
    }
    if (std::optional<DescriptionGroup> g = grouping.finish())
        groups.append(std::move(*g));
    return groups;
}

}  // namespace grouping
