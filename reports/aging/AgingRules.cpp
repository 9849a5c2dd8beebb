#include "reports/aging/AgingRules.h"

namespace aging {

AgingRules::AgingRules(BucketSet set, QDate today)
    : m_set(set),
      m_today(today),
      m_daysBack(set == BucketSet::Six ? QList<int>{0, 15, 30, 60, 90}
                                       : QList<int>{0, 30, 60, 90}) {}

int AgingRules::bucketOf(QDate agingDate) const {
    if (agingDate.isValid()) {
        for (int i = 0; i < m_daysBack.size(); ++i) {
            if (agingDate >= m_today.addDays(-m_daysBack.at(i)))
                return i;
        }
    }
    return int(m_daysBack.size());
}

QDate AgingRules::bound(int column) const {
    if (column < 0 || column >= m_daysBack.size())
        return {};
    return m_today.addDays(-m_daysBack.at(column));
}

QDate AgingRules::agingDate(AgingBasis basis, const QString& type, QDate dueDate, QDate docDate) {
    if (basis == AgingBasis::DueDate || type == u"INV")
        return dueDate;
    return docDate;
}

std::optional<QDate> AgingRules::periodCutoff(int period) const {
    switch (period) {
        case 1:
            return m_today;
        case 2:
            return m_today.addDays(-30);
        case 3:
            return m_today.addDays(-60);
        case 4:
            return m_today.addDays(-90);
        default:
            return std::nullopt;
    }
}

}  // namespace aging
