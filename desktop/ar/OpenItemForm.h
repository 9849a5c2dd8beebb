#pragma once

#include "desktop/DocumentForm.h"
#include "desktop/ar/OpenItemDesign.h"

class CustomerFields;
class QFrame;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
namespace grid {
class SpreadGrid;
}

// The open-item document form of both ledgers: a header for one customer or vendor and lines
// that spread the document's amount over general-ledger accounts, on the two pages of the
// document form. The four forms (receivables debit invoices and credit memos, payables
// invoices and debit memos) are this form with their design.
class OpenItemForm : public DocumentForm {
    Q_OBJECT

public:
    explicit OpenItemForm(const openitem::Design& design, QWidget* parent = nullptr);
    ~OpenItemForm() override;

    const openitem::Design& design() const { return m_design; }

public slots:
    void btnOK_Click();
    void btnRemove_Click();
    void btnApplyPayment_Click();
    void btnViewApplied_Click();
    void btnMuInvoiceHistory_Click();
    void btnRemark_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    bool checkFields() override;
    bool refuseShown(const Recordset& row) override;
    QWidget* firstField() const override;

    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    void fillCombos() override;
    void setDefaults() override;
    void enableControls() override;
    void disableControls() override;
    void prepareEdit() override;
    int lastLineNumber() const override;
    void recordSaved() override;
    void clearLineEntry() override;
    QWidget* lineGrid() const override;
    QWidget* itemNumberBox() const override;
    void customerPanelPlaced(int page) override;
    void customerInquiry() override;
    void printDocument() override;
    bool refuseVoid(const QString& key) override;
    QString postVoid(const QString& key, const QString& memo) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeaderPage();
    void buildLinePage();
    void buildSideMenu();
    void pageShown();

    // The party (customer or vendor) of the header.
    void clearParty();
    bool loadParty(const QString& number);
    void partyNumberLeft();
    void partyNameLeft();
    void partyLookup(int index);
    void termsLeft();
    void salesRepLeft();
    void codeLookup(bool terms);
    void dateLeft(QLineEdit* box);

    // The line editor and the grid.
    void acctNoLeft();
    // Typing in an account box: the other box follows, completed while the workstation
    // searches as typed (the number box by number, the name box by name).
    void acctTyped(QLineEdit* box, int key);
    void acctLookup(int index);
    bool loadAccount(const QString& number);
    void amountLeft();
    // Left at the start or Right at the end of the amount box: on to the box before or after.
    void amountEdge(bool left);
    void loadLine(int col, int row, bool moveFocus = true);
    void moveLine(int step);
    bool recomputeTotal();
    void setUnapplied(const QString& balanceText, bool shown);
    void placeUnappliedPanel();
    // The memo to the application form, modally, in this form's context.
    void handToApplication(const QString& number, bool clearInvoice);

    const openitem::Design& m_design;
    CustomerFields* m_party;
    QString m_lastPartyNo;
    bool m_insertMode = false;
    int m_savedMode = 0;
    bool m_unappliedShown = false;
    int m_panelLeft = 0;  // twips: the memo panels beside the grid

    QLineEdit *txtCustNo, *txtCustName;
    QPushButton *btnbrowseCust[2], *btnSelectCustomer;
    QLineEdit *txtBillToAddress1, *txtBillToAddress2, *txtBillToCity, *txtBillToState,
        *txtBillToZip, *txtBillToCountry;
    QLineEdit *txtMemo, *txtCustPO, *txtTerms, *txtSalesRep, *txtDept, *txtCreditRef;
    QLineEdit* meinvdate[3];  // the document's date, due date, discount date
    QPushButton* btnCal[3];
    QPushButton *btnbrowseTerms, *btnbrowseSalesRep;
    QLabel* lblSalesRepName;
    QString m_houseFactor = QStringLiteral("H");

    QLineEdit *txtLineNo, *txtAcctNo, *txtAcctName, *txtAmount;
    QPushButton *btnbrowseAcct[2], *btnOK, *btnRemove, *btnRemark;
    QToolButton* ribbonInsert;
    grid::SpreadGrid* fGrid;
    QLineEdit *totTotAmt, *txtLastAutoNo;
    QPlainTextEdit* txtRemark;
    QFrame *unappliedPanel, *optionApplyPanel;
    QLabel* lblUnappliedAmount;
    QPushButton *btnViewApplied, *btnApplyPayment;
    QRadioButton* OptionApply[4] = {};
};
