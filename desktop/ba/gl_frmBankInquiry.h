#pragma once

#include <QDate>

#include "desktop/MasterForm.h"

namespace grid {
class SpreadGrid;
}

// The bank transaction journal: one bank account's movements from a start date on, after the
// balance forward, each with the running balance, and the totals; F12 previews the list. The
// form only reads: it has the account's number box, its list and browsing, and Exit.
class gl_frmBankInquiry : public MasterForm {
    Q_OBJECT

public:
    explicit gl_frmBankInquiry(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

public slots:
    void txtPostingDate_LostFocus();
    void btnCal_Click();
    void printPreview();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset&) override {}
    QString postRecord(QString&, int, const Recordset&) override { return {}; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool showBalanceForward(const QString& account, const QDate& start);
    bool listTransactions(const QString& account, const QDate& start);
    QDate startDate() const;

    QLineEdit *txtUname, *txtPostingDate, *txtSystemBalance, *txtDebit, *txtCredit,
        *txtEndingBalance;
    QPushButton* btnCal;
    grid::SpreadGrid* fGrid;
    QDate m_lastStartDate;
};
