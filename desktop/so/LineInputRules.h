#pragma once

#include <QString>

class LineGridOwner;
class QWidget;

// What the matrix and group inputs share when they write their lines into a document form:
// where each line goes, the minimum price and the open orders asked before.
namespace lineinput {

// Room in the owner's grid for count lines of one OK, in their order; the first row of them.
// With insert set and an active row they go in before it and the old line stays active below
// them; otherwise (also with insert set and no active row) after the last line, the last new
// one active.
int placeLines(LineGridOwner& owner, bool insert, int count);

// A unit price under the item's minimum: the question, and on Yes the override password loop
// (the posting library checks the password). True when the price may stand.
bool minimumPriceAccepted(QWidget* dialog);

// The customer's other open orders of the item (of its row and column value when rowText or
// colText is given), asked about when there are any. True to go on: no such orders, or Yes.
// A failed read has been reported and does not pass.
bool openOrdersAccepted(QWidget* dialog, const QString& customerNo, const QString& documentNo,
                        const QString& itemNo, const QString& rowText = {},
                        const QString& colText = {}, bool byCell = false);

// The group pricing method whose discount the owner's lines hold as an amount (see
// Pricing::kOrderAmountMethod); the sales order's without an owner.
int groupAmountMethod(LineGridOwner* owner);

// The product title of the dialogs' message boxes.
QString title();

}  // namespace lineinput
