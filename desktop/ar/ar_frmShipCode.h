#pragma once

#include "desktop/MasterForm.h"

class QComboBox;

// The ship codes (table shipvia) with the default UPS service of each.
class ar_frmShipCode : public MasterForm {
    Q_OBJECT

public:
    explicit ar_frmShipCode(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();
    // The UPS services in list order; a ship code stores the position.
    static const QStringList& upsServices();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    bool checkFields() override;

private:
    QLineEdit* txtUname;
    QComboBox* cmbUPSService;
};
