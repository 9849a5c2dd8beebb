// checkprint: prints the check of the payment that the desktop hands over.
#include <QApplication>

#include "docprint/checkprint/mm_PrintCheck.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!PrintFrame::init())
        return 0;
    mm_PrintCheck form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
