#pragma once

#include <QStringList>
#include <memory>

#include "base/Money.h"
#include "desktop/DocumentForm.h"
#include "desktop/LineGridOwner.h"
#include "desktop/so/OrderLineBoxes.h"
#include "desktop/so/SalesInvoicePolicy.h"
#include "desktop/so/SalesOrderSetup.h"

class OrderCustomerEntry;
class OrderDiscountEntry;
class OrderItemEntry;
class OrderLineEntry;
class OrderTotalsEntry;
class so_frmShippingRate;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;

// The sales invoice entry (so_frmsoinv) and the sales credit memo entry (so_frmsocrd): the
// soinv rows of the form's own kind with their lines in soinvdetail (and an invoice's boxes in
// ftdetail), on the three pages of the document form. It shows a stored document with its
// status, split and line sums, starts a new one with its number and defaults, edits and voids
// it under its own lock and its source's, and finds documents by number, lists and browsing.
// What differs between the two is the policy.
class SalesInvoiceForm : public DocumentForm, public LineGridOwner {
    Q_OBJECT

public:
    explicit SalesInvoiceForm(SalesInvoicePolicy policy, QWidget* parent = nullptr);
    ~SalesInvoiceForm() override;

    const SalesInvoicePolicy& policy() const { return m_policy; }
    bool isCreditMemo() const { return m_policy.creditMemo; }

    // LineGridOwner
    QWidget* ownerWindow() const override { return const_cast<SalesInvoiceForm*>(this); }
    grid::SpreadGrid& lineGrid() override { return *fGrid; }
    QComboBox* orderTypeBox() override { return cmbOrderType; }
    QString sourceOrderNo() const override;
    QString customerNo() const override;
    QString priceGroup() const override { return m_priceGroup; }
    QString documentNo() const override;
    bool insertFlag() const override;

    // The invoice's lines follow its sales order (set by Edit when the version stamps agree).
    bool orderLinked() const { return m_orderLinked; }
    Money creditLimit() const { return m_creditLimit; }
    // What the form read when it opened.
    const sosetup::LineEntrySetup& lineEntrySetup() const { return m_setup; }
    OrderCustomerEntry& headerEntry() const { return *m_header; }
    OrderItemEntry& itemEntry() const { return *m_itemEntry; }
    OrderLineEntry& lineEntry() const { return *m_lineEntry; }
    QString remarkText() const;
    // The totals over the lines; false after the number error, every box as it was.
    bool RecalcDocumentTotals();
    // The record sets of a save: their layouts, and the header's one row and the lines filled
    // from the form; false when a value could not be stored (said).
    FieldList headerLayout() const { return recordLayout(); }
    FieldList lineLayout() const { return detailLayout(); }
    bool FillDocumentHeader(Recordset& rs);
    bool FillDocumentLines(Recordset& rs);
    // The checks before a save, in their order; false when one refused (it said why).
    bool CheckDocumentBeforeSave();
    // The invoice's freight boxes as its posting takes them (none on a credit memo).
    Recordset freightBoxes() const;

public slots:
    void doadd() override;
    void btnSelectCustomer_Click();
    void btnPayment_Click();
    void btnApplyPayment_Click();
    void btnViewApplied_Click();
    void btnMuInvoiceHistory_Click();
    // The new document's source: the number box left, the picker (button or F2).
    void txtSoNo_LostFocus();
    void btnSelectSalesOrder_Click();
    // The freight: the box detail, the carrier rate calculator, a stored invoice's new freight.
    void btnFtdetail_Click();
    void btnFtCharge_Click();
    void btnFtUpdate_Click();

protected:
    FieldList recordLayout() const override;
    Recordset findRecord(const QString& key) override;
    bool refuseShown(const Recordset& row) override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    bool checkFields() override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    bool computeTotals() override { return RecalcDocumentTotals(); }
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    QString drawNumber() override;
    QWidget* firstField() const override;
    void unloading() override;
    // The follow-ups of a save (followUpsOfSave), then the status of the document as they left
    // it.
    void recordSaved() override;
    QString statusOf(const Recordset& row) const override;
    // The four dates as the document stores them: a credit memo stores its date as all four.
    void storedShown(const Recordset& row) override;

    void fillCombos() override;
    void setDefaults() override;
    void enableControls() override;
    void disableControls() override;
    QString sourceKey() const override;
    QString lockSourceKey(const QString& key, int action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void prepareEdit() override;
    int lastLineNumber() const override;
    void clearLineEntry() override;
    QWidget* lineGrid() const override;
    QWidget* itemNumberBox() const override;
    QWidget* descriptionBox() const override;
    QWidget* totalsFirstBox() const override;
    void customerPanelPlaced(int page) override;
    void customerInquiry() override;
    void sideMenuKey(int functionKey) override;
    void printDocument() override;
    bool refuseVoid(const QString& key) override;
    QString postVoid(const QString& key, const QString& memo) override;

private:
    // The invoice's deposit or open credit, payment and print, the credit memo's credit
    // application.
    void followUpsOfSave();
    void buildCustomerPage();
    void buildLinePage();
    void buildTotalsPage();
    void buildSideMenu();
    void connectControls();
    void connectLineEntry();
    void pageShown(int index);
    void presetApplyChoice();
    void showBoxes(const QString& number);
    void showLines(const QString& number);
    void showLineSums();
    void showSplit(const Recordset& row);
    // A new document made from the source document number: its lock, its load, then the
    // customer fixed; typed puts the number in upper case.
    bool takeSource(const QString& number, bool typed);
    bool LoadSalesOrderIntoInvoice(const QString& number);
    bool LoadInvoiceIntoCreditMemo(const QString& number);
    // The source load gave up: the number box emptied and open again.
    void sourceGivenUp();
    // The header boxes both loads copy from the source's row.
    void copySourceHeader(const Recordset& src);
    void setPrepaymentVisible(bool visible);
    // A new invoice's deposit or credit, then its payment; false when a busy entry ended them.
    bool invoiceFollowUps();
    void applyNewCredit(bool added);
    // A panel laid over the totals page (at left, top in twips of the page) while that page
    // is shown and shown is true: its buttons work in view mode, where the page is disabled.
    void placeOverTotals(QWidget* panel, int left, int top, bool shown);
    // The credit memo's unapplied panel, over the totals page while that page is shown.
    void setUnappliedShown(bool shown);
    void shippingLabel();
    // Runs a list of this form's documents; a pick is shown when show.
    void runList(const lookup::LookupDefinition& definition, bool show);

    SalesInvoicePolicy m_policy;
    grid::SpreadGrid *fGrid, *fs = nullptr;
    QLineEdit *txtCustNo, *txtCustName, *txtSoNo;
    QLineEdit *txtBillToAddress1, *txtBillToAddress2, *txtBillToCity, *txtBillToState,
        *txtBillToZip, *txtBillToCountry;
    QLineEdit *txtShipToAddress1, *txtShipToAddress2, *txtShipToCity, *txtShipToState,
        *txtShipToZip, *txtShipToCountry;
    QComboBox *cmbShipTo, *cmbOrderType, *cmbOrderStatus, *cmbHF, *cmbInvoiceFormat;
    QLabel* lblInvoiceFormat;
    QLineEdit* meinvdate[4];
    QLineEdit *txtTerms, *txtSalesRep, *txtShipVia, *txtCustPO, *txtTypeRef, *txtCreditRef,
        *txtDept, *txtFob, *txtSplitComm, *txtMemo;
    QLabel *lblSalesRepName, *lblspSplit, *lblVersionStamp;
    QPushButton *btnSelectCustomer, *btnSelectSalesOrder, *btnnewship;
    QPushButton* btnPayment = nullptr;
    QLineEdit* lineBox[solines::SourceLine + 1] = {};
    QLabel *lblColor, *lblSize;
    QPushButton *btnOK, *btnRemove, *btnRemark, *btnBarcodeScan = nullptr;
    QPushButton* btnPopUp[4] = {};
    QPushButton* btnbrowseItem[2] = {};
    QToolButton* ribbonInsert;
    QLineEdit *totDcRate, *totDcAmt, *totDcAmtEntered, *totTaxRate, *totSubjTax, *totTaxAmt,
        *totCommRate, *totSubjComm, *totTotQty,
        *totbox = nullptr, *totWeight, *totFreight, *totSalesAmt, *totDcAmtCopy, *totTaxAmtCopy,
        *totFreightCopy, *totPrepayAmt, *totTotAmt, *txtPayment = nullptr;
    QLabel *lblPrepayAmt, *lblPayment = nullptr;
    QLineEdit *txtLastAutoNo, *txtSourceDepositNo, *txtSourceInvBalance = nullptr;
    QPlainTextEdit* txtRemark;
    // The invoice's freight buttons, on a panel over the totals page.
    static constexpr int kFreightPanelTop = 5400 - 375 - 90 - 405;
    QWidget* freightPanel = nullptr;
    QPushButton *btnFtdetail = nullptr, *btnFtCharge = nullptr, *btnFtUpdate = nullptr;
    QFrame *optionApplyPanel = nullptr, *unappliedPanel = nullptr;
    QRadioButton* OptionApply[4] = {};
    QLabel* lblUnappliedAmount = nullptr;
    QPushButton *btnViewApplied = nullptr, *btnApplyPayment = nullptr;

    OrderLineBoxes m_line;
    sosetup::LineEntrySetup m_setup;
    QString m_priceGroup;
    Money m_creditLimit;
    bool m_orderLinked = false;
    bool m_unappliedShown = false;
    int m_savedMode = 0;  // the mode of the last save, for what follows it
    OrderCustomerEntry* m_header = nullptr;
    OrderItemEntry* m_itemEntry = nullptr;
    OrderLineEntry* m_lineEntry = nullptr;
    OrderDiscountEntry* m_discounts = nullptr;
    OrderTotalsEntry* m_totals = nullptr;
    // The carrier rate calculator, loaded by Ft. Charge until the form closes.
    std::unique_ptr<so_frmShippingRate> m_rateCalc;

public:
    so_frmShippingRate* rateCalculator() const { return m_rateCalc.get(); }
};
