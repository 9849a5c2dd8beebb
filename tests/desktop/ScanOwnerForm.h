#pragma once

#include <QComboBox>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QWidget>

#include "desktop/LineGridOwner.h"
#include "ui/grid/SpreadGrid.h"

// A document form as the scanner sees it, until the sales order, invoice and receipt forms
// exist: named like one of them, with the 23-column line grid, the order type box and the
// source order box.
class ScanOwnerForm : public QWidget, public LineGridOwner {
public:
    explicit ScanOwnerForm(const QString& name, const QString& sourceOrder = {},
                           int orderType = 0) {
        setObjectName(name);
        resize(640, 260);
        auto* layout = new QVBoxLayout(this);
        cmbOrderType = new QComboBox(this);
        cmbOrderType->setObjectName(QStringLiteral("cmbOrderType"));
        cmbOrderType->addItems({name.startsWith(QLatin1String("po"))
                                    ? QStringLiteral("Purchase Order")
                                    : QStringLiteral("Sales Order"),
                                QStringLiteral("Back Order")});
        cmbOrderType->setCurrentIndex(orderType);
        txtSoNo = new QLineEdit(sourceOrder, this);
        txtSoNo->setObjectName(name.startsWith(QLatin1String("po")) ? QStringLiteral("TxtSono")
                                                                    : QStringLiteral("txtSoNo"));
        fGrid = new grid::SpreadGrid(this);
        fGrid->setObjectName(QStringLiteral("fGrid"));
        fGrid->setMaxCols(23);
        fGrid->setMaxRows(0);
        layout->addWidget(cmbOrderType);
        layout->addWidget(txtSoNo);
        layout->addWidget(fGrid, 1);
    }

    QWidget* ownerWindow() const override { return const_cast<ScanOwnerForm*>(this); }
    grid::SpreadGrid& lineGrid() override { return *fGrid; }
    QComboBox* orderTypeBox() override { return cmbOrderType; }
    QString sourceOrderNo() const override { return txtSoNo->text(); }

    // A line already on the document: columns 1 to 11 from the list, the rest left empty.
    void addLine(const QStringList& cells) {
        const int row = fGrid->maxRows() + 1;
        fGrid->setMaxRows(row);
        for (int c = 0; c < cells.size(); ++c)
            fGrid->setText(c + 1, row, cells.at(c));
    }
    QString cell(int col, int row) const { return fGrid->getText(col, row); }

    grid::SpreadGrid* fGrid;
    QComboBox* cmbOrderType;
    QLineEdit* txtSoNo;
};
