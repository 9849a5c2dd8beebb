#pragma once

#include <QWidget>

#include "desktop/LastSave.h"

class QLabel;
class QPushButton;
class Recordset;
namespace grid {
class SpreadGrid;
}

// Converts held post-dated checks into customer payments: lists the checks due (or the one
// handed over), takes the ticked ones with their payment dates and converts them all in one
// Update_PostdateCheckConvert. It posts customer payments, so it asks for the payment's add
// right when it opens and again before it converts.
class ar_frmPdcDeposit : public QWidget {
    Q_OBJECT

public:
    enum Column { RegNo = 1, CheckNo, CheckDate, Amount, Convert, PayDate, Customer };

    explicit ar_frmPdcDeposit(QWidget* parent = nullptr);
    ~ar_frmPdcDeposit() override;

    grid::SpreadGrid* grid() const { return fGrid; }
    bool mf_CreateNewFieldHeader(Recordset& rs);
    // The number the next listing shows instead of the due checks; it outlives the window.
    static QString storedTransnum();

public slots:
    void setPdcTransnum(const QString& argTransnum);
    void Form_Activate();
    void LoadDuePdcs();
    void AddPdcToList(const QString& transnum);
    void btnAddInvoice_Click();
    void btnSave_Click();
    void printList();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void appendRow(const Recordset& r);
    // The line already listing the check, 0 when none.
    int lineOf(const QString& transnum) const;
    bool FillPdcConvertRecords(Recordset& rs);
    void info(const QString& text);
    // After a conversion that stored the payments: the list stays, read only.
    void showSaved();

    // The last conversion, when its answer was lost: asked before converting again.
    desk::LastSave m_lastSave;
    QLabel* headerPanel;
    grid::SpreadGrid* fGrid;
    QLabel* Label1;
    QPushButton *btnAddAllPdc, *btnAddInvoice, *btnSave, *btnExit;
    bool m_listed = false;
    bool m_done = false;
};
