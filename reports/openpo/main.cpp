// openpo: the open purchase order list, as pages.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/common/OrderList/mm_print.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    mm_print form(orderlist::OrderListKind::purchases());
    report::ReportProgram program(&form);
    // init() has succeeded by now, but a database may still be lacking; the form then receives a
    // null pointer and is shown all the same.
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
