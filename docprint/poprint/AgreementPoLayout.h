#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

#include "base/Recordset.h"

struct LayoutContext;

// The agreement purchase orders: each order a document of its own, its line table flowing
// below a top margin of 4392, the totals row, the remark and the confirmation and signature
// block from 12900 of its last page; the page header (page n/N, company, title and number,
// vendor and bill-to, order data and ship-to, dates, column heads) drawn over every page once
// the order's body is complete, in previews and prints alike. What differs between the styles
// is their columns.
namespace po {

// What a line's cells are built from.
struct AgreementLine {
    int number = 0;                                  // from 1 in each order
    const Recordset* line = nullptr;                 // the podetail row
    const std::optional<Recordset>* item = nullptr;  // its item row, when the style reads one
    double quantity = 0;                             // under the order's basis
    double amount = 0;                               // under the order's basis, rounded to currency
};

struct AgreementColumns {
    // The order's lines, its number bound as the one parameter, in entry order.
    QString linesQuery = QStringLiteral("SELECT * FROM podetail WHERE invno = ? ORDER BY autonum");
    QString lineFormat;  // the line table and its totals row
    QString headFormat;  // the column heads over it
    QString heads;       // their row text
    bool readsItem = true;
    std::function<QStringList(const AgreementLine&)> cells;
    // The totals row: the quantity total and the grand total.
    std::function<QStringList(qint32 quantity, double grandTotal)> totals;

    // The page: the body below topMargin, the block from blockTop of the last page (a body
    // ending below it puts the block on a new page), the block's lines at their sizes.
    int topMargin = 4392;
    int blockTop = 12900;
    bool blockBold = false;
    QList<std::pair<double, QString>> block;
    double numberPoints = 10;  // the order number beside the title
    bool shipTo = true;        // the order's ship-to address when the selection has its columns
    // A Null payflag reads as a finished order and a Null ordtype as a back order.
    bool nullBasis = false;
};

// IMPPO-VENDITEM: the vendor's own item number (custom2) beside the item number.
AgreementColumns vendItemColumns();
// PO-LONGDESC-REMARK: the item's long name for the description, prices and amounts as plain
// numbers, the grand total with up to four decimals.
AgreementColumns longDescRemarkColumns();
// IMPPO-CARDNO: the item's card number (custom1) beside its vendor item number.
AgreementColumns cardNoColumns();

// IMPPO: item, description, unit, quantity, price and amount; the block bold from 12500, the
// ship-to always the bill-to.
AgreementColumns impPoColumns();

// One Print or Print Preview in the columns; true when a print run went to its end.
bool printAgreementPo(const LayoutContext& ctx, const AgreementColumns& columns, bool preview);

}  // namespace po
