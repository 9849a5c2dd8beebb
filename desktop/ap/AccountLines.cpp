/*
 * Builds the entry row and the list of account lines and keeps the window's total in step with
 * them. A line goes from the boxes through btnOK_Click into the grid, which holds it as text.
 * LoadGridRowToEditBoxes brings a row back into the boxes and makes txtAcctNo read-only, the mark
 * by which a correction is told from a new line; ClearAccountEntry lifts that mark. showLines
 * fills the grid from the stored lines, and fillLines turns it into records for the save. The
 * window's mode is asked for at each use, so no copy of it can go stale here.
 */
#include "desktop/ap/AccountLines.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <stdexcept>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/BankFields.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/NumberBoxes.h"
#include "desktop/PaymentAmounts.h"
#include "server/clsServer.h"
#include "server/forms/OpenItemForms.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

const QString kGrey = QStringLiteral("background-color: rgb(192, 192, 192);");

}  // namespace

AccountLines::AccountLines(QWidget* window, QWidget* page, std::function<int()> mode,
                           QLineEdit* total)
    : QObject(window), m_window(window), m_mode(std::move(mode)), m_total(total) {
    auto label = [page](const QString& text, int left, int width) {
        auto* l = new QLabel(text, page);
        l->setGeometry(twips(left, 60, width, 255));
    };
    auto box = [page](const char* name, int left, int width, int length) {
        auto* b = new QLineEdit(page);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(twips(left, 315, width, 315));
        if (length > 0)
            b->setMaxLength(length);
        return b;
    };
    label(QStringLiteral("#"), 90, 450);
    txtLineNo = box("txtLineNo", 90, 450, 0);
    label(QStringLiteral("G/L Account No."), 600, 1800);
    txtAcctNo = box("txtAcctNo", 600, 1500, 25);
    label(QStringLiteral("Description"), 2520, 2400);
    txtAcctName = box("txtAcctName", 2520, 3060, 45);
    label(QStringLiteral("Amount"), 5970, 1400);
    txtAcctAmount = box("txtAcctAmount", 5970, 1400, 0);
    txtAcctAmount->setAlignment(Qt::AlignRight);
    // An account line's amount, of either sign; the line's OK refuses any other text.
    desk::markNumberBox(txtAcctAmount, desk::NumberKind::Amount,
                        desk::NumberFlag::Negative | desk::NumberFlag::LineEntry);
    for (int i = 0; i < 2; ++i) {
        btnbrowseAcct[i] = new QPushButton(QStringLiteral("..."), page);
        btnbrowseAcct[i]->setObjectName(QStringLiteral("btnbrowseAcct(%1)").arg(i));
        btnbrowseAcct[i]->setAutoDefault(false);
        // Kept out of the Tab order, so that Tab from the amount reaches btnOK, where eventFilter
        // accepts the line.
        btnbrowseAcct[i]->setFocusPolicy(Qt::NoFocus);
    }
    btnbrowseAcct[0]->setGeometry(twips(2120, 315, 330, 315));
    btnbrowseAcct[1]->setGeometry(twips(5600, 315, 330, 315));
    btnOK = new QPushButton(QStringLiteral("&OK"), page);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setAutoDefault(false);
    btnOK->setGeometry(twips(7440, 300, 900, 345));
    // Never shown: it carries the payment's last line counter as four digits from readLastCounter
    // to the window's save, which writes the raised counter back.
    txtLastAcctAutoNo = new QLineEdit(page);
    txtLastAcctAutoNo->setObjectName(QStringLiteral("txtLastAcctAutoNo"));
    txtLastAcctAutoNo->hide();

    fgrid2 = new grid::SpreadGrid(page);
    fgrid2->setObjectName(QStringLiteral("fgrid2"));
    fgrid2->setMaxCols(kColumns);
    fgrid2->setMaxRows(0);
    const char* const headings[] = {"G/L Account No.", "Description", "Amount", "Key", "Edit"};
    // The key and the change flag get no width: they travel with the row for the save and are not
    // meant to be read by the user.
    const double widths[] = {14, 30, 12, 0, 0};
    for (int c = 1; c <= kColumns; ++c) {
        fgrid2->sheet().setText(c, 0, QString::fromLatin1(headings[c - 1]));
        fgrid2->setColWidthChars(c, widths[c - 1]);
    }
    fgrid2->sheet().setAlign(grid::Block::columns(Amount, Amount), grid::CellAlign::Right);
    fgrid2->sheet().setLocked(grid::Block::all(), true);
    fgrid2->setGeometry(twips(90, 720, 8370, 1900));
    desk::fields::fitColumns(*fgrid2, {Account}, desk::fields::widestCode());
    desk::fields::fitColumns(*fgrid2, {Amount}, desk::fields::widestAmount());
    desk::fields::fitNames(*fgrid2, Name, desk::fields::kDescriptionLength);

    btnRemove = new QPushButton(QStringLiteral("&Remove Line"), page);
    btnRemove->setObjectName(QStringLiteral("btnRemove"));
    btnRemove->setAutoDefault(false);
    btnRemove->setGeometry(twips(90, 2700, 1500, 345));
    ribbonInsert = new QToolButton(page);
    ribbonInsert->setObjectName(QStringLiteral("ribbonInsert"));
    ribbonInsert->setText(QStringLiteral("Insert Mode"));
    ribbonInsert->setCheckable(true);
    ribbonInsert->setAutoFillBackground(true);
    ribbonInsert->setGeometry(twips(1680, 2700, 1500, 345));

    m_account = new BankFields(
        window, {txtAcctNo, txtAcctName, btnbrowseAcct[0], btnbrowseAcct[1]},
        [this] { return m_mode() != 0; }, BankFields::Accounts::Expense);
    m_account->setClearHandler([this] { ClearAccountEntry(); });
    // A refused account leaves the line's number and amount as typed.
    BankFields::LeaveRules rules;
    rules.refusalKeepsEntry = true;
    m_account->setLeaveRules(rules);
    m_account->setPickFocus(txtAcctAmount);

    connect(btnOK, &QPushButton::clicked, this, &AccountLines::btnOK_Click);
    connect(btnRemove, &QPushButton::clicked, this, &AccountLines::btnRemove_Click);
    connect(ribbonInsert, &QToolButton::toggled, this, &AccountLines::ribbonInsert_Click);
    connect(fgrid2, &grid::SpreadGrid::cellClicked, this, &AccountLines::LoadGridRowToEditBoxes);
    // Every key is copied and then set to 0 through the pointer, not just the arrows, so the grid
    // is handed back no key to act on; the row changes only through MoveAccountLineByKey.
    connect(fgrid2, &grid::SpreadGrid::keyDown, this, [this](int* key, Qt::KeyboardModifiers) {
        const int pressed = *key;
        *key = 0;
        MoveAccountLineByKey(pressed);
    });
    connect(txtAcctAmount, &QLineEdit::editingFinished, this,
            &AccountLines::txtAcctAmount_LostFocus);
    txtAcctAmount->installEventFilter(this);
    btnOK->installEventFilter(this);
}

int AccountLines::rows() const {
    return fgrid2->maxRows();
}

QString AccountLines::cell(int col, int row) const {
    return fgrid2->getText(col, row);
}

void AccountLines::info(const QString& text) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, m_window);
}

void AccountLines::moveTotal(Money by) {
    m_total->setText(payamounts::text(payamounts::valueOf(m_total->text()) + by));
}

// The read-only account box stands for "the boxes show a listed row". Making it read-only for
// another reason would turn the next OK into an overwrite of the row named in txtLineNo.
bool AccountLines::lineLoaded() const {
    return txtAcctNo->isReadOnly();
}

void AccountLines::clear() {
    fgrid2->setMaxRows(0);
    ClearAccountEntry();
}

// Enables the boxes whatever the mode is, so a caller that wants the entry closed has to call
// setEditing(false) after this, not before.
void AccountLines::ClearAccountEntry() {
    for (QLineEdit* b : {txtLineNo, txtAcctNo, txtAcctName, txtAcctAmount}) {
        b->clear();
        b->setReadOnly(false);
        b->setEnabled(true);
        b->setStyleSheet(QString());
    }
    for (QPushButton* b : btnbrowseAcct)
        b->setEnabled(true);
}

void AccountLines::setDefaultAccount(const QString& account) {
    ClearAccountEntry();
    if (account.isEmpty())
        return;
    txtAcctNo->setText(account);
    // setText does not count as leaving the box, so the check that also brings the name is started
    // here.
    m_account->numberLeft();
}

void AccountLines::showLines(const QString& number) {
    fgrid2->setMaxRows(0);
    const Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT itemno, Description, amount, autonum FROM glckdetail WHERE invno = "
                       "? ORDER BY linenum"),
        {number});
    // A result without the field is a failed read, while a payment without lines has the field and
    // no rows. Throwing keeps a failure from passing for an empty list.
    if (!r.hasField(u"itemno"))
        throw std::runtime_error("the payment's account lines could not be read");
    fgrid2->setMaxRows(r.recordCount());
    int row = 0;
    for (Recordset l = r; !l.eof(); l.moveNext()) {
        ++row;
        fgrid2->setText(Account, row, l.text(u"itemno"));
        fgrid2->setText(Name, row, Module1::nullToEmpty(l.value(u"Description")));
        fgrid2->setText(Amount, row, payamounts::text(l.money(u"amount")));
        fgrid2->setText(Key, row, l.text(u"autonum"));
        // An empty flag means unchanged; btnOK_Click sets it to "Y" when the line is accepted in
        // edit mode.
        fgrid2->setText(Flag, row, QString());
    }
}

bool AccountLines::readLastCounter(const QString& number) {
    const Recordset r = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT autonum FROM glckdetail WHERE invno = ? ORDER BY autonum DESC "
                       "LIMIT 1"),
        {number});
    if (!r.hasField(u"autonum"))
        return false;
    // The counter is the last four characters of the highest key: a key ending in 0012 gives
    // "0012".
    txtLastAcctAutoNo->setText(r.eof() ? QStringLiteral("0000") : r.text(u"autonum").right(4));
    return true;
}

Recordset AccountLines::record() {
    return Recordset::inMemory(forms::checkAccountLineFields());
}

void AccountLines::fillLines(Recordset& lines, const QString& number, const QDate& payDate) const {
    const bool editing = m_mode() == 2;
    int counter = 0;
    for (int r = 1; r <= rows(); ++r) {
        const Money amount = payamounts::valueOf(cell(Amount, r));
        // Amounts of 50, 0 and 20 get the line numbers 1, 1 and 2; a 0 in the first row gets 0.
        // Rows of 0 are still handed over, because a saved line is deleted by its 0.
        if (!amount.isZero())
            ++counter;
        lines.addNew();
        lines.setValue(u"invno", number);
        lines.setValue(u"acctno", cell(Account, r));
        lines.setValue(u"acctname", cell(Name, r));
        lines.setValue(u"amount", QVariant::fromValue(amount));
        // A date that could not be read goes in as null, not as an invalid date.
        lines.setValue(u"invdate", payDate.isValid() ? QVariant(payDate) : QVariant());
        lines.setValue(u"linenum", counter);
        lines.setValue(u"autonum", cell(Key, r));
        lines.setValue(u"editflag", editing ? cell(Flag, r) : QString());
        lines.update();
    }
}

// Changes only whether the widgets are enabled; their texts, the grey style and the read-only mark
// of a loaded line stay as they are.
void AccountLines::setEditing(bool editing) {
    for (QWidget* w :
         {static_cast<QWidget*>(btnOK), static_cast<QWidget*>(btnRemove),
          static_cast<QWidget*>(ribbonInsert), static_cast<QWidget*>(txtLineNo),
          static_cast<QWidget*>(txtAcctNo), static_cast<QWidget*>(txtAcctName),
          static_cast<QWidget*>(txtAcctAmount), static_cast<QWidget*>(btnbrowseAcct[0]),
          static_cast<QWidget*>(btnbrowseAcct[1])})
        w->setEnabled(editing);
}

// Runs when editing of the box ends, and directly from eventFilter, since an arrow key does not
// end the editing. An empty box stays empty and does not become 0.
void AccountLines::txtAcctAmount_LostFocus() {
    if (txtAcctAmount->isReadOnly() || txtAcctAmount->text().isEmpty())
        return;
    // A text that is no amount stays as it stands, for the line's OK to refuse.
    if (const std::optional<Money> amount = desk::moneyIn(txtAcctAmount))
        txtAcctAmount->setText(payamounts::text(*amount));
}

void AccountLines::btnOK_Click() {
    const int mode = m_mode();
    if (mode != 1 && mode != 2)
        return;
    // Nothing entered: no message, only the focus back to the account number, so that tabbing on
    // through an empty entry does not complain about an amount.
    if (txtAcctNo->text().isEmpty() && txtAcctName->text().isEmpty()) {
        if (txtAcctNo->isEnabled())
            txtAcctNo->setFocus();
        return;
    }
    // An empty amount is 0 on a line without an account; a text that is no amount never is.
    const std::optional<Money> typed = desk::moneyIn(txtAcctAmount);
    if (!typed || (!txtAcctNo->text().isEmpty() && txtAcctAmount->text().trimmed().isEmpty())) {
        Dialogs::message(QStringLiteral("Amount is required!"),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, m_window);
        if (txtAcctAmount->isEnabled())
            txtAcctAmount->setFocus();
        return;
    }
    const Money amount = *typed;
    int row = 0;
    Money old;
    // The order of the cases decides where the line goes: a loaded line replaces its own row even
    // in insert mode, insert mode puts a new line before the active row, and otherwise it is added
    // at the end. old stays 0 for a new row, so its whole amount goes onto the total.
    if (rows() == 0) {
        fgrid2->setMaxRows(1);
        row = 1;
    } else if (lineLoaded()) {
        row = txtLineNo->text().toInt();
        old = payamounts::valueOf(cell(Amount, row));
    } else if (m_insertMode && fgrid2->activeRow() > 0) {
        row = fgrid2->activeRow();
        fgrid2->insertActiveRows(1);
        // The row that was active has moved down by one and stays the active one, so lines
        // inserted one after another keep their order: with row 3 active the first goes to row 3,
        // the next to row 4.
        fgrid2->setActiveCell(fgrid2->activeCol() > 0 ? fgrid2->activeCol() : 1, row + 1);
    } else {
        row = rows() + 1;
        fgrid2->setMaxRows(row);
        fgrid2->setActiveCell(1, row);
    }
    fgrid2->setText(Account, row, txtAcctNo->text());
    fgrid2->setText(Name, row, txtAcctName->text());
    fgrid2->setText(Amount, row, payamounts::text(amount));
    // The key column is not written here: a corrected line keeps its key, and a new one has none,
    // by which btnRemove_Click tells the two apart.
    fgrid2->setText(Flag, row, mode == 2 ? QStringLiteral("Y") : QString());
    moveTotal(amount - old);
    ClearAccountEntry();
    if (txtAcctNo->isEnabled())
        txtAcctNo->setFocus();
}

void AccountLines::LoadGridRowToEditBoxes(int col, int row) {
    // Row 0 holds the headings, so a click there loads nothing.
    if (col < 1 || row < 1 || row > rows())
        return;
    fgrid2->setActiveCell(col, row);
    txtLineNo->setText(QString::number(row));
    txtAcctNo->setText(cell(Account, row));
    txtAcctName->setText(cell(Name, row));
    txtAcctAmount->setText(cell(Amount, row));
    txtAcctNo->setReadOnly(true);
    for (QLineEdit* b : {txtAcctNo, txtLineNo, txtAcctName})
        b->setStyleSheet(kGrey);
    // btnOK_Click takes the row to overwrite from this box, so its number must not be edited while
    // a line is loaded. With the name and the browse buttons closed as well, the amount is all
    // that can change during entry.
    txtLineNo->setEnabled(false);
    txtAcctName->setEnabled(false);
    const int mode = m_mode();
    const bool entering = mode == 1 || mode == 2;
    for (QPushButton* b : btnbrowseAcct)
        b->setEnabled(!entering);
    txtAcctAmount->setEnabled(entering);
    txtAcctAmount->setStyleSheet(entering ? QString() : kGrey);
    if (col == Amount && txtAcctAmount->isEnabled())
        txtAcctAmount->setFocus();
}

void AccountLines::MoveAccountLineByKey(int key) {
    const int row = fgrid2->activeRow();
    // Moving past either end leaves the list for a new line: of three rows, Down on row 2 loads
    // row 3, and Down on row 3 empties the entry. In an empty list both arrows do the same.
    if ((key == Qt::Key_Up && row <= 1) || (key == Qt::Key_Down && row >= rows())) {
        ClearAccountEntry();
        if (txtAcctNo->isEnabled())
            txtAcctNo->setFocus();
        return;
    }
    if (key == Qt::Key_Up || key == Qt::Key_Down)
        LoadGridRowToEditBoxes(fgrid2->activeCol() > 0 ? fgrid2->activeCol() : 1,
                               key == Qt::Key_Up ? row - 1 : row + 1);
}

void AccountLines::btnRemove_Click() {
    const int mode = m_mode();
    if (mode != 1 && mode != 2)
        return;
    const int row = fgrid2->activeRow();
    if (row > 0 && row <= rows()) {
        Dialogs::beep();
        // A key marks a stored line. In edit mode it has to reach the posting with an amount of 0;
        // a row merely taken out of the grid would not be among the records of fillLines.
        if (mode == 2 && !cell(Key, row).isEmpty()) {
            info(
                QStringLiteral("A saved line cannot be deleted in edit mode. Set its amount to 0 "
                               "instead: a line of 0 is deleted when the payment is saved."));
            return;
        }
        if (Dialogs::message(QStringLiteral("Delete Current Row :") + QString::number(row) +
                                 QStringLiteral(" ?"),
                             QStringLiteral("Confirm Delete"), MsgIcon::Question, MsgButtons::YesNo,
                             MsgAnswer::No, m_window) == MsgAnswer::Yes) {
            // Read before the row goes: afterwards the same number belongs to the next line.
            const Money old = payamounts::valueOf(cell(Amount, row));
            fgrid2->setActiveCell(1, row);
            fgrid2->deleteActiveRow();
            moveTotal(-old);
        }
    }
    // Also after a No. After a Yes it is needed, as a line number still loaded would now point at
    // another row and the next OK would overwrite that one.
    ClearAccountEntry();
    if (txtAcctNo->isEnabled())
        txtAcctNo->setFocus();
}

void AccountLines::ribbonInsert_Click(bool pressed) {
    m_insertMode = pressed;
    QPalette p = ribbonInsert->palette();
    p.setColor(QPalette::Button,
               pressed ? QColor(255, 255, 192) : QApplication::palette().color(QPalette::Button));
    ribbonInsert->setPalette(p);
}

bool AccountLines::eventFilter(QObject* watched, QEvent* event) {
    // Only Tab counts: a mouse click on the button also gives it the focus but accepts the line
    // through its own clicked signal, and must not do so twice.
    if (watched == btnOK && event->type() == QEvent::FocusIn &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
        // Tabbing out of the amount accepts the line.
        btnOK_Click();
    } else if (watched == txtAcctAmount && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // In a loaded line Up and Down accept the amount and do not step to the neighbouring row;
        // btnOK_Click then empties the entry. With an empty amount the key is swallowed and the
        // line stays loaded. Without a loaded line the key goes on to the box.
        if ((key == Qt::Key_Up || key == Qt::Key_Down) && lineLoaded()) {
            txtAcctAmount_LostFocus();
            const int mode = m_mode();
            if (!txtAcctAmount->text().isEmpty() && (mode == 1 || mode == 2))
                btnOK_Click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
