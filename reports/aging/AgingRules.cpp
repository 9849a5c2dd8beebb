/*
 * Counts column limits back from one reference date and matches aging dates against them.
 * agingDate picks the date a document ages by, bucketOf turns it into a column number, and bound
 * gives the same limits to the sums statement, so both ways of sorting agree.
 */
#include "reports/aging/AgingRules.h"

namespace aging {

AgingRules::AgingRules(BucketSet set, QDate today)
    : m_set(set),
      m_today(today),
      m_daysBack(set == BucketSet::Six ? QList<int>{0, 15, 30, 60, 90}
                                       : QList<int>{0, 30, 60, 90}) {
    for (int days : std::as_const(m_daysBack))
        m_bounds << m_today.addDays(-days);
}

int AgingRules::bucketOf(QDate agingDate) const {
    if (agingDate.isValid()) {
        // Bounds run from newest to oldest, so the first one reached decides: with today June 30,
        // May 31 misses June 30 but equals the 30-day bound and gets column 1.
        for (int i = 0; i < m_bounds.size(); ++i) {
            if (agingDate >= m_bounds.at(i))
                return i;
        }
    }
    return int(m_bounds.size());
}

QDate AgingRules::bound(int column) const {
    if (column < 0 || column >= m_daysBack.size())
        return {};
    return m_today.addDays(-m_daysBack.at(column));
}

QDate AgingRules::agingDate(AgingBasis basis, const QString& type, QDate dueDate, QDate docDate) {
    return agingDate(basis, type == u"INV", dueDate, docDate);
}

QDate AgingRules::agingDate(AgingBasis basis, bool invoice, QDate dueDate, QDate docDate) {
    if (basis == AgingBasis::DueDate || invoice)
        return dueDate;
    return docDate;
}

std::optional<QDate> AgingRules::periodCutoff(int period) const {
    // The cut-off itself is excluded: under entry 2 a document due exactly 30 days ago drops out,
    // as bucketOf still puts it in column 1.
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
