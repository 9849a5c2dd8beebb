#pragma once

#include <QDialog>
#include <functional>
#include <optional>

#include "common/lookup/mm_lookup.h"

class DirectTable;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The bank reconciliation report's form: the printer and the bank code, checked against the
// general ledger accounts and named, the account's last reconciled date and balance; Print and
// Print Preview run the report of its latest reconciliation.
class br_rptbankrec : public QDialog {
    Q_OBJECT

public:
    explicit br_rptbankrec(QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list filled.
    void Form_Load(DirectTable* database);

    QLineEdit* bankCode() const { return tbox; }
    QLabel* bankName() const { return Label2; }
    QLineEdit* lastDate() const { return Text2[0]; }
    QLineEdit* lastBalance() const { return Text2[1]; }
    QPushButton* button(int index) const { return btnPrint[index]; }
    QPushButton* lookupButton() const { return btnbrowseCust; }

    // The box's code trimmed and looked up: the account's name in the label, or "** Not Exist
    // **"; an empty code empties the label. True when the account was found.
    bool validateCodeField();
    // The report of the latest reconciliation, previewed or printed; false when nothing was
    // output (no account, no reconciliation, a failure).
    bool printBankReconciliation(bool previewFlag);

    // The lookup that the button and F2 run; the lookup dialog unless set (tests).
    using LookupRunner = std::function<std::optional<QString>(const lookup::LookupDefinition&)>;
    void setLookupRunner(LookupRunner runner) { m_runner = std::move(runner); }
    static lookup::LookupDefinition bankLookup();

public slots:
    void tbox_LostFocus();
    void btnbrowseCust_Click();
    void btnPrint_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DirectTable* m_db = nullptr;
    LookupRunner m_runner;
    QComboBox* cmb_printers;
    QGroupBox* Frame1;
    QLineEdit* tbox;
    QPushButton* btnbrowseCust;
    QLabel* Label2;
    QLineEdit* Text2[2];
    QPushButton* btnPrint[2];
    QPushButton* btnexit;
};
