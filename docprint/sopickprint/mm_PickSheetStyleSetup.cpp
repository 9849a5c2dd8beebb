/*
 * Fills in the dialog for choosing how sales orders and picking sheets print: its captions, the
 * settings entry it works on, and a table that pairs each style code with its explanation. The
 * result is built anew on each call and keeps no state; mm_prtinv::btnSetup_Click hands it to a
 * StyleSetupDialog.
 */
#include "docprint/sopickprint/mm_PickSheetStyleSetup.h"

#include "docprint/common/StyleTexts.h"

namespace sopick {

namespace {

using styletext::kAllDrivers;
using styletext::kAllItems;
using styletext::kOneBar;

QString lines(const QString& style, const QString& bars, const QString& driver,
              const QString& items) {
    return styletext::spaced({style, bars, driver, items});
}

}  // namespace

StyleSetupDialog::Config pickSheetStyleSetup() {
    StyleSetupDialog::Config c;
    c.objectName = QStringLiteral("mm_PickSheetStyleSetup");
    c.caption = QStringLiteral("Select  Sales Order & Picking Sheet Style");
    c.heading = QStringLiteral("Sales Order & Picking Sheet Printing Style :");
    // Section and key have to match the ones mm_prtinv::btnprint_Click reads, or a style chosen
    // here would not reach the print run.
    c.section = QStringLiteral("PICKINGSHEET");
    c.key = QStringLiteral("Format");
    c.size = QSize(5505, 3225);
    // The first text of each pair is the code that mm_prtinv passes to its dispatch, so changing
    // one also affects settings already stored. The matrix style has no header bar part, so it
    // joins its three parts itself instead of going through lines.
    c.styles = {
        {QStringLiteral("REG"), lines(QStringLiteral("P/Sheet Style : Standard -- S/O : Standard"),
                                      kOneBar, kAllDrivers, kAllItems)},
        {QStringLiteral("REGGENERIC"),
         lines(QStringLiteral("P/Sheet Style : Standard -- S/O : Standard"), kOneBar,
               styletext::kGenericDriver, kAllItems)},
        {QStringLiteral("REGBOX"),
         lines(QStringLiteral("P/Sheet Style : Standard with Box # Column -- S/O : Standard"),
               kOneBar, kAllDrivers, kAllItems)},
        {QStringLiteral("REGLOT"),
         lines(QStringLiteral("P/Sheet Style : Standard with Lot # Column -- S/O : Standard"),
               kOneBar, kAllDrivers, kAllItems)},
        {QStringLiteral("IMPPROFORMA"),
         lines(QStringLiteral("P/Sheet Style : Standard -- S/O : Proforma Invoice Format"), kOneBar,
               kAllDrivers, kAllItems)},
        {QStringLiteral("GRP"),
         lines(QStringLiteral("P/Sheet Style : Items Grouped -- S/O : Items Grouped"),
               QStringLiteral("# of Header Bar: 2"), kAllDrivers,
               QStringLiteral("Item Type Support : Group Item Only"))},
        {QStringLiteral("MATRIXLANDSCAPE"),
         QStringList{QStringLiteral("Invoice Style : Matrix with Boxed Line"), kAllDrivers,
                     QStringLiteral("Item Type Support : Matrix")}
             .join(u'\r')},
    };
    return c;
}

}  // namespace sopick
