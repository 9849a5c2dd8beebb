#pragma once

#include "desktop/MasterForm.h"

class CustomerFields;
class QComboBox;

// The register of payment cards on file, one template for two forms: the customers' cards
// (table ccinfo, with the customer) and the company's own (companyccinfo, without). A card
// number is never kept in full: the box shows, and the save sends, its first and last four
// characters around "XXXX".
class CreditCardForm : public MasterForm {
    Q_OBJECT

public:
    enum class Holder { Customer, Company };

    CreditCardForm(Holder holder, QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor(Holder holder);

    // A number of nine or more characters as its first four, "XXXX" and its last four; a
    // shorter one (and a masked one) as it is.
    static QString maskedCardNo(const QString& cardNo);

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool checkFields() override;
    QWidget* firstField() const override;
    QWidget* lookupAddField() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool customerOnFile();

    Holder m_holder;
    QLineEdit* txtCustNo = nullptr;
    QLineEdit* txtCustName = nullptr;
    CustomerFields* m_customer = nullptr;
    QComboBox* cmbPaySubType;
    QLineEdit* txtCardNo;
    QLineEdit* txtCardHolder;
    QLineEdit* txtExpDate;
    QLineEdit* txtMemo;
};
