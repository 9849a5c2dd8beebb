#pragma once

#include <QDialog>

class GroupEntryGrid;
class LineGridOwner;
class QCheckBox;
class QLabel;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The group input of the stock registers: every cell of one group, of one item number or of
// every item listed at once, quantities to adjust (or new average costs) typed line by line,
// and OK appends the lines filled to the grid of the form that opened it, which saves them
// with its own lines. The quantity dialog and the cost dialog are one design.
class inv_GroupInput : public QDialog {
    Q_OBJECT

public:
    enum class Kind { Quantity, Cost };
    static constexpr int kColumns = 13;

    explicit inv_GroupInput(Kind kind = Kind::Quantity, QWidget* parent = nullptr);
    ~inv_GroupInput() override;

    Kind kind() const { return m_kind; }
    void setGroupName(const QString& group) { m_group = group; }
    void setowner(LineGridOwner* owner) { m_owner = owner; }
    void ms_setItem(const QString& itemNo) { m_item = itemNo; }

    grid::SpreadGrid* grid() const { return fGrid; }
    const GroupEntryGrid& entry() const { return *m_entry; }

public slots:
    // The first activation lists the cells; later ones leave the grid as it is.
    void Form_Activate();
    void btnOK_Click();
    void btnCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void fill();
    void cellLeft(int col, int row);
    void copyLinesToOwner();
    bool lineQualifies(int row) const;

    Kind m_kind;
    LineGridOwner* m_owner = nullptr;
    QString m_group, m_item;
    bool m_filled = false;
    grid::SpreadGrid* fGrid;
    GroupEntryGrid* m_entry;
    QCheckBox* Check1 = nullptr;
    QPushButton *btnOK, *btnCancel;
    QLabel *lblEnter, *lblPlus;
};
