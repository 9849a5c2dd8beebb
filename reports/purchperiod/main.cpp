// purchperiod: the purchases of items or vendors by period, as a cross-tab.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/purchperiod/po_pivot.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    po_pivot form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
