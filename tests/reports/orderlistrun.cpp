// An open order list program as its main() builds it, which then presses Print at once and says
// "printed" on its output afterwards, so that a test sees whether the program ends after the
// list. The kind is the program's own file name. Installed nowhere.
#include <QApplication>
#include <QFileInfo>
#include <QTimer>
#include <cstdio>

#include "common/preview/fVantorPrint.h"
#include "common/report/ReportProgram.h"
#include "reports/common/OrderList/mm_print.h"
#include "ui/page/PageWriter.h"
#include "ui/page/PrintSink.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (!report::ReportProgram::init())
        return 0;
    const bool purchases =
        QFileInfo(QCoreApplication::applicationFilePath()).fileName() == QStringLiteral("openpo");
    mm_print form(purchases ? orderlist::OrderListKind::purchases()
                            : orderlist::OrderListKind::sales());
    report::ReportProgram program(&form);
    form.Form_Load(program.hasDatabase() ? &program.database() : nullptr);
    form.show();
    // The printed document goes nowhere: the machine of a test has no printer.
    page::RecordingPrintSink sink;
    QTimer::singleShot(0, &form, [&form, &sink] {
        fVantorPrint::instance().vsPrinter().setPrintSink(&sink);
        form.btnprint_Click();
        std::fputs(sink.jobs().empty() ? "nothing\n" : "printed\n", stdout);
        std::fflush(stdout);
    });
    return app.exec();
}
