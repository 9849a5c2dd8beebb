#pragma once

#include <QWidget>

#include "base/FieldType.h"
#include "desktop/LastSave.h"

class GroupEntryGrid;
class QLineEdit;
class QPushButton;
class Recordset;
namespace grid {
class SpreadGrid;
}

// The beginning inventory: every item cell with its beginning quantity and unit cost under one
// register date, typed line by line on the group entry grid. Save sends the new and changed
// lines with their stock difference to the posting, which writes the beginning rows and moves
// the stock and average cost; after a successful save the form only shows what was saved.
class inv_BegInventory : public QWidget {
    Q_OBJECT

public:
    static constexpr int kColumns = 10;

    explicit inv_BegInventory(QWidget* parent = nullptr);
    ~inv_BegInventory() override;

    grid::SpreadGrid* grid() const { return fGrid; }
    // The layout of the lines handed to the posting.
    static FieldList lineLayout();
    // The lines Save sends: without a key those with a quantity, with a key those whose
    // quantity or cost differs from what was loaded; each with its stock difference.
    Recordset changedLines() const;

public slots:
    // The first activation lists the cells; later ones leave the grid as it is.
    void Form_Activate();
    void btnOK_Click();
    void btnCancel_Click();
    void btnSort_Click();
    void btnCal_Click();
    void meinvdate_LostFocus();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    void cellLeft(int col, int row);
    void information(const QString& text);
    // After a save that stored the lines: the form only shows what was saved.
    void showSaved();

    bool m_filled = false;
    // The last save, when its answer was lost: asked before the lines are posted again.
    desk::LastSave m_lastSave;
    QLineEdit* meinvdate;
    QPushButton *btnCal, *btnSort, *btnOK, *btnCancel;
    grid::SpreadGrid* fGrid;
    GroupEntryGrid* m_entry;
};
