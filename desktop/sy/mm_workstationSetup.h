#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

// This workstation's options in veskacc.ini: printers, copies, print styles, the dun message and
// default remark, the automatic searches and popups of the entry forms and the report font. A
// save writes the file, sets the program-wide values at once and closes the form.
class mm_workstationSetup : public QWidget {
    Q_OBJECT

public:
    explicit mm_workstationSetup(QWidget* parent = nullptr);

public slots:
    void btnSave_Click();
    void btnCancel_Click();
    void btnRemark_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneral(QWidget* page);
    void buildSearch(QWidget* page);
    void buildPopup(QWidget* page);
    void buildReport(QWidget* page);
    QCheckBox* flagBox(const QString& control, const QString& caption, QWidget* page);
    QComboBox* listBox(const QString& control, QWidget* page);
    void load();
    void showMultiInvoice();

    QTabWidget* bkTab;
    QComboBox* cmb_printers[2];
    QLineEdit* txtDunMessage;
    QLineEdit* txtDefaultRemark[3];
    QLineEdit* txtOverDue;
    QRadioButton* OptInvtype[3];
    QCheckBox *ckCustomerStatusInquiry, *ckCustomerStatusInquiryCM, *ckMultiInvoice,
        *ckItemGroupSort, *ckOverDue;
    QLabel* lblInvStyle1;
    QPushButton *btnSave, *btnCancel, *btnRemark;
};
