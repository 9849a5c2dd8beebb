#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "desktop/po/PurchasePolicy.h"

class CustomerFields;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
namespace grid {
class SpreadGrid;
}

// The header of the purchase forms' first page: the vendor by number, name, type-ahead or
// lookup and loaded with its address and codes; the ship-to choice and, on the order, the drop
// shipment to a customer; the terms, purchaser and ship-via codes checked against their tables
// (the receipt and memo dating the document from its terms); the dates with the calendar; the
// type list revising the lines; the remark lookup. It works on the form's own controls, found
// by their names.
class PurchaseHeaderEntry : public QObject {
    Q_OBJECT

public:
    PurchaseHeaderEntry(QWidget* form, const purchase::Policy& policy,
                        std::function<bool()> editing);

    // The vendor into the header; false (the block cleared) when it is not on file.
    bool loadVendor(const QString& vendNo);
    void clearVendor();
    QString lastVendNo() const { return m_lastVendNo; }

    void numberLeft();
    void nameLeft();
    void btnbrowseVend_Click(int index);
    void shipToChosen(const QString& choice);
    void CkDropShip_Click();
    // The code boxes: 0 terms, 1 purchaser, 2 ship via.
    void codeLookup(int which);
    void codeLeft(int which);
    void dateLeft(int index);
    void btnCal_Click(int index);
    void orderTypeChanged();
    void btnRemark_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    template <class W>
    W* control(const QString& name) const;
    void refuse();
    void resetShipToList();
    void fillShipTo(const QStringList& values);
    // The receipt's due and discount dates, the memo's, from the terms' days.
    void dateFromTerms(const QString& code);

    QWidget* m_form;
    const purchase::Policy& m_policy;
    std::function<bool()> m_editing;
    QString m_lastVendNo;
    bool m_leavePending = false;
    CustomerFields* m_fields;

    QLineEdit *txtVendNo, *txtVendName;
    QLineEdit* bill[6];
    QLineEdit* ship[6];
    QComboBox *cmbShipTo, *cmbOrderType;
    QCheckBox *CkDropShip = nullptr, *ckInvoice = nullptr, *ckItems = nullptr;
    QLineEdit* txtCNo = nullptr;
    QLineEdit *txtTerms, *txtSalesRep, *txtShipVia, *txtFob, *txtMemo;
    // The lookup buttons of terms, purchaser and ship via.
    QPushButton* codeButton[3] = {};
    QList<QLineEdit*> meinvdate;
    QLabel* lblSalesRepName;
    QTabWidget* bkTab;
    grid::SpreadGrid* fGrid;
    QPlainTextEdit* txtRemark;
};
