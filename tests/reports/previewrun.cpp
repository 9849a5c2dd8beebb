// The delivery report's program as its main() builds it, which then presses Preview at once and
// says "preview" on its output when the spread preview shows, so that a test can end it while
// the preview is open. Installed nowhere.
#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "common/report/ReportProgram.h"
#include "reports/deliveryrpt/so_prtShipsheet.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!report::ReportProgram::init())
        return 0;
    so_prtShipsheet form;
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    QTimer::singleShot(0, &form, [&form] {
        form.btnPrint_Click(1);
        if (form.report().previewWindow() && form.report().previewWindow()->isVisible()) {
            std::fputs("preview\n", stdout);
            std::fflush(stdout);
        }
    });
    return app.exec();
}
