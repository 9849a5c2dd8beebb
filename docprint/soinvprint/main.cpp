// soinvprint: prints and previews sales invoices and packing lists in the workstation's style.
#include <QApplication>

#include "docprint/soinvprint/mm_prtsoinv.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!PrintFrame::init())
        return 0;
    mm_prtsoinv form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
