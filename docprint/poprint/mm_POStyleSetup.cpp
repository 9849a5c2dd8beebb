/*
 * Builds the settings for the dialog in which a purchase order style is chosen: its texts, its
 * size, the section and key of the setting, and the style codes with their descriptions.
 */
#include "docprint/poprint/mm_POStyleSetup.h"

#include "docprint/common/StyleTexts.h"

namespace po {

namespace {

using styletext::kOneBar;

const QString kLong = QStringLiteral("Description Type: Long Description");
const QString kStandard =
    QStringLiteral("Purchase Order Style : Standard with Horizontal & Vertical Line");

// Appends the driver and item texts shared by all styles, so a style gives only the three parts in
// which it can differ.
QString lines(const QString& style, const QString& bars, const QString& description) {
    return styletext::spaced(
        {style, bars, description, styletext::kAllDrivers, styletext::kAllItems});
}

}  // namespace

StyleSetupDialog::Config poStyleSetup() {
    StyleSetupDialog::Config c;
    c.objectName = QStringLiteral("mm_POStyleSetup");
    c.caption = QStringLiteral("Select Purchase Order Style");
    c.heading = QStringLiteral("Purchase Order Style :");
    c.section = QStringLiteral("PO");
    c.key = QStringLiteral("Format");
    c.size = QSize(5505, 3270);
    // The codes must match those in poStyleDispatch, because an unknown code falls back to the
    // regular layout without an error. REGPO relies on that fallback.
    c.styles = {
        {QStringLiteral("REGPO"),
         lines(kStandard, kOneBar, QStringLiteral("Description Type: Regular Description"))},
        {QStringLiteral("PO-NOUNITPRICE"),
         lines(QStringLiteral("Purchase Order Style : Standard with Horizontal & Vertical Line "
                              "w/o Unit Price"),
               kOneBar, kLong)},
        {QStringLiteral("PO-LONGDESC"), lines(kStandard, kOneBar, kLong)},
        {QStringLiteral("PO-LONGDESC-REMARK"),
         lines(QStringLiteral("Purchase Order Style : Support Long Remark & Long Description "
                              "with Horizontal Line"),
               QStringLiteral("# of Header Bar: N/A"), kLong)},
    };
    return c;
}

}  // namespace po
