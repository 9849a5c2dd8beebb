/*
 * Both fill functions end in choosePrinter, so the page control's device follows the list from the
 * start and after each pick.
 */
#include "common/report/PrinterList.h"

#include <QComboBox>

#include "common/preview/fVantorPrint.h"
#include "ui/page/PrinterBox.h"
#include "ui/page/PrinterCatalog.h"

namespace report {

void fillPrinterList(QComboBox* list) {
    QString current = fVantorPrint::instance().vsPrinter().device();
    if (current.isEmpty())
        current = page::PrinterCatalog::defaultName();
    fillPrinterList(list, current);
}

void fillPrinterList(QComboBox* list, const QString& preferred) {
    // Keeps slots on the list from running while it is half filled.
    const QSignalBlocker blocker(list);
    list->clear();
    const QStringList names = page::PrinterBox::addPrinters(list);
    // An unlisted name gives -1, raised to 0; of equal names the last is taken.
    if (!names.isEmpty())
        list->setCurrentIndex(qMax(0, int(names.lastIndexOf(preferred))));
    choosePrinter(list);
    QObject::connect(list, &QComboBox::activated, list, [list] { choosePrinter(list); });
}

// An empty list has index -1 and leaves the device unchanged.
void choosePrinter(QComboBox* list) {
    if (list->currentIndex() >= 0)
        fVantorPrint::instance().vsPrinter().setDevice(list->currentText());
}

}  // namespace report
