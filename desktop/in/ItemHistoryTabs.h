#pragma once

#include <QDate>
#include <QObject>
#include <QRect>
#include <QString>

#include "base/Money.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;
class DateMaskEdit;
class inv_frmitem;
class Recordset;
namespace grid {
class SpreadGrid;
}

namespace items {

// The lines of one item's sales (soinv) or purchase (poinv) documents of one type in a period,
// with the customer's or vendor's name; bound: item, type, from, to (and the customer or
// vendor when byPartner).
QString historySql(bool purchase, bool byPartner);
// The month sums of one item's documents of every type in a period, grouped by year and month
// ("yyyymm"), by amount or by quantity; bound: item, first day, last day.
QString yearsSql(bool purchase, bool byQuantity);

struct HistoryTotals {
    double quantity = 0;
    Money amount;
    int documents = 0;
};
// The grid rows from the query's rows, and their totals (a document counted once however many
// of its lines follow one another).
HistoryTotals fillHistoryGrid(grid::SpreadGrid& g, Recordset rows);

}  // namespace items

// The item form's history tabs: sales and purchase lines of the item in a period, for every
// customer or vendor or one, with their totals; and the month sums of the current year and
// the two before it, by amount or by quantity.
class ItemHistoryTabs : public QObject {
    Q_OBJECT

public:
    ItemHistoryTabs(inv_frmitem* form, QWidget* sales, QWidget* purchase, QWidget* years);

    void layoutPages(int widthTwips, int heightTwips);
    QRect salesInquiryButtonPlace() const;

    void showSales() { showHistory(false); }
    void showPurchases() { showHistory(true); }
    void showYears(const QString& itemNo);
    void clear();
    void setYearsEnabled(bool on);

    grid::SpreadGrid* grid(bool purchase) const { return purchase ? fgridPo : fgridSo; }

public slots:
    void btnCal_Click(int index);
    void btnbrowseCust_Click() { browsePartner(false); }
    void btnBrowseVend_Click() { browsePartner(true); }
    void Option1_Click();
    void Option2_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHistoryPage(QWidget* page, bool purchase);
    void buildYearsPage(QWidget* page);
    void showHistory(bool purchase);
    void browsePartner(bool purchase);
    bool dateChecked(DateMaskEdit* box);

    inv_frmitem* m_form;
    QRadioButton* option[2][2];
    QPushButton* btnViewHistory[2];
    QLineEdit* tboxPartner[2];
    QPushButton* btnBrowse[2];
    DateMaskEdit* meperiod[4];
    QPushButton* btnCal[4];
    QLabel* lblTotalCaption[2][3];
    QLabel* lblTotal[2][3];
    QWidget* fraHistory[2];
    grid::SpreadGrid* fgridSo;
    grid::SpreadGrid* fgridPo;
    QGroupBox* fraYears;
    QComboBox* cboOption;
    QLabel* lblSalesYear[3];
    QLabel* lblSaleHistory[36];
    QLabel* lblPurchaseHistory[36];
    QLabel* lblTotalSales[3];
    QLabel* lblTotalPurchase[3];
};
