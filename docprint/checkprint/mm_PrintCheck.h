#pragma once

#include <QWidget>
#include <memory>

#include "docprint/checkprint/CheckLayout.h"
#include "docprint/common/PrintFrame.h"

class QComboBox;
class QLineEdit;

namespace page {
class PrintSink;
}

// The check print program's window: the printer, the pay register number handed by the
// desktop (read-only), and the command that draws that payment's check on the check form and
// shows it. A printed check ends the program: the window closes, emptying its Running key and
// the handed number.
class mm_PrintCheck : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "checkprint";
    static constexpr char kSection[] = "CheckPrint";

    explicit mm_PrintCheck(QWidget* parent = nullptr);
    ~mm_PrintCheck() override;

    // The start-up after the report base's check: the session (Running written, the poll on),
    // the database (the one given, or veskacc.ini's), the window centred, the printers and the
    // handed number. False when the database cannot be opened (its message shown, Running
    // emptied): the program ends.
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    // Where the check prints; null: the system's printers. Tests record the jobs.
    void setPrintSink(page::PrintSink* sink) { m_sink = sink; }
    // What the last print command drew.
    std::optional<checkprint::CheckOutcome> lastOutcome() const { return m_outcome; }

public slots:
    void btnprint_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private slots:
    void checkPrinted();

private:
    std::unique_ptr<PrintFrame> m_frame;
    page::PrintSink* m_sink = nullptr;
    std::optional<checkprint::CheckOutcome> m_outcome;
    bool m_printed = false;
    bool m_closed = false;

    QComboBox* cmb_printers;
    QLineEdit* Text1;
};
