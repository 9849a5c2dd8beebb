// aphistory: the payables invoices of each vendor in a period.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/aphistory/ap_rptap1.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    ap_rptap1 form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
