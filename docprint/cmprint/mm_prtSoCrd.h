#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/PrintDispatch.h"
#include "docprint/common/PrintFrame.h"

class QComboBox;
class QLineEdit;

// The credit memo print window: the printer, the range of memo numbers, and Print and Print
// Preview in the workstation's credit memo style, read once at start-up. A print run that went
// to its end ends the program; after a preview the window stays.
class mm_prtSoCrd : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "cmprint";

    explicit mm_prtSoCrd(QWidget* parent = nullptr);
    ~mm_prtSoCrd() override;

    // The start-up after the report base's check: the session, the database (the one given, or
    // veskacc.ini's), the company header, the window centred, the printers and the style. False
    // when the database cannot be opened (its message shown, Running cleared): the program ends.
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    printframe::LayoutRegistry& layouts() { return m_layouts; }
    PrintWindow printWindow() const;
    QString styleCode() const { return m_strCmFormat; }
    void setPrintSink(page::PrintSink* sink) { m_sink = sink; }
    void setPreview(PreviewPresenter* preview) { m_previewPresenter = preview; }

public slots:
    // 0 "&Print", 1 "Print Pre&view".
    void btnPrint_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    LayoutContext context();

    std::unique_ptr<PrintFrame> m_frame;
    printframe::LayoutRegistry m_layouts;
    printframe::DispatchTable m_dispatch;
    FormPreview m_formPreview;
    PreviewPresenter* m_previewPresenter = &m_formPreview;
    page::PrintSink* m_sink = nullptr;
    QString m_strCmFormat;
    bool m_printed = false;
    bool m_closed = false;

    QComboBox* cmb_printers;
    QLineEdit* txtfrom[2];
};
