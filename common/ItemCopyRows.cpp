/*
 * Builds SQL fragments that tie a document line to one copy row of its item. join, exists and
 * column each add their own lookup by item number and leave the choice among the rows to isChosen.
 */
#include "common/ItemCopyRows.h"

namespace itemcopyrows {

namespace {

// The alias of the rows the minimums are taken over, apart from every reader's own names.
constexpr char kKeys[] = "itemcopy_keys";

}  // namespace

// For rows (L,34), (L,36) and (M,32) the least row is L and its least column 34. Without the tie
// to itemrow the second minimum would be 32, which L does not have.
QString isChosen(const QString& alias, const QString& itemColumn) {
    const QString item = itemColumn.isEmpty() ? alias + QStringLiteral(".uid") : itemColumn;
    const QString k = QLatin1String(kKeys);
    return QStringLiteral(
               "%1.itemrow = (SELECT MIN(%3.itemrow) FROM itemcopy %3 WHERE %3.uid = %2) AND "
               "%1.itemcol = (SELECT MIN(%3.itemcol) FROM itemcopy %3 WHERE %3.uid = %2 AND "
               "%3.itemrow = %1.itemrow)")
        .arg(alias, item, k);
}

QString join(const QString& itemColumn, const QString& alias) {
    const QString table =
        alias == u"itemcopy" ? QStringLiteral("itemcopy") : QStringLiteral("itemcopy ") + alias;
    return QStringLiteral(" INNER JOIN %1 ON %2.uid = %3 AND ").arg(table, alias, itemColumn) +
           isChosen(alias, itemColumn);
}

// The terms are appended, not passed through arg, so a percent sign in them stays as written.
QString exists(const QString& itemColumn, const QString& terms) {
    return QStringLiteral("EXISTS (SELECT 1 FROM itemcopy WHERE itemcopy.uid = %1 AND ")
               .arg(itemColumn) +
           isChosen(QStringLiteral("itemcopy"), itemColumn) + terms + u')';
}

QString column(const QString& itemColumn, const QString& name) {
    const QString c = QStringLiteral("itemcopy_chosen");
    return QStringLiteral("(SELECT %1.%2 FROM itemcopy %1 WHERE %1.uid = %3 AND ")
               .arg(c, name, itemColumn) +
           isChosen(c, itemColumn) + u')';
}

}  // namespace itemcopyrows
