/*
 * Opens one of four item popups for a line of a sales document, chosen by function key, and shows
 * a standard exception from a popup as a message so that the calling form carries on.
 */
#include "desktop/so/SalesLineMenu.h"

#include <exception>

#include "common/Module1.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"

namespace popups {

void openSalesLineMenu(QWidget* form, int functionKey, const QString& formName,
                       const QString& itemNo, const QString& custNo) {
    try {
        // These are plain numbers, 5 for F5, not Qt::Key values, so the caller has to convert the
        // key first.
        switch (functionKey) {
            case 5:
                openSalesHistory(form, itemNo, custNo);
                break;
            case 6:
                openStockPopup(Kind::StockStatus, form, itemNo);
                break;
            case 7:
                openPicture(form, formName, itemNo);
                break;
            case 8:
                openPriceLookup(form, itemNo, custNo);
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

}  // namespace popups
