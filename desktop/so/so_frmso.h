#pragma once

#include <QLineEdit>
#include <QStringList>

#include "base/Money.h"
#include "desktop/DocumentForm.h"
#include "desktop/LineGridOwner.h"
#include "desktop/so/OrderCustomerEntry.h"
#include "desktop/so/OrderLineBoxes.h"
#include "desktop/so/OrderTotalsEntry.h"
#include "desktop/so/SalesOrderSetup.h"

class OrderDiscountEntry;
class OrderItemEntry;
class OrderLineEntry;

class QComboBox;
class QPlainTextEdit;

// The sales order entry: the orders of table so with their lines in sodetail, on the three
// pages of the document form. It shows a stored order with its state and figures, starts a
// new order with its defaults, edits under the order's lock, and reaches orders by number,
// browse arrows, the open-order list and the history. What the line entry needs (the Tab
// stops, the item-input options, the item lookups and the item list) is read when it opens.
class so_frmso : public DocumentForm, public LineGridOwner {
    Q_OBJECT

public:
    // What sets the order form's documents apart: the sales order's values are the defaults;
    // the pick ticket maintenance sets its own.
    struct Policy {
        DocumentFormDescriptor descriptor;
        QString listCaption = QStringLiteral(" &List Open S/O ..");
        QString deleteCaption = QStringLiteral("&Void Order");
        QString dateCaption = QStringLiteral("Order Date :");
        QString typeCaption = QStringLiteral("Order Type :");
        QString statusCaption = QStringLiteral("Order Status :");
        QString totalOrderCaption = QStringLiteral("Total Order :");
        QString salesAmountCaption = QStringLiteral("Sales Amount :");
        QString searchCaption = QStringLiteral("&Select ..");
        // New documents are added here (Add and the side-menu ribbons offered).
        bool adds = true;
        // The Cancel Order command and the barcode scan of the line page.
        bool cancelOrder = true;
        bool barcodeScan = true;
        // The box of the sales order the document was made from (txtSourceSoNo), and the freight
        // and weight boxes of the totals page.
        bool sourceOrderBox = false;
        bool freightBoxes = false;
        HeaderPolicy header;
        TotalsPolicy totals;
        LineRules::Kind lineKind = LineRules::Kind::SalesOrder;
    };

    explicit so_frmso(QWidget* parent = nullptr);
    ~so_frmso() override;
    static DocumentFormDescriptor makeDescriptor();
    const Policy& policy() const { return m_policy; }

    // LineGridOwner
    QWidget* ownerWindow() const override { return const_cast<so_frmso*>(this); }
    grid::SpreadGrid& lineGrid() override { return *fGrid; }
    QComboBox* orderTypeBox() override { return cmbOrderType; }
    // The order a pick ticket was made from; an order has none.
    QString sourceOrderNo() const override {
        return txtSourceSoNo ? txtSourceSoNo->text() : QString();
    }
    QString customerNo() const override;
    QString documentNo() const override;
    bool insertFlag() const override;

    // What the form read when it opened, for the line entry.
    const sosetup::ItemInputOptions& itemInputOptions() const { return m_inputOptions; }
    QString groupGridWidths() const { return m_groupWidths; }
    QString itemLookupByNumber() const { return m_itemLookupByNo; }
    QString itemLookupByDescription() const { return m_itemLookupByDesc; }
    // The price group of the order shown or edited.
    QString priceGroup() const override { return m_priceGroup; }
    // The loaded customer's credit limit; 0 when it has none.
    Money creditLimit() const { return m_creditLimit; }
    OrderCustomerEntry& headerEntry() const { return *m_header; }
    // The line entry: the item boxes and the line commands.
    OrderItemEntry& itemEntry() { return *m_itemEntry; }
    OrderLineEntry& lineEntry() { return *m_lineEntry; }
    // The remark box's text, lines joined by CR LF as stored.
    QString remarkText() const;

    // The save's steps: the checks, the totals, and the two record sets as the posting takes
    // them; false after the message.
    bool CheckBeforeSave();
    bool RecalcOrderTotals();
    bool FillHeaderRecord(Recordset& rs);
    bool FillDetailRecord(Recordset& rs);

public slots:
    void doadd() override;
    void btnSelectCustomer_Click();
    // Cancels what is left of the shown order, under its lock, after the checks and the memo.
    void btnCancelOrder_Click();

protected:
    so_frmso(Policy policy, QWidget* parent);

    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    bool checkFields() override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    QWidget* firstField() const override;
    bool computeTotals() override { return RecalcOrderTotals(); }
    void recordSaved() override;
    bool refuseVoidAtOnce(const QString& key) override;
    bool refuseVoid(const QString& key) override;
    QString postVoid(const QString& key, const QString& memo) override;
    void printDocument() override;

    void fillCombos() override;
    void setDefaults() override;
    void enableControls() override;
    void disableControls() override;
    bool refuseByState() override;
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
    void orderLeft() override;

    void showLines(const QString& orderNo, bool backOrder);
    void setColumn8Header(const QString& header);

private:
    void connectLineEntry();
    void btnMuInvoiceHistory_Click();
    void buildCustomerPage();
    void buildLinePage();
    void buildTotalsPage();
    void buildSideMenu();
    void loadLineEntrySetup();
    void showPrepayment(const Recordset& row);
    void showRepName();
    void setPrepaymentVisible(bool visible);
    void setUnappliedVisible(bool visible);
    // The deposit/prepayment entry for the order just added, with its prepayment amount.
    void prepaymentHandOff();
    // True (said) when the shown order has a deposit not yet applied.
    bool unappliedDepositRefused(const QString& orderNo);

protected:
    Policy m_policy;
    grid::SpreadGrid* fGrid;
    QLineEdit *txtCustNo, *txtCustName;
    QLineEdit *txtBillToAddress1, *txtBillToAddress2, *txtBillToCity, *txtBillToState,
        *txtBillToZip, *txtBillToCountry;
    QLineEdit *txtShipToAddress1, *txtShipToAddress2, *txtShipToCity, *txtShipToState,
        *txtShipToZip, *txtShipToCountry;
    QComboBox *cmbShipTo, *cmbOrderType, *cmbOrderStatus, *cmbHF;
    QLineEdit* meinvdate[3];
    QLineEdit *txtTerms, *txtSalesRep, *txtShipVia, *txtCustPO, *txtTypeRef, *txtCreditRef,
        *txtDept, *txtFob, *txtSplitComm, *txtMemo;
    QLabel *lblSalesRepName, *lblspSplit;
    QPushButton *btnSelectCustomer, *btnnewship, *btnCancelOrder;
    // The line-entry boxes, by the grid's column (0 unused; the hidden ones too).
    QLineEdit* lineBox[23] = {};
    QLabel *lblColor, *lblSize;
    QPushButton *btnOK, *btnRemove, *btnRemark;
    QToolButton* ribbonInsert;
    QFrame *panelOrderTotal, *panelOrderStatus;
    QLineEdit *totSalesAmt, *totDcAmtCopy, *totTaxAmtCopy, *totTotAmt;
    QLineEdit *txtTotalOrder, *txtTotalShipped, *txtTotalRemained;
    QLineEdit *totDcRate, *totDcAmt, *totDcAmtEntered, *totTaxRate, *totTaxAmt, *totCommRate,
        *totSubjTax, *totSubjComm, *totTotQty, *totPrepayAmt, *totUnappliedAmount;
    QLabel *lblPrepayAmt, *lblUnappliedAmount;
    QPlainTextEdit* txtRemark;
    QLineEdit* txtLastAutoNo;
    // With the policy's boxes only.
    QLineEdit *txtSourceSoNo = nullptr, *totFreight = nullptr, *totFreightCopy = nullptr,
              *totWeight = nullptr;

    sosetup::ItemInputOptions m_inputOptions;
    QString m_groupWidths;
    QString m_itemLookupByNo, m_itemLookupByDesc;
    QString m_priceGroup;
    Money m_creditLimit;
    OrderCustomerEntry* m_header = nullptr;
    QString m_remarkKept;  // the remark's last text within its column's width

    QPushButton *btnbrowseItem[2] = {}, *btnBarcodeScan = nullptr;
    QWidget* picBrowseHolder = nullptr;
    OrderLineBoxes m_line;
    OrderItemEntry* m_itemEntry = nullptr;
    OrderLineEntry* m_lineEntry = nullptr;
    OrderDiscountEntry* m_discounts = nullptr;
    OrderTotalsEntry* m_totals = nullptr;
    // The mode the last save posted in.
    int m_savedMode = View;

private:
};
