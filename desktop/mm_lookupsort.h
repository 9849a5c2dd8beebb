#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

#include "ui/grid/Sheet.h"

class QComboBox;
class QLabel;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// Sorts the rows of any grid in place by up to three of its visible columns, picked by their
// headings, each ascending or descending.
class mm_lookupsort : public QDialog {
    Q_OBJECT

public:
    explicit mm_lookupsort(QWidget* parent = nullptr);

    // The grid to sort; fills the lists from its headings.
    void setSourceVaSpread(grid::SpreadGrid* argVaSpread);
    // "|" + heading + "|" + column number for every listed column, in column order.
    QString columnList() const { return m_columns; }
    // The keys of the last sort; empty until Sort ran.
    QList<grid::SortKey> sortKeys() const { return m_keys; }

public slots:
    void btnSort_Click();
    void btnExit_Click();

private:
    QPointer<grid::SpreadGrid> m_grid;
    QString m_columns;
    QList<grid::SortKey> m_keys;
    QLabel* Label1[3];
    QComboBox* cboSort[3];
    QComboBox* cboAsc[3];
    QPushButton* btnSort;
    QPushButton* btnExit;
};
