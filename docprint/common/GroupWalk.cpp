/*
 * Folds lines, taken in the order given, into groups while holding only one open: add() hands back
 * a group once the next line's key differs, and finish() has to follow the last add(), or the last
 * group is lost.
 */
#include "docprint/common/GroupWalk.h"

#include "docprint/common/ItemNumberSplit.h"
#include "docprint/common/ValueFormats.h"

namespace grouping {

QString stemOf(const QString& itemno) {
    return ItemNumberSplit::of(itemno).base;
}

QString labelOf(const QString& itemno) {
    return ItemNumberSplit::of(itemno).suffix;
}

QStringList groupCells(const Group& group) {
    return {docfmt::number(group.quantity, u"###0"), QString(), group.name,
            docfmt::number(group.price, u"#,##0.00"),
            docfmt::number(group.price * group.quantity, u"#,##0.00")};
}

QStringList membersCells(const QString& members) {
    return {QString(), QString(), QString(), QString(), members, QString()};
}

std::optional<Group> Walk::add(const Line& line) {
    std::optional<Group> closed;
    // The name and the price text are two fields: "AB" at "1.00" is not "A" at "B1.00".
    if (m_open && (line.name != m_open->name || line.priceText != m_priceText)) {
        m_open->members = m_runs.close();
        closed = std::move(m_open);
        // A moved-from optional still holds a value, so without the reset no new group would open
        // below.
        m_open.reset();
    }
    if (!m_open) {
        // The price is read back from the masked text, so digits the mask drops are missing from
        // the amount too.
        m_open = Group{line.name, docfmt::leadingNumber(line.priceText), 0, {}};
        m_priceText = line.priceText;
    }
    m_open->quantity += line.quantity;
    m_runs.add(line.label, line.quantity);
    return closed;
}

std::optional<Group> Walk::finish() {
    if (!m_open)
        return std::nullopt;
    m_open->members = m_runs.close();
    std::optional<Group> last = std::move(m_open);
    m_open.reset();
    return last;
}

}  // namespace grouping
