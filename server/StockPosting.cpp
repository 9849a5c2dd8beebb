/*
 * Serves the stock postings with lock release, item cells read for a change, average costs and
 * line keys. A posting calls releaseInside within its transaction, where a non-empty answer
 * becomes a refusal, and passes its final answer through releaseAfter, which acts only on failure.
 */
#include "server/StockPosting.h"

#include <algorithm>
#include <cmath>

#include "base/DbError.h"
#include "server/NumberSource.h"
#include "server/Posting.h"

namespace StockPosting {

namespace {

const QString kStock = QStringLiteral("stock");
const QString kAll = QStringLiteral("ALL");

}  // namespace

void releaseInside(clsServer& server, const StockLock& lock) {
    const QString answer =
        server.Sets_LockWithoutOpenConn(kStock, lock.keyCaption, lock.formCaption, kAll, 2, {}, {});
    if (!answer.isEmpty())
        throw Posting::Refusal(answer);
}

QString releaseAfter(clsServer& server, const StockLock& lock, const QString& answer) {
    if (!answer.isEmpty())
        server.Sets_Lock(kStock, lock.keyCaption, lock.formCaption, kAll, 2, server.computerName(),
                         server.userName());
    return answer;
}

// The placeholders stand for item number, row and column, the order in which lockedCellBy binds
// them.
QString lockedCellText(const Connection& db, const QString& columns) {
    return db.withLockingRead(QStringLiteral("SELECT ") + columns +
                              QStringLiteral(" FROM item WHERE uid = ? AND itemrow = ? AND "
                                             "itemcol = ?"));
}

Recordset lockedCellBy(Connection& db, const QString& statement, const QString& itemNo,
                       const QString& rowText, const QString& colText) {
    Recordset cell = db.query(statement, {itemNo, rowText, colText});
    if (cell.eof())
        Posting::requireItem(db, itemNo, rowText, colText);  // refuses with the item message
    return cell;
}

Recordset lockedCell(Connection& db, const QString& columns, const QString& itemNo,
                     const QString& rowText, const QString& colText) {
    return lockedCellBy(db, lockedCellText(db, columns), itemNo, rowText, colText);
}

Money averageOf(Money value, double quantity) {
    // The quantity to six decimals, so that the division is exact before its one rounding.
    const auto q = static_cast<__int128>(std::llround(quantity * 1e6));
    // Tests the rounded quantity, so 0.0000004 also counts as zero.
    if (q == 0)
        throw DbError(DbError::Kind::Other, 11, QStringLiteral("Division by zero."));
    const __int128 n = static_cast<__int128>(value.raw()) * 1000000;
    const bool negative = (n < 0) != (q < 0);
    // Magnitudes are divided and the sign is put back at the end, so negative values round like
    // positive ones.
    const __int128 an = n < 0 ? -n : n;
    const __int128 aq = q < 0 ? -q : q;
    __int128 r = an / aq;
    // A remainder of at least half the divisor rounds up: 0.0001 / 2 gives 0.0001, and 10 / 3
    // stays 3.3333.
    if ((an % aq) * 2 >= aq)
        ++r;
    return Money::fromRaw(static_cast<std::int64_t>(negative ? -r : r));
}

QString lineKey(const QString& registerNo, int counter) {
    // The loop below writes exactly five digits, so 100000 would come out as 00000; such counters
    // go to the general formatter.
    if (counter < 0 || counter > 99999)
        return NumberSource::format(registerNo, 5, counter);
    // The five digits written straight after the number: no text per digit group.
    QString key(registerNo.size() + 5, Qt::Uninitialized);
    std::copy(registerNo.cbegin(), registerNo.cend(), key.begin());
    QChar* digit = key.data() + key.size();
    // Fills the digits from the right: "R12" and 7 give "R1200007".
    for (int i = 0; i < 5; ++i, counter /= 10)
        *--digit = QChar(u'0' + counter % 10);
    return key;
}

}  // namespace StockPosting
