#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <optional>

// How open documents fall into aging columns against a reference date: the column sets, the
// date a document ages by, and the cut-offs of the aging period box.
namespace aging {

// Current, 1-30, 31-60, 61-90, Over 90; or with the first overdue column split at 15 days.
enum class BucketSet { Five, Six };

// The date a document ages by: its due date when it is an invoice (type exactly "INV") and its
// document date otherwise; or its due date whatever its type.
enum class AgingBasis { InvoiceDueDate, DueDate };

class AgingRules {
public:
    // today: the date the columns are counted back from (today's date, or a date handed in).
    AgingRules(BucketSet set, QDate today);

    BucketSet set() const { return m_set; }
    QDate today() const { return m_today; }
    int bucketCount() const { return int(m_daysBack.size()) + 1; }

    // The column of an aging date: the first whose bound (today less its days) it reaches; a
    // date before every bound, or no date, is the last column.
    int bucketOf(QDate agingDate) const;
    // The earliest aging date the column takes (today less its days); none (an invalid date)
    // for the last column, which takes every date before the others and no date.
    QDate bound(int column) const;

    static QDate agingDate(AgingBasis basis, const QString& type, QDate dueDate, QDate docDate);
    // The same for a document that is an invoice (type exactly "INV") or not.
    static QDate agingDate(AgingBasis basis, bool invoice, QDate dueDate, QDate docDate);

    // The due date before which the aging period box keeps documents: none for "ALL", today,
    // today less 30, 60 or 90 days for the other four entries.
    std::optional<QDate> periodCutoff(int period) const;

private:
    BucketSet m_set;
    QDate m_today;
    QList<int> m_daysBack;
    QList<QDate> m_bounds;  // today less each column's days
};

}  // namespace aging
