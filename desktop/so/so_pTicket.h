#pragma once

#include <QWidget>

#include "desktop/LastSave.h"
#include "desktop/so/PickTicketRun.h"

class DateMaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
namespace grid {
class WorkbookGrid;
}

// " Select Items to Pick from Sales Orders, then Generate Picktickets": the criteria of the
// orders to visit, the picking list worksheet of what may be picked of each item variant, and
// the run that builds one pick ticket per qualifying order and posts them in one batch.
class so_pTicket : public QWidget {
    Q_OBJECT

public:
    static const QString kDateMessage;

    explicit so_pTicket(QWidget* parent = nullptr);

    bool checkPickCriteria();
    bool checkRunCriteria();
    // Why a loaded picking list cannot be used; empty when it can.
    static QString malformedList(const grid::WorkbookGrid& sheet);

public slots:
    void Option1_Click(int index);
    void Option2_Click(int index);
    void Combo1_Click(int index);
    void Combo2_Click(int index);
    void Command2_Click();
    void Command3_Click();
    void Command4_Click();
    void Command5_Click();
    void btnSave_Click();
    void Command6_Click();
    void btnbrowse_Click(int index);
    void btnbrowseSo_Click(int index);
    void btnbrowseItem_Click();
    void btncal_Click(int index);
    void btnprint_Click();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildForm();
    void loadForm();
    void fillWorksheet(bool stockLimit);
    void clearWorksheet();
    void setHeadings();
    void toggleMark(int row);
    // The item query of the fill commands: the selected orders and the shipping date limit.
    Recordset itemQuery(const QString& item);
    pickrun::Criteria criteria() const;
    void GeneratePickTickets();
    // After a run whose pick tickets were stored: the worksheet is emptied for the next one.
    void runSaved();
    QString iniPath() const;

    void fillPrinters();

    QRadioButton* Option1[3];
    QRadioButton* Option2[2];
    QLineEdit* txtfrom[4];
    QLabel* Label1[8];
    QPushButton* btnbrowse[2];
    QPushButton* btnbrowseSo[4];
    QGroupBox* frame3;
    QComboBox* Combo1[3];
    QComboBox* Combo2[2];
    QLineEdit* Text1[4];
    QLabel* Label2[3];
    QComboBox* Combo3;
    DateMaskEdit* meperiod[2];
    QPushButton* btncal[2];
    grid::WorkbookGrid* wb;
    // Kept from the form's design without a role.
    grid::WorkbookGrid* F1Book1;
    QListWidget* List1;
    QLineEdit *Text2, *tboxPickNoHeader;
    QLabel *Label4, *Label5;
    QComboBox* cmb_printers;
    QPushButton *Command1, *Command2, *Command3, *Command4, *Command5, *Command6;
    QLineEdit* tboxItemNo;
    QPushButton* btnbrowseItem;
    QGroupBox* Frame6;
    QCheckBox* Check1;
    QPushButton *btnSave, *btnprint, *btnpreview;
    QLabel *panelStatus, *panelNo;
    bool m_loading = false;
    // The last run, when the answer to its save was lost: asked before the next run.
    desk::LastSave m_lastSave;
};
