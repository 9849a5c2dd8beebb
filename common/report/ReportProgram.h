#pragma once

#include <QString>
#include <memory>

#include "common/DirectTable.h"
#include "common/report/ReportOptions.h"

class QWidget;

// The frame of a report program around its main form: the start-up check, the hand-off with
// the desktop (Running key, the 100 ms poll, restore, end), the company database that the
// builders read (the file or the server database, as DBType says), the lookup dialog and spread
// output set up for a report program, and the report options read at each press.
namespace report {

class ReportSession;

class ReportProgram {
public:
    // Sets gProgramFile and runs the start-up check (hand-off file, a second copy, the right);
    // false: the program ends at once, without a window.
    static bool init(const QString& programFile = {});

    // After init: the session of the form (Running written, poll on) and the database opened;
    // a failure to open it is shown with its description and the form opens anyway, so that
    // each later report fails with its own message.
    explicit ReportProgram(QWidget* mainForm);
    ~ReportProgram();
    ReportProgram(const ReportProgram&) = delete;
    ReportProgram& operator=(const ReportProgram&) = delete;

    // The database; throws DbError when the start-up could not open it.
    DirectTable& database();
    bool hasDatabase() const { return bool(m_db); }
    ReportSession& session() { return *m_session; }

    // A failing start-up step of the form: its description in a box (OK, the program's title).
    static void showStartupError(const std::exception& e);

    // Section Report Options of veskacc.ini, as it is now.
    static ReportOptions options();

    // While the form fills its lists.
    void setLoading(bool on) { m_loading = on; }
    bool loading() const { return m_loading; }

private:
    QWidget* m_form;
    ReportSession* m_session;
    std::unique_ptr<DirectTable> m_db;
    QString m_openError;
    bool m_loading = false;
};

}  // namespace report
