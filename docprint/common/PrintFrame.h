#pragma once

#include <QString>
#include <memory>

#include "common/DirectTable.h"
#include "docprint/common/LayoutContext.h"

class QComboBox;
class QLineEdit;
class QWidget;

namespace report {
class ReportSession;
}

// The frame of a document print program around its print window, on the report base: the
// start-up check, the hand-off session (Running, the 100 ms poll, restore, end), the company
// database kept open for the program's life with the company header read from it, the range
// boxes wired to the handed number, the printer list, and what the window does after a Print.
class PrintFrame {
public:
    // Sets the program's file name and runs the start-up check (hand-off file, a copy still
    // running, the user's right); false: the program ends at once, without a window.
    static bool init(const QString& programFile = {});

    // The session of the print window: Running written, the poll on.
    explicit PrintFrame(QWidget* printWindow);
    ~PrintFrame();
    PrintFrame(const PrintFrame&) = delete;
    PrintFrame& operator=(const PrintFrame&) = delete;

    // The company database: the one given, or the one veskacc.ini names (the file, or the server
    // database when DBType is "1"); throws DbError when it cannot be opened. Then the company
    // header from the first companyinfo row (empty texts when there is none or it fails).
    void openDatabase(std::unique_ptr<DirectTable> given = nullptr);
    // The start-up's opening of the database: on a failure its message is shown and the
    // session ended; false: the program ends.
    bool openDatabaseOrEnd(std::unique_ptr<DirectTable> given);
    bool hasDatabase() const { return bool(m_db); }
    DirectTable& database() { return *m_db; }
    const CompanyHeader& company() const { return m_company; }

    // The context of a layout run from the window's choices, on the frame's database and
    // company, with veskacc.ini.
    LayoutContext context(const PrintWindow& window, page::PrintSink* sink,
                          PreviewPresenter& preview);

    report::ReportSession& session() { return *m_session; }
    // veskacc.ini, veskRpt.ini.
    static QString configPath();
    static QString rptIniPath();

    // The From and To boxes: upper case while typed, filled by the handed number of the
    // program's print kind.
    void setRangeBoxes(QLineEdit* from, QLineEdit* to);
    // The range choice of the window's option buttons: the boxes and their labels shown for a
    // range only; a range starts empty, with the cursor in From.
    static void showRangeBoxes(bool range, QWidget* fromLabel, QLineEdit* from, QWidget* toLabel,
                               QLineEdit* to);

    // The printers in the system's order, the saved name chosen when it is listed, else the
    // first; choosing makes it the preview's printer.
    static void fillPrinters(QComboBox* list, const QString& savedName);

    // After a Print: the window closes (options saved, the program ends) or is minimised.
    static void closeOrMinimise(QWidget* printWindow, bool close);

    // The window's close: Running emptied, the data object released (once).
    void unload();

    // A failure that ends the start-up: its description in a box titled as the program's.
    static void showStartupError(const std::exception& e);

private:
    report::ReportSession* m_session;
    std::unique_ptr<DirectTable> m_db;
    CompanyHeader m_company;
};
