/*
 * Maintains the prtColPosition table, which gives a size name its column number. The constructor
 * loads the grid through Form_Load; afterwards command1_Click and Command4_Click change the table
 * first and then repeat the change in the grid, without reading the table again. New entries come
 * from the two boxes, whose Enter keys and focus changes are handled in eventFilter. The limit of
 * 13 is checked in tboxColPos_LostFocus, both when the box is left and again before a save, and
 * m_warning keeps its message from appearing twice.
 */
#include "docprint/soinvprint/inv_frmSizePos.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "base/Connection.h"
#include "common/DirectTable.h"
#include "common/Module1.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

const QString kTitle = QStringLiteral("Tovan");

// isDigit also accepts the digits of other scripts, which leadingDigits would stop at; the test
// against 127 leaves 0 to 9. An empty text passes, so the box can be cleared.
bool digitsOnly(const QString& s) {
    for (const QChar c : s)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// The leading digits of the box as a number; none gives 0.
int leadingDigits(const QString& s) {
    int n = 0;
    for (const QChar c : s) {
        if (c < u'0' || c > u'9')
            break;
        // The cap keeps n * 10 within int: the largest step is 1000000 * 10 + 9. A capped number
        // is still far above 13, so the limit check refuses it.
        n = qMin(n * 10 + (c.unicode() - u'0'), 1000000);
    }
    return n;
}

}  // namespace

inv_frmSizePos::inv_frmSizePos(DirectTable& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setObjectName(QStringLiteral("inv_frmSizePos"));
    setWindowTitle(QStringLiteral(" Size Position Maintenance"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::CustomizeWindowHint);

    wbUPC = new grid::SpreadGrid(this);
    wbUPC->setObjectName(QStringLiteral("wbUPC"));
    wbUPC->setMaxCols(2);
    wbUPC->setMaxRows(1);
    wbUPC->setColWidthChars(1, 20);
    wbUPC->setColWidthChars(2, 12);
    wbUPC->setText(1, 0, QStringLiteral("Size Name"));
    wbUPC->setText(2, 0, QStringLiteral("Column #"));
    // Column 2 shows the stored column; it is changed through the boxes only.
    wbUPC->sheet().setLocked(grid::Block::columns(2, 2), true);

    auto* Label1 = new QLabel(QStringLiteral("Size Name :"), this);
    tboxSizeName = new QLineEdit(this);
    tboxSizeName->setObjectName(QStringLiteral("tboxSizeName"));
    tboxSizeName->setMaxLength(10);
    auto* Label2 = new QLabel(QStringLiteral("Column # :"), this);
    tboxColPos = new QLineEdit(this);
    tboxColPos->setObjectName(QStringLiteral("tboxColPos"));
    tboxColPos->setMaxLength(5);

    auto* command1 = new QPushButton(QStringLiteral("&Save"), this);
    command1->setObjectName(QStringLiteral("command1"));
    auto* Command4 = new QPushButton(QStringLiteral("&Delete Selected Record"), this);
    Command4->setObjectName(QStringLiteral("Command4"));
    auto* Command6 = new QPushButton(QStringLiteral("E&xit"), this);
    Command6->setObjectName(QStringLiteral("Command6"));

    auto* boxes = new QGridLayout;
    boxes->addWidget(Label1, 0, 0);
    boxes->addWidget(tboxSizeName, 0, 1);
    boxes->addWidget(Label2, 1, 0);
    boxes->addWidget(tboxColPos, 1, 1);
    boxes->setColumnStretch(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(command1);
    buttons->addWidget(Command4);
    buttons->addStretch(1);
    buttons->addWidget(Command6);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(wbUPC, 1);
    layout->addLayout(boxes);
    layout->addLayout(buttons);
    setMinimumSize(WindowPlacement::pixels(5400, 5400));
    WindowPlacement::centreWhenShown(this);

    tboxSizeName->installEventFilter(this);
    tboxColPos->installEventFilter(this);
    // Typed or pasted, only digits stay; anything else is refused with a beep.
    connect(tboxColPos, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (digitsOnly(text)) {
            m_colPosShown = text;
            return;
        }
        Dialogs::beep();
        tboxColPos->setText(m_colPosShown);
    });
    // Also follows changes made by the program. The clear() after a save emits no textEdited, and
    // without this a refused character would bring the saved number back into the box.
    connect(tboxColPos, &QLineEdit::textChanged, this, [this](const QString& text) {
        if (digitsOnly(text))
            m_colPosShown = text;
    });
    connect(command1, &QPushButton::clicked, this, &inv_frmSizePos::command1_Click);
    connect(Command4, &QPushButton::clicked, this, &inv_frmSizePos::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &QDialog::reject);
    connect(wbUPC, &grid::SpreadGrid::keyDown, this, [this](int* key, Qt::KeyboardModifiers) {
        if (*key == Qt::Key_Delete && wbUPC->activeCol() == 2)
            *key = 0;
    });
    connect(wbUPC, &grid::SpreadGrid::keyPress, this, [this](int* ascii) {
        // From 32 up are the printable characters; control codes such as Tab (9) and Enter (13)
        // pass without a beep.
        if (wbUPC->activeCol() == 2 && *ascii >= 32) {
            Dialogs::beep();
            *ascii = 0;
        }
    });
    connect(wbUPC, &grid::SpreadGrid::cellDoubleClicked, this, [](int col, int) {
        if (col == 2)
            Dialogs::beep();
    });

    Form_Load();
}

void inv_frmSizePos::Form_Load() {
    wbUPC->setMaxRows(1);
    try {
        Recordset rs = m_db.snapshotQuery(
            QStringLiteral("SELECT * FROM prtColPosition ORDER BY itemtype, colpos"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // The grid starts with one row, and a row is added only when the last one has a name.
            // Three named records thus fill rows 1 to 3, and an empty table leaves one blank row.
            if (!wbUPC->getText(1, wbUPC->maxRows()).isEmpty())
                wbUPC->setMaxRows(wbUPC->maxRows() + 1);
            const int last = wbUPC->maxRows();
            wbUPC->setText(1, last, rs.text(u"sizename"));
            wbUPC->setText(2, last, rs.text(u"colpos"));
        }
    } catch (const std::exception& e) {
        Dialogs::message(QString::fromStdString(e.what()), Module1::messageTitle(), MsgIcon::None);
    }
}

// The new row goes to the end, not to its place in the query's order; that order returns when the
// window is opened anew.
void inv_frmSizePos::addGridRow(const QString& name, const QString& column) {
    wbUPC->setMaxRows(wbUPC->maxRows() + 1);
    const int last = wbUPC->maxRows();
    wbUPC->setText(1, last, name);
    wbUPC->setText(2, last, column);
}

void inv_frmSizePos::command1_Click() {
    // A column above 13 never reaches the table, whichever way the box was left.
    if (!tboxColPos_LostFocus())
        return;
    const BusyCursor busy(this);
    const QString name = tboxSizeName->text();
    const QString column = tboxColPos->text();
    Connection& c = m_db.connection();
    try {
        c.begin();
        // The number is stored, while the grid later shows the text as typed: 007 is stored as 7,
        // and an empty box as 0. The itemtype m is the one Command4_Click deletes by.
        c.execute(QStringLiteral(
                      "INSERT INTO prtColPosition (itemtype, sizename, colpos) VALUES (?, ?, ?)"),
                  {QStringLiteral("m"), name, leadingDigits(column)});
        c.commit();
    } catch (const std::exception& e) {
        // Leaves before the grid and the boxes are touched, so the entry can be corrected and
        // saved again.
        c.rollback();
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return;
    }
    addGridRow(name, column);
    tboxSizeName->clear();
    tboxColPos->clear();
    tboxSizeName->setFocus();
}

// Tells whether the column may be stored: an empty box and 13 give true, 14 gives false after the
// warning.
bool inv_frmSizePos::tboxColPos_LostFocus() {
    const QString text = tboxColPos->text();
    if (text.isEmpty() || leadingDigits(text) <= 13)
        return true;
    if (m_warning)
        return false;
    // Set around the message because its event loop runs while the box has lost the focus; a check
    // arriving meanwhile returns false without a second message.
    m_warning = true;
    Dialogs::message(QStringLiteral("Must have less than 14!"), kTitle, MsgIcon::Warning);
    m_warning = false;
    tboxColPos->setFocus();
    return false;
}

void inv_frmSizePos::Command4_Click() {
    // Rows count from 1 here, so 0 means that nothing is selected. Several cells of one row give
    // equal ends and pass; rows 2 and 4 give 2 and 4 and are refused.
    int first = 0;
    int last = 0;
    for (const QModelIndex& i : wbUPC->selectionModel()->selectedIndexes()) {
        const int row = i.row() + 1;
        first = first == 0 ? row : qMin(first, row);
        last = qMax(last, row);
    }
    if (first != last) {
        Dialogs::beep();
        Dialogs::message(QStringLiteral("More than One Row selected ! Delete one row at a time !"),
                         kTitle, MsgIcon::Information);
        wbUPC->setFocus();
        return;
    }
    if (last > 0) {
        Dialogs::beep();
        const int row = wbUPC->activeRow();
        const MsgAnswer a = Dialogs::message(QStringLiteral("Delete Current Row : %1 ?").arg(row),
                                             QStringLiteral("Confirm Delete"), MsgIcon::Question,
                                             MsgButtons::YesNo, MsgAnswer::Yes);
        if (a == MsgAnswer::Yes) {
            bool deleted = true;
            try {
                m_db.connection().execute(
                    QStringLiteral("DELETE FROM prtColPosition WHERE itemtype = ? AND "
                                   "sizename = ?"),
                    {QStringLiteral("m"), wbUPC->getText(1, row)});
            } catch (const std::exception& e) {
                // The grid keeps the row of a size still in the table.
                deleted = false;
                Module1::showErrorMessage(3, QString::fromStdString(e.what()));
            }
            if (deleted) {
                // Read before the row goes; at least 1, so that the active cell is not put in the
                // heading column.
                const int col = qMax(1, wbUPC->activeCol());
                if (wbUPC->maxRows() > 1) {
                    wbUPC->deleteActiveRow();
                    // Deleting row 5 of 5 moves the active cell to row 4; further up it stays on
                    // the same number, now the next row.
                    wbUPC->setActiveCell(col, qMin(row, wbUPC->maxRows()));
                } else {
                    // The last row is emptied and not removed, since the grid keeps at least one.
                    wbUPC->setText(1, row, QString());
                    wbUPC->setText(2, row, QString());
                    wbUPC->setActiveCell(1, row);
                }
            }
        }
    }
    if (wbUPC->maxRows() < wbUPC->activeRow())
        wbUPC->setActiveCell(qMax(1, wbUPC->activeCol()), wbUPC->maxRows());
    wbUPC->setFocus();
}

bool inv_frmSizePos::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // The filter is installed on the two boxes only, so the cast holds. Enter moves on
            // like Tab, and returning true keeps it from the dialog, where it would press the
            // default button.
            Module1::sendTabKey(static_cast<QWidget*>(watched));
            return true;
        }
    } else if (event->type() == QEvent::FocusOut && watched == tboxColPos &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // After the focus moved on; a message box taking it is no leaving of the box.
        // Once: not again while the message is up or when the focus is already back.
        QTimer::singleShot(0, this, [this] {
            if (!m_warning && QApplication::focusWidget() != tboxColPos)
                tboxColPos_LostFocus();
        });
    }
    return QDialog::eventFilter(watched, event);
}
