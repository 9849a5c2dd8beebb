#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/PrintFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QWidget;

// The receivables invoice print window: the printer, the range of document numbers or the list
// of them ("Only in this List"), and Print and Print Preview. Every Print ends the program; after
// a preview the window stays.
class mm_prtarinv : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "arinvprint";

    explicit mm_prtarinv(QWidget* parent = nullptr);
    ~mm_prtarinv() override;

    // The start-up after the report base's check: the session, the database (the one given, or
    // veskacc.ini's), the company header, the window centred and the printers. False when the
    // database cannot be opened (its message shown, Running cleared): the program ends.
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    PrintWindow printWindow() const;
    void setPrintSink(page::PrintSink* sink) { m_sink = sink; }
    void setPreview(PreviewPresenter* preview) { m_previewPresenter = preview; }

    // The two routines of Print and Print Preview.
    void printArInvoiceRange(bool preview);
    void printArInvoiceList(bool preview);

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    void Option1_Click(int index);
    void Command1_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    LayoutContext context();

    std::unique_ptr<PrintFrame> m_frame;
    FormPreview m_formPreview;
    PreviewPresenter* m_previewPresenter = &m_formPreview;
    page::PrintSink* m_sink = nullptr;
    bool m_closed = false;

    QComboBox* cmb_printers;
    QRadioButton* Option1[2];
    QLabel* Label1[2];
    QLineEdit* txtfrom[2];
    QWidget* Frame2;
    QListWidget* List1;
    QCheckBox* Check1[2];
};
