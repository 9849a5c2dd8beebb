// poinvprint: prints and previews purchase invoices (receipts) in the workstation's style.
#include <QApplication>

#include "docprint/poinvprint/mm_prtpoInv.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!PrintFrame::init())
        return 0;
    mm_prtpoInv form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
