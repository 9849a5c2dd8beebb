#pragma once

class QWidget;

namespace fspread {

// The system's printer dialog over parent; its answer is not used further. When its module
// cannot be loaded, a message says why.
void showPrinterSetup(QWidget* parent);

}  // namespace fspread
