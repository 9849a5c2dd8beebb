#pragma once

class QComboBox;
class QString;

// The printer list of the page reports: the system's printers in their order, the page
// preview's current printer chosen (the first entry when it is not listed); choosing an entry
// makes it the preview's printer.
namespace report {

void fillPrinterList(QComboBox* list);
// The same with a saved printer name: that entry when it is listed (names compared exactly),
// otherwise the first.
void fillPrinterList(QComboBox* list, const QString& preferred);
// The printer the list names now; the page builders set it again at every run.
void choosePrinter(QComboBox* list);

}  // namespace report
