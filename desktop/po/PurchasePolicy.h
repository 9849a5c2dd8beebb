#pragma once

#include <QString>
#include <QStringList>

#include "desktop/DocumentFormDescriptor.h"

// The three purchase documents share one form; what sets them apart is told here, once per
// document: the purchase order (po_frmpo), the receipt of goods and the vendor's invoice
// (po_frmpoinv, stored as a purchase invoice) and the return to the vendor (po_frmpocrd, the
// purchase debit memo).
namespace purchase {

enum class Kind { Order, Receipt, DebitMemo };

struct Policy {
    Kind kind = Kind::Order;
    QString formName;
    // The rows of set_gridwidth with the line boxes' Tab stops and the line grid's widths.
    QString tabStopRow, gridWidthRow;
    // The number box's and the browse key's captions, the commands named by the document.
    QString listCaption, voidCaption, browseByLabel;
    // Column 7 of the grid and its box: what the line takes back or in.
    QString quantityHeading;
    // The type list's entries; the status list's (hidden on every form).
    QStringList orderTypes, orderStatuses;
    // The captions of the date boxes (index 0 first), the ones hidden on the form.
    QStringList dateCaptions;
    int shownDates = 3;
    // The workstation's type-ahead switch of the vendor boxes.
    const bool* vendorTypeAhead = nullptr;

    bool isOrder() const { return kind == Kind::Order; }
    bool isReceipt() const { return kind == Kind::Receipt; }
    bool isDebitMemo() const { return kind == Kind::DebitMemo; }
    // The grid's column count: the receipt carries the order line (23), the memo the receipt
    // line (22 and 23).
    int gridColumns() const { return isOrder() ? 21 : 23; }
};

const Policy& policy(Kind kind);
// The frame's part: table, number source, right, captions, lists and browse keys.
// The forms' width, in twips.
inline constexpr int kFormWidth = 11400;
DocumentFormDescriptor descriptor(Kind kind);
// The receipts (purchase invoices not entered in payables) newest first, with their status;
// the register number is the pick.
lookup::LookupDefinition receiptList(const QString& heading);

}  // namespace purchase
