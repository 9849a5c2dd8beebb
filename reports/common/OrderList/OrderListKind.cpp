/*
 * Holds the two variants of the open order list as constants, so that one set of list code serves
 * purchases and sales. Each is built on its first call and handed out by reference from then on,
 * so a caller may keep the reference. Both fill the same fields in the same order.
 */
#include "reports/common/OrderList/OrderListKind.h"

namespace orderlist {

const OrderListKind& OrderListKind::purchases() {
    // The values go in by position alone: two neighbouring strings swapped would still compile,
    // and a new field needs its value at the same place in both kinds. The three report titles
    // stand as titleOf indexes them: new, back, all.
    static const OrderListKind kind{
        QStringLiteral("openpo"),
        QStringLiteral("Open Purchase Order Report"),
        4140,
        2100,
        QStringLiteral("po"),
        QStringLiteral("vendor"),
        QStringLiteral("New Purchase Order Only"),
        QStringLiteral("Sort By Required Date"),
        QStringLiteral("Vendor No|Name|Telephone|Contact;"),
        QStringLiteral("P/O No|Type|Order Date|Required By|Shipvia|Ship To|Purchaser|Total|"
                       "Unshipped|Prepayment;"),
        QStringLiteral(" Total No of Purchase Orders    :"),
        QStringLiteral(" Total Purchase Order Amount :"),
        QStringLiteral(" Total Pending Purchase Order Amount :"),
        {QStringLiteral("Open Purchase Order Report (New Order Only)"),
         QStringLiteral("Open Purchase Order Report (Back Order Only)"),
         QStringLiteral("Open Purchase Order Report (All Open Purchase Orders)")},
        false,
        true,
        270,
        600,
        990,
        1590};
    return kind;
}

const OrderListKind& OrderListKind::sales() {
    // The ten order titles follow the cells of the order row: "Ship Date" heads orddate here, as
    // "Required By" does for purchases.
    static const OrderListKind kind{
        QStringLiteral("openso"),
        QStringLiteral(" Open Sales Order Report"),
        4185,
        1980,
        QStringLiteral("so"),
        QStringLiteral("customer"),
        QStringLiteral("New Sales Order Only"),
        QStringLiteral("Sort By Ship Date"),
        QStringLiteral("Cust No|Name|Telephone|Contact;"),
        QStringLiteral("S/O No|Type|Order Date|Ship Date|Shipvia|Ship To|Salesperson|Total|"
                       "Unshipped|Prepayment;"),
        QStringLiteral(" Total No of Sales Orders    :"),
        QStringLiteral(" Total Sales Order Amount :"),
        QStringLiteral(" Total Unshipped Sales Order Amount :"),
        {QStringLiteral("Open Sales Order Report (New Order Only)"),
         QStringLiteral("Open Sales Order Report (Back Order Only)"),
         QStringLiteral("Open Sales Order Report (All Open Sales Orders)")},
        true,
        false,
        300,
        570,
        1080,
        1500};
    return kind;
}

}  // namespace orderlist
