/*
 * Describes the purchase invoice style dialog: its texts, its size, the ini section and key of the
 * setting, and a code with description lines for each style.
 */
#include "docprint/poinvprint/mm_POInvStyleSetup.h"

#include "docprint/common/StyleTexts.h"

namespace poinv {

namespace {

QString lines(const QString& style, const QString& description) {
    return styletext::spaced(
        {style, styletext::kOneBar, description, styletext::kAllDrivers, styletext::kAllItems});
}

}  // namespace

StyleSetupDialog::Config poInvStyleSetup() {
    const QString group = QStringLiteral("Description Type: Group Description");
    StyleSetupDialog::Config c;
    c.objectName = QStringLiteral("mm_POInvStyleSetup");
    c.caption = QStringLiteral("Select Purchase Invoice Style");
    c.heading = QStringLiteral("Purchase Invoice Style :");
    // Section and key must stay the same as those the print window reads its style code from, or a
    // choice made in the dialog would not reach it.
    c.section = QStringLiteral("POINV");
    c.key = QStringLiteral("Format");
    c.size = QSize(5505, 3270);
    // The first string is the code that the print window passes to its dispatch table, so it must
    // match there; the second is display text.
    c.styles = {
        {QStringLiteral("REG"),
         lines(QStringLiteral("Purchase Invoice Style : Standard with Horizontal & Vertical Line"),
               QStringLiteral("Description Type: Regular Description"))},
        {QStringLiteral("GRP"),
         lines(QStringLiteral("Purchase Invoice Style : Standard with Grouping by Group Name"),
               group)},
        {QStringLiteral("GRPBYDESC"),
         lines(QStringLiteral(
                   "Purchase Order Style : Standard with Grouping by Group Item Description"),
               group)},
    };
    return c;
}

}  // namespace poinv
