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
// (one bound value, the party number), its texts, the kind of the lines it writes, and the
// rules by which the refunds and the vendor forms differ from a customer payment.
struct PaymentGridTexts {
    QString openQuery;
    // Empty: a party without open documents is taken without a message.
    QString noOpenItems;
    // Entering the grid without an amount; empty: no such check.
    QString enterAmount = QStringLiteral("Enter Amount Paid first!");
    // Auto Apply's own texts (a window may name its amount otherwise there).
    QString autoApplyNoAmount = QStringLiteral("Enter Amount Paid first!");
    QString unmarkApplied = QStringLiteral("Unmark any applied payment first!");
    QString addInvoiceTitle = QStringLiteral("Add Invoice to payment");
    QString lineType = QStringLiteral("PAY");
    QString autoApplyCaption = QStringLiteral("Auto Apply Payment ..");
    QString tickHeading = QStringLiteral("Paid?");
    QString appliedHeading = QStringLiteral("Amount Paid");
    // A window with columns of its own (the memo application): every heading and width (in
    // characters, 0 hides), in place of the payment's 15 (tickHeading and appliedHeading are
    // then not used). Columns 1 to 5 keep their meaning: document, total, open, tick, applied.
    QStringList headings;
    QList<double> widths;
    // Column 6 holds the date applied instead of the discount: a tick takes no discount, and
    // leaving the cell keeps a date there (today for one that is not a date).
    bool dateAppliedColumn = false;

    // The party's documents and the lines that apply to them: "soinv" with "arpay" lines of the
    // grid's line type, or "poinv" with "appay" lines read by number alone.
    QString documentTable = QStringLiteral("soinv");
    QString lineTable = QStringLiteral("arpay");
    bool linesOfTypeOnly = true;
    QString selectPartyFirst = QStringLiteral("Select a customer first!");
    QString notPartysInvoice = QStringLiteral(" is not the selected customer's invoice!");
    // Vendor documents: 16 columns, the vendor's own reference (custpo) in column 1 and the
    // document number, the row's key, in column 16; referenceOfInvoicesOnly shows custpo only
    // for documents of type "INV" and the number for the others.
    bool vendorColumns = false;
    bool referenceOfInvoicesOnly = false;
    // The open amount (column 3): listed as balance - cm or as the stored balance; added by
    // number above 0 only or of either sign; of a stored line as what was open before the line
    // took its amount and discount (balance + amount + dc - cm), balance - amount (refunds) or
    // balance + amount + dc (vendor payments).
    enum class StoredOpen { PlusTakenLessCm, LessAmount, PlusAmountPlusDc };
    bool listedOpenLessCm = true;
    bool addedOpenAboveZeroOnly = true;
    StoredOpen storedOpen = StoredOpen::PlusTakenLessCm;
    // The discount columns of a listed or added row: the early-payment discount with the terms'
    // percent, the percent alone, or nothing.
    enum class Discount { Early, PercentOnly, None };
    Discount listedDiscount = Discount::Early;
    Discount addedDiscount = Discount::Early;
    // Refunds: a tick offers the size of a credit (minus the open amount).
    bool negatedTick = false;
    // Vendor payments: the payment total is built from what is applied. A tick applies the
    // whole open amount and raises the amount box, an untick or a typed change moves it back;
    // the applied and unapplied totals stay as the window set them.
    bool amountFromApplied = false;
    // Payments: a row never takes its document below 0. A typed amount is cut to what is
    // open, and the discount beside it to what is left after the amount; it follows the amount
    // back up to the discount the row offers (the terms' early-payment discount, the saved one
    // or the one typed). Refunds and memo applications, which pay out or settle credits, keep
    // their own rules.
    bool limitToOpen = true;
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
    static constexpr int kVendorKey = 16;

    // mode: the window's mode (0 view, 1 add, 2 edit); amount and payDate: its boxes.
    PaymentGrid(QWidget* window, QWidget* parent, PaymentGridTexts texts, std::function<int()> mode,
                QLineEdit* amount, QLineEdit* payDate);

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
    // The column of the document number: 16 in the vendor variant, else 1.
    int keyColumn() const { return m_texts.vendorColumns ? kVendorKey : Invoice; }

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
    // The first row handed to the posting that takes its document below 0 (what it applies
    // and its discount more than its open amount), 0 when none; the save refuses it.
    int rowTakingTooMuch() const;
    // The save's check of it: false, after the message and with that row's amount active, when
    // a row takes too much.
    bool checkOpenAmounts();
    // The discount the row offers, which its discount cell shows as far as the amount leaves
    // room for it.
    Money offeredDiscount(int row) const;
    // The head of a query of a party's documents, to which the caller adds its WHERE: the
    // document table's leading columns, its number, figures, dates and terms code, the terms'
    // discount percent ("dc"), the discount taken ("dctaken") and the document table's trailing
    // columns, from the document table joined to its terms. The table and the column names are
    // the code's own, never typed text.
    static QString openItemsHead(const QString& documentTable, const QStringList& leading = {},
                                 const QStringList& trailing = {});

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
    // newCol, newRow: the cell the user goes to.
    void NormalizeAppliedCell(int col, int row, int newCol = 0, int newRow = 0);

signals:
    // Add Invoice needs the party number from its window.
    void addInvoiceClicked();
    // The amount box was set from what is applied (amountFromApplied).
    void amountBuilt();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The column "dctaken" of a query of the document table ("soinv", "poinv"): what the
    // document's stored payments took of its early-payment discount. A listing that reads it
    // offers only what is left of the terms' discount.
    static QString discountTakenColumn(const QString& documentTable);
    void showTotals();
    void fillRow(int row, const Recordset& r, bool added);
    void fillDiscount(int row, const Recordset& r, PaymentGridTexts::Discount rule);
    void moveAmountBox(Money change);
    void setAmountBox(Money amount);
    void info(const QString& text);
    // What an amount typed over the open amount and cut back to it says.
    static QString cutText(Money allowed);
    void moveToApplied(Money amount);
    // The row's discount cell: the offered discount as far as the applied amount leaves room.
    void fitDiscount(int row);
    void offer(int row, Money discount);

    QWidget* m_window;
    PaymentGridTexts m_texts;
    std::function<int()> m_mode;
    QLineEdit* m_amount;
    QLineEdit* m_payDate;
    grid::SpreadGrid* m_grid;
    QLabel *m_applied, *m_unapplied;
    QPushButton *m_autoApply, *m_addInvoice;
    Money m_appliedTotal, m_unappliedTotal;
    Money m_editOldAmount;
    int m_loading = 0;
    // The discounts the rows offer, by row (1 at index 0).
    QList<Money> m_offered;
    // The cell under a mouse button being pressed (0, 0 when none), and the row whose tick the
    // leaving of its typed amount set during that press: the click's own turn of that tick
    // would clear it again.
    int m_pressCol = 0, m_pressRow = 0;
    int m_tickedOnPress = 0;
};
