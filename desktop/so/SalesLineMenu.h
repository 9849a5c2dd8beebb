#pragma once

#include <QString>

class QWidget;

namespace popups {

// The side menu of a sales document's line, by its function key: F5 the item's sales history
// for the customer, F6 its stock status, F7 its picture under the form's name, F8 its price
// lookup; any other key does nothing. An error is said, not thrown.
void openSalesLineMenu(QWidget* form, int functionKey, const QString& formName,
                       const QString& itemNo, const QString& custNo);

}  // namespace popups
