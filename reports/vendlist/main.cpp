// vendlist: the vendor list.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/vendlist/prtvend.h"
#include "ui/WindowPlacement.h"

// The form is declared before the ReportProgram that takes its address, so it outlives it; without
// a database Form_Load receives null.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    prtvend form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
