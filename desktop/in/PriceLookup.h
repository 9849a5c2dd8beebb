#pragma once

#include <QString>

class QWidget;

// How the entry forms open the price lookup and keep it following their current line.
namespace popups {

// What the item form hands over in the customer's place: no customer has that number, so the
// price lookup shows the rules that apply to every customer.
inline constexpr char kAllCustomer[] = " All Customer";

// The price lookup for the item and customer (a purchase form hands over its vendor, the item
// form " All Customer"), owned by the form, shown in front of it, the focus back to the form.
void openPriceLookup(QWidget* owner, const QString& itemNo, const QString& custNo);
// The item form's key: opens the price lookup when it is not shown, unloads it when it is.
// True when it opened it.
bool togglePriceLookup(QWidget* owner, const QString& itemNo, const QString& custNo);
// Follows the item and customer of the form's current line while the price lookup is loaded
// with its Auto switch down.
void followPriceLookup(const QString& itemNo, const QString& custNo);

}  // namespace popups
