#pragma once

#include "desktop/MasterForm.h"

// The payment terms (table terms): net and discount days and the discount percentage. Term
// "NT" is the system's default and is never deleted.
class ar_frmTermCode : public MasterForm {
    Q_OBJECT

public:
    explicit ar_frmTermCode(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool refuseDelete(const QString& key) override;

private:
    QLineEdit* txtUname;
    QLineEdit* txtDueDays;
    QLineEdit* txtDiscountDays;
    QLineEdit* txtDCPercent;
};
