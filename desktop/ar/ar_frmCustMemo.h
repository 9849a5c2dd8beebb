#pragma once

#include "desktop/MasterForm.h"

class CustomerFields;
class QCheckBox;

// Memos and tasks kept per customer (table m_popup): a memo can pop up whenever a form takes
// up its customer, and can be ticked done. The server stamps who created it, changed it last
// and did it; the date panel shows the stamps of a loaded memo.
class ar_frmCustMemo : public MasterForm {
    Q_OBJECT

public:
    explicit ar_frmCustMemo(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool checkFields() override;
    QWidget* firstField() const override;
    QWidget* lookupAddField() const override;
    void entryEnabled(bool entering) override;

private:
    QLineEdit* txtCustNo;
    QLineEdit* txtCustName;
    CustomerFields* m_customer;
    QLineEdit* txtMemo;
    QCheckBox* ckPopup;
    QCheckBox* ckTaskDone;
    QFrame* datePanel;
    QLineEdit *txtCreateddate, *txtCreatedby, *txtlastModified, *txtUserId, *txtDonedate,
        *txtDoneby;
};
