#pragma once

#include <QWidget>

class QLabel;
class QPushButton;
class QTabWidget;
class Recordset;
namespace grid {
class SpreadGrid;
}

// The setup of the line grids of the sales and purchase entry forms, one set_gridwidth row per
// grid: either the width of each column (mm_setGridWidth: a row of the designed widths above
// the stored ones, times 1000) or whether the Tab key stops at each line-entry field
// (mm_setTabStop: one row of flags, "0" for no stop). Selecting a tab shows its stored row.
class mm_setGridWidth : public QWidget {
    Q_OBJECT

public:
    enum class Kind { Widths, TabStops };
    explicit mm_setGridWidth(Kind kind = Kind::Widths, QWidget* parent = nullptr);

    bool mf_CreateNewField(Recordset& rs);

public slots:
    void bkTab_Click(int index);
    void btnSave_Click();
    void btnExit_Click();

private:
    grid::SpreadGrid* gridOf(int tab) const;
    int storedRow() const { return m_kind == Kind::Widths ? 2 : 1; }

    Kind m_kind;
    QTabWidget* bkTab;
    QWidget* bkSavePanel;
    QPushButton *btnSave, *btnExit;
};

// The tab-stop configuration under its own name.
class mm_setTabStop : public mm_setGridWidth {
    Q_OBJECT

public:
    explicit mm_setTabStop(QWidget* parent = nullptr) : mm_setGridWidth(Kind::TabStops, parent) {}
};
