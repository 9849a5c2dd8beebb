/*
 * Collects row names and column names in two lists and hands their combination to the item form.
 * Each control comes in a pair, where index 0 is the row half and 1 the column half, and the index
 * is passed through every handler. Names enter a list by typing or by copying from an existing
 * item, and leave it through the Delete button or key. Nothing reaches the form until
 * btnSave_Click() fills its hand-off list, so cancelling leaves the form as it was.
 */
#include "desktop/in/inv_addrwcol.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/ItemRecord.h"
#include "desktop/in/RowColNames.h"
#include "desktop/in/inv_frmitem.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// The column half starts at 120 + 2880 + 60 = 3060 and ends at 5940, inside the window width of
// 6005.
constexpr int kHalfWidth = 2880;
constexpr int kHeight = 4680;

}  // namespace

// The form is also the Qt parent, so it outlives the dialog and m_form stays valid. m_form must be
// set before the body runs, because description() and rowsUsed() read the captions from it.
inv_addrwcol::inv_addrwcol(inv_frmitem* form) : QDialog(form), m_form(form) {
    setObjectName(QStringLiteral("inv_addrwcol"));
    setWindowTitle(QStringLiteral(" Row & Column Setup"));
    for (int i = 0; i < 2; ++i) {
        const int left = 120 + i * (kHalfWidth + 60);
        const items::NameEntry entry =
            items::addNameEntry(this, i, left, kHalfWidth, 840, description(i));
        lblCaption[i] = entry.caption;
        Text1[i] = entry.box;
        cmdOK[i] = entry.ok;
        lblList[i] = new QLabel(description(i) + QStringLiteral(" list to be added"), this);
        lblList[i]->setObjectName(QStringLiteral("lblList(%1)").arg(i));
        lblList[i]->setGeometry(twips(left, 840, kHalfWidth, 285));
        List1[i] = new QListWidget(this);
        List1[i]->setObjectName(QStringLiteral("List1(%1)").arg(i));
        List1[i]->setGeometry(twips(left, 1140, kHalfWidth, 2520));
        // Lets eventFilter() see the Delete key pressed in the list.
        List1[i]->installEventFilter(this);
        cmdDelete[i] = new QPushButton(QStringLiteral("&Delete"), this);
        cmdDelete[i]->setObjectName(QStringLiteral("cmdDelete(%1)").arg(i));
        cmdDelete[i]->setAutoDefault(false);
        cmdDelete[i]->setGeometry(twips(left, 3720, 1380, 375));
        // Stays disabled until listClicked() reports a click in this list.
        cmdDelete[i]->setEnabled(false);
        cmdCopy[i] = new QPushButton(QStringLiteral("Copy From.."), this);
        cmdCopy[i]->setObjectName(QStringLiteral("cmdCopy(%1)").arg(i));
        cmdCopy[i]->setAutoDefault(false);
        cmdCopy[i]->setGeometry(twips(left + 1500, 3720, 1380, 375));
        // The index is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        connect(cmdOK[i], &QPushButton::clicked, this, [this, i] { cmdOK_Click(i); });
        connect(cmdDelete[i], &QPushButton::clicked, this, [this, i] { cmdDelete_Click(i); });
        connect(cmdCopy[i], &QPushButton::clicked, this, [this, i] { cmdCopy_Click(i); });
        connect(List1[i], &QListWidget::itemClicked, this, [this, i] { listClicked(i); });
    }
    btnSave = new QPushButton(QStringLiteral("&Save"), this);
    btnSave->setObjectName(QStringLiteral("btnSave"));
    btnSave->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnSave, &QPushButton::clicked, this, &inv_addrwcol::btnSave_Click);
    connect(btnCancel, &QPushButton::clicked, this, &inv_addrwcol::btnCancel_Click);

    int width = 6005;
    if (rowsUsed()) {
        btnSave->setGeometry(twips(120 + kHalfWidth + 60, 4200, 1380, 375));
        btnCancel->setGeometry(twips(120 + kHalfWidth + 60 + 1500, 4200, 1380, 375));
    } else {
        // Columns only: the column half where the row half stood.
        width = 3285;
        // The row controls are hidden, not left out, so both array slots stay valid and code that
        // reads List1[0] simply finds an empty list.
        for (QWidget* w : {static_cast<QWidget*>(lblCaption[0]), static_cast<QWidget*>(Text1[0]),
                           static_cast<QWidget*>(cmdOK[0]), static_cast<QWidget*>(lblList[0]),
                           static_cast<QWidget*>(List1[0]), static_cast<QWidget*>(cmdDelete[0]),
                           static_cast<QWidget*>(cmdCopy[0])})
            w->hide();
        // The same distance that separates the two halves in the loop above, 2940 twips, which
        // brings the column half from 3060 back to 120.
        const int shift = pixels(kHalfWidth + 60);
        for (QWidget* w : {static_cast<QWidget*>(lblCaption[1]), static_cast<QWidget*>(Text1[1]),
                           static_cast<QWidget*>(cmdOK[1]), static_cast<QWidget*>(lblList[1]),
                           static_cast<QWidget*>(List1[1]), static_cast<QWidget*>(cmdDelete[1]),
                           static_cast<QWidget*>(cmdCopy[1])})
            w->move(w->x() - shift, w->y());
        btnSave->setGeometry(twips(120, 4200, 1380, 375));
        btnCancel->setGeometry(twips(1620, 4200, 1380, 375));
    }
    setFixedSize(pixels(width), pixels(kHeight));
    WindowPlacement::centreWhenShown(this);
}

// An empty row caption on the form is the sign that the item has columns only.
bool inv_addrwcol::rowsUsed() const {
    return !m_form->rowDescription().isEmpty();
}

QString inv_addrwcol::description(int index) const {
    return index == 0 ? m_form->rowDescription() : m_form->colDescription();
}

// Adds the typed name at the end of the list. A refused or duplicate name stays in the box,
// trimmed, so that the user can correct it; the box is cleared only after a successful add.
void inv_addrwcol::cmdOK_Click(int index) {
    QLineEdit* box = Text1[index];
    const QString name = box->text().trimmed();
    box->setText(name);
    if (name.isEmpty())
        return;
    if (!items::nameAccepted(name, description(index), this))
        return;
    for (int i = 0; i < List1[index]->count(); ++i) {
        // The comparison is exact and respects case, so "Red" and "RED" count as two names.
        if (List1[index]->item(i)->text() == name) {
            items::showDuplicateName(description(index), this);
            return;
        }
    }
    List1[index]->addItem(name);
    box->clear();
    box->setFocus();
}

// Keeps the selection in one list at a time: a click in one half enables its Delete button and
// takes selection and button away from the other.
void inv_addrwcol::listClicked(int index) {
    if (List1[index]->count() == 0)
        return;
    cmdDelete[index]->setEnabled(true);
    cmdDelete[1 - index]->setEnabled(false);
    QSignalBlocker quiet(List1[1 - index]);
    List1[1 - index]->clearSelection();
    // Clearing the selection does not reset the current row, and the Delete key in eventFilter()
    // goes by the current row alone.
    List1[1 - index]->setCurrentRow(-1);
}

void inv_addrwcol::cmdDelete_Click(int index) {
    QListWidget* list = List1[index];
    const int row = list->currentRow();
    // A current row need not be selected, so both are checked. The order matters: item(row) has no
    // item to return for -1.
    if (row < 0 || !list->item(row)->isSelected()) {
        Dialogs::message(
            QStringLiteral("Select a item from above list then click delete to remove from list !"),
            title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        list->setFocus();
        return;
    }
    // takeItem() passes ownership to the caller, so the item must be deleted here.
    delete list->takeItem(row);
    Text1[index]->setFocus();
}

// Works in two steps: the item number gives its style, and the style gives the distinct row or
// column names of all items that share it. The result replaces the list instead of adding to it,
// while a cancelled input or an unknown number leaves the list as it was.
void inv_addrwcol::cmdCopy_Click(int index) {
    const std::optional<QString> answer =
        Dialogs::input(QStringLiteral("Type Item No to copy from .. "),
                       QStringLiteral("Type Item No .. "), {}, 0, false, this);
    if (!answer || answer->isEmpty())
        return;
    try {
        clsServer& server = *desk::gServer;
        const Recordset group = server.Get_sqlResult(
            QStringLiteral("SELECT style FROM item WHERE uid = ? ORDER BY uid LIMIT 1"), {*answer});
        Recordset values;
        if (!group.eof() && group.hasField(u"style"))
            values = server.Get_sqlResult(
                index == 0 ? QStringLiteral("SELECT DISTINCT itemrow AS CopyList FROM item WHERE "
                                            "style = ? ORDER BY itemrow")
                           : QStringLiteral("SELECT DISTINCT itemcol AS CopyList, colnum FROM item "
                                            "WHERE style = ? ORDER BY colnum"),
                {group.text(u"style")});
        // group is tested first, because values is still an empty default when the item was not
        // found.
        if (group.eof() || values.eof() || !values.hasField(u"CopyList")) {
            Dialogs::message(QStringLiteral("Item No : ") + *answer + QStringLiteral(" not found!"),
                             QStringLiteral("Copy Error"), MsgIcon::Information, MsgButtons::Ok,
                             MsgAnswer::Ok, this);
            return;
        }
        QListWidget* list = List1[index];
        list->clear();
        QStringList taken;
        for (; !values.eof(); values.moveNext()) {
            const QString v = values.text(u"CopyList");
            // A column name stored under two colnum values comes back twice, for instance M with 2
            // and M with 5. Only the first is kept, so the name takes its earliest position.
            if (taken.contains(v))
                continue;
            taken << v;
            list->addItem(v);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void inv_addrwcol::btnSave_Click() {
    // One filled list is enough: three rows without a column pass, and setupEntries() receives an
    // empty list for the other half.
    if (List1[0]->count() == 0 && List1[1]->count() == 0) {
        Dialogs::message(QStringLiteral("Must have at least 1 Row or Column Data !"), title(),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        (rowsUsed() ? Text1[0] : Text1[1])->setFocus();
        return;
    }
    QStringList rows, cols;
    for (int i = 0; i < List1[0]->count(); ++i)
        rows << List1[0]->item(i)->text();
    for (int i = 0; i < List1[1]->count(); ++i)
        cols << List1[1]->item(i)->text();
    QListWidget* handOff = m_form->handOffList();
    // Emptied first, so that entries from an earlier Save do not remain beside the new ones.
    handOff->clear();
    handOff->addItems(items::setupEntries(rows, cols));
    // Called once the hand-off list is complete and before accept() closes the dialog.
    m_form->cksavedok(-1);
    accept();
}

// Enter in a name box acts as its OK button, and Delete in a list removes the current entry
// without asking. Returning true swallows the key, so the dialog does not also act on Enter.
bool inv_addrwcol::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        for (int i = 0; i < 2; ++i) {
            if (watched == Text1[i] && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                cmdOK_Click(i);
                return true;
            }
            if (watched == List1[i] && key == Qt::Key_Delete) {
                QListWidget* list = List1[i];
                const int row = list->currentRow();
                if (row >= 0) {
                    delete list->takeItem(row);
                    // Keeps a current row so that Delete can be pressed repeatedly. Removing row 3
                    // of four leaves three entries, and min(3, 2) moves to the new last one.
                    if (list->count() > 0)
                        list->setCurrentRow(qMin(row, list->count() - 1));
                }
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
