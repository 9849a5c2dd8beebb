// araged, and araged15 built with ARAGED_SIX_COLUMNS: the receivables aging report.
#include <QApplication>

#include "base/ProgramStart.h"
#include "common/lookup/mm_lookup.h"
#include "common/report/ReportProgram.h"
#include "reports/araged/ar_rptarage.h"
#include "ui/Dialogs.h"
#include "ui/StartWait.h"
#include "ui/WindowPlacement.h"

#ifndef ARAGED_SIX_COLUMNS
#define ARAGED_SIX_COLUMNS 0
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // Never a mix of old and new files of the program folder (base/ProgramStart.h).
    const ProgramUpdateJournal::Recovery start = ProgramStart::begin(argv, StartWait::show);
    if (!start.ok)
        return Dialogs::refuseStart(start.message);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    ar_rptarage form(ARAGED_SIX_COLUMNS != 0);
    report::ReportProgram program(&form);
    lookup::LookupProgram lookupProgram = lookup::mm_lookup::program();
    lookupProgram.kind = lookup::LookupProgram::Kind::AgingReport;
    lookup::mm_lookup::setProgram(lookupProgram);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
