#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "base/FieldType.h"
#include "base/Money.h"

class PaymentGrid;
class QLineEdit;
class QWidget;
class Recordset;
namespace grid {
class SpreadGrid;
}

// What the applications of credit and debit memos and of deposits differ in.
struct MemoApplySide {
    bool receivables = true;
    QString documents;     // "soinv"
    QString applications;  // "arpay"
    QString lineType;      // "C/A"
    QString partyWord;     // "customer": "Select a customer first!"
    QString addPrompt;     // the Add Invoice input box's text
    // A deposit may be put on any invoice added by number; a memo only on one still open.
    bool addsOpenOnly = true;
    // Payables: a stored line shows the vendor's own number only for an invoice ("INV").
    bool referenceOfInvoicesOnly = false;
    // Payables: a row added by number shows the vendor's own number whatever the document's
    // type (a deposit's application), not only for a document other than an invoice.
    bool addedReferenceAlways = false;
};

const MemoApplySide& memoApplySide(bool receivables);
// The application of a customer deposit or a vendor prepayment ("P/A" lines).
const MemoApplySide& depositApplySide(bool receivables);

// The grid of a memo's application: one row per invoice credited, the tick that applies what
// is left of the memo, typed amounts, the two totals, Auto Apply and Add Invoice (the payment
// grid's rules on the application's columns), and the lines handed to the posting. On the
// payables side column 1 shows the vendor's own invoice number and column 11 the register
// number that the lines carry.
class MemoApplyGrid : public QObject {
    Q_OBJECT

public:
    enum Column {
        Invoice = 1,
        Total,
        Open,
        Apply,
        Applied,
        DateApplied,
        InvDate,
        OrgApply,
        OrgTransNum,
        EditFlag,
        Register
    };

    // mode: the window's mode (0 view, 1 add, 2 edit); amount: its credit amount box.
    MemoApplyGrid(QWidget* window, QWidget* parent, const MemoApplySide& side,
                  std::function<int()> mode, QLineEdit* amount);

    const MemoApplySide& side() const { return m_side; }
    PaymentGrid* core() const { return m_core; }
    grid::SpreadGrid* grid() const;
    int rows() const;
    QString cell(int col, int row) const;

    // The totals of a memo as stored (negative total and balance): what it applied, what is left.
    void setMemo(Money total, Money balance);
    // The totals of a deposit: what its lines apply and what is left of it.
    void setTotals(Money applied, Money unapplied);
    void clear();

    // The memo's stored lines; false when it has none. Loading applies nothing.
    bool showLines(const QString& memo);
    // The party's open invoices, oldest first; false after "No unpaid invoice found!".
    bool listOpenInvoices(const QString& partyNo);
    // Add Invoice: asks for the number and adds the party's open invoice, or says why not.
    void addInvoice(const QString& partyNo);
    // The same without asking and silently: an invoice handed over by an opener.
    void addInvoiceRow(const QString& number, const QString& partyNo);
    // The row whose invoice (its register number on the payables side) is the number; 0: none.
    int rowOf(const QString& number) const;

    // The applied-line layout handed to the posting, and its rows: in add mode the ticked rows
    // with an amount, in edit mode also the stored rows whose amount became 0.
    static FieldList lineLayout();
    bool fillApplyLines(Recordset& lines, const QString& partyNo) const;

private:
    void info(const QString& text);
    // A row for an open invoice at the end; the number shown in column 1 given.
    void appendOpenRow(const Recordset& r, const QString& shownNumber);

    MemoApplySide m_side;
    std::function<int()> m_mode;
    QWidget* m_window;
    PaymentGrid* m_core;
};
