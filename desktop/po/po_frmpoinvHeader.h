#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace purchase {

// What the receiving dialog hands the receipt form: the case chosen (0 to 4: invoice and
// items, invoice only, items for an entered invoice, items only, invoice for received items)
// and the boxes of that case.
struct ReceivingChoice {
    int option = -1;
    QString orderNo;       // cases 0, 1 and 3; may be empty (no order)
    QString invoiceNo;     // cases 0, 1 and 4
    QString receiptNo;     // cases 2 and 4: the receipt ticked in the list
    QString dateReceived;  // case 2
    QString invoiceDate;   // case 4
};

}  // namespace purchase

// The receiving dialog of the receipt form: which of the five cases a new receipt is, with the
// purchase order, invoice number and dates the case needs, checked before OK.
class po_frmpoinvHeader : public QDialog {
    Q_OBJECT

public:
    explicit po_frmpoinvHeader(QWidget* parent = nullptr);

    bool dialogOK() const { return m_dialogOK; }
    const purchase::ReceivingChoice& choice() const { return m_choice; }
    int option() const { return m_option; }

public slots:
    void Option1_Click(int index);
    void btnSelectPurchaseOrder_Click();
    void btnOK_Click();
    void btnCancel_Click();

private:
    bool checkHeaderInput();
    bool orderRefused(QLineEdit* box);
    void fillReceipts(int status);
    QLineEdit* orderBox() const;

    int m_option = 0;
    bool m_dialogOK = false;
    purchase::ReceivingChoice m_choice;
    QRadioButton* Option1[5];
    QLabel* Label1[8];
    QLineEdit *txtPoNo1, *txtPoNo2, *txtPoNo3, *txtInvoiceNo1, *txtInvoiceNo2, *txtInvoiceNo3,
        *txtDateReceived, *TxtInvDate, *txtTransnum;
    QPushButton *btnSelectPurchaseOrder, *btnOK, *btnCancel;
    QTableWidget* fGrid;
    QLabel* infoPanel;
};
