#include "docprint/common/GroupWalk.h"

#include <cmath>

#include "base/NumberFormat.h"
#include "docprint/common/ValueFormats.h"

namespace grouping {

QString memberQuantity(double quantity) {
    const QString whole = NumberFormat::format(std::abs(quantity), u"###0");
    return (quantity < 0 ? QStringLiteral("--(") : QStringLiteral("-(")) + whole;
}

QString stemOf(const QString& itemno) {
    const qsizetype dash = itemno.indexOf(u'-');
    return dash < 0 ? itemno : itemno.left(dash);
}

QString labelOf(const QString& itemno) {
    const qsizetype dash = itemno.indexOf(u'-');
    return dash < 0 ? QStringLiteral(".") : itemno.mid(dash + 1);
}

QString Walk::entry(const QString& label, double quantity) const {
    if (m_minus == MinusPlace::OnQuantity)
        return label + QStringLiteral("-(") + NumberFormat::format(quantity, u"###0") + u')';
    return label + memberQuantity(quantity) + u')';
}

std::optional<Group> Walk::add(const Line& line) {
    std::optional<Group> closed;
    // The name and the price text are two fields: "AB" at "1.00" is not "A" at "B1.00".
    if (m_open && (line.name != m_open->name || line.priceText != m_priceText)) {
        m_open->members += entry(m_runLabel, m_runQuantity);
        closed = std::move(m_open);
        m_open.reset();
    }
    if (!m_open) {
        m_open = Group{line.name, docfmt::leadingNumber(line.priceText), line.quantity, {}};
        m_priceText = line.priceText;
        m_runLabel = line.label;
        m_runQuantity = line.quantity;
        return closed;
    }
    m_open->quantity += line.quantity;
    if (line.label == m_runLabel) {
        m_runQuantity += line.quantity;
    } else {
        m_open->members += entry(m_runLabel, m_runQuantity) + QStringLiteral("  ");
        m_runLabel = line.label;
        m_runQuantity = line.quantity;
    }
    return closed;
}

std::optional<Group> Walk::finish() {
    if (!m_open)
        return std::nullopt;
    m_open->members += entry(m_runLabel, m_runQuantity);
    std::optional<Group> last = std::move(m_open);
    m_open.reset();
    return last;
}

}  // namespace grouping
