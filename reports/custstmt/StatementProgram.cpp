#include "reports/custstmt/StatementProgram.h"

#include <QApplication>
#include <QTimer>

#include "common/report/ReportProgram.h"
#include "reports/custstmt/ar_stment.h"

namespace custstmt {

int runProgram(const std::function<void(ar_stment&)>& shown) {
    if (!report::ReportProgram::init())
        return 0;
    ar_stment form;
    report::ReportProgram program(&form);
    // Nothing to print without the company database: the failure has been shown; the form's
    // session empties the Running key as the form goes.
    if (!program.hasDatabase())
        return 1;
    form.Form_Load(&program.database());
    form.show();
    if (shown)
        QTimer::singleShot(0, &form, [&form, &shown] { shown(form); });
    return QApplication::exec();
}

}  // namespace custstmt
