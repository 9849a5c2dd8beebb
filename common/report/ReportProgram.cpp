#include "common/report/ReportProgram.h"

#include <QWidget>

#include "base/DbError.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/lookup/mm_lookup.h"
#include "common/spread/fspread.h"
#include "ui/ArrivalClicks.h"
#include "ui/Dialogs.h"
#include "ui/WindowSurface.h"

namespace report {

bool ReportProgram::init(const QString& programFile) {
    gProgramFile = programFile.isEmpty() ? ownProgramFile() : programFile;
    Module1::setMessageTitle(QString::fromLatin1(Module1::kReportTitle));
    return initReportProgram();
}

ReportProgram::ReportProgram(QWidget* mainForm)
    : m_form(mainForm), m_session(new ReportSession(mainForm)) {
    // Larger than its screen, the form scrolls to its controls, as the desktop's screens do;
    // its controls go onto the surface once the form has laid itself out, as it is shown.
    WindowSurface::installAtFirstShow(mainForm);
    // Shown or brought forward under the pointer by the desktop's click, the form does not take
    // the rest of that click (the double-click's second press on its printer list).
    ArrivalClicks::guard(mainForm);
    lookup::LookupProgram program;
    program.kind = lookup::LookupProgram::Kind::Report;
    program.messageTitle = QString::fromLatin1(Module1::kReportTitle);
    program.printList = false;
    lookup::mm_lookup::setProgram(program);
    fspread::programStyle().desktop = false;
    try {
        m_db = DirectTable::openFromConfig(gConfigPath);
        m_db->connection().ensureOpen();
    } catch (const std::exception& e) {
        m_db.reset();
        m_openError = QString::fromStdString(e.what());
        showStartupError(e);
    }
}

ReportProgram::~ReportProgram() = default;

DirectTable& ReportProgram::database() {
    if (!m_db)
        throw DbError(
            DbError::Kind::CannotOpen, 3024,
            m_openError.isEmpty() ? QStringLiteral("The database is not open.") : m_openError);
    return *m_db;
}

void ReportProgram::showStartupError(const std::exception& e) {
    Dialogs::message(QString::fromStdString(e.what()), Module1::programTitle(), MsgIcon::None);
}

ReportOptions ReportProgram::options() {
    return ReportOptions::read(gConfigPath);
}

}  // namespace report
