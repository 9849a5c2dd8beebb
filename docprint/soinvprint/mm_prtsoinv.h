#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/OptionBoxes.h"
#include "docprint/common/PrintDispatch.h"
#include "docprint/common/PrintFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The sales invoice print window: the invoices (all not yet printed, or a range), the printer
// or the port of the text style, copies, invoice and packing list pages, the option boxes of the
// style, and Print, Print Preview, the style setup and the text export.
namespace rawprint {
class Sink;
}

class mm_prtsoinv : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "soinvprint";

    explicit mm_prtsoinv(QWidget* parent = nullptr);
    ~mm_prtsoinv() override;

    // The start-up after the report base's check: the session, the database (the one given, or
    // veskacc.ini's), the company header, the window centred, printers, copies, options and the
    // style's controls. False when the database cannot be opened (its message shown): the
    // program ends.
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    // The layouts by name; tests put recording ones in.
    printframe::LayoutRegistry& layouts() { return m_layouts; }
    // What a layout reads of the window now.
    PrintWindow printWindow() const;

    // The controls each style shows (and the port default of the text style).
    void showStyleOptions();
    // Where the export writes (the program's folder when empty) and the text printers' sink
    // (the system's when null), for tests.
    void setExportFolder(const QString& folder) { m_exportFolder = folder; }
    void setRawSink(rawprint::Sink* sink) { m_rawSink = sink; }

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    void btnSetup_Click();
    void btnEmail_Click();
    void Option1_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void run(printframe::Run run);
    QString styleCode();
    void registerLayouts();

    std::unique_ptr<PrintFrame> m_frame;
    printframe::LayoutRegistry m_layouts;
    printframe::DispatchTable m_dispatch;
    OptionBoxes m_options{QStringLiteral("InvoicePrint")};
    FormPreview m_preview;
    QString m_exportFolder;
    rawprint::Sink* m_rawSink = nullptr;

    QComboBox* cmb_printers;
    QLineEdit* txtPortName;
    QRadioButton* Option1[2];
    QLabel* Label1[3];
    QLineEdit* txtfrom[2];
    QCheckBox* Check2;
    QCheckBox* ckShowDcPercent;
    QCheckBox* ckShowTotalQty;
    QCheckBox* CkOverDue;
    QCheckBox* ckShowCM;
    QCheckBox* ckShowCMDet;
    QCheckBox* ckShowPayment;
    QLabel* Label3;
    QLineEdit* noOfCopy;
    QCheckBox* Check1[2];
    QCheckBox* Check3;
    QPushButton* btnSetup;
    QPushButton* btnprint;
    QPushButton* btnpreview;
    QPushButton* btnEmail;
};
