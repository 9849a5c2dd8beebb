#pragma once

#include "desktop/MasterForm.h"

class QComboBox;
namespace grid {
class SpreadGrid;
}

// The inventory tracking inquiry: how the stock of one item cell moved over a period. The
// first grid line is the stock at the end of the day before the period, then every movement of
// the period in date order with the stock after it; below the grid the period totals by kind
// and the ending stock. F12 prints the grid through the spread preview. It writes nothing.
class inv_frmStockTracking : public MasterForm {
    Q_OBJECT

public:
    // Grid columns: two hidden leading columns, then the eight shown.
    enum Column {
        colNumber = 3,
        colKind,
        colDate,
        colIn,
        colOut,
        colReference,
        colOnHand,
        colMore,
        colCount = colMore
    };

    explicit inv_frmStockTracking(QWidget* parent = nullptr);
    static MasterFormDescriptor makeDescriptor();

    bool itemConfirmed() const { return m_confirmed; }
    // The print header F12 gives the grid.
    QString printHeader() const;

public slots:
    // Empties the total boxes and the tracking list.
    void clearscreen() override;
    // A key found by browsing: the item loaded afresh.
    void showscreen(const QString& key) override;
    void btnOk_Click();
    void btnBrowseItem_Click(int index);
    void btnCal_Click(int index);
    void printGrid();
    // The item box's lose-focus step: loads the item unless it is loaded already.
    void itemLeft();

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset&) override {}
    void clearFields() override {}
    void writeFields(Recordset&) override {}
    QString postRecord(QString&, int, const Recordset&) override { return QString(); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void loadItem();
    void clearItem();
    void itemKeyReleased(int key);
    void dateLeft(QLineEdit* box);
    void showTotals(const QStringList& texts);

    bool m_confirmed = false;
    QString m_defByNumber, m_defByDesc;
    QPushButton* btnBrowseItem[2];
    QLineEdit* txtDescription;
    QLabel *lblColor, *lblSize;
    QComboBox *TxtRowText, *TxtColText;
    QLineEdit *txtFromDate, *txtToDate;
    QPushButton *btnCalFrom, *btnCal, *btnOk;
    grid::SpreadGrid* fGrid;
    QLineEdit* m_totals[8];  // the seven sums and Ending Stock
};
