#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class Recordset;

// The number of days after which dated transactions are closed (glinfo.daystoclose): the
// posting library refuses to add or change a transaction dated that many days or more before
// today; 0 switches the rule off.
class mm_CloseSystem : public QWidget {
    Q_OBJECT

public:
    explicit mm_CloseSystem(QWidget* parent = nullptr);

    bool mf_CreateNewField(Recordset& rs);

public slots:
    void txtDaysToClose_LostFocus();
    void btnSave_Click();
    void btnExit_Click();

private:
    QLineEdit* txtDaysToClose;
    QLabel* lblChangeInfo;
    QPushButton *btnSave, *btnExit;
};
