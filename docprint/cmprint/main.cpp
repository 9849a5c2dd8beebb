// cmprint: prints and previews sales credit memos in the workstation's credit memo style.
#include <QApplication>

#include "docprint/cmprint/mm_prtSoCrd.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!PrintFrame::init())
        return 0;
    mm_prtSoCrd form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
