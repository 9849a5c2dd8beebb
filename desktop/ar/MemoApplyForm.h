#pragma once

#include "desktop/DocumentForm.h"

class MemoApplyGrid;
class QLabel;
class QLineEdit;
class QPushButton;

// The application of a credit memo (receivables) or a debit memo (payables) to the party's open
// invoices: the memo picked or typed, its applied lines in the application grid, saved and
// voided through the memo application postings. The application is known by the memo's number;
// a memo with applied lines is always worked in edit mode.
class MemoApplyForm : public DocumentForm {
    Q_OBJECT

public:
    explicit MemoApplyForm(bool receivables, QWidget* parent = nullptr);
    ~MemoApplyForm() override;

    MemoApplyGrid* applyGrid() const { return m_grid; }
    static DocumentFormDescriptor descriptorFor(bool receivables);

public slots:
    void btnSelectDeposit_Click();
    // The picked memo: shown, and in add mode its party's open invoices listed.
    void memoPicked(const QString& number);
    void btnMuPaymentHistory_Click();

protected:
    FieldList recordLayout() const override;
    Recordset findRecord(const QString& key) override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset&) override {}
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    void prepareEdit() override;
    int lastLineNumber() const override;
    QString postVoid(const QString& key, const QString& memo) override;
    void enableControls() override;
    void disableControls() override;
    void setDefaults() override;
    // The key names a memo picked elsewhere: Add starts with an empty key box.
    QString drawNumber() override { return QString(); }
    void startForCaller() override;
    void customerInquiry() override;
    bool refuseByState() override;
    bool refuseVoid(const QString& key) override;

private:
    void info(const QString& text);
    // Lists the party's open invoices; false (the party boxes and grid emptied) when none.
    bool listOpenInvoices();
    // The memo has stored lines: Edit instead of Add.
    bool hasLines() const;
    // Posted applied lines lose their ledger entries only on the user's Yes: true when kept.
    bool postedRefuses(const QString& key);

    bool m_receivables;
    QLineEdit *txtCustNo, *txtCustName, *txtPayDate, *txtAmount, *txtLastAutoNo, *txtSoNo,
        *txtInvNo;
    QLabel *lblApplied, *lblUnapplied;
    QPushButton* btnSelectDeposit;
    MemoApplyGrid* m_grid;
};
