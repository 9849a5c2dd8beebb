#pragma once

#include <QWidget>
#include <memory>

#include "docprint/common/LayoutContext.h"
#include "docprint/common/PrintDispatch.h"
#include "docprint/common/StyleSetupDialog.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace page {
class PrintSink;
}

// The remote order program's print form: printer, document kind, the two page titles and the
// order range, with Print_So, which the queued order posting calls once per copy of a posted
// order. The layouts are the sales order print program's, on this program's own database; the
// style is AUTOPICKINGSHEET Format of veskacc.ini, read at every print.
namespace handorder {

class mm_prtinv : public QWidget {
    Q_OBJECT

public:
    mm_prtinv(QString configPath, QWidget* owner = nullptr);
    ~mm_prtinv() override;

    // The form's load on the database given: company heading, printers, the stored choices
    // (their defaults written when empty). Failures after the database is open are passed over.
    void Form_Load(std::unique_ptr<DirectTable> database);

    // Prints (iPreview false) or previews the orders from argFrom to argTo; both empty: the
    // From and To boxes, written back into the arguments.
    void Print_So(bool iPreview, QString& argFrom, QString& argTo);
    // The posting's range: both boxes take the number.
    void setRange(const QString& number);

    printframe::LayoutRegistry& layouts() { return m_layouts; }
    // Where print runs go; null: the system's printers.
    void setPrintSink(page::PrintSink* sink) { m_sink = sink; }
    bool isPrintPreview() const { return m_isPrintPreview; }

public slots:
    void btnprint_Click(int index);
    void btnSetup_Click();
    void Option2_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void registerLayouts();
    void dispatch(bool preview, const QString& from, const QString& to);
    LayoutContext context() const;

    QString m_configPath;
    std::unique_ptr<DirectTable> m_db;
    CompanyHeader m_company;
    printframe::LayoutRegistry m_layouts;
    printframe::DispatchTable m_dispatch;
    page::PrintSink* m_sink = nullptr;
    mutable FormPreview m_preview;
    bool m_isPrintPreview = false;
    bool m_serverAgent = false;
    // The range of the run going on, handed to the layouts.
    QString m_runFrom;
    QString m_runTo;

    QComboBox* cmb_printers;
    QRadioButton* Option1[2];
    QRadioButton* Option2[2];
    QRadioButton* Option3[3];
    QLineEdit* txtfrom[2];
    QLineEdit* txtHeader;
    QLineEdit* txtOrderHeader;
    QCheckBox* Check3;
};

// The style chooser mm_PickSheetStyleSetup of this program: the print program's styles but the
// matrix one, kept under AUTOPICKINGSHEET Format.
StyleSetupDialog::Config autoPickSheetStyleSetup();

}  // namespace handorder
