#pragma once

#include "desktop/DocumentForm.h"
#include "desktop/LineGridOwner.h"
#include "desktop/po/PurchasePolicy.h"
#include "desktop/po/PurchaseSetup.h"
#include "desktop/po/PurchaseTotals.h"
#include "desktop/po/po_frmpoinvHeader.h"
#include "desktop/so/OrderLineBoxes.h"

class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QRadioButton;
class QToolButton;
class PurchaseHeaderEntry;
class OrderItemEntry;
class OrderLineEntry;

// The purchase order, receipt and purchase debit memo entry: one form on the document form's
// three pages, each document told apart by its policy. It reads what the line entry needs when
// it opens (Tab stops, input options, group grid widths, item lookups, the item list), keeps
// Save to the totals page, asks on the receipt's line page whether everything came, and
// computes the totals with their line check and the discount, freight and total boxes.
class PurchaseForm : public DocumentForm, public LineGridOwner {
    Q_OBJECT

public:
    explicit PurchaseForm(purchase::Kind kind, QWidget* parent = nullptr);
    ~PurchaseForm() override;

    const purchase::Policy& policy() const { return m_policy; }

    // LineGridOwner
    QWidget* ownerWindow() const override { return const_cast<PurchaseForm*>(this); }
    grid::SpreadGrid& lineGrid() override { return *fGrid; }
    QComboBox* orderTypeBox() override { return cmbOrderType; }
    QString sourceOrderNo() const override;
    QString customerNo() const override;
    QString documentNo() const override;
    bool insertFlag() const override;

    // What the form read when it opened.
    const purchase::InputOptions& inputOptions() const { return m_options; }
    QString groupGridWidths() const { return m_groupWidths; }
    QString itemLookupByNumber() const { return m_itemLookupByNo; }
    QString itemLookupByDescription() const { return m_itemLookupByDesc; }
    PurchaseHeaderEntry& headerEntry() const { return *m_header; }
    // The line entry: the item boxes and the line commands.
    OrderItemEntry& itemEntry() { return *m_itemEntry; }
    OrderLineEntry& lineEntry() { return *m_lineEntry; }
    // The receipt entered against a purchase order: its order and back order are typed too.
    bool orderLinked() const { return m_orderLinked; }
    void setOrderLinked(bool linked) { m_orderLinked = linked; }

    // The totals with their line check; false after its message.
    bool mf_CalcTotals();

    // The receipt: loads purchase order number into the new receipt, its open lines to
    // receive (option: the receiving case); false when there is no such order.
    bool showPoScreen(const QString& number, int option);

public slots:
    // The purchase order's cancel of its open quantities.
    void btnCancelOrder_Click();
    // The receipt asks the receiving case first.
    void doadd() override;
    void ckItems_Click();
    // The memo's unapplied amount applied in the debit application.
    void btnApplyPayment_Click();
    // The memo's source receipt, typed (locked, then loaded) or picked from its list.
    void txtSoNo_LostFocus();
    void btnSelectSalesOrder_Click();
    // The memo's vendor's invoices and the memo's applications, to view.
    void btnMuInvoiceHistory_Click();
    void btnViewApplied_Click();
    void ckInvoice_Click();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    bool checkBeforeKey() override;
    bool checkFields() override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    Recordset findRecord(const QString& key) override;
    bool refuseShown(const Recordset& row) override;
    QString lockSource(int action) override;
    void prepareEdit() override;
    int lastLineNumber() const override;
    void recordSaved() override;
    QString statusOf(const Recordset& row) const override;
    bool refuseVoid(const QString& key) override;
    QString postVoid(const QString& key, const QString& memo) override;
    void printDocument() override;
    void newRecord() override;
    QWidget* firstField() const override;

    void fillCombos() override;
    void setDefaults() override;
    void enableControls() override;
    void disableControls() override;
    bool computeTotals() override;
    void clearLineEntry() override;
    QWidget* lineGrid() const override;
    QWidget* itemNumberBox() const override;
    QWidget* descriptionBox() const override;
    QWidget* totalsFirstBox() const override;
    void customerPanelPlaced(int page) override;
    void sideMenuKey(int functionKey) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHeaderPage();
    void buildLinePage();
    void buildTotalsPage();
    void buildSideMenu();
    void connectLineEntry();
    void readSettings();
    void pageTurned();
    void askCompleteReceipt();
    void chooseApplyOption();
    void discountLeft(bool rate);
    void freightLeft();
    void showDiscount(const purchase::DiscountBoxes& boxes);
    double purchaseAmount() const;
    void showOrderStatus(int status);
    void showPurchaserName();
    void showLines(const QString& documentNo);
    void adjustCosts(const QString& receiptNo);
    // The lock of the source document by its number: 1 takes, 2 gives back.
    QString lockSourceNumber(const QString& number, int action);
    // The memo filled from the receipt number (locked); false when it refused it.
    bool takeSource(const QString& number);
    bool loadSourceReceipt(const QString& number);
    void sourceRefused();
    // The memo's unapplied panel, over the totals page while that page is shown.
    void setUnappliedShown(bool shown);
    void sourceLoaded();
    // The payables entry that follows a new document; false when a busy one ended the steps.
    bool handOffAfterSave();
    bool depositHandOff();
    bool applicationHandOff();
    bool debitApplyHandOff();

    purchase::Policy m_policy;
    grid::SpreadGrid* fGrid;
    QLineEdit *txtVendNo, *txtVendName;
    QLineEdit* bill[6];
    QLineEdit* ship[6];
    QComboBox *cmbShipTo, *cmbOrderType, *cmbOrderStatus;
    QCheckBox *CkDropShip = nullptr, *ckInvoice = nullptr, *ckItems = nullptr,
              *ckAdjustCost = nullptr;
    QLineEdit* txtCNo = nullptr;
    QList<QLineEdit*> meinvdate;
    QLineEdit *txtMemo, *txtTerms, *txtSalesRep, *txtShipVia, *txtFob, *txtCustPO,
        *txtSoNo = nullptr;
    QLabel* lblSalesRepName;
    QPushButton *btnCancelOrder = nullptr, *btnnewship = nullptr;
    // The line boxes by the grid's column (0 unused; the hidden ones too).
    QLineEdit* lineBox[solines::ColumnCount + 1] = {};
    QLineEdit* txtLineNo;
    QLabel *lblColor, *lblSize;
    QPushButton *btnOK, *btnRemove, *btnBarcodeScan = nullptr, *btnRemark;
    QPushButton* btnbrowseItem[2] = {};
    QWidget* picBrowseHolder;
    QToolButton* ribbonInsert;
    QLineEdit *totSalesAmt, *totDcAmtCopy, *totFreightCopy = nullptr, *totTotAmt;
    QLineEdit *totDcRate, *totDcAmt, *totDcAmtEntered, *totTotQty, *totFreight, *totPrepayAmt,
        *totUnappliedAmount, *txtLastAutoNo;
    QLineEdit *txtTotalOrder = nullptr, *txtSourceInvBalance = nullptr;
    QLabel *lblPrepayAmt, *lblUnappliedAmount;
    QFrame *panelOrderTotal, *panelOrderStatus = nullptr, *optionApplyPanel = nullptr,
                             *unappliedPanel = nullptr;
    QRadioButton* OptionApply[4] = {};
    bool m_unappliedShown = false;
    QPlainTextEdit* txtRemark;

    purchase::InputOptions m_options;
    QString m_groupWidths;
    QString m_itemLookupByNo, m_itemLookupByDesc;
    PurchaseHeaderEntry* m_header = nullptr;
    OrderLineBoxes m_line;
    OrderItemEntry* m_itemEntry = nullptr;
    OrderLineEntry* m_lineEntry = nullptr;
    bool m_orderLinked = false;
    // The source document's lock is this form's (taken by Edit, Void or the memo's source).
    bool m_sourceLocked = false;
    int m_savedMode = 0;
    // The receiving case being started (option -1: none).
    purchase::ReceivingChoice m_receiving;
    QLineEdit* lblVersionStamp = nullptr;
    QString m_remarkKept;
    int m_remarkLimit = 0;
};

// The three forms as the screen registry creates them.
namespace purchase {
QWidget* createForm(Kind kind, QWidget* parent);
}
