#pragma once

#include <QString>
#include <QWidget>

#include "base/FieldType.h"
#include "desktop/LastSave.h"

class CustomerFields;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class Recordset;
namespace grid {
class SpreadGrid;
}

// What the customer and the vendor opening balances differ in.
struct BeginningBalanceSide {
    bool customers = true;
    QString formName, caption;
    QString partyHeading, partyLabel;  // "Customer No.", "Customer No"
    QString partyTable;                // "customer"
    QString loadQuery;
    QString notFoundPrefix;  // "Customer No : "
    QString emptyText;       // "Customer Beginning Balance Entry is empty!"
};

const BeginningBalanceSide& beginningBalanceSide(bool customers);

// The opening balances of one ledger: every opening invoice in one list, changed and added
// line by line in the entry boxes below it, and posted with one call. Nothing is stored before
// Save; after a successful save the form only shows the list.
class BeginningBalanceForm : public QWidget {
    Q_OBJECT

public:
    // The list's columns; the two last are hidden and keep the dates behind the "mm/dd/yy" text.
    enum Column {
        Party = 1,
        Name,
        Invoice,
        InvDate,
        DueDate,
        Terms,
        Balance,
        Total,
        AutoNum,
        EditFlag,
        InvDateValue,
        DueDateValue
    };
    static constexpr int kColumns = 12;

    explicit BeginningBalanceForm(bool customers, QWidget* parent = nullptr);
    ~BeginningBalanceForm() override;

    const BeginningBalanceSide& side() const { return m_side; }
    grid::SpreadGrid* grid() const { return fGrid; }
    int mode() const { return m_mode; }
    int lastStamp() const { return m_lastStamp; }
    // The record layout handed to the posting.
    static FieldList recordLayout();
    // The rows Save sends: new lines and changed saved lines, in list order.
    Recordset changedLines() const;

public slots:
    void Form_Activate();
    void btnOK_Click();
    void btnRemove_Click();
    void btnSort_Click();
    void btnSave_Click();
    void btnExit_Click() { close(); }
    void btnCal_Click();
    void btnbrowseTerms_Click();
    void Check1_Click();
    // A click on a list cell: the row into the entry boxes, the focus by column.
    void fGrid_Click(int col, int row);
    void clearEntry();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadList();
    void partyLeft();
    void termsLeft();
    void dateLeft();
    void balanceLeft();
    void totalLeft();
    void lineNoLeft();
    bool partyOnFile(const QString& number);
    void amountKey(QLineEdit* box, int key);
    void amountEdge(QLineEdit* box, bool left);
    // A list line into the entry boxes; moveFocus: on to the box of the column.
    void loadLine(int col, int row, bool moveFocus);
    void moveToRow(int row, int col);
    QString dueDate(const QString& terms, QDate invoiceDate);
    void setSavedLine(bool saved);
    // After a save that stored the lines: the form only shows the list.
    void showSaved();
    void info(const QString& text);
    bool editing() const { return m_mode == 1; }

    BeginningBalanceSide m_side;
    int m_mode = 1;
    bool m_loaded = false;
    int m_lastStamp = 0;
    // The last save, when its answer was lost: asked before the lines are posted again.
    desk::LastSave m_lastSave;
    grid::SpreadGrid* fGrid;
    QFrame* entryPanel;
    QLineEdit *txtLineNo, *txtCustNo, *txtCustName, *txtInvoiceNo, *TxtInvDate, *txtTerms,
        *txtBalance, *txtTotal, *txtLastAutoNo;
    QLabel* lblTotal;
    QPushButton *btnbrowseCust[2], *btnbrowseTerms, *btnCal;
    QCheckBox* Check1;
    QPushButton *btnOK, *btnRemove, *btnSort, *btnSave, *btnExit;
    CustomerFields* m_party;
};
