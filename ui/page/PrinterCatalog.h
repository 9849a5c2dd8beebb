#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace page {

// The printers the programs offer in their printer lists, in the system's order.
class PrinterCatalog {
public:
    static QStringList names();
    // Empty when the system has no default printer.
    static QString defaultName();

    // A fixed list for tests, whatever printers the machine has; nullopt gives the system's
    // list back. The default is the first name unless one is given.
    static void setForTesting(std::optional<QStringList> names, const QString& defaultName = {});
};

}  // namespace page
