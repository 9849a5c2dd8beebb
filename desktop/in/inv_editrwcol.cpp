/*
 * Edits the row and column names of an item group in a dialog of two matching halves, index 0 for
 * rows and 1 for columns. The constructor builds both halves, and setitemno must then be called to
 * fill the two grids from the server. From there the grids are the working copy: column 1 holds
 * the name and column 2 its status, and OK and Delete change just those lines. Save turns the
 * grids into entries in the item form's hand-off list and notifies the form; Cancel leaves that
 * list untouched.
 */
#include "desktop/in/inv_editrwcol.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/ItemRecord.h"
#include "desktop/in/RowColNames.h"
#include "desktop/in/inv_frmitem.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// Lengths are in twips. The second half starts at 120 + 2940 + 60 = 3120, and the wide dialog of
// 6240 leaves 180 to the right of it.
constexpr int kHalfWidth = 2940;
constexpr int kHeight = 4800;
constexpr quint32 kInsertDownBgr = 12648447;  // &HC0FFFF
// The user reads these texts and the code compares them, so loading, deleting and the entries
// built on Save must all go on using the same constants.
const QString kRegistered = QStringLiteral("Registered");
const QString kNew = QStringLiteral("New");
const QString kDelete = QStringLiteral("Delete");

}  // namespace

// The form is both the parent and the source of the row and column descriptions. They are read
// here for the labels and the layout, so the form must have them before the dialog is built.
inv_editrwcol::inv_editrwcol(inv_frmitem* form) : QDialog(form), m_form(form) {
    setObjectName(QStringLiteral("inv_editrwcol"));
    setWindowTitle(QStringLiteral(" Row & Column Edit"));
    for (int i = 0; i < 2; ++i) {
        const int left = 120 + i * (kHalfWidth + 60);
        const items::NameEntry entry =
            items::addNameEntry(this, i, left, kHalfWidth, 900, description(i));
        lblCaption[i] = entry.caption;
        Text1[i] = entry.box;
        cmdOK[i] = entry.ok;
        lblList[i] = new QLabel(
            QStringLiteral("Registered ") + description(i) + QStringLiteral(" list"), this);
        lblList[i]->setObjectName(QStringLiteral("lblList(%1)").arg(i));
        lblList[i]->setGeometry(twips(left, 840, kHalfWidth, 285));
        auto* g = new grid::SpreadGrid(this);
        g->setObjectName(i == 0 ? QStringLiteral("rowList") : QStringLiteral("colList"));
        g->setMode(grid::SpreadGrid::Mode::SingleSelect);
        g->verticalHeader()->hide();
        g->setMaxCols(2);
        g->setMaxRows(0);
        g->setText(1, 0, QStringLiteral("List"));
        g->setText(2, 0, QStringLiteral("Status"));
        g->setColWidthChars(1, 9.75);
        g->setColWidthChars(2, i == 0 ? 9.25 : 9.50);
        g->setGeometry(twips(left, 1140, kHalfWidth, 2580));
        (i == 0 ? rowList : colList) = g;
        cmdDelete[i] = new QPushButton(QStringLiteral("&Delete"), this);
        cmdDelete[i]->setObjectName(QStringLiteral("cmdDelete(%1)").arg(i));
        cmdDelete[i]->setAutoDefault(false);
        cmdDelete[i]->setGeometry(twips(left, 3780, 1410, 375));
        ribbonInsert[i] = new QToolButton(this);
        ribbonInsert[i]->setObjectName(QStringLiteral("ribbonInsert%1").arg(i + 1));
        ribbonInsert[i]->setText(QStringLiteral("Insert"));
        ribbonInsert[i]->setCheckable(true);
        ribbonInsert[i]->setAutoFillBackground(true);
        ribbonInsert[i]->setFocusPolicy(Qt::NoFocus);
        ribbonInsert[i]->setGeometry(twips(left + 1530, 3780, 1410, 375));
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
        connect(cmdDelete[i], &QPushButton::clicked, this, [this, i] { cmdDelete_Click(i); });
        connect(ribbonInsert[i], &QToolButton::toggled, this,
                [this, i] { paintSwitch(ribbonInsert[i]); });
    }
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, &inv_editrwcol::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &inv_editrwcol::btnCancel_Click);

    int width = 6240;
    if (rowsUsed()) {
        btnSave->setGeometry(twips(120 + kHalfWidth + 60, 4320, 1410, 375));
        btnCancel->setGeometry(twips(120 + kHalfWidth + 60 + 1530, 4320, 1410, 375));
    } else {
        width = 3180;
        // The row half is built and then hidden, not left out, so rowList is a real grid and the
        // loading and saving code needs no null checks.
        QWidget* rowHalf[] = {lblCaption[0], Text1[0],     cmdOK[0],       lblList[0],
                              rowList,       cmdDelete[0], ribbonInsert[0]};
        for (QWidget* w : rowHalf)
            w->hide();
        QWidget* colHalf[] = {lblCaption[1], Text1[1],     cmdOK[1],       lblList[1],
                              colList,       cmdDelete[1], ribbonInsert[1]};
        // Moves the column half from 3120 to 120, into the place of the hidden row half.
        const int shift = pixels(kHalfWidth + 60);
        for (QWidget* w : colHalf)
            w->move(w->x() - shift, w->y());
        // The narrow dialog: Save and Cancel side by side under the column half.
        btnSave->setGeometry(twips(120, 4320, 1410, 375));
        btnCancel->setGeometry(twips(2130 - 480, 4320, 1410, 375));
    }
    setFixedSize(pixels(width), pixels(kHeight));
    WindowPlacement::centreWhenShown(this);
}

bool inv_editrwcol::rowsUsed() const {
    return !m_form->rowDescription().isEmpty();
}

QString inv_editrwcol::description(int index) const {
    return index == 0 ? m_form->rowDescription() : m_form->colDescription();
}

// The colour for the released state comes from the dialog's palette, because the button's own may
// still hold the highlight from when it was down.
void inv_editrwcol::paintSwitch(QToolButton* ribbon) {
    QPalette p = ribbon->palette();
    p.setColor(QPalette::Button, ribbon->isChecked() ? Focus::fromBgr(kInsertDownBgr)
                                                     : palette().color(QPalette::Button));
    ribbon->setPalette(p);
}

void inv_editrwcol::setitemno(const QString& argItemNo, const QString& argGroupName) {
    m_itemNo = argItemNo;
    m_group = argGroupName;
    loadRegistered();
}

// Row 0 holds the headings and data rows count from 1, so on a grid of 3 rows the new line becomes
// row 4.
void inv_editrwcol::append(grid::SpreadGrid* g, const QString& name, const QString& status) {
    const int row = g->maxRows() + 1;
    g->setMaxRows(row);
    g->setText(1, row, name);
    g->setText(2, row, status);
}

// Refills both grids from nothing, so additions and deletion marks not yet saved are dropped. When
// a query throws, the message is shown and the lines added so far remain.
void inv_editrwcol::loadRegistered() {
    rowList->setMaxRows(0);
    colList->setMaxRows(0);
    if (!desk::gServer)
        return;
    try {
        Recordset rows = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT itemrow FROM item WHERE style = ? ORDER BY rownum, matrixseq"),
            {m_group});
        // Several records can carry the same row name. Sorting by rownum brings them together, and
        // comparing with the previous name drops the repeats: Red, Red, Blue is listed as Red,
        // Blue. The flag lets an empty first name through, which would otherwise equal the still
        // empty previous.
        bool first = true;
        QString previous;
        for (; rows.hasField(u"itemrow") && !rows.eof(); rows.moveNext()) {
            const QString r = rows.text(u"itemrow");
            if (first || r != previous)
                append(rowList, r, kRegistered);
            first = false;
            previous = r;
        }
        Recordset cols = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT DISTINCT itemcol, colnum FROM item WHERE style = ? ORDER BY "
                           "colnum"),
            {m_group});
        // previous still holds the last row name here. Resetting the flag keeps a first column of
        // the same name from being taken for a repeat.
        first = true;
        for (; cols.hasField(u"itemcol") && !cols.eof(); cols.moveNext()) {
            const QString c = cols.text(u"itemcol");
            if (first || c != previous)
                append(colList, c, kRegistered);
            first = false;
            previous = c;
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void inv_editrwcol::cmdOK_Click(int index) {
    grid::SpreadGrid* g = grid(index);
    QLineEdit* box = Text1[index];
    const QString name = box->text().trimmed();
    if (name.isEmpty())
        return;
    if (!items::nameAccepted(name, description(index), this))
        return;
    // The comparison is exact, including case, and covers lines marked Delete, so a name marked
    // for deletion cannot be entered again beside its old line.
    for (int r = 1; r <= g->maxRows(); ++r) {
        if (g->getText(1, r) == name) {
            items::showDuplicateName(description(index), this);
            box->clear();
            return;
        }
    }
    const int active = g->activeRow();
    // Inserting needs the switch down and an active row inside the grid; otherwise, as with an
    // empty grid, the name goes to the end. With row 3 active, the new name becomes row 3 and the
    // former row 3 moves to row 4.
    if (!ribbonInsert[index]->isChecked() || active < 1 || active > g->maxRows()) {
        append(g, name, kNew);
    } else {
        g->insertActiveRows(1);
        g->setText(1, active, name);
        g->setText(2, active, kNew);
    }
    if (g->maxRows() > 8) {
        // With 9 lines the top row becomes 2, which brings rows 2 to 9 into view.
        g->setTopRow(g->maxRows() - 7);
        g->setActiveCell(1, g->maxRows());
    }
    box->clear();
    box->setFocus();
}

void inv_editrwcol::cmdDelete_Click(int index) {
    grid::SpreadGrid* g = grid(index);
    const int row = g->activeRow();
    if (row < 1 || row > g->maxRows())
        return;
    if (Dialogs::message(
            QStringLiteral("Delete highlighted ") + description(index) + QStringLiteral(" ?"),
            title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No, this) != MsgAnswer::Yes)
        return;
    const QString status = g->getText(2, row);
    const QString name = g->getText(1, row);
    // A registered row, and any column, is checked for stock in its cells first.
    if (index == 1 || status == kRegistered) {
        try {
            const Recordset cells = desk::gServer->Get_sqlResult(
                index == 0 ? QStringLiteral("SELECT uid, itemrow, itemcol, stock FROM item WHERE "
                                            "style = ? AND itemrow = ? AND stock <> 0 LIMIT 1")
                           : QStringLiteral("SELECT uid, itemrow, itemcol, stock FROM item WHERE "
                                            "style = ? AND itemcol = ? AND stock <> 0 LIMIT 1"),
                {m_group, name});
            // A result without the uid field counts as a failed read, not as an absence of stock.
            // It throws to the catch below, and the line keeps its status.
            if (!cells.hasField(u"uid"))
                throw std::runtime_error("The stock of the cells could not be read.");
            if (!cells.eof()) {
                Dialogs::message(
                    QStringLiteral("Stock Quantity is not zero. Item No : ") + cells.text(u"uid") +
                        u' ' + desk::gRowDesc + QStringLiteral(" : ") + cells.text(u"itemrow") +
                        u' ' + desk::gColDesc + QStringLiteral(" : ") + cells.text(u"itemcol"),
                    QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
                return;
            }
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
            return;
        }
    }
    // A registered line stays in the grid as Delete so that Save can pass the deletion on. A new
    // line has nothing registered behind it and is simply removed. A line already marked Delete
    // matches neither case and stays as it is.
    if (status == kRegistered)
        g->setText(2, row, kDelete);
    else if (status == kNew)
        g->deleteActiveRow();
}

void inv_editrwcol::btnSave_Click() {
    if (rowList->maxRows() == 0 && colList->maxRows() == 0) {
        Dialogs::message(QStringLiteral("Must have at least 1 Row or Column Data !"), title(),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        (rowsUsed() ? Text1[0] : Text1[1])->setFocus();
        return;
    }
    auto listed = [](const grid::SpreadGrid* g) {
        QList<items::NamedStatus> out;
        for (int r = 1; r <= g->maxRows(); ++r)
            out.append({g->getText(1, r), g->getText(2, r)});
        return out;
    };
    QListWidget* handOff = m_form->handOffList();
    // The old entries are replaced, and the list is filled before cksavedok is called, so the form
    // finds the complete set when that call runs.
    handOff->clear();
    handOff->addItems(items::editEntries(listed(rowList), listed(colList)));
    m_form->cksavedok(-1);
    accept();
}

// Return or Enter in a name box acts as the OK button of that half. Returning true stops the key
// here, so the dialog does not also treat it as a press of a default button.
bool inv_editrwcol::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 2; ++i)
            if (watched == Text1[i] && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                cmdOK_Click(i);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}
