#include "common/spread/PrinterSetup.h"

#include <QDialog>

#include "base/OnDemandLibrary.h"
#include "ui/Dialogs.h"

namespace fspread {

namespace {

using Show = int (*)(QWidget*, int (*)(QDialog&));

struct Loaded {
    Show show = nullptr;
    QString error;
};

Loaded load() {
    Loaded loaded;
    OnDemandLibrary module(QStringLiteral(LEDGER_PRINTER_SETUP_MODULE));
    module.bind("ledgerPrinterSetup", loaded.show);
    loaded.error = module.error();
    return loaded;
}

}  // namespace

void showPrinterSetup(QWidget* parent) {
    static const Loaded loaded = load();
    if (!loaded.error.isEmpty()) {
        Dialogs::message(QStringLiteral("The printer setup cannot be shown: ") + loaded.error,
                         QStringLiteral("Printer Setup"), MsgIcon::Critical);
        return;
    }
    loaded.show(parent, &Dialogs::execDialog);
}

}  // namespace fspread
