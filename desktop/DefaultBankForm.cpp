/*
 * Edits the default bank account of each pay sub type in a small grid, for whichever table and
 * server method the Kind names. The constructor builds and sizes the grid and then calls load,
 * which fills the two account lists and sets each row's choice by list index. A change in one list
 * is copied to the other by index, so both must keep the same accounts in the same order. Saving
 * copies the grid into an in-memory Recordset and hands it to the server in one call.
 */
#include "desktop/DefaultBankForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/sy/CommandRow.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

// Upper limit for the rows load takes from the table, and the number of rows the window is sized
// to show whole.
constexpr int kRows = 7;

}  // namespace

// The Kind is kept by reference, not copied, so the object passed in must outlive the form.
DefaultBankForm::DefaultBankForm(const Kind& kind, QWidget* parent)
    : QWidget(parent), m_kind(kind) {
    setObjectName(QString::fromLatin1(kind.formName));
    setWindowTitle(QString::fromLatin1(kind.caption));
    auto* label = new QLabel(QString::fromLatin1(kind.label), this);
    label->setWordWrap(true);
    label->setObjectName(QStringLiteral("Label1"));
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMaxCols(3);
    fGrid->setMaxRows(kRows);
    const char* const headings[] = {"Pay. Type", "Deposit To", "Bank Name"};
    const double widths[] = {9.5, 12.25, 27.25};
    for (int c = 1; c <= 3; ++c) {
        // Grid columns count from 1 and row 0 is the heading, while the arrays count from 0:
        // column 1 takes headings[0], "Pay. Type", and the width 9.5.
        fGrid->setText(c, 0, QString::fromLatin1(headings[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    fGrid->setColWidthChars(0, 0);
    fGrid->verticalHeader()->hide();
    // The sub type tells which row is which and goes back with the save, so it cannot be edited.
    fGrid->sheet().setLocked(grid::Block::columns(1, 1), true);
    fGrid->sheet().setBackColor(grid::Block::columns(1, 1), QColor(0xFF, 0xFF, 0xC0));
    fGrid->sheet().setKind(grid::Block::columns(2, 3), grid::CellKind::ComboList);
    connect(fGrid, &grid::SpreadGrid::comboSelChange, this, &DefaultBankForm::fGrid_ComboSelChange);

    btnSave = setupform::commandButton(QStringLiteral("btnSave"), QStringLiteral("&Save"));
    btnExit = setupform::commandButton(QStringLiteral("btnExit"), QStringLiteral("E&xit"));
    auto* buttons = setupform::commandRow({btnSave, btnExit});
    connect(btnSave, &QPushButton::clicked, this, &DefaultBankForm::btnSave_Click);
    connect(btnExit, &QPushButton::clicked, this, &DefaultBankForm::btnExit_Click);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(label);
    outer->addWidget(fGrid);
    outer->addLayout(buttons);
    // Wide enough for the caption; the bank names take the width the columns leave.
    fGrid->horizontalHeader()->setStretchLastSection(true);
    desk::fields::fitColumns(*fGrid, {1, 2}, desk::fields::widestCode());
    desk::fields::fitNames(*fGrid, 3);
    // The grid shows its seven rows whole, and the window is as tall as its label (wrapped at
    // the window's width), the grid and the commands need: never cut, nor scrolled where the
    // screen has room.
    fGrid->setMinimumWidth(fGrid->horizontalHeader()->length() + 2 * fGrid->frameWidth());
    // The vertical header is hidden but still gives the summed height of the rows; the frame
    // counts once above and once below.
    fGrid->setFixedHeight(fGrid->horizontalHeader()->sizeHint().height() +
                          fGrid->verticalHeader()->length() + 2 * fGrid->frameWidth());
    // The width is settled first, as the largest of three needs, because the wrapped label's
    // height depends on it.
    const int width = std::max({WindowPlacement::pixels(6300), WindowPlacement::captionWidth(this),
                                outer->minimumSize().width()});
    resize(width, outer->totalHeightForWidth(width));
    WindowPlacement::centreWhenShown(this);
    load();
}

void DefaultBankForm::load() {
    try {
        // Both lists begin with an empty entry, which lets the user choose no account; the real
        // accounts start at index 1.
        QStringList numbers{QString()}, names{QString()};
        Recordset banks = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT uid, uname FROM glacct WHERE accttype = ? ORDER BY uid"),
            {QStringLiteral("Bank")});
        // Number and name are added in the same pass, even when a name is null, so an index means
        // the same account in both lists.
        for (; banks.hasField(u"uid") && !banks.eof(); banks.moveNext()) {
            numbers << Module1::nullToEmpty(banks.value(u"uid"));
            names << Module1::nullToEmpty(banks.value(u"uname"));
        }
        fGrid->sheet().setComboItems(grid::Block::columns(2, 2), numbers);
        fGrid->sheet().setComboItems(grid::Block::columns(3, 3), names);
        fGrid->setMaxRows(kRows);
        Recordset rows =
            desk::gServer->Get_sqlResult(QStringLiteral("SELECT * FROM %1 ORDER BY sequenceno")
                                             .arg(QString::fromLatin1(m_kind.table)));
        for (int r = 1; r <= kRows && rows.hasField(u"paysubtype") && !rows.eof();
             ++r, rows.moveNext()) {
            fGrid->setText(1, r, Module1::nullToEmpty(rows.value(u"paysubtype")));
            const QString uid = Module1::nullToEmpty(rows.value(u"uid"));
            // An account that is no longer a bank account shows as none.
            int at = -1;
            // Starts at 1 to pass over the empty entry and stops at the first match. With the list
            // "", "1010", "1020" a stored 1020 gives index 2; an empty uid skips the search and
            // stays at -1.
            for (int i = 1; !uid.isEmpty() && i < numbers.size() && at < 0; ++i) {
                if (numbers.at(i).compare(uid, Qt::CaseInsensitive) == 0)
                    at = i;
            }
            fGrid->sheet().setComboIndex(2, r, at);
            fGrid->sheet().setComboIndex(3, r, at);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        fGrid->setMaxRows(0);
    }
}

// Copies the index and does not search for the text, so two accounts with the same name are not
// mixed up.
void DefaultBankForm::fGrid_ComboSelChange(int col, int row) {
    // Number and name of a row name the same account: both lists hold the same accounts in
    // the same order.
    if (col == 2)
        fGrid->sheet().setComboIndex(3, row, fGrid->sheet().comboIndex(2, row));
    else if (col == 3)
        fGrid->sheet().setComboIndex(2, row, fGrid->sheet().comboIndex(3, row));
}

// Gives rs a new, empty set with the four fields that btnSave_Click fills. On failure the message
// has already been shown, and the caller only has to stop.
bool DefaultBankForm::mf_CreateNewField(Recordset& rs) {
    try {
        rs = Recordset::inMemory({{QStringLiteral("uid"), FieldType::Text, 10},
                                  {QStringLiteral("uname"), FieldType::Text, 35},
                                  {QStringLiteral("paysubtype"), FieldType::Text, 10},
                                  {QStringLiteral("sequenceno"), FieldType::Integer, 0}});
        return true;
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
        return false;
    }
}

void DefaultBankForm::btnSave_Click() {
    BusyCursor busy;
    Recordset rs;
    if (!mf_CreateNewField(rs))
        return;
    try {
        for (int r = 1; r <= fGrid->maxRows(); ++r) {
            rs.addNew();
            rs.setValue(u"paysubtype", fGrid->getText(1, r).trimmed());
            rs.setValue(u"uid", fGrid->getText(2, r));
            rs.setValue(u"uname", fGrid->getText(3, r));
            // The grid row becomes the sequence number, the column load sorts by.
            rs.setValue(u"sequenceno", r);
            rs.update();
        }
        // The Kind's member pointer picks the server method; get() is needed because unique_ptr
        // has no ->* operator. An empty answer means success, any other text is shown as the
        // reason and the form stays open.
        const QString answer = (desk::gServer.get()->*m_kind.save)(rs);
        if (!answer.isEmpty()) {
            Dialogs::message(answer, QString(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
            return;
        }
        Dialogs::beep();
        Dialogs::message(QString::fromLatin1(m_kind.savedText),
                         QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void DefaultBankForm::btnExit_Click() {
    close();
}
