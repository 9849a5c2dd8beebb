/*
 * Shows a grid and an exit button in a resizable window. The grid starts empty and the caller
 * fills it through sheet(); resizeEvent places both children by hand, as there is no layout.
 */
#include "common/spread/frmViewSheet.h"

#include <QPushButton>

#include "common/Module1.h"
#include "ui/grid/SpreadGrid.h"

frmViewSheet::frmViewSheet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmViewSheet"));
    setWindowTitle(QStringLiteral(" View Sheet"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    fsViewSheet = new grid::SpreadGrid(this);
    fsViewSheet->setObjectName(QStringLiteral("fsViewSheet"));
    Command1 = new QPushButton(QStringLiteral("&Exit"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Sizes are given in twips at 15 to the pixel: 1755 by 405 makes a button of 117 by 27 pixels.
    Command1->resize(1755 / 15, 405 / 15);
    connect(Command1, &QPushButton::clicked, this, &frmViewSheet::Command1_Click);
    resize(9150 / 15, 6705 / 15);
    Module1::centerForm(this);
}

void frmViewSheet::Command1_Click() {
    done(QDialog::Rejected);
    close();
}

void frmViewSheet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The designed places, in twips of the window with its frame.
    const int w = width() * 15;
    const int h = height() * 15;
    // At the starting size of 610 by 447 pixels the grid gets 589 by 363 and the button goes to
    // 478, 383. qMax stops a very small window from giving negative sizes or places.
    fsViewSheet->setGeometry(0, 0, qMax(0, w - 315) / 15, qMax(0, h - 1250) / 15);
    Command1->move(qMax(0, w - 1980) / 15, qMax(0, h - 960) / 15);
}
