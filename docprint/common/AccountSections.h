#pragma once

#include <QDate>
#include <QString>
#include <QVariant>

#include "base/Money.h"
#include "base/Recordset.h"

class DirectTable;
struct PrintWindow;

namespace page {
class PageWriter;
}
namespace flow {
class Steps;
}

// The totals block and the account sections under the line table of the matrix and past-due
// invoices: applied credits, payments applied, the applied credit memo's lines, the customer's
// other open invoices with their past-due mark, and the post-dated checks. Every row is a
// one-row table; each section and each row is a step of the run's error rule.
namespace accounts {

// What the two invoices do differently.
struct Differences {
    int labelWidth = 2000;  // of the totals' label column; the amount column is 1480
    QString freightLabel = QStringLiteral("Shipping Charge");
    QString totalLabel = QStringLiteral("Invoice Total");
    QString balanceLabel = QStringLiteral("Balance Due");
    // An invoice's block: its total holds the tax, which then has a row of its own before the
    // total. Off: the rows as listed (a sales order's block).
    bool taxRow = false;
};
Differences matrixLandscape();
Differences regLinePastDue();

// The discount row's label: Null "DISCOUNT (  )%", a number "Discount (" + "######.00" + ")%",
// any other value "Discount (  )%".
QString discountLabel(const QVariant& tdcpercent);
// Whether a document's tax prints as a row of its own: neither Null nor 0.
bool printsTax(const QVariant& tax);
// A card reference: as stored up to 4 characters, else "XXXXXXXX" and its last 4.
QString cardReference(const QVariant& cardno);

// The totals block from CurrentY + 250, in the line table's font; the tax row with taxRow, before
// the total, only when printsTax; the balance row only when "Show Payment/Deposit" is ticked.
void totals(page::PageWriter& w, flow::Steps& steps, const Recordset& invoice,
            const PrintWindow& window, const Differences& d);

// The five sections after the totals; gives the past-due amount, the sum of the balances of the
// open invoices listed (0 when none is). today decides the past-due mark.
Money sections(page::PageWriter& w, flow::Steps& steps, DirectTable& db, const Recordset& invoice,
               const PrintWindow& window, QDate today);

// The closing block after the sections: the dun text of [DunMessage] in bold (a remark code's
// uname after one empty line, a plain text after two), then "** REMARKS **" and the invoice's
// remark when both are there. Leaves 10 points, no border, spacing and pen 0, and the
// alignment 0 when the remark printed, else 6.
void closing(page::PageWriter& w, flow::Steps& steps, DirectTable& db, const QString& configPath,
             const Recordset& invoice);

}  // namespace accounts
