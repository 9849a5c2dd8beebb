#pragma once

#include <QDialog>
#include <QHash>
#include <QList>

#include "base/Money.h"
#include "desktop/so/OrderLineInput.h"

class GroupEntryGrid;
class QLabel;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// Every member of an item group in one grid: quantities (and, on sales documents, prices,
// discounts, tax and commission) typed row by row, and OK writes each row with a quantity as a
// line of the document form. The sales dialog (so_GroupInput) prices each row by the price
// rules, checks the minimum price and the open orders and can keep one price for the whole
// group; the purchase one (po_GroupInput) takes quantities and costs only.
class so_GroupInput : public QDialog, public OrderLineInput {
    Q_OBJECT

public:
    enum class Mode { Sales, Purchase };
    static constexpr int kColumns = 24;
    enum Column {
        ItemNo = 1,
        Description,
        Color,
        Size,
        Warehouse,
        Qty,
        Ship,
        BackOrder,
        Unit,
        UnitPrice,
        Extended,
        Tax,
        DcPercent,
        DcAmount,
        DcAmountEntered,
        SubjectToCommission,
        CommPercent,
        ItemType,
        SalesFactor,
        AutoNum,
        EditFlag,
        MinPrice,
        PriceGroup,
        OrgPrice,
    };

    explicit so_GroupInput(Mode mode = Mode::Sales, QWidget* parent = nullptr);
    ~so_GroupInput() override;

    Mode mode() const { return m_mode; }

    // OrderLineInput
    void setGroupName(const QString& group, const QString& customerNo, const QString& priceGroup,
                      bool insert, bool groupPrice) override;
    void setGridWidth(const QString& widths) override;
    void ms_setItem(const QString& itemNo) override { m_item = itemNo; }
    void setowner(LineGridOwner* owner) override { m_owner = owner; }

    grid::SpreadGrid* grid() const { return fGrid; }
    const GroupEntryGrid& entry() const { return *m_entry; }
    // The grid's width as the width string gives it, in twips.
    int gridWidthTwips() const { return m_gridWidth; }

public slots:
    // The first activation fills the grid; later ones leave it as it is.
    void Form_Activate();
    void btnOK_Click();
    void btnCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool sales() const { return m_mode == Mode::Sales; }
    bool editable(int col) const;
    void fill();
    void cellLeft(int col, int row, int newCol, int newRow, bool* cancel);
    // The row's price by the price rules for its quantity, written into its cells.
    void priceRow(int row);
    void spreadPrice(int row);
    void restoreListPrice(int row);
    bool minimumPriceStands(int row);
    void refreshItemPopups(int row);
    void layOut(int gridWidth);

    Mode m_mode;
    LineGridOwner* m_owner = nullptr;
    QString m_group, m_customer, m_priceGroup, m_item;
    bool m_insert = false, m_groupPrice = false;
    bool m_filled = false;
    int m_gridWidth = 700;
    QList<Money> m_cost;
    // A price under the minimum that the override password let stand, by row.
    QHash<int, double> m_approved;
    grid::SpreadGrid* fGrid;
    GroupEntryGrid* m_entry;
    QLabel *lblEnter, *lblPlus;
    QPushButton *btnOK, *btnCancel;
};
