/*
 * Lets the user sort a grid's rows by up to three headings. setSourceVaSpread must run first: it
 * fills the boxes and builds the heading-to-column text that btnSort_Click later searches to turn
 * each chosen heading into a sort key. OK sorts the grid in place and accepts the dialog, while
 * Exit rejects it and leaves the grid alone.
 */
#include "desktop/mm_lookupsort.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "common/Module1.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

mm_lookupsort::mm_lookupsort(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_lookupsort"));
    setWindowTitle(QStringLiteral("Select Sort Option then Press OK .."));
    auto* outer = new QVBoxLayout(this);
    auto* SSFrame1 = new QFrame(this);
    SSFrame1->setObjectName(QStringLiteral("SSFrame1"));
    auto* layout = new QGridLayout(SSFrame1);
    const char* const numbers[] = {"Order By 1.", "2.", "3."};
    for (int i = 0; i < 3; ++i) {
        Label1[i] = new QLabel(QString::fromLatin1(numbers[i]), SSFrame1);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        cboSort[i] = new QComboBox(SSFrame1);
        cboSort[i]->setObjectName(QStringLiteral("cboSort_%1").arg(i));
        cboAsc[i] = new QComboBox(SSFrame1);
        cboAsc[i]->setObjectName(QStringLiteral("cboAsc_%1").arg(i));
        layout->addWidget(Label1[i], i, 0);
        layout->addWidget(cboSort[i], i, 1);
        layout->addWidget(cboAsc[i], i, 2);
    }
    outer->addWidget(SSFrame1);
    btnSort = new QPushButton(QStringLiteral("&OK"), this);
    btnSort->setObjectName(QStringLiteral("btnSort"));
    btnExit = new QPushButton(QStringLiteral("E&xit"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    outer->addWidget(btnSort);
    outer->addWidget(btnExit);
    connect(btnSort, &QPushButton::clicked, this, &mm_lookupsort::btnSort_Click);
    connect(btnExit, &QPushButton::clicked, this, &mm_lookupsort::btnExit_Click);
    WindowPlacement::centreWhenShown(this);
}

void mm_lookupsort::setSourceVaSpread(grid::SpreadGrid* argVaSpread) {
    m_grid = argVaSpread;
    // Everything is emptied first, so a second call does not add to the previous grid's columns. A
    // null grid leaves just the blank entry in each sort box.
    m_columns.clear();
    for (int i = 0; i < 3; ++i) {
        cboSort[i]->clear();
        cboSort[i]->addItem(QString());
        cboAsc[i]->clear();
        cboAsc[i]->addItems({QStringLiteral("ASCENDING"), QStringLiteral("DESCENDING")});
        cboAsc[i]->setCurrentIndex(0);
    }
    if (m_grid) {
        for (int c = 1; c <= m_grid->maxCols(); ++c) {
            if (m_grid->colWidthChars(c) <= 0)
                continue;  // hidden
            const QString heading = m_grid->getText(c, 0);
            for (QComboBox* box : cboSort)
                box->addItem(heading);
            // With Name in column 1, column 2 hidden and City in column 3, the text becomes
            // "|Name|1|City|3".
            m_columns += u'|' + heading + u'|' + QString::number(c);
        }
    }
    cboSort[0]->setCurrentIndex(0);
    cboSort[1]->setCurrentIndex(0);
    // No selection gives an empty current text, which btnSort_Click treats like the blank entry.
    cboSort[2]->setCurrentIndex(-1);
}

void mm_lookupsort::btnSort_Click() {
    // The QPointer turns null when the grid is destroyed; the click then does nothing and the
    // dialog stays open.
    if (!m_grid)
        return;
    QList<grid::SortKey> keys;
    for (int i = 0; i < 3; ++i) {
        const QString heading = cboSort[i]->currentText();
        // The first blank box ends the key list, so a third choice below a blank second one is
        // ignored.
        if (heading.isEmpty())
            break;
        // The column list cannot tell a heading holding "|" from its neighbours.
        const QString mark = u'|' + heading + u'|';
        const int at = m_columns.indexOf(mark);
        bool ok = false;
        int col = 0;
        if (!heading.contains(u'|') && at >= 0) {
            const int from = at + mark.size();
            const int to = m_columns.indexOf(u'|', from);
            // The last column has no bar after its number, so -1 takes the rest: for City above,
            // from is 13 and the result is 3.
            col = m_columns.mid(from, to < 0 ? -1 : to - from).toInt(&ok);
        }
        if (!ok) {
            Dialogs::message(QStringLiteral("Error in header string.."), Module1::programTitle(),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok);
            // The dialog stays open, with the grid and the keys of the last sort unchanged.
            return;
        }
        keys.append({col, cboAsc[i]->currentText() != u"DESCENDING"});
    }
    m_keys = keys;
    // The block starts at row 1, keeping the headings in row 0 in place, and spans hidden columns
    // too, so their cells move with their rows.
    if (!keys.isEmpty())
        m_grid->sheet().sortRows(grid::Block{1, 1, m_grid->maxCols(), m_grid->maxRows()}, keys);
    accept();
}

void mm_lookupsort::btnExit_Click() {
    reject();
}
