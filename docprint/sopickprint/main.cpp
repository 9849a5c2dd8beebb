// sopickprint: prints and previews sales orders and picking sheets in the workstation's style.
#include <QApplication>

#include "docprint/sopickprint/mm_prtinv.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!PrintFrame::init())
        return 0;
    mm_prtinv form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
