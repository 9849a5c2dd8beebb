/*
 * Builds the SQL that adds up a party's balances per aging column and reads the resulting row back
 * into Sums. sumColumns writes the select list and readSums reads it by position, so the order of
 * buckets, balance and total must stay the same in both. The sums leave the database as whole
 * ten-thousandths and become Money from that raw number.
 */
#include "reports/aging/GroupedSums.h"

#include <QStringList>

#include "base/DbError.h"
#include "base/Recordset.h"
#include "reports/aging/AgingModel.h"

namespace aging {

namespace {

// The sum of an amount expression (Null where a row does not count) in ten-thousandths.
QString exactSum(const QString& amount, Connection::Engine engine) {
    // In SQLite 0.1 and 0.2 become 1000 and 2000 before they are added, so the sum is 3000 without
    // the drift of doubles. A Null amount stays Null through ROUND and CAST, and SUM passes over
    // it.
    if (engine == Connection::Engine::Sqlite)
        return QStringLiteral("SUM(CAST(ROUND((%1) * 10000) AS INTEGER))").arg(amount);
    return QStringLiteral("CAST(SUM(%1) * 10000 AS BIGINT)").arg(amount);
}

// SUM over no counting row is Null and gives zero; a raw 12345 stands for 1.2345. A value that
// does not convert throws instead of passing as 0.
Money tenThousandths(const QVariant& v) {
    if (v.isNull())
        return {};
    bool ok = false;
    const qlonglong raw = v.toLongLong(&ok);
    if (!ok)
        throw DbError(
            DbError::Kind::Other, 13,
            QStringLiteral("Type mismatch: '%1' is no sum of amounts.").arg(v.toString()));
    return Money::fromRaw(raw);
}

}  // namespace

QString isInvoice(const QString& table, Connection::Engine engine) {
    const QString type = engine == Connection::Engine::Sqlite
                             ? QStringLiteral("%1.type COLLATE BINARY").arg(table)
                             : QStringLiteral("CAST(%1.type AS TEXT)").arg(table);
    return type + QStringLiteral(" = 'INV'");
}

QString agingDateColumn(const QString& table, AgingBasis basis, Connection::Engine engine) {
    if (basis == AgingBasis::DueDate)
        return table + QStringLiteral(".duedate");
    return QStringLiteral("CASE WHEN %1 THEN %2.duedate ELSE %2.invdate END")
        .arg(isInvoice(table, engine), table);
}

QString sumColumns(const SumsOf& of, const AgingRules& rules, Connection::Engine engine,
                   QVariantList& params) {
    const QString balance = of.table + QStringLiteral(".balance");
    QStringList columns;
    // Each amount counts only for a row due before the cut-off, when there is one.
    const auto sum = [&](const QString& amount, const QVariantList& values) {
        if (of.dueBefore) {
            // The cut-off's placeholder stands before those inside amount, so its date is bound
            // first and the values after it. The other order would swap the date with the bounds.
            params << *of.dueBefore;
            columns << exactSum(
                QStringLiteral("CASE WHEN %1.duedate < ? THEN %2 END").arg(of.table, amount),
                engine);
        } else {
            columns << exactSum(amount, engine);
        }
        params << values;
    };
    const int n = rules.bucketCount();
    // The bounds fall as i grows: column i takes the dates from bound(i) up to but not including
    // bound(i - 1), so a date equal to bound(1) goes to sum1 and no row counts twice. The last
    // column uses ELSE because a Null date fails the comparison and must still land there.
    for (int i = 0; i < n; ++i) {
        if (i == 0) {
            sum(QStringLiteral("CASE WHEN %1 >= ? THEN %2 END").arg(of.age, balance),
                {rules.bound(0)});
        } else if (i < n - 1) {
            sum(QStringLiteral("CASE WHEN %1 >= ? AND %1 < ? THEN %2 END").arg(of.age, balance),
                {rules.bound(i), rules.bound(i - 1)});
        } else {
            // A date before the last bound, or none.
            sum(QStringLiteral("CASE WHEN %1 >= ? THEN NULL ELSE %2 END").arg(of.age, balance),
                {rules.bound(n - 2)});
        }
        columns.last() += QStringLiteral(" AS sum%1").arg(i);
    }
    sum(balance, {});
    columns.last() += QStringLiteral(" AS balance");
    sum(of.table + QStringLiteral(".total"), {});
    columns.last() += QStringLiteral(" AS total");
    if (of.dueBefore) {
        // This placeholder comes after all the others, so the cut-off is bound once more at the
        // end.
        columns
            << QStringLiteral("COUNT(CASE WHEN %1.duedate < ? THEN 1 END) AS kept").arg(of.table);
        params << *of.dueBefore;
    }
    return columns.join(QStringLiteral(", "));
}

// With sum0 = 1 and five buckets, the buckets are columns 1 to 5, balance is 6 and total is 7. The
// column kept is not read here.
Sums readSums(const Recordset& rs, int sum0, int buckets) {
    Sums s(buckets);
    for (int i = 0; i < buckets; ++i)
        s.buckets[i] = tenThousandths(rs.value(sum0 + i));
    s.balance = tenThousandths(rs.value(sum0 + buckets));
    s.total = tenThousandths(rs.value(sum0 + buckets + 1));
    return s;
}

}  // namespace aging
