// poinvprint: prints and previews purchase invoices (receipts) in the workstation's style.
#include <QApplication>

#include "base/ProgramStart.h"
#include "docprint/poinvprint/mm_prtpoInv.h"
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
    mm_prtpoInv form;
    if (!form.Form_Load())
        return 1;
    form.show();
    return app.exec();
}
