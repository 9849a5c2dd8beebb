// soopencust: the open sales orders by customer and item, as a sheet.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/soopencust/so_soStatuscust.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    so_soStatuscust form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
