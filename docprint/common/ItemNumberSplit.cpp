/*
 * Cuts at the first dash only: "AB-12-X" gives "AB" and "12-X".
 */
#include "docprint/common/ItemNumberSplit.h"

ItemNumberSplit ItemNumberSplit::of(const QString& itemno) {
    const qsizetype dash = itemno.indexOf(u'-');
    if (dash < 0)
        return {itemno, QStringLiteral(".")};
    return {itemno.left(dash), itemno.mid(dash + 1)};
}
