#pragma once

#include <QString>
#include <QVariant>

#include "base/Money.h"
#include "base/Recordset.h"
#include "docprint/common/DocumentJob.h"

class DirectTable;
struct LayoutContext;

// The print job of every purchase order style on the document job frame: the orders of the
// range in number order, each marked printed once it printed.
namespace po {

// Which quantity of a line an order prints, fixed by the order's payflag and ordtype.
enum class Basis { Ordered, BackOrdered, Received };
Basis basisOf(const Recordset& order);

// A line's quantity and amount under the basis: qord with the stored extended, qbord or qshp
// with unit times that quantity, rounded to currency.
struct LineAmount {
    double quantity = 0;
    Money amount;
};
LineAmount lineAmount(Basis basis, const Recordset& line);

using PoJob = docjob::Job;

// A purchase order style: its lines are the order's podetail rows in entry order unless it
// reads them otherwise.
class PoStyle : public docjob::Style {
public:
    Recordset lines(const LayoutContext& ctx, const QVariant& invno) const override;
};

// The money columns a line's amount comes from under the basis: a Null stops the job.
void checkAmounts(const PoJob& job, const Recordset& line, Basis basis);

// One Print or Print Preview of the style; true when a print run went to its end (the
// window then closes), false after a preview or when a failure ended the run (its message
// shown, the unfinished document discarded, the marks of an order that did not print taken
// back).
bool runPurchaseOrders(const LayoutContext& ctx, const PoStyle& style, bool preview);

}  // namespace po
