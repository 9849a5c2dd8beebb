/*
 * Ties a print window to its report session and keeps the database and company header that layout
 * runs are given. init comes before the window, then the frame is built around it, then the
 * database is opened. context dereferences that database, so it needs an opening that succeeded.
 * Config paths, the printer list and start-up messages come from the report base.
 */
#include "docprint/common/PrintFrame.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QWidget>

#include "common/DirectTable.h"
#include "common/Module1.h"
#include "common/ReportBase.h"
#include "common/ReportHandOff.h"
#include "common/report/PrinterList.h"
#include "common/report/ReportProgram.h"

bool PrintFrame::init(const QString& programFile) {
    return report::ReportProgram::init(programFile);
}

PrintFrame::PrintFrame(QWidget* printWindow) : m_session(new report::ReportSession(printWindow)) {}

PrintFrame::~PrintFrame() = default;

void PrintFrame::openDatabase(std::unique_ptr<DirectTable> given) {
    std::unique_ptr<DirectTable> db =
        given ? std::move(given) : DirectTable::openFromConfig(configPath());
    // Opened before it is stored: when this throws, m_db keeps what it held and hasDatabase does
    // not report a database that failed to open.
    db->connection().ensureOpen();
    m_db = std::move(db);
    try {
        m_company = CompanyHeader::read(*m_db);
    } catch (const std::exception&) {
        m_company = {};  // an unreadable header prints empty
    }
}

bool PrintFrame::openDatabaseOrEnd(std::unique_ptr<DirectTable> given) {
    try {
        openDatabase(std::move(given));
    } catch (const std::exception& e) {
        showStartupError(e);
        unload();
        return false;
    }
    return true;
}

LayoutContext PrintFrame::context(const PrintWindow& window, page::PrintSink* sink,
                                  PreviewPresenter& preview) {
    return LayoutContext{window, m_company, *m_db, configPath(), sink, preview, {}};
}

QString PrintFrame::configPath() {
    return report::gConfigPath;
}

QString PrintFrame::rptIniPath() {
    return report::gRptIniPath;
}

void PrintFrame::setRangeBoxes(QLineEdit* from, QLineEdit* to) {
    Module1::keepTextCase(from, 1);
    Module1::keepTextCase(to, 1);
    m_session->setRangeBoxes(from, to);
}

void PrintFrame::fillPrinters(QComboBox* list, const QString& savedName) {
    report::fillPrinterList(list, savedName);
}

void PrintFrame::showRangeBoxes(bool range, QWidget* fromLabel, QLineEdit* from, QWidget* toLabel,
                                QLineEdit* to) {
    fromLabel->setVisible(range);
    from->setVisible(range);
    toLabel->setVisible(range);
    to->setVisible(range);
    // Leaving the range choice returns here with the typed texts still in the hidden boxes; they
    // are cleared only when a range is chosen again.
    if (!range)
        return;
    from->clear();
    to->clear();
    from->setFocus();
}

void PrintFrame::closeOrMinimise(QWidget* printWindow, bool close) {
    // Events still waiting are handled first, while the window is neither closed nor minimised.
    QCoreApplication::processEvents();
    if (close)
        printWindow->close();
    else
        printWindow->showMinimized();
}

void PrintFrame::unload() {
    m_session->unload();
}

void PrintFrame::showStartupError(const std::exception& e) {
    report::ReportProgram::showStartupError(e);
}
