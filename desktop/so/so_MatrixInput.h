#pragma once

#include <QDialog>
#include <QHash>

#include "base/Recordset.h"
#include "desktop/so/OrderLineInput.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The row and column input of a matrix item: a quantity for each row and column value in one
// grid, one unit price for the total, and OK writes a line per filled cell into the document
// form. The sales dialog (so_MatrixInput) prices by the price rules and checks the minimum
// price and the open orders; the purchase one (po_MatrixInput) takes the item's cost and
// writes only the columns a purchase line has.
class so_MatrixInput : public QDialog, public OrderLineInput {
    Q_OBJECT

public:
    enum class Mode { Sales, Purchase };

    explicit so_MatrixInput(Mode mode = Mode::Sales, QWidget* parent = nullptr);
    ~so_MatrixInput() override;

    Mode mode() const { return m_mode; }

    // OrderLineInput
    void setformXY(int left, int top) override;
    void setCustomerInfo(const QString& customerNo, const QString& priceGroup,
                         const Money& creditLimit) override;
    void setItemRecord(const Recordset& item, bool insert) override;
    void setowner(LineGridOwner* owner) override { m_owner = owner; }

    grid::SpreadGrid* grid() const { return fGrid; }

    // Escape (or the window's close box) with quantities typed asks first whether to leave
    // without writing them; with none typed it closes at once. Close never asks.
    void reject() override;
    grid::SpreadGrid* colorStrip() const { return fColor; }
    QComboBox* rowSelector() const { return cboItemNo; }

public slots:
    // The first activation fills the grid; later ones leave it as it is.
    void Form_Activate();
    void fillMatrixGrid();
    void fGrid_GotFocus();
    // Totals the cells and prices the total once.
    void fGrid_LostFocus();
    void cboItemNo_LostFocus();
    void btnNextColor_Click();
    void txtUnit_LostFocus();
    void txtDCPercent_LostFocus();
    void txtDcAmount_LostFocus();
    void txtCommPercent_LostFocus();
    void txtTax_LostFocus();
    void btnOK_Click();
    void btnCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool sales() const { return m_mode == Mode::Sales; }
    QString unitText(double value) const;
    void buildBoxes();
    QLineEdit* box(const char* name, const QString& caption, int left, int top, int width);
    void selectRowValue(int index, bool moveCell);
    void typeAhead(int key);
    // The check of a quantity cell being left; false keeps the cursor in it.
    bool cellAccepted(int col, int row);
    void cellLeft(int col, int row, int newCol, int newRow, bool* cancel);
    // Enter in the last column: on to the control after the grid.
    void leaveGridForward();
    void paintFrom(int col, int row, bool highlight);
    // The cells that hold a quantity, row by row and left to right.
    struct FilledCell {
        int col, row;
        double quantity;
    };
    QList<FilledCell> filledCells() const;
    double totalQuantity() const;
    double itemCost() const;
    void setExtended();
    void focusMoved(QWidget* now);
    void writeLines();
    void refreshItemPopups();
    QString party() const;

    Mode m_mode;
    LineGridOwner* m_owner = nullptr;
    Recordset m_item;
    bool m_insert = false;
    QString m_customer, m_priceGroup, m_priceCode;
    bool m_filled = false;
    bool m_gridHasFocus = false;
    // The boxes' texts when the focus entered them.
    QHash<QObject*, QString> m_atEntry;

    grid::SpreadGrid* fColor;
    QLabel *lblAvailColor, *lblTotalColor;
    QComboBox* cboItemNo;
    grid::SpreadGrid* fGrid;
    QLineEdit *txtItemNo, *txtDescription, *txtOrder, *txtWH, *txtUM, *txtUnit, *txtExtended;
    QLineEdit *txtTax = nullptr, *txtDCPercent = nullptr, *txtDcAmount = nullptr,
              *txtCommPercent = nullptr;
    QLineEdit *txtItemType, *txtSalesFactor, *txtMinPrice, *txtSubjComm, *txtDCAMTEntered;
    QPushButton *btnCancel, *btnNextColor, *btnOK;
};
