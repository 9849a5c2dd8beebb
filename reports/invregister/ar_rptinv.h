#pragma once

#include <QDialog>

#include "reports/invregister/RegisterByDate.h"
#include "reports/invregister/RegisterSelection.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace report {
class PeriodRange;
}

// The invoice register's form: the printer, the date and number ranges with their switches,
// the invoice type, the report type, the title, the list and grouping options, and Print and
// Print Preview of the register they name.
class ar_rptinv : public QDialog {
    Q_OBJECT

public:
    // The registers the buttons can call.
    enum class Builder {
        None,
        Register,
        RegisterByDate,
        SoRegister,
        SoRegisterByDate,
        SoRegisterByOrigHF,
        ArRegister,
        ArRegisterByDate,
    };

    explicit ar_rptinv(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list filled, both dates today.
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *m_period; }
    QCheckBox* dateSwitch() const { return ckInvDate; }
    QCheckBox* numberSwitch() const { return ckInvNo; }
    QLineEdit* numberBox(int index) const { return index == 0 ? Text3 : Text4; }
    QLineEdit* title() const { return Text2; }
    QComboBox* printers() const { return cmb_printers; }
    QRadioButton* invoiceType(int index) const { return OptInvType[index]; }
    QRadioButton* reportType(int index) const { return Option2[index]; }
    QCheckBox* shipTo() const { return Check3; }
    QCheckBox* detail() const { return ckdtail; }
    QCheckBox* groupByDate() const { return CkGrpdate; }
    QCheckBox* originalStatus() const { return CkOrgHF; }
    QCheckBox* creditMemoOnly() const { return Check1; }
    QCheckBox* debitMemoOnly() const { return Check2; }
    QGroupBox* invoiceTypeFrame() const { return Frame7; }
    QGroupBox* reportTypeFrame() const { return Frame6; }
    QPushButton* printButton(int index) const { return btnprint[index]; }
    int previewFlag() const { return gPreview; }

    // The register that the invoice type, "Group By Date" and "By Original House/Factor
    // Status" name.
    Builder builder() const;
    // The ranges as the switches and boxes stand.
    invregister::Selection selection() const;
    // The receivables register's scope by "3. Report Type".
    invregister::Scope scope() const;

    // The named register, previewed or printed; false when it was refused or failed.
    bool printRegister(Builder builder, bool preview);

public slots:
    void btnprint_Click(int index);
    void ckInvNo_Click();
    void ckInvDate_Click();
    void Check1_Click();
    void Check2_Click();
    void CkGrpdate_Click();
    void CkOrgHF_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void numberBoxLeft();
    void dateBoxLeft();

    DirectTable* m_db = nullptr;
    int gPreview = 0;
    QComboBox* cmb_printers;
    QGroupBox* Frame4;
    report::PeriodRange* m_period;
    QCheckBox* ckInvDate;
    QCheckBox* ckInvNo;
    QLineEdit* Text3;
    QLineEdit* Text4;
    QGroupBox* Frame7;
    QRadioButton* OptInvType[3];
    QGroupBox* Frame6;
    QRadioButton* Option2[3];
    QGroupBox* Frame5;
    QLineEdit* Text2;
    QCheckBox* Check3;
    QCheckBox* ckdtail;
    QCheckBox* CkGrpdate;
    QCheckBox* CkOrgHF;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QPushButton* btnprint[2];
};
