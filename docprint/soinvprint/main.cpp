// soinvprint: prints and previews sales invoices and packing lists in the workstation's style.
#include <QApplication>

#include "base/ProgramStart.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "docprint/soinvprint/mm_prtsoinv.h"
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
    if (!PrintFrame::init())
        return 0;
    // The lookups of this program: numbered titles, its own message title, no list print.
    lookup::LookupProgram lookups;
    lookups.kind = lookup::LookupProgram::Kind::InvoicePrint;
    lookups.messageTitle = Module1::messageTitle();
    lookups.printList = false;
    lookup::mm_lookup::setProgram(lookups);
    mm_prtsoinv form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
