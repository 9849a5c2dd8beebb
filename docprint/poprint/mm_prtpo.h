#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/PrintDispatch.h"
#include "docprint/common/PrintFrame.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

// The purchase order print window: the printer, the range of order numbers, the copies, the
// style setup, and Print and Print Preview in the stored style. A print run ends the program.
class mm_prtpo : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "poprint";

    explicit mm_prtpo(QWidget* parent = nullptr);
    ~mm_prtpo() override;

    // The start-up after the report base's check: the session, the database (the one given, or
    // veskacc.ini's), the company header, the window centred, printers, copies and the price
    // box of GRPBYDESC. False when the database cannot be opened (its message shown, Running
    // cleared): the program ends.
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    printframe::LayoutRegistry& layouts() { return m_layouts; }
    PrintWindow printWindow() const;
    // Where the layouts print; null: the system's printers. Tests record the jobs.
    void setPrintSink(page::PrintSink* sink) { m_sink = sink; }
    void setPreview(PreviewPresenter* preview) { m_previewPresenter = preview; }

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    void btnSetup_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The stored style, "REGPO" written when there is none.
    QString styleCode();
    void run(printframe::Run run);

    std::unique_ptr<PrintFrame> m_frame;
    printframe::LayoutRegistry m_layouts;
    printframe::DispatchTable m_dispatch;
    FormPreview m_formPreview;
    PreviewPresenter* m_previewPresenter = &m_formPreview;
    page::PrintSink* m_sink = nullptr;
    bool m_printed = false;
    bool m_closed = false;

    QComboBox* cmb_printers;
    QLineEdit* txtfrom[2];
    QLineEdit* noOfCopy;
    QCheckBox* Check1;
    QCheckBox* Check3;
};
