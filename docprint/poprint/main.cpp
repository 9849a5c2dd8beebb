// poprint: prints and previews purchase orders in the workstation's style.
#include <QApplication>

#include "docprint/poprint/mm_prtpo.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!PrintFrame::init())
        return 0;
    mm_prtpo form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
