// salesperiod: the sales of items, customers or salespersons by period, as a cross-tab.
#include <QApplication>

#include "base/ProgramStart.h"
#include "common/report/ReportProgram.h"
#include "reports/salesperiod/so_pivot.h"
#include "ui/Dialogs.h"
#include "ui/StartWait.h"
#include "ui/WindowPlacement.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never a mix of old and new files of the program folder (base/ProgramStart.h).
    const ProgramUpdateJournal::Recovery start = ProgramStart::begin(argv, StartWait::show);
    if (!start.ok)
        return Dialogs::refuseStart(start.message);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    so_pivot form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
