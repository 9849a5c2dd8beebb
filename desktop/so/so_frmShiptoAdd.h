#pragma once

#include "desktop/MasterForm.h"

// The customers' delivery addresses (table shipto), each under a register number. Opened from
// the sales menu, and with the caller context "LOOKUP" from a document's new ship-to button
// and the customer's ship-to list, which get the saved register number back.
class so_frmShiptoAdd : public MasterForm {
    Q_OBJECT

public:
    explicit so_frmShiptoAdd(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

public slots:
    void setViewOnlyMode() override;
    // The ship-to search: a pick is shown through the register box's leave rule.
    void btnSelectCustomer_Click();
    // The customer lookup beside Customer No.
    void btnbrowseUid_Click(int index);

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool checkFields() override;
    bool checkRecord() override;
    void entryEnabled(bool editing) override;
    QWidget* firstField() const override;
    QWidget* lookupAddField() const override;

private:
    QList<QLineEdit*> entryBoxes() const;

    QLineEdit *txtCustNo, *txtShipToName, *txtLocationID, *txtShipToAddress1, *txtShipToAddress2,
        *txtShipToCity, *txtShipToState, *txtShipToZip, *txtShipToContact, *txtShipToTel,
        *txtShipToFax;
    QPushButton* btnSelectCustomer;
    QPushButton* btnbrowseUid;
};
