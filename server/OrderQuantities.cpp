/*
 * Adjusts the onso and socut counters of item cells by signed differences, through the connection
 * the caller passes in. A move becomes one add or two, and each add is a single UPDATE whose row
 * count decides whether it is done, passed over or refused.
 */
#include "server/OrderQuantities.h"

#include <vector>

#include "base/DbError.h"
#include "server/Posting.h"

namespace OrderQuantities {

bool Cell::operator==(const Cell& o) const {
    return itemNo.compare(o.itemNo, Qt::CaseInsensitive) == 0 &&
           rowText.compare(o.rowText, Qt::CaseInsensitive) == 0 &&
           colText.compare(o.colText, Qt::CaseInsensitive) == 0;
}

void add(Connection& db, Counter counter, double delta, const Cell& cell, IfMissing ifMissing) {
    // One statement both finds the cell and changes it: the row count tells whether it exists.
    static const QString onso = QStringLiteral(
        "UPDATE item SET onso = COALESCE(onso, 0) + ? WHERE uid = ? AND itemrow = ? AND "
        "itemcol = ?");
    static const QString socut = QStringLiteral(
        "UPDATE item SET socut = COALESCE(socut, 0) + ? WHERE uid = ? AND itemrow = ? AND "
        "itemcol = ?");
    // The values bound as they stand, without a parameter list around them.
    static const std::vector<int> kAll = {0, 1, 2, 3};
    const QVariant values[] = {delta, cell.itemNo, cell.rowText, cell.colText};
    // The database does the sum itself, so no value read earlier can overwrite another posting's
    // change; COALESCE counts a null counter as 0.
    const int changed = db.executeRow(counter == Counter::OnOrder ? onso : socut, values, kAll);
    if (changed > 0 || ifMissing == IfMissing::PassOver)
        return;
    Posting::requireItem(db, cell.itemNo, cell.rowText, cell.colText);  // refuses
    // Reached only if requireItem returns although the UPDATE changed no row; throwing keeps the
    // difference from being dropped silently.
    throw DbError(DbError::Kind::Conflict, 3197,
                  QStringLiteral("The item '%1' could not be changed.").arg(cell.itemNo));
}

void move(Connection& db, Counter counter, const Cell& oldCell, double oldCount,
          const Cell& newCell, double newCount) {
    // Going from 10 to 4 on one cell adds -6.
    if (oldCell == newCell) {
        add(db, counter, newCount - oldCount, newCell);
        return;
    }
    // A vanished old cell has no counter left to correct, but the new cell must exist.
    add(db, counter, -oldCount, oldCell, IfMissing::PassOver);
    add(db, counter, newCount, newCell);
}

}  // namespace OrderQuantities
