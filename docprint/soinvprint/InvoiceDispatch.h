#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

#include "docprint/common/PrintDispatch.h"

// The invoice print window's style tables: which layout Print and Print Preview run for each
// style code, and which option controls each style shows.
namespace soinv {

// The stored style when none is: the one Print and Preview use for an empty key and the one
// whose options the window shows.
inline constexpr char kDefaultStyle[] = "REGLINE2BAR";

// showDcPercent reads "Show D/C %", which chooses the no-sort layout of REGLINE2BARNOSORT.
printframe::DispatchTable invoiceDispatch(std::function<bool()> showDcPercent);

// What a style shows of the five option boxes and the further controls.
struct StyleOptions {
    bool dcPercent = false;
    bool cm = false;
    bool cmDetail = false;
    bool payment = false;
    bool totalQty = false;
    bool openInvoices = false;  // "Show Open Invoices" shown
    bool hideShipQty = false;   // "Show Ship Qty > 0 Only" hidden for the rest of the run
    bool hideCopies = false;    // "# Of Copies :" and its box hidden
    bool textPort = false;      // the generic text style: port box, no preview, no packing list
};
// The first row that lists the code, else the row of every other code.
StyleOptions styleOptionsFor(const QString& code);
// The styles that show the Export button (it stays shown for the rest of the run).
bool showsExport(const QString& code);

// A fixed-width field of the text outputs: the text right-aligned in width characters (left
// when leftAlign), cut to width first, in the caller's variable too.
QString padText(QString& text, int width, bool leftAlign);

}  // namespace soinv
