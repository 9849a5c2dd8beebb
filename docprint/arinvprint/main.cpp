// arinvprint: prints and previews receivables invoices and credit memos by range or by list.
#include <QApplication>

#include "docprint/arinvprint/mm_prtarinv.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!PrintFrame::init())
        return 0;
    mm_prtarinv form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
