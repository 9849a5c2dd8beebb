// The system's printer dialog, built as a module of its own: the spread print dialog loads it
// when its Printer Setup button is first pressed (PrinterSetup.cpp), so that no program binds
// Qt's print support, and the print system plugin it brings, at its start.
#include <QDialog>
#include <QPrintDialog>
#include <QPrinter>

// Shows the dialog through exec (the programs' modal loop) and gives what it answered.
extern "C" Q_DECL_EXPORT int ledgerPrinterSetup(QWidget* parent, int (*exec)(QDialog&)) {
    QPrinter printer;
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("printerSetup"));
    return exec(dialog);
}
