#pragma once

#include <QList>
#include <QString>

#include "desktop/MasterForm.h"
#include "desktop/ar/AccountHistory.h"
#include "desktop/ar/MonthlyFigures.h"
#include "desktop/ar/OrderList.h"

class CustomerFields;
class QComboBox;
class QLabel;
class QTabWidget;
class QPlainTextEdit;
class QRadioButton;
class QWidget;

// What the customer and the vendor master differ in: their table, numbers, texts, the boxes
// of the main tab and the record handed to the server. One form, AccountMaster, is built from
// either.
struct AccountKind {
    enum class Box : quint8 {
        Text,
        Upper,
        Combo,
        EditableCombo,
        Amount,
        Percent,
        Date,
        ReadOnly,
        Button,
        Drill  // a list of the shown record's open items, pressed in any mode
    };
    struct Entry {
        const char* name;    // the control
        const char* label;   // its caption; empty beside the previous box
        const char* column;  // the column shown, empty when the box is computed
        const char* field;   // the record's field written from it, empty when not written
        int width;           // twips
        Box box = Box::Text;
        int col = 0;          // column of the tab, 0 or 1
        bool newLine = true;  // false: beside the previous box on its line
    };

    bool customer = true;
    QString table;         // customer, vendor
    QString memoTable;     // m_cust, m_vend
    QString openDocTable;  // soinv, poinv: the open-transaction test of Delete
    QString openDocMessage;
    QString deletePrefix;  // "Delete Current Customer : "
    QList<Entry> mainTab;  // tab 0, two columns, in order
    QList<Entry> moreTab;  // tab 1 beside the monthly figures
    QStringList shipToList;
    FieldList record;  // the record handed to the server, in its order
    QStringList tabCaptions;
};

// The customer master ar_frmcust and the vendor master ap_frmvend: the frame's record with four
// tabs (main entries, more info with the monthly figures, the history, the open orders), the
// sums of open credits, post-dated checks and prepayments, the memo marker and pop-up, the
// credit-hold stamps; Save through Update_Customer / Update_Vendor, Delete through the
// server's deletion after the open-transaction test.
class AccountMaster : public MasterForm {
    Q_OBJECT

public:
    AccountMaster(MasterFormDescriptor descriptor, AccountKind kind, QWidget* parent = nullptr);
    ~AccountMaster() override;

    const AccountKind& kind() const { return m_kind; }
    QTabWidget* tabs() const { return bkTab; }

    void showscreen(const QString& key) override;

public slots:
    // The look-up by number (0) or name (1) from the number and name boxes.
    void btnbrowseUid_Click(int index);
    // The customer search popup; its pick goes through the number box's leave check.
    void btnSelectCustomer_Click();
    // The document of a history row (fGrid, fgrid2, the vendor's fgridSo) in its screen.
    void openTransactionDocument(int row, grid::SpreadGrid* grid);
    // The open sales order of a row of the customer's fgridSo.
    void openSalesOrder(int row);
    // F12: the chosen history grid, refilled for the record on screen, printed with its header.
    void printTransactions();
    // The activation of the customer form: the shown tab reloaded.
    void reloadShownTab();

protected:
    FieldList recordLayout() const override { return m_kind.record; }
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    QString deleteRecord(const QString& key) override;
    bool refuseDelete(const QString& key) override;
    bool refuseEdit(const QString& key) override;
    bool checkFields() override;
    void newRecord() override;
    void entryEnabled(bool editing) override;
    // A number drawn at the save keeps the focus in its locked box.
    QWidget* firstField() const override;
    // Edit begins on the tab strip.
    QWidget* editFocus() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int placeEntries(QWidget* page, const QList<AccountKind::Entry>& entries);
    void buildMonthly(QWidget* page);
    void buildHistory(QWidget* page);
    void buildOrders(QWidget* page);
    accounts::Host host() const;
    // Tab 1 to 3 of the number: monthly figures, the history by number or date, the orders.
    void showTab(int tab, const QString& number);
    void showSums(const QString& number);
    void checkExpenseAccount();
    // The look-up of a code box (0 terms, 1 salesperson, 2 ship via) and the leave check of
    // the terms and salesperson boxes.
    void codeLookup(int code);
    void checkCode(int code);
    // The box after a code's look-up: the next box when enabled, else the code's own.
    QWidget* afterLookup(int code) const;
    QString lookupName(const QString& table, const QString& code) const;
    void setStyleOf(QLineEdit* box, const QColor& colour, bool bold);
    void nameLeft();
    // The factor boxes of tab 1 (shown and typed into, neither loaded nor saved).
    void setUpFactorBoxes();
    // The open-item lists of tab 0: none while adding or editing.
    void openItems(int list);
    QPushButton* button(const char* name) const;

    AccountKind m_kind;
    QTabWidget* bkTab = nullptr;
    QWidget *bkFrame1 = nullptr, *bkFrame2 = nullptr;
    QHash<QString, QWidget*> m_boxes;
    QPlainTextEdit* txtComment = nullptr;
    QLabel *lblTermsName = nullptr, *lblSalesRepName = nullptr;
    QPushButton* btnMemo = nullptr;
    QString m_lastPopupNo;
    accounts::MonthlyLabels m_monthly;
    QRadioButton* Option1[2] = {};
    grid::SpreadGrid *fGrid = nullptr, *fgrid2 = nullptr, *fgridSo = nullptr;
    QLabel* lbbal[6] = {};
    accounts::OrderTotalLabels m_orderTotals;
    QPushButton* btnbrowseUid[2] = {};
    QPushButton* btnSelectCustomer = nullptr;
    CustomerFields* m_pair = nullptr;
    QString m_defByNumber, m_defByName;  // the customer's stored look-ups
};
