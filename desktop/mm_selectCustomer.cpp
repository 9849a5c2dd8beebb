/*
 * Each printable character typed into a search box refills the grid from the server before the box
 * itself shows it, while a deletion refills it when the key comes up. The same event filter moves
 * the grid's active row with Up and Down and takes Enter as OK, so the focus can stay in a box
 * throughout. Moving onto the last row of a cut-off list loads the remaining matches. OK, Cancel
 * and Escape all end in done(), which stores a changed layout. The outcome is read from gDialogOK
 * rather than from the dialog's result, because OK on an empty list also accepts.
 */
#include "desktop/mm_selectCustomer.h"

#include <QCoreApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base/IniFile.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/EntryLimits.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

const QString kSection = QStringLiteral("Select Customer");
const QString kMore = QStringLiteral("More Options");
// These two captions double as the layout's state: fullLayout() and the toggle button compare the
// button's text with them, so they must stay different from each other.
const QString kShowMore = QStringLiteral("Show More Search Options");
const QString kHideMore = QStringLiteral("Hide More Search Options");
const QString kMoreRow = QStringLiteral("More Customers ...");

int px(int twips) {
    return WindowPlacement::pixels(twips);
}

}  // namespace

// The controls are all created before the settings are read, because the layout call at the end
// moves the grid and the bar and enables or disables boxes that must exist by then.
mm_selectCustomer::mm_selectCustomer(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("mm_selectCustomer"));
    setWindowTitle(QStringLiteral("Select  a  Customer"));
    resize(px(10200), px(5700));
    SSPanel2 = new QLabel(QStringLiteral("Select  a  Customer"), this);
    SSPanel2->setObjectName(QStringLiteral("SSPanel2"));
    SSPanel2->setGeometry(px(60), px(60), px(10080), px(360));
    const char* const labels[kBoxes][2] = {{"Customer No. :", "Type in the full Customer No."},
                                           {"Customer Name :", "Type in more than 2 characters"},
                                           {"Telephone # :", "Type in the full telephone #"},
                                           {"Invoice # :", "Type in the full invoice #"},
                                           {"Address Line 1 :", "Type in more than 3 characters"},
                                           {"Zip Code :", "type in more than 3 characters"}};
    // The column whose values each search box is for (each searches by name, but takes no
    // more than its own column holds).
    const char* const columns[kBoxes][2] = {{"customer", "uid"},      {"customer", "uname"},
                                            {"customer", "tel"},      {"soinv", "invno"},
                                            {"customer", "address1"}, {"customer", "zip"}};
    for (int i = 0; i < kBoxes; ++i) {
        // The boxes fill two columns row by row. Box 3 is odd, so x is 5160, and its y is 480 + 1
        // * 375 = 855.
        const int x = i % 2 == 0 ? 240 : 5160, y = 480 + (i / 2) * 375;
        Label1[i] = new QLabel(QString::fromLatin1(labels[i][0]), this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setGeometry(px(x), px(y), px(1650), px(315));
        tbox[i] = new QLineEdit(this);
        tbox[i]->setObjectName(QStringLiteral("tbox_%1").arg(i));
        tbox[i]->setToolTip(QString::fromLatin1(labels[i][1]));
        tbox[i]->setGeometry(px(x + 1680), px(y), px(3080), px(315));
        tbox[i]->installEventFilter(this);
        desk::limitToColumn(tbox[i], columns[i][0], columns[i][1]);
    }
    verticalBar = new QFrame(this);
    verticalBar->setObjectName(QStringLiteral("verticalBar"));
    verticalBar->setFrameShape(QFrame::VLine);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(9);
    // The order must match the column list in fillCustomerList(), and the customer number must
    // stay first: OK and rowChange() both read it from column 1.
    const char* const headings[] = {"Customer No.", "Customer Name", "Telephone #",
                                    "Address 1",    "Zip Code",      "City",
                                    "State",        "Contact",       "Address 2"};
    // Wide enough for the headings, and for names and addresses a little more.
    const double widths[] = {13, 22, 13, 20, 10, 13, 7, 13, 20};
    // Grid columns count from 1 and row 0 holds the headings, while the arrays count from 0.
    for (int c = 1; c <= 9; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headings[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    fGrid->setMode(grid::SpreadGrid::Mode::SingleSelect);
    fGrid->installEventFilter(this);
    connect(
        fGrid, &grid::SpreadGrid::leaveCell, this,
        [this](int, int row, int, int newRow, bool* cancel) { rowChange(row, newRow, cancel); });
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnShowMoreOptions = new QPushButton(kShowMore, this);
    btnShowMoreOptions->setObjectName(QStringLiteral("btnShowMoreOptions"));
    // Without auto-default no button takes Enter for itself while a box has the focus; the event
    // filter decides what Enter does.
    btnOK->setAutoDefault(false);
    btnCancel->setAutoDefault(false);
    btnShowMoreOptions->setAutoDefault(false);
    btnOK->setGeometry(px(6000), px(5280), px(1200), px(360));
    btnCancel->setGeometry(px(7320), px(5280), px(1200), px(360));
    btnShowMoreOptions->setGeometry(px(240), px(5280), px(2800), px(360));
    connect(btnOK, &QPushButton::clicked, this, &mm_selectCustomer::btnOK_Click);
    connect(btnCancel, &QPushButton::clicked, this, &mm_selectCustomer::btnCancel_Click);
    connect(btnShowMoreOptions, &QPushButton::clicked, this,
            &mm_selectCustomer::btnShowMoreOptions_Click);

    // Loading: each step that fails is passed over.
    fGrid->setMaxRows(0);
    const QString config = desk::configPath();
    const QString focus = IniFile::read(config, kSection, QStringLiteral("Default Focus"));
    if (focus.isEmpty())
        IniFile::write(config, kSection, QStringLiteral("Default Focus"), QStringLiteral("0"));
    // Text that is not a number becomes 0, which showEvent() reads as box 1.
    m_focusIndex = focus.trimmed().toInt();
    // The value as stored is kept for the dialog's lifetime, so that done() can tell whether the
    // user left it in another layout.
    m_storedLayout = IniFile::read(config, kSection, kMore);
    if (m_storedLayout.isEmpty()) {
        m_storedLayout = QStringLiteral("N");
        IniFile::write(config, kSection, kMore, m_storedLayout);
    }
    if (m_storedLayout == u"Y")
        showMoreOptions();
    else
        showFewerOptions();
}

void mm_selectCustomer::setformXY(int x, int y) {
    move(px(x), px(y));
}

// The layout has no flag of its own; the button's caption is the only record of it.
bool mm_selectCustomer::fullLayout() const {
    return btnShowMoreOptions->text() == kHideMore;
}

// The grid moves down to make room for the third row of boxes, and its bottom edge stays put: 2610
// + 2625 here and 1860 + 3375 in the short layout both give 5235, just above the buttons at 5280.
void mm_selectCustomer::showMoreOptions() {
    fGrid->setGeometry(px(240), px(2610), px(9720), px(2625));
    verticalBar->setGeometry(px(120), px(480), px(30), px(2415));
    for (int i = 3; i < kBoxes; ++i)
        tbox[i]->setEnabled(true);
    btnShowMoreOptions->setText(kHideMore);
}

// Boxes 3 to 5 are disabled as well as covered, so Tab cannot reach a box lying under the grid.
void mm_selectCustomer::showFewerOptions() {
    fGrid->setGeometry(px(240), px(1860), px(9720), px(3375));
    verticalBar->setGeometry(px(120), px(480), px(30), px(1605));
    for (int i = 3; i < kBoxes; ++i)
        tbox[i]->setEnabled(false);
    btnShowMoreOptions->setText(kShowMore);
}

void mm_selectCustomer::btnShowMoreOptions_Click() {
    if (btnShowMoreOptions->text() == kShowMore)
        showMoreOptions();
    else
        showFewerOptions();
}

void mm_selectCustomer::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The starting focus is set at the first showing only; a later one leaves the focus where it
    // was.
    if (m_activated)
        return;
    m_activated = true;
    const int index = m_focusIndex == 0 ? 1 : m_focusIndex;
    // The stored number comes from a settings file, so it is checked against the array's range
    // first. A box the short layout disabled, 4 for instance, is passed over and Qt's own choice
    // of focus stands.
    if (index >= 1 && index < kBoxes && tbox[index]->isEnabled())
        tbox[index]->setFocus();
}

// Loads the customers whose name starts with the text, whichever box it was typed in. The filter
// passes 10 as count for a quick first page, and rowChange() passes 0.
void mm_selectCustomer::fillCustomerList(int count, const QString& text) {
    // Every name starts with an empty text, so an emptied box clears the list instead of asking
    // for all customers.
    if (text.isEmpty()) {
        fGrid->setMaxRows(0);
        return;
    }
    if (!desk::gServer)
        return;
    // The name is bound as typed, so an apostrophe needs no doubling.
    Recordset rs = desk::gServer->Get_CustomerList(count, text);
    if (!rs.hasField(u"uid") || rs.eof())
        return;
    fGrid->setMaxRows(0);
    const char* const columns[] = {"uid",  "uname", "tel",     "address1", "zip",
                                   "city", "st",    "contact", "address2"};
    int rows = 0;
    for (; !rs.eof(); rs.moveNext()) {
        // The first name without the prefix ends the list, so the rows must arrive in name order.
        // With "smi", SMITH is kept, and a following SNOW stops the loop with nothing after it
        // read.
        if (!rs.textView(u"uname").startsWith(text, Qt::CaseInsensitive))
            break;
        fGrid->setMaxRows(++rows);
        for (int c = 1; c <= 9; ++c) {
            const QString name = QString::fromLatin1(columns[c - 1]);
            fGrid->setText(c, rows, rs.hasField(name) ? rs.text(name) : QString());
        }
    }
    // A full page is taken as a sign that there may be more, even if exactly ten customers match.
    // The added row 11 has text in column 2 only; its empty column 1 is how rowChange() recognises
    // it.
    if (count > 0 && rows == 10) {
        fGrid->setMaxRows(11);
        fGrid->setText(2, 11, kMoreRow);
    }
    // After the full load, row 11 holds the first customer that the short list left out. The
    // active row is put there and scrolled to the top, so the user goes on reading where the list
    // broke off.
    if (count == 0 && rows > 10) {
        fGrid->setActiveCell(qMax(1, fGrid->activeCol()), 11);
        fGrid->setTopRow(11);
    }
}

// Acts only on a real move to the last row, and only if that row has no customer number. An
// ordinary last customer has one, so reaching the end of a complete list loads nothing.
void mm_selectCustomer::rowChange(int oldRow, int newRow, bool* cancel) {
    if (newRow == oldRow || newRow != fGrid->maxRows() || newRow < 1 ||
        !fGrid->getText(1, newRow).isEmpty())
        return;
    // Onto "More Customers ...": the whole list, which places the active row itself.
    Q_UNUSED(cancel);
    BusyCursor busy(this);
    fillCustomerList(0, tbox[1]->text());
}

// Watches the six boxes and the grid. Returning true swallows the key; typed characters and
// deletions are passed on, so the box still edits its own text.
bool mm_selectCustomer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool press = event->type() == QEvent::KeyPress;
    // The arrows move the grid's row even while a box has the focus, and stop at the first and
    // last row. Column 1 stands in when no column is active yet.
    if (press && (key->key() == Qt::Key_Down || key->key() == Qt::Key_Up)) {
        const int row = fGrid->activeRow();
        if (key->key() == Qt::Key_Down && row < fGrid->maxRows())
            fGrid->setActiveCell(qMax(1, fGrid->activeCol()), row + 1);
        else if (key->key() == Qt::Key_Up && row > 1)
            fGrid->setActiveCell(qMax(1, fGrid->activeCol()), row - 1);
        return true;
    }
    if (press && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
        btnOK_Click();
        return true;
    }
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return QDialog::eventFilter(watched, event);
    if (press) {
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            // The box has not deleted anything yet at this point, so the search waits for the
            // key's release, when the shortened text can be read.
            m_searchAtKeyUp = true;
        } else {
            const QString typed = key->text();
            if (typed.size() == 1 && typed.at(0).unicode() >= 32 && typed.at(0).unicode() <= 126) {
                // The text as it will read with the character.
                const QString text = box->text();
                const int caret = box->cursorPosition();
                fillCustomerList(10, text.left(caret) + typed + text.mid(caret));
            }
        }
    } else if (m_searchAtKeyUp &&
               (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)) {
        m_searchAtKeyUp = false;
        QCoreApplication::processEvents();
        fillCustomerList(10, box->text());
    }
    return QDialog::eventFilter(watched, event);
}

// With an empty grid the dialog still closes as accepted, but gDialogOK is false and
// gSelectedCustNo keeps its old value. If no row is active, the first one is taken.
void mm_selectCustomer::btnOK_Click() {
    if (fGrid->maxRows() == 0) {
        desk::gDialogOK = false;
    } else {
        const int row = fGrid->activeRow() > 0 ? fGrid->activeRow() : 1;
        desk::gSelectedCustNo = fGrid->getText(1, row);
        desk::gDialogOK = true;
    }
    hide();
    QCoreApplication::processEvents();
    accept();
}

void mm_selectCustomer::btnCancel_Click() {
    desk::gDialogOK = false;
    reject();
}

void mm_selectCustomer::done(int result) {
    // The layout is stored at most once, and only when it differs: a stored N with the full layout
    // showing writes Y. A stored value other than Y or N is left as it is.
    if (!m_closed) {
        m_closed = true;
        const bool full = fullLayout();
        const bool changed = (m_storedLayout == u"Y" && !full) || (m_storedLayout == u"N" && full);
        if (changed)
            IniFile::write(desk::configPath(), kSection, kMore,
                           full ? QStringLiteral("Y") : QStringLiteral("N"));
    }
    // Escape and the close box do not pass through btnCancel_Click(), so the flag is lowered here
    // for every ending but acceptance.
    if (result != Accepted)
        desk::gDialogOK = false;
    QDialog::done(result);
}
