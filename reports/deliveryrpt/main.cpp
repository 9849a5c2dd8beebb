// deliveryrpt: the delivery and parcel carrier lists of a period's invoices.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    so_prtShipsheet form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
