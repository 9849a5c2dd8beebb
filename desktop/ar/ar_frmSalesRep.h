/*
 * Declares a maintenance form on MasterForm, whose overrides describe, show, clear, write and post
 * one record.
 */
#pragma once

#include "desktop/MasterForm.h"

// The salespersons (table employee): address, contacts and commission percentage.
class ar_frmSalesRep : public MasterForm {
    Q_OBJECT

public:
    explicit ar_frmSalesRep(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;

private:
    // Pairs a column with the box that edits it. The column text is not owned, so it must outlive
    // the entry, as a literal does.
    struct TextField {
        const char* column;
        QLineEdit* box;
    };
    std::vector<TextField> m_texts;
    QLineEdit* txtCommission;
};
