#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
struct CompanyInfo;

// The company's own settings: the header that documents, statements, reports and labels print
// (companyinfo) and the credit override password that passes the credit limit and past-due
// warnings (rtpassword, stored hashed). Only a user of level ADMIN may save either.
class mm_CompanyInfo : public QWidget {
    Q_OBJECT

public:
    explicit mm_CompanyInfo(QWidget* parent = nullptr);

    CompanyInfo enteredInfo() const;

public slots:
    void btnSave_Click();
    void btnCreditPassword_Click();
    void btnExit_Click();

private:
    void showPasswordState();

    QLineEdit *txtCompanyName, *txtAddress1, *txtAddress2, *txtTel, *txtFax;
    QLabel* lblPasswordState;
    QPushButton *btnCreditPassword, *btnSave, *btnExit;
};
