#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/PrintFrame.h"

class DateMaskEdit;
class QComboBox;
class QLineEdit;
class QPushButton;

// The debit memo print window: the printer, the memo number handed by the desktop, the shipping
// details typed for this print (title, the party for whose account and risk the goods go, the
// sailing date with its calendar), and Print and Preview. Every press of either ends the
// program.
class mm_PrtPoDm : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "dmprint";

    explicit mm_PrtPoDm(QWidget* parent = nullptr);
    ~mm_PrtPoDm() override;

    // The start-up after the report base's check: the session (the handed number into the
    // number box), the database (the one given, or veskacc.ini's), the company header, the
    // window centred and the printers. False when the database cannot be opened (its message
    // shown, Running cleared): the program ends.
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    void setPrintSink(page::PrintSink* sink) { m_sink = sink; }
    void setPreview(PreviewPresenter* preview) { m_previewPresenter = preview; }

    // An empty or valid sailing date and a poinv row of the number; else its message, the
    // focus on the box concerned.
    bool checkDebitMemoInput();
    void printDebitMemo(bool preview);

public slots:
    // 0 "&Print", 1 "&Preview".
    void BtnPrint_Click(int index);
    void btncal_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<PrintFrame> m_frame;
    FormPreview m_formPreview;
    PreviewPresenter* m_previewPresenter = &m_formPreview;
    page::PrintSink* m_sink = nullptr;
    bool m_closed = false;

    QComboBox* cmb_printers;
    QLineEdit* tbox[6];
    DateMaskEdit* meperiod;
    QPushButton* btncal;
};
