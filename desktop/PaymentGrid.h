#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

#include "base/Money.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class Recordset;
namespace grid {
class SpreadGrid;
}

// What a window gives the payment application grid: the query of the party's open documents
// (one bound value, the party number), its texts, and the kind of the lines it writes.
struct PaymentGridTexts {
    QString openQuery;
    QString noOpenItems;
    QString enterAmount = QStringLiteral("Enter Amount Paid first!");
    // Auto Apply's own texts (a window may name its amount otherwise there).
    QString autoApplyNoAmount = QStringLiteral("Enter Amount Paid first!");
    QString unmarkApplied = QStringLiteral("Unmark any applied payment first!");
    QString addInvoiceTitle = QStringLiteral("Add Invoice to payment");
    QString lineType = QStringLiteral("PAY");
};

// Where the columns that the applying rules work on stand, and the grid's headings and widths
// (in characters; 0 hides a column). The payment grid's by default; a memo application has no
// discount column but a date applied, which its leave rule keeps a date.
struct PaymentGridLayout {
    int invoice = 1, total = 2, open = 3, tick = 4, applied = 5;
    int discount = 6;     // 0: none
    int dateApplied = 0;  // 0: none
    QStringList headings;
    QList<double> widths;
};

// The grid in which a payment is spread over the party's open documents: 15 columns, the tick
// that applies what is left, typed amounts, the two totals, Auto Apply, Add Invoice, and the
// lines handed to the posting. Totals are exact (Money).
class PaymentGrid : public QObject {
    Q_OBJECT

public:
    enum Column {
        Invoice = 1,
        Total,
        Open,
        Paid,
        Applied,
        Discount,
        Due,
        InvDate,
        DcDate,
        Terms,
        Percent,
        OrgPay,
        OrgDc,
        EditFlag,
        OrgSeq
    };
    static constexpr int kColumns = 15;

    // mode: the window's mode (0 view, 1 add, 2 edit); amount and payDate: its boxes.
    PaymentGrid(QWidget* window, QWidget* parent, PaymentGridTexts texts, std::function<int()> mode,
                QLineEdit* amount, QLineEdit* payDate, PaymentGridLayout layout = paymentLayout());

    static PaymentGridLayout paymentLayout();
    const PaymentGridLayout& layout() const { return m_cols; }

    grid::SpreadGrid* grid() const { return m_grid; }
    QLabel* appliedLabel() const { return m_applied; }
    QLabel* unappliedLabel() const { return m_unapplied; }
    QPushButton* autoApplyButton() const { return m_autoApply; }
    QPushButton* addInvoiceButton() const { return m_addInvoice; }
    const PaymentGridTexts& texts() const { return m_texts; }

    Money applied() const { return m_appliedTotal; }
    Money unapplied() const { return m_unappliedTotal; }
    void setTotals(Money applied, Money unapplied);
    int rows() const;

    // No rows, totals 0.
    void clear();
    // The amount box was left: unapplied = amount - applied.
    void amountLeft();
    // Lists the party's open documents; false (after the window's message) when there are none
    // or they cannot be read.
    bool listOpenItems(const QString& partyNo);
    // The lines of a stored document; false when it has none. The ticks set here apply nothing.
    bool showLines(const QString& number);
    // The payment's lines: ticked rows with an amount in add mode, every row in edit mode.
    void fillLines(Recordset& lines, const QString& payType, const QString& subType,
                   const QString& cardNo, const QString& partyNo) const;

    // Ticks or unticks a row as a click does.
    void setTicked(int row, bool ticked);
    bool ticked(int row) const;
    QString cell(int col, int row) const;
    // The first row whose invoice number is the text, 0 when none.
    int rowOf(const QString& invoice) const;

    // While it lives, ticks set by code apply nothing (a stored document being shown).
    class LoadScope {
    public:
        explicit LoadScope(PaymentGrid& g) : m_g(g) { ++m_g.m_loading; }
        ~LoadScope() { --m_g.m_loading; }
        LoadScope(const LoadScope&) = delete;
        LoadScope& operator=(const LoadScope&) = delete;

    private:
        PaymentGrid& m_g;
    };

public slots:
    void btnAutoApply_Click();
    // partyNo: the party number box's text.
    void addInvoice(const QString& partyNo);
    void ApplyGridTick(int col, int row);
    void TrackAppliedEdit(int col, int row, int mode, bool changeMade);
    void NormalizeAppliedCell(int col, int row);

signals:
    // Add Invoice needs the party number from its window.
    void addInvoiceClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showTotals();
    void fillRow(int row, const Recordset& r, bool openAboveZeroOnly);
    void info(const QString& text);
    void moveToApplied(Money amount);

    QWidget* m_window;
    PaymentGridTexts m_texts;
    PaymentGridLayout m_cols;
    std::function<int()> m_mode;
    QLineEdit* m_amount;
    QLineEdit* m_payDate;
    grid::SpreadGrid* m_grid;
    QLabel *m_applied, *m_unapplied;
    QPushButton *m_autoApply, *m_addInvoice;
    Money m_appliedTotal, m_unappliedTotal;
    Money m_editOldAmount;
    int m_loading = 0;
};
