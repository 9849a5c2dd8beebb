#pragma once

#include <QStringList>

class QComboBox;

// The printer boxes of the programs. A printer's name can be longer than its box: the open list
// is then as wide as the widest name, and the box and each entry give the whole name as their
// tool tip.
namespace page::PrinterBox {

// Adds the printers of the catalogue to list, whole names shown, and returns them.
QStringList addPrinters(QComboBox* list);

// Whole names for the entries list holds now; the box's tool tip follows its choice.
void showWholeNames(QComboBox* list);

}  // namespace page::PrinterBox
