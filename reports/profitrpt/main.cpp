// profitrpt: the sales profit of a period by customer and item.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/profitrpt/so_rptprof.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    so_rptprof form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
