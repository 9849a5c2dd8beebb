#pragma once

#include <QString>
#include <QStringList>

// The description lines that the style dialogs of the print programs share, and the way their
// descriptions space them.
namespace styletext {

inline const QString kAllDrivers =
    QStringLiteral("Printer Driver Support : All Windows Printer Driver");
inline const QString kGenericDriver =
    QStringLiteral("Printer Driver Support : Generic / Text Only Printer Driver");
inline const QString kAllItems = QStringLiteral("Item Type Support : All");
inline const QString kOneBar = QStringLiteral("# of Header Bar: 1");

// The lines with a blank line between each pair: two carriage returns.
inline QString spaced(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\r"));
}

}  // namespace styletext
