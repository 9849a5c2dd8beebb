/*
 * Collects a group's suffixes and quantities into one text, holding the latest run open until
 * another suffix or close ends it. Adding A 2, A 3, B -1 and closing gives "A-(5)  B--(1)" with
 * the default minus place.
 */
#include "docprint/common/VariantRuns.h"

#include <cmath>

#include "base/NumberFormat.h"

namespace grouping {

QString memberQuantity(double quantity) {
    const QString whole = NumberFormat::format(std::abs(quantity), u"###0");
    return (quantity < 0 ? QStringLiteral("--(") : QStringLiteral("-(")) + whole;
}

QString VariantRuns::entry() const {
    if (m_minus == MinusPlace::OnQuantity)
        return m_suffix + QStringLiteral("-(") + NumberFormat::format(m_quantity, u"###0") + u')';
    return m_suffix + memberQuantity(m_quantity) + u')';
}

void VariantRuns::add(const QString& suffix, double quantity) {
    if (m_open && suffix == m_suffix) {
        m_quantity += quantity;
        return;
    }
    // The separator is written only when another run follows, so the list has none at its end.
    if (m_open)
        m_list += entry() + QStringLiteral("  ");
    m_open = true;
    m_suffix = suffix;
    m_quantity = quantity;
}

QString VariantRuns::close() {
    if (m_open)
        m_list += entry();
    QString list = std::move(m_list);
    m_list.clear();
    m_open = false;
    m_quantity = 0;
    return list;
}

}  // namespace grouping
