#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/OptionBoxes.h"
#include "docprint/common/PrintDispatch.h"
#include "docprint/common/PrintFrame.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The sales order and picking sheet print window: the printer, the range of order numbers,
// sales order pages or picking sheets, and whether the program ends after a Print.
class mm_prtinv : public QWidget {
    Q_OBJECT

public:
    static constexpr char kProgram[] = "sopickprint";

    explicit mm_prtinv(QWidget* parent = nullptr);
    ~mm_prtinv() override;

    // The start-up after the report base's check: the session, the database (the one given, or
    // veskacc.ini's), the company header, the server agent flag, the window centred, printers
    // and the stored choices. False when the database cannot be opened (its message shown).
    bool Form_Load(std::unique_ptr<DirectTable> database = nullptr);

    PrintFrame& frame() { return *m_frame; }
    printframe::LayoutRegistry& layouts() { return m_layouts; }
    // True when the sales order defaults say that the server agent runs.
    bool serverAgent() const { return m_serverAgent; }
    // The preview flag of the run going on (or the last one).
    bool isPrintPreview() const { return m_isPrintPreview; }

public slots:
    void btnprint_Click(int index);
    void btnSetup_Click();
    void Option2_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void readSoDefault();
    void registerLayouts();
    PrintWindow printWindow() const;

    std::unique_ptr<PrintFrame> m_frame;
    printframe::LayoutRegistry m_layouts;
    printframe::DispatchTable m_dispatch;
    OptionBoxes m_options{QStringLiteral("PICKINGSHEET")};
    bool m_serverAgent = false;
    bool m_isPrintPreview = false;
    FormPreview m_preview;

    QComboBox* cmb_printers;
    QRadioButton* Option1_1;
    QRadioButton* Option2[2];
    QLineEdit* txtfrom[2];
    QCheckBox* Check3;
};
