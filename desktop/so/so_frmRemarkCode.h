#pragma once

#include "desktop/MasterForm.h"

class QPlainTextEdit;

// The remark codes (table soremark): a code and the standard remark text that the documents
// copy into their remark box by it.
class so_frmRemarkCode : public MasterForm {
    Q_OBJECT

public:
    explicit so_frmRemarkCode(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();
    // The most characters a description holds.
    static constexpr int kDescriptionLength = 255;

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    QString postRecord(QString& key, int mode, const Recordset& rs) override;
    void recordSaved() override;
    QString browseText(const QString& box) const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void limitDescription();

    QPlainTextEdit* txtUname;
    QString m_storedDescription;  // the description shown, as stored
};
