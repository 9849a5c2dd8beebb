/*
 * Loads the printer dialog's module on demand and runs the dialog, or tells the user why it could
 * not be loaded.
 */
#include "common/spread/PrinterSetup.h"

#include <QDialog>

#include "base/OnDemandLibrary.h"
#include "base/ProgramFolderLibrary.h"
#include "ui/Dialogs.h"

namespace fspread {

namespace {

struct Module {
    // Bound by name, so this type must match ledgerPrinterSetup in the module by hand.
    int (*show)(QWidget*, int (*)(QDialog&)) = nullptr;
};

}  // namespace

void showPrinterSetup(QWidget* parent) {
    static const BoundFunctions<Module> module = bindFunctions<Module>(
        ProgramFolderLibrary::path(QStringLiteral(LEDGER_PRINTER_SETUP_MODULE)),
        [](OnDemandLibrary& library, Module& m) { library.bind("ledgerPrinterSetup", m.show); });
    QString error;
    const Module* loaded = module.get(&error);
    if (!loaded) {
        Dialogs::message(QStringLiteral("The printer setup cannot be shown: ") + error,
                         QStringLiteral("Printer Setup"), MsgIcon::Critical);
        return;
    }
    // Passing execDialog lets the module run the dialog in the program's own modal loop.
    loaded->show(parent, &Dialogs::execDialog);
}

}  // namespace fspread
