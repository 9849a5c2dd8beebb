#pragma once

#include <QDate>
#include <QObject>
#include <QString>
#include <functional>

#include "base/Money.h"

class BankFields;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;
class Recordset;
namespace grid {
class SpreadGrid;
}

// The account lines of a vendor payment: an expense account, its name and an amount typed into
// the entry boxes and accepted into the list fgrid2 (account, name, amount, the stored line's
// key, the change flag). Every accepted, changed or removed line moves the payment total in the
// window's amount box. Saved lines keep their keys through an edit: only their amount changes,
// and an amount of 0 makes the posting delete the line.
class AccountLines : public QObject {
    Q_OBJECT

public:
    enum Column { Account = 1, Name, Amount, Key, Flag };
    static constexpr int kColumns = Flag;

    // mode: the window's mode (0 view, 1 add, 2 edit); total: its amount box.
    AccountLines(QWidget* window, QWidget* page, std::function<int()> mode, QLineEdit* total);

    grid::SpreadGrid* grid() const { return fgrid2; }
    bool insertMode() const { return m_insertMode; }
    int rows() const;
    QString cell(int col, int row) const;

    // The list and the entry emptied.
    void clear();
    void ClearAccountEntry();
    // The vendor's default account proposed in the entry (checked, with its name).
    void setDefaultAccount(const QString& account);
    // The stored lines of a payment.
    void showLines(const QString& number);
    // The highest stored counter of the payment into txtLastAcctAutoNo ("0000" for none);
    // false when the lines cannot be read.
    bool readLastCounter(const QString& number);
    // mf_CreateNewFieldAcctDetail: the empty GlLineRecord set.
    static Recordset record();
    // FillAccountLines: every listed line; rows of 0 keep the number of the row before.
    void fillLines(Recordset& lines, const QString& number, const QDate& payDate) const;
    // The entry and the list usable while adding or editing.
    void setEditing(bool editing);

    QLineEdit *txtLineNo, *txtAcctNo, *txtAcctName, *txtAcctAmount, *txtLastAcctAutoNo;
    QPushButton *btnOK, *btnRemove;
    QPushButton* btnbrowseAcct[2];
    QToolButton* ribbonInsert;

public slots:
    void btnOK_Click();
    void btnRemove_Click();
    void ribbonInsert_Click(bool pressed);
    void LoadGridRowToEditBoxes(int col, int row);
    void MoveAccountLineByKey(int key);
    void txtAcctAmount_LostFocus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void info(const QString& text);
    void moveTotal(Money by);
    bool lineLoaded() const;

    QWidget* m_window;
    std::function<int()> m_mode;
    QLineEdit* m_total;
    grid::SpreadGrid* fgrid2;
    BankFields* m_account;
    bool m_insertMode = false;
};
