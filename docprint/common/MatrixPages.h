#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "base/Recordset.h"
#include "docprint/common/InvoiceAddresses.h"

class DirectTable;
struct CompanyHeader;

namespace page {
class PageWriter;
}
namespace flow {
class Steps;
struct Job;
struct Setup;
}  // namespace flow

// The pages of the two landscape matrix layouts, the invoice and the picking sheet: the head
// band over the size-column lines, the store row, the lines, and the frame drawn over every
// finished page.
namespace matrixpage {

// The page of both: landscape letter on the physical page, margins 1080 at the sides, 4176 on
// top (under the head band) and 2376 at the bottom, no spacing, Arial.
flow::Setup landscapeSetup();

// The customer of the frame's address block: the document's CustNo on uididx, reset first, so
// that a failed seek leaves none.
void frameCustomer(flow::Job& job, std::optional<Recordset>& customer);

// The 19 columns of a line, 13680 wide.
const QString& lineFormat();

// The 13 size heads of a row of [Matrix Setup] in veskacc.ini: prefix "Up" (upper) or "Un"
// (lower) and the column number; a missing key is an empty head.
QStringList sizeHeads(const QString& configPath, QStringView prefix);

// Where the lines of the document start on each page: under the head band, lower by what the
// information bar's values take over one line where one wraps (a customer P.O. of words).
int linesTop(page::PageWriter& w, const Recordset& document);

// The head band at the current y, shaded grey: STYLE, COLOR, DESCRIPTION; the two rows of
// size heads; Qty, Price, Amount. Ends below the style heads at the left margin, spacing 50.
void heads(page::PageWriter& w, const QString& configPath);

// The store row when the remark holds "STORE #" in any letter case: the remark as stored in
// bold, from the colour column on, without border (the border 7 of the lines put back).
void storeRow(page::PageWriter& w, const QVariant& remark, const QString& format);

// One line of the line format, unshaded.
void lineRow(page::PageWriter& w, const QStringList& cells);

// What the frames of the two layouts print differently.
struct FrameTexts {
    QString title;         // "INVOICE", "SALES ORDER", "PICKING SHEET"
    QString addressHeads;  // the format of the BILL TO: / SHIP TO: row
    QString dateHead;      // "Inv. Date", "Ord. Date"
};

struct FrameValues {
    const CompanyHeader& company;
    const Recordset& document;  // the invoice or the order
    const std::optional<Recordset>& customer;
    qint32 totalQty = 0;
};

// The company name's size in the frame, and the smallest it is drawn at to stay clear of the
// address heads beside it.
constexpr double kCompanyNamePoints = 20;
constexpr double kCompanyNameFloor = 10;

// The frame of page n of count: the page line, the title and the number, the company block
// (centred in 5000 for a name of up to 21 characters, else left in 10000; the name in one line
// within the room left of the address heads, smaller down to the floor when it needs to, cut
// there when it still does not fit), the bill-to (from the document's own columns, empty
// without a customer) and the ship-to, the information bar at 3600, and on every page but the
// last the rule 1872 above the foot with " CONTINUE .. ".
void frame(page::PageWriter& w, flow::Steps& steps, const FrameTexts& texts,
           const FrameValues& values, int n, int count);

// The text a return policy setting names when it is a remark code ("CODENAME&=" in its exact
// letter case and the soremark uid after it): the row's uname, empty when Null; nullopt
// without the marker or without such a row.
std::optional<QString> policyRemark(DirectTable& db, const QString& setting);

}  // namespace matrixpage
