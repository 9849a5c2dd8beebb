// vendlabel: vendor mailing labels.
#include <QApplication>

#include "common/report/ReportProgram.h"
#include "reports/vendlabel/vndlabel.h"
#include "ui/WindowPlacement.h"

// Shows the label form even without a database, passing Form_Load a null pointer then; a failed
// init ends the program with code 0 before a form exists.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    WindowPlacement::keepWindowsOnScreen();
    if (!report::ReportProgram::init())
        return 0;
    vndlabel form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    return app.exec();
}
