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

// The customer and header entry of the sales order form's first page: the customer chosen by
// number, name, lookup or search and loaded with its defaults and checks, the ship-to choice
// and a new ship-to address, the code boxes checked against their tables with their lookups,
// the dates with the calendar, and the order type revising the lines. It works on the form's
// own controls, found by their names; the price group and credit limit it keeps are the
// form's, for the line pricing and the line-entry dialogs.
class OrderCustomerEntry : public QObject {
    Q_OBJECT

public:
    // editing: whether the form adds or edits (F2 and the leave rules act only then).
    OrderCustomerEntry(QWidget* form, std::function<bool()> editing, QString& priceGroup,
                       Money& creditLimit);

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
    void fillShipTo(const QString& a1, const QString& a2, const QString& city, const QString& state,
                    const QString& zip, const QString& country);
    void fillShipToFrom(const Recordset& row);
    void rebuildShipToList(const QStringList& names);
    void focusIfEnabled(QWidget* w);

    QWidget* m_form;
    std::function<bool()> m_editing;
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
    QLineEdit* meinvdate[3];
    QLineEdit *totTaxRate, *totDcRate, *totDcAmtEntered;
    QLabel* lblSalesRepName;
    QTabWidget* bkTab;
    grid::SpreadGrid* fGrid;
    QWidget* txtRemark;
};
