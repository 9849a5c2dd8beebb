#include "docprint/poinvprint/mm_POInvStyleSetup.h"

#include <QStringList>

namespace poinv {

namespace {

// The five lines with two carriage returns between each pair.
QString lines(const QString& style, const QString& description) {
    return QStringList{style, QStringLiteral("# of Header Bar: 1"), description,
                       QStringLiteral("Printer Driver Support : All Windows Printer Driver"),
                       QStringLiteral("Item Type Support : All")}
        .join(QStringLiteral("\r\r"));
}

}  // namespace

StyleSetupDialog::Config poInvStyleSetup() {
    const QString group = QStringLiteral("Description Type: Group Description");
    StyleSetupDialog::Config c;
    c.objectName = QStringLiteral("mm_POInvStyleSetup");
    c.caption = QStringLiteral("Select Purchase Invoice Style");
    c.heading = QStringLiteral("Purchase Invoice Style :");
    c.section = QStringLiteral("POINV");
    c.key = QStringLiteral("Format");
    c.size = QSize(5505, 3270);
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
