#pragma once

#include "desktop/MasterForm.h"

class CustomerFields;
class QComboBox;
class QRadioButton;
class QTabWidget;
namespace grid {
class SpreadGrid;
}

// The customer status inquiry: one customer read-only, with the account summary and aging,
// the transaction history by number or by date and the sales orders of a year. The entry
// forms open it with F4 for their customer (setCustomerNo); inside it any other customer can
// be picked. It writes nothing.
class ar_frmcustInquiry : public MasterForm {
    Q_OBJECT

public:
    explicit ar_frmcustInquiry(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

    QString givenCustomerNo() const { return m_given; }
    int year() const;

public slots:
    void setCustomerNo(const QString& number);
    void showscreen(const QString& number) override;
    void showAccountSummary(const QString& number);
    void showOrdersOfYear(const QString& number);
    void showTransByNumber(const QString& number);
    void showTransByDate(const QString& number);
    void bkTab_Click(int index);
    void Option1_Click(int index);
    void btnLeft_Click();
    void btnRight_Click();
    void btnMemo_Click();
    void btnbrowseUid_Click(int index);
    void btnSelectCustomer_Click();
    // The form became active: the given customer is shown again.
    void inquiryActivate();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset&) override {}
    QString postRecord(QString&, int, const Recordset&) override { return QString(); }
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralTab(QWidget* page);
    void buildHistoryTab(QWidget* page);
    void buildOrdersTab(QWidget* page);
    void headerLoad(const QString& number);
    void nameLeft();
    void setYear(int year);

    QString m_given;
    QString m_defByNumber, m_defByName;
    QTabWidget* bkTab;
    QLineEdit* txtUname;
    CustomerFields* m_customer;
    QPushButton *btnbrowseUid[2], *btnSelectCustomer, *btnMemo;
    // General tab
    QList<QLineEdit*> m_generalBoxes;  // every box clearscreen empties
    QLineEdit *txtCreditLimit, *txtCreditAvailable, *txtOpenCredit, *txtPostDateCheck,
        *txtOpenOrderNum, *txtOpenOrderAmt, *txtLastPaymentDate, *txtLastPaymentAmt,
        *txtLastOrderDate, *txtLastOrderAmt, *txtLastInvoiceDate, *txtLastInvoiceAmt, *txtComment;
    QLabel* lblTermsName;
    QLabel* creditRemainLabel;
    QLabel* lblbal[6];
    QComboBox *cmbShipTo, *cmbCreditHold, *cmbInvoiceFormat;
    // History tab
    QRadioButton* Option1[2];
    grid::SpreadGrid *fGrid, *fgrid2;
    QLabel* lbbal[15] = {};
    // Orders tab
    grid::SpreadGrid* fgridSo;
    QLabel* lblYear;
    QPushButton *btnLeft, *btnRight;
};
