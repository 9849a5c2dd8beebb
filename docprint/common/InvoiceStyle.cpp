/*
 * Keeps the styles by code with a fallback for unknown codes, and builds the foot the invoice
 * styles start from.
 */
#include "docprint/common/InvoiceStyle.h"

void StyleRegistry::add(InvoiceStyle style, bool isDefault) {
    // Copied before the move below, which may leave style.code empty.
    const QString code = style.code;
    m_styles.insert_or_assign(code, std::move(style));
    if (isDefault || m_default.isNull())
        m_default = code;
}

const InvoiceStyle& StyleRegistry::find(const QString& code) const {
    auto it = m_styles.find(code);
    if (it == m_styles.end())
        it = m_styles.find(m_default);
    Q_ASSERT(it != m_styles.end());
    return it->second;
}

foot::Style invoiceFoot() {
    foot::Style s;
    s.tax = foot::TotalRow{QStringLiteral("Tax"), QStringLiteral("tax"), false};
    return s;
}
