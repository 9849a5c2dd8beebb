#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "base/Money.h"

class CustomerFields;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class Recordset;
namespace grid {
class SpreadGrid;
}

// What differs between the sales documents whose first page this entry serves: the sales
// order's values are the defaults; the invoice and the credit memo set theirs.
struct HeaderPolicy {
    // The credit hold, credit limit and past-due checks when a customer is loaded.
    bool creditChecks = true;
    // The past-due warning names the documents so: "invoice(s)" or "invoice".
    QString pastDueDocuments = QStringLiteral("invoice(s)");
    // The past-due warning on load, when the workstation sets a day count.
    bool pastDueCheck = true;
    // The customer's status inquiry pops up on load when the workstation asks for it.
    bool statusInquiry = true;
    // The customer's ship-to names are listed and its default ship-to chosen on load.
    bool listShipTos = true;
    // The bill-to country is taken from the customer.
    bool billToCountry = true;
    // The date boxes meinvdate(0) to (dates - 1); with four, the due and discount dates.
    int dates = 3;
    enum class DueDates { None, FromTerms, DocumentDate };
    // What loading a customer sets the due and discount dates to.
    DueDates dueDates = DueDates::None;
    // The grid column whose quantity prices a line when the document type changes.
    int extendedQuantityColumn = 6;
    // The customer lookup offers adding a customer.
    bool lookupAddsCustomer = true;
    // The box the focus goes to after a customer is picked (found by name).
    QString afterPickBox = QStringLiteral("cmbShipTo");
    // The invoice number style box follows the customer's style (cmbInvoiceFormat).
    bool invoiceStyle = false;
};

// The customer and header entry of a sales document's first page: the customer chosen by
// number, name, lookup or search and loaded with its defaults and checks, the ship-to choice
// and a new ship-to address, the code boxes checked against their tables with their lookups,
// the dates with the calendar and the terms dates, and the document type revising the lines.
// It works on the form's own controls, found by their names; the price group and credit limit
// it keeps are the form's, for the line pricing and the line-entry dialogs.
class OrderCustomerEntry : public QObject {
    Q_OBJECT

public:
    // editing: whether the form adds or edits (F2 and the leave rules act only then).
    OrderCustomerEntry(QWidget* form, std::function<bool()> editing, QString& priceGroup,
                       Money& creditLimit, HeaderPolicy policy = {});

    // Loads the customer into the header after its checks; false when it is refused (the
    // header then cleared and the focus in the number box).
    bool LoadCustomer(const QString& custNo);
    // Empties the customer part of the header.
    void ClearCustomer();
    // The number accepted last; leaving the number box with it loads nothing again.
    QString acceptedCustomerNo() const { return m_accepted; }

    // The leave rules of the number and name boxes.
    void numberLeft();
    void nameLeft();
    // The customer lookup by number (0) or by name (1).
    void btnbrowseCust_Click(int index);
    // The customer search; a pick is taken as if typed into the number box and left.
    void btnSelectCustomer_Click();
    // The ship-to choice by its text: " None", " Same As Bill To" or a ship-to name.
    void shipToChosen(const QString& choice);
    void btnnewship_Click();
    // The code lookups: 0 terms, 1 salesperson, 2 ship via, 3 remark.
    void codeLookup(int which);
    // The leave rules of the terms (0), salesperson (1) and ship via (2) boxes.
    void codeLeft(int which);
    void dateLeft(int index);
    // The due and discount dates from the terms and the document date; false when the terms
    // code has no row (the dates then unchanged).
    bool applyTermsDates();
    void btnCal_Click(int index);
    // The order type changed: every line's back order and extended price follow it.
    void orderTypeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class W>
    W* control(const QString& name) const;
    QPushButton* browseButton(QLineEdit* box, const QString& name, bool beside = false);
    void refuse();
    bool showMemo();
    void fillShipTo(const QString& a1, const QString& a2, const QString& city, const QString& state,
                    const QString& zip, const QString& country);
    void fillShipToFrom(const Recordset& row);
    void rebuildShipToList(const QStringList& names);
    void focusIfEnabled(QWidget* w);

    QWidget* m_form;
    std::function<bool()> m_editing;
    HeaderPolicy m_policy;
    QString& m_priceGroup;
    Money& m_creditLimit;
    QString m_accepted;
    bool m_leavePending = false;  // a leave check of the number or name box is queued
    CustomerFields* m_fields;

    QLineEdit *txtCustNo, *txtCustName;
    QLineEdit* bill[6];
    QLineEdit* ship[6];
    QComboBox *cmbShipTo, *cmbOrderType;
    QLineEdit *txtTerms, *txtSalesRep, *txtShipVia, *txtTypeRef, *txtSplitComm;
    QLineEdit* meinvdate[4] = {};
    QLineEdit *totTaxRate, *totDcRate, *totDcAmtEntered;
    QLabel* lblSalesRepName;
    QTabWidget* bkTab;
    grid::SpreadGrid* fGrid;
    QWidget* txtRemark;
};
