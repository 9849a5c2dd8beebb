/*
 * Opens, closes and updates the price lookup, which all three functions reach through the popup
 * registry under one kind.
 */
#include "desktop/in/PriceLookup.h"

#include "desktop/PopupRegistry.h"
#include "desktop/in/inv_Pricedet.h"

namespace popups {

void openPriceLookup(QWidget* owner, const QString& itemNo, const QString& custNo) {
    auto& p = instance<inv_Pricedet>(Kind::PriceLookup);
    // Item and customer are set before the window is shown.
    p.set_custItem(itemNo, custNo);
    p.set_ownerForm(owner);
    showOwned(p, owner);
}

bool togglePriceLookup(QWidget* owner, const QString& itemNo, const QString& custNo) {
    if (isShown(Kind::PriceLookup)) {
        loaded(Kind::PriceLookup)->close();
        return false;
    }
    openPriceLookup(owner, itemNo, custNo);
    return true;
}

void followPriceLookup(const QString& itemNo, const QString& custNo) {
    // Tested first, because the loaded window is used below without a null check.
    if (!isAuto(Kind::PriceLookup))
        return;
    static_cast<inv_Pricedet*>(loaded(Kind::PriceLookup))->set_custItem(itemNo, custNo);
}

}  // namespace popups
