/*
 * Answers printer names and the default from one fixed list while it is set, else from CUPS, asked
 * at each call.
 */
#include "ui/page/PrinterCatalog.h"

#include "ui/page/CupsQueue.h"

namespace page {

namespace {

struct Fixed {
    QStringList names;
    QString defaultName;
};

std::optional<Fixed>& fixed() {
    static std::optional<Fixed> list;
    return list;
}

}  // namespace

QStringList PrinterCatalog::names() {
    // A fixed list that is empty still counts as set, and stands for no printers.
    if (fixed()) {
        return fixed()->names;
    }
    return cups::destinations().names;
}

QString PrinterCatalog::defaultName() {
    if (fixed()) {
        return fixed()->defaultName;
    }
    return cups::destinations().defaultName;
}

void PrinterCatalog::setForTesting(std::optional<QStringList> names, const QString& defaultName) {
    if (!names) {
        fixed().reset();
        return;
    }
    // Taken before names is moved from below; value(0) of an empty list gives an empty default.
    const QString chosen = defaultName.isEmpty() ? names->value(0) : defaultName;
    fixed() = Fixed{std::move(*names), chosen};
}

}  // namespace page
