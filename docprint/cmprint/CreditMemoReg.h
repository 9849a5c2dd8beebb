#pragma once

#include "base/Recordset.h"
#include "docprint/common/MemoLayout.h"

class DirectTable;
struct PrintWindow;

// The standard credit memo: the sales credit memos of the range on the ruled memo layout.
namespace cm {

// The values under the reference box's captions (REFERENCE, TERMS, REP, an empty SHIP, VIA,
// F.O.B), a cell each.
QStringList referenceRow(const Recordset& d);

// The style of the standard credit memo.
const memo::Style& regStyle();

// The sales credit memos (type "C/M", not receivables) whose invno lies between the From and To
// texts as typed, compared as text, in invno order.
Recordset creditMemoSelection(DirectTable& db, const PrintWindow& window);

}  // namespace cm
