#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/PrintDispatch.h"
#include "docprint/common/PrintFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace page {
class PrintSink;
}

// The purchase invoice print window: the printer, the receipts (all new ones or a range of
// numbers), the received-quantity option, the copies, the style setup, and Print and Print
// Preview in the stored style. Print ends the program, and so does closing the preview of a
// grouped style.
class mm_prtpoInv : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "poinvprint";

    explicit mm_prtpoInv(QWidget* parent = nullptr);
    ~mm_prtpoInv() override;

    // The start-up after the report base's check: the session, the database (the one given, or
    // veskacc.ini's), the company header, the window centred, the printers, the style code and
    // the received-quantity option. False when the database cannot be opened (its message
    // shown, Running cleared): the program ends.
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    printframe::LayoutRegistry& layouts() { return m_layouts; }
    PrintWindow printWindow() const;
    // The code Print draws: read at start, replaced by each Print Preview.
    QString styleCode() const { return m_styleCode; }
    // Where the layouts print; null: the system's printers. Tests record the jobs.
    void setPrintSink(page::PrintSink* sink) { m_sink = sink; }
    void setPreview(PreviewPresenter* preview) { m_previewPresenter = preview; }

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    void btnSetup_Click();
    void Option1_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void run(printframe::Run run);

    std::unique_ptr<PrintFrame> m_frame;
    printframe::LayoutRegistry m_layouts;
    printframe::DispatchTable m_dispatch;
    FormPreview m_formPreview;
    PreviewPresenter* m_previewPresenter = &m_formPreview;
    page::PrintSink* m_sink = nullptr;
    QString m_styleCode;
    bool m_closeAfterRun = false;
    bool m_closed = false;

    QComboBox* cmb_printers;
    QRadioButton* Option1[2];
    QLabel* Label1[2];
    QLineEdit* txtfrom[2];
    QCheckBox* Check2;
    QLineEdit* noOfCopy;
};
