// dmprint: prints or previews one purchase debit memo with the shipping details typed for it.
#include <QApplication>

#include "docprint/dmprint/mm_PrtPoDm.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!PrintFrame::init())
        return 0;
    mm_PrtPoDm form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
