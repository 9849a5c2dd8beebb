// invrpt: the inventory report, current or as of a past date.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/invrpt/inv_rptinvit.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    inv_rptinvit form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
