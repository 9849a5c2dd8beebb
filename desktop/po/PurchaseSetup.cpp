/*
 * Turns the stored purchase input defaults into switches, where a value counts as on when it is
 * exactly "1".
 */
#include "desktop/po/PurchaseSetup.h"

#include <QStringList>

namespace purchase {

InputOptions inputOptions(const QString& setting01) {
    InputOptions o;
    const QStringList values = setting01.split(u'|');
    auto on = [&](int i) { return values.size() > i && values[i] == u"1"; };
    o.inventoryItemInput = on(0);
    o.groupItemInput = on(1);
    o.matrixItemInput = on(2);
    o.complete = values.size() > 3;
    if (o.complete) {
        // Any further "|" stays in the rest. "1|0|1|14" switches on all but the group item.
        const QString rest = values.mid(3).join(u'|');
        o.groupUnitPrice = rest.startsWith(u'1');
    }
    return o;
}

}  // namespace purchase
