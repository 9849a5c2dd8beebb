/*
 * Lets the user enter quantities for one matrix item, whose row values and column values form a
 * table, and turns each filled cell into a line of the owner's document. The owner hands over the
 * item record before the dialog is shown; the first activation then fills the grid, the row
 * selector and the strip of row values. Those three stay on the same row through selectRowValue.
 * When focus leaves the grid, the quantities are summed and one price or cost is worked out for
 * the total. The price, discount and tax boxes react as each loses focus, seen through an
 * application-wide event filter. OK checks the entries and writes the lines, which all share that
 * one unit price.
 */
#include "desktop/so/so_MatrixInput.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <cmath>

#include "base/NumberFormat.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/LineGridOwner.h"
#include "desktop/NumberBoxes.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/in/ItemPopups.h"
#include "desktop/in/PriceLookup.h"
#include "desktop/so/LineInputRules.h"
#include "desktop/so/OrderLineBoxes.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

// The layout is in twips, and each position is built from the ones above it, so a changed height
// moves everything below. With these values the grid starts at 660, the boxes at 1650 and the
// buttons at 3030, which makes the dialog 3525 high.
constexpr int kWidth = 8160;
constexpr int kStripTop = 120;
constexpr int kStripHeight = 420;
constexpr int kGridTop = kStripTop + kStripHeight + 120;
constexpr int kGridLeft = 120 + 945 + 60;
constexpr int kStripLeft = 120 + 1200;
constexpr int kGridWidth = 6855;
// Room for the header row and one row of cells with the scroll bar below them.
constexpr int kGridHeight = 870;
constexpr int kBoxesTop = kGridTop + kGridHeight + 120;
constexpr int kBoxHeight = 300;
constexpr int kLabelHeight = 240;
constexpr int kRowStep = kLabelHeight + kBoxHeight + 120;
constexpr int kButtonsTop = kBoxesTop + 2 * kRowStep + 60;
constexpr int kHeight = kButtonsTop + 375 + 120;

const QColor kEntryBack(255, 224, 192);
const QColor kWhite(255, 255, 255);
// The text itself marks a row and column combination that the item does not use. Cells that hold
// it swallow typed keys, pass the quantity check and add nothing to the total, so all these places
// must compare with the same constant.
const QString kNotUsed = QStringLiteral("N/A");

// An empty result means the text is no number, which lets callers tell bad text from a typed zero.
std::optional<double> numberOf(const QString& text) {
    if (!solines::isNumeric(text))
        return std::nullopt;
    return Module1::toNumber(text);
}

QString title() {
    return lineinput::title();
}

}  // namespace

// Builds the controls once for either mode. The sales mode adds the tax, discount and commission
// boxes, and the purchase mode takes costs instead of prices. No data is loaded here, because the
// owner has not handed over the item yet.
so_MatrixInput::so_MatrixInput(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode) {
    setObjectName(sales() ? QStringLiteral("so_MatrixInput") : QStringLiteral("po_MatrixInput"));
    setWindowTitle(sales() ? QStringLiteral(" Row / Column Item Input Entry")
                           : QStringLiteral(" Purchase Row / Column Item Input Entry"));
    setModal(true);

    lblAvailColor = new QLabel(QStringLiteral(" Avail Color"), this);
    lblAvailColor->setObjectName(QStringLiteral("lblAvailColor"));
    lblAvailColor->setGeometry(twips(120, kStripTop + 60, 1200, kBoxHeight));
    fColor = new grid::SpreadGrid(this);
    fColor->setObjectName(QStringLiteral("fColor"));
    fColor->setGeometry(
        twips(kStripLeft, kStripTop, kGridLeft + kGridWidth - 900 - kStripLeft, kStripHeight));
    fColor->horizontalHeader()->hide();
    fColor->verticalHeader()->hide();
    fColor->setMode(grid::SpreadGrid::Mode::ReadOnly);
    // The strip takes no focus, so a click on it selects the row and the cursor goes to the
    // quantity grid. The strip runs sideways: its column n stands for row n of the grid and for
    // index n - 1 of the selector.
    fColor->setFocusPolicy(Qt::NoFocus);
    fColor->setMaxCols(0);
    fColor->setMaxRows(1);
    connect(fColor, &grid::SpreadGrid::cellClicked, this, [this](int col, int) {
        if (col >= 1) {
            selectRowValue(col - 1, true);
            fGrid->setFocus();
        }
    });
    lblTotalColor = new QLabel(this);
    lblTotalColor->setObjectName(QStringLiteral("lblTotalColor"));
    lblTotalColor->setGeometry(twips(kGridLeft + kGridWidth - 840, kStripTop + 60, 840, 300));

    cboItemNo = new QComboBox(this);
    cboItemNo->setObjectName(QStringLiteral("cboItemNo"));
    cboItemNo->setEditable(true);
    cboItemNo->setInsertPolicy(QComboBox::NoInsert);
    // Qt's own completer is switched off because typeAhead completes the text and moves the grid
    // along with it.
    cboItemNo->setCompleter(nullptr);
    cboItemNo->setGeometry(twips(120, kGridTop + 240, 945, 315));
    connect(cboItemNo, &QComboBox::currentIndexChanged, this,
            [this](int index) { selectRowValue(index, true); });

    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setGeometry(twips(kGridLeft, kGridTop, kGridWidth, kGridHeight));
    fGrid->verticalHeader()->hide();
    // The header row and the row of the selected row value; a scroll bar for many columns.
    fGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    fGrid->setMaxCols(1);
    fGrid->setMaxRows(0);
    // Column 1 holds the row value and is hidden by its zero width, since the selector already
    // shows it. Quantities therefore start at column 2, and writeLines reads the row value back
    // from column 1.
    fGrid->setColWidthChars(1, 0);
    connect(fGrid, &grid::SpreadGrid::leaveCell, this, &so_MatrixInput::cellLeft);
    connect(fGrid, &grid::SpreadGrid::keyPress, this, [this](int* ascii) {
        if (fGrid->getText(fGrid->activeCol(), fGrid->activeRow()) == kNotUsed) {
            *ascii = 0;
            Dialogs::beep();
        }
    });
    connect(fGrid, &grid::SpreadGrid::keyDown, this, [this](int* key, Qt::KeyboardModifiers) {
        // Enter in the last column goes on to the control after the grid. Clearing the key keeps
        // the grid from handling it as well.
        if ((*key == Qt::Key_Return || *key == Qt::Key_Enter) &&
            fGrid->activeCol() == fGrid->maxCols()) {
            *key = 0;
            leaveGridForward();
        }
    });
    // The Order box follows the cells as each typed quantity is taken, and the extended price
    // follows the Order box: the two never disagree while the grid is still being filled.
    connect(fGrid, &grid::SpreadGrid::editMode, this, [this](int, int, int mode, bool changed) {
        // Mode 0 with a change is the end of an edit. Just the sum and the extended figure are
        // renewed here; the price lookup, which asks the server, waits until focus leaves the
        // grid.
        if (mode == 0 && changed) {
            txtOrder->setText(solines::numberText(totalQuantity()));
            setExtended();
        }
    });

    buildBoxes();

    btnCancel = new QPushButton(QStringLiteral("&Close"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnNextColor = new QPushButton(QStringLiteral("&Focus on Color"), this);
    btnNextColor->setObjectName(QStringLiteral("btnNextColor"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    // The three buttons are set flush right: 8160 - 120 - 4365 - 120 gives 3555 for the first,
    // then 5070 and 6585, and the last one ends at 8040, a margin of 120 from the edge.
    int left = kWidth - 120 - 3 * 1455 - 2 * 60;
    for (QPushButton* b : {btnCancel, btnNextColor, btnOK}) {
        b->setGeometry(twips(left, kButtonsTop, 1455, 375));
        // In a QDialog, push buttons are auto-default unless told otherwise, and Enter in a text
        // box would then click one of them instead of moving on.
        b->setAutoDefault(false);
        left += 1455 + 60;
    }
    connect(btnCancel, &QPushButton::clicked, this, &so_MatrixInput::btnCancel_Click);
    connect(btnNextColor, &QPushButton::clicked, this, &so_MatrixInput::btnNextColor_Click);
    connect(btnOK, &QPushButton::clicked, this, &so_MatrixInput::btnOK_Click);
    setFixedSize(pixels(kWidth), pixels(kHeight));

    Focus::install(this, Focus::Behaviour::EnterMovesOn | Focus::Behaviour::HighlightOnFocus);
    // Enter moves on only in the selector and the price boxes.
    Focus::setEnterMovesOn(txtDescription, false);
    // The dialog sees the keys before its controls, and their focus changes.
    qApp->installEventFilter(this);
    // While a quantity is typed, the focus lies in the cell editor and not in the grid itself.
    // Following the focus of the whole application lets focusMoved treat the grid and its editor
    // as one place.
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusMoved(now); });
}

so_MatrixInput::~so_MatrixInput() {
    // The child controls are destroyed after this body has run, so the filter comes off while the
    // members it compares against are still valid.
    qApp->removeEventFilter(this);
}

// Makes a text box with its caption above it. An empty caption gives a hidden box, used to carry a
// value of the item along to the document line. The label takes the box's name with the first
// three letters replaced, so txtOrder gets lblOrder.
QLineEdit* so_MatrixInput::box(const char* name, const QString& caption, int left, int top,
                               int width) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(twips(left, top + kLabelHeight, width, kBoxHeight));
    if (caption.isEmpty()) {
        edit->hide();
    } else {
        auto* label = new QLabel(caption, this);
        label->setObjectName(QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
        label->setGeometry(twips(left, top, width + 60, kLabelHeight));
    }
    return edit;
}

void so_MatrixInput::buildBoxes() {
    const int top1 = kBoxesTop;
    const int top2 = kBoxesTop + kRowStep;
    txtItemNo = box("txtItemNo", QStringLiteral("Item No"), 120, top1, 1260);
    // The figures as wide as their largest values; the description gives up the room.
    txtDescription = box("txtDescription", QStringLiteral("Description"), 1440, top1, 1860);
    txtOrder = box("txtOrder", QStringLiteral("Order"), 3360, top1, 1125);
    txtUM = box("txtUM", QStringLiteral("U/M"), 4545, top1, 660);
    txtUnit = box("txtUnit", sales() ? QStringLiteral("Unit Price") : QStringLiteral("Unit Cost"),
                  5265, top1, 1350);
    txtExtended =
        box("txtExtended", sales() ? QStringLiteral("Extended Price") : QStringLiteral("Extended"),
            6675, top1, 1350);
    desk::fields::markFigure(txtOrder, desk::NumberKind::Quantity);
    txtWH = box("txtWH", {}, 0, top1, 600);
    for (QLineEdit* shown : {txtItemNo, txtOrder, txtUM, txtExtended}) {
        shown->setReadOnly(true);
        shown->setFocusPolicy(Qt::NoFocus);
    }
    for (QLineEdit* right : {txtOrder, txtUnit, txtExtended})
        right->setAlignment(Qt::AlignRight);
    // The price and discounts take numbers only (of either sign, as on the line boxes); OK
    // refuses any other text.
    desk::markNumberBox(txtUnit, sales() ? desk::NumberKind::Amount : desk::NumberKind::UnitCost,
                        desk::NumberFlag::Negative);
    // These boxes are made for sales documents alone. Code that serves both modes has to test the
    // mode or the pointer before it touches them, as fillMatrixGrid does with txtTax.
    if (sales()) {
        txtTax = box("txtTax", QStringLiteral("Tax"), 120, top2, 540);
        txtDCPercent = box("txtDCPercent", QStringLiteral("D/C %"), 720, top2, 900);
        txtDcAmount = box("txtDcAmount", QStringLiteral("D/C $"), 1680, top2, 1350);
        txtCommPercent = box("txtCommPercent", QStringLiteral("Comm %"), 3090, top2, 900);
        for (QLineEdit* right : {txtDCPercent, txtDcAmount, txtCommPercent})
            right->setAlignment(Qt::AlignRight);
        desk::markNumberBox(txtDCPercent, desk::NumberKind::Rate, desk::NumberFlag::Negative);
        desk::markNumberBox(txtDcAmount, desk::NumberKind::Amount, desk::NumberFlag::Negative);
        desk::markNumberBox(txtCommPercent, desk::NumberKind::Rate);
        // The hidden Y/N flag records which discount box was typed in last: Y for the amount, N
        // for the percentage. textEdited fires for typing but not for setText, so an amount
        // computed from a percentage does not flip the flag. The flag's box is made further down,
        // which is fine because the slot runs only once the user types.
        connect(txtDcAmount, &QLineEdit::textEdited, this, [this](const QString& text) {
            txtDCAMTEntered->setText(solines::isNumeric(text) ? QStringLiteral("Y")
                                                              : QStringLiteral("N"));
        });
        connect(txtDCPercent, &QLineEdit::textEdited, this, [this](const QString& text) {
            if (solines::isNumeric(text))
                txtDCAMTEntered->setText(QStringLiteral("N"));
        });
    }
    txtItemType = box("txtItemType", {}, 0, top2, 300);
    txtSalesFactor = box("txtSalesFactor", {}, 0, top2, 300);
    txtMinPrice = box("txtMinPrice", {}, 0, top2, 300);
    txtSubjComm = box("txtSubjComm", {}, 0, top2, 300);
    txtDCAMTEntered = box("txtDCAMTEntered", {}, 0, top2, 300);
}

// Prices and costs have different display formats, so figures meant for the unit and extended
// boxes go through here to match the mode.
QString so_MatrixInput::unitText(double value) const {
    return sales() ? Module1::formatAmount(value) : Module1::formatUnitCost(value);
}

// --- what the owner hands over -----------------------------------------------------------------

void so_MatrixInput::setformXY(int left, int top) {
    move(pixels(left), pixels(top));
}

void so_MatrixInput::setCustomerInfo(const QString& customerNo, const QString& priceGroup,
                                     const Money&) {
    m_customer = customerNo;
    // Purchase documents have no customer price group, so whatever the caller passes is dropped in
    // that mode.
    m_priceGroup = sales() ? priceGroup : QString();
}

// Has to be called before the dialog is first shown, because the grid is filled once from this
// record. The insert choice is kept until writeLines passes it to placeLines.
void so_MatrixInput::setItemRecord(const Recordset& item, bool insert) {
    m_item = item;
    m_insert = insert;
}

QString so_MatrixInput::party() const {
    // The owner's current customer number wins over the one handed to setCustomerInfo, which
    // serves when no owner is set.
    return m_owner ? m_owner->customerNo() : m_customer;
}

// --- filling ---------------------------------------------------------------------------------

void so_MatrixInput::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The zero timer runs the filling from the event loop, after the show event has been handled.
    // The dialog is visible by then, which selectRowValue requires before it refreshes the popups.
    QTimer::singleShot(0, this, &so_MatrixInput::Form_Activate);
}

void so_MatrixInput::Form_Activate() {
    // A second show must not fill the grid again, as that would wipe quantities already typed.
    if (m_filled)
        return;
    m_filled = true;
    fillMatrixGrid();
    cboItemNo->setFocus();
}

void so_MatrixInput::fillMatrixGrid() {
    // Clearing the selector and adding entries change its current index. Without the blocker each
    // change would run selectRowValue against a grid that is only partly filled.
    const QSignalBlocker quiet(cboItemNo);
    cboItemNo->clear();
    // Everything is emptied first, so an early return for a missing item, a server error or a
    // result without rows of detail leaves an empty grid and not the previous contents.
    fColor->setMaxCols(0);
    fGrid->setMaxCols(1);
    fGrid->setMaxRows(0);
    fGrid->setColWidthChars(1, 0);
    lblTotalColor->clear();
    if (m_item.eof() || !m_item.hasField(u"uid"))
        return;
    const QString itemNo = m_item.text(u"uid");
    txtItemNo->setText(itemNo);
    txtDescription->setText(m_item.text(u"uname"));
    txtOrder->setText(QStringLiteral("0"));
    txtUM->setText(m_item.text(u"um"));
    if (sales()) {
        txtUnit->setText(m_item.text(u"price"));
    } else {
        // The last cost is the starting value when it is above zero, otherwise the item's cost: a
        // last cost of 0 and a cost of 4.50 give 4.50. itemCost follows the same rule later, so
        // both must change together.
        const double last = m_item.isNull(u"lastcost") ? 0 : m_item.toDouble(u"lastcost");
        txtUnit->setText(
            unitText(last > 0 ? last : (m_item.isNull(u"cost") ? 0 : m_item.toDouble(u"cost"))));
    }
    txtExtended->setText(txtUnit->text());
    txtWH->setText(QStringLiteral("001"));
    txtItemType->setText(m_item.toInt(u"itemtype") == 3 ? QStringLiteral("mp")
                                                        : QStringLiteral("m"));
    if (txtTax)
        txtTax->setText(m_item.toInt(u"taxable") == 1 ? QStringLiteral("Y") : QStringLiteral("N"));
    m_priceCode = m_item.hasField(u"pricecode") ? m_item.text(u"pricecode") : QString();
    txtSubjComm->setText(m_item.toInt(u"commission") == 1 ? QStringLiteral("Y")
                                                          : QStringLiteral("N"));
    txtSalesFactor->setText(QStringLiteral("1"));
    txtMinPrice->setText(m_item.hasField(u"price8") ? m_item.text(u"price8") : QString());
    txtDCAMTEntered->setText(QStringLiteral("N"));

    Recordset rs;
    try {
        rs = desk::gServer->Get_Matrix_Detail(itemNo, false);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    if (!rs.hasField(u"itemrow"))
        return;
    grid::SheetModel& sheet = fGrid->sheet();
    sheet.setRedraw(false);
    // Sized first, so that the cells are written without one model change per row.
    QStringList rowValues;
    // The rows are counted by changes of the row value, so the records of one row value have to
    // come one after another. If a value came back later in the result, it would get a second row.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (rowValues.isEmpty() || rowValues.last() != rs.text(u"itemrow"))
            rowValues << rs.text(u"itemrow");
    // The count starts at 1 for the hidden row value column, and the first row value's records
    // supply the rest. Six records for Red and Blue in S, M and L give 2 rows and 4 columns.
    int columns = 1;
    for (rs.moveFirst(); !rs.eof() && rs.text(u"itemrow") == rowValues.first(); rs.moveNext())
        ++columns;
    fGrid->setMaxCols(columns);
    fGrid->setMaxRows(int(rowValues.size()));
    fColor->setMaxCols(int(rowValues.size()));
    // A starting value unlike any expected row value, so that the first record opens row 1.
    QString current = QStringLiteral("^^^^");
    int row = 0;
    int col = 2;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString rowValue = rs.text(u"itemrow");
        // Each new row value opens a row and starts again at column 2. Records are placed by
        // position and not by their column value, so every row value must bring the same columns
        // in the same order as the first one.
        if (rowValue != current) {
            current = rowValue;
            ++row;
            sheet.setText(1, row, rowValue);
            fColor->setText(row, 1, QString::number(row) + QStringLiteral(". ") + rowValue);
            cboItemNo->addItem(rowValue);
            col = 2;
        }
        // The column headings come from the first row's records. The bound on col drops records
        // beyond the number of columns counted there.
        if (row == 1 && col <= columns)
            sheet.setText(col, 0, rs.text(u"itemcol"));
        // An unused combination still takes up its column; skipping it would shift the rest of the
        // row to the left.
        if (col <= columns && rs.toInt(u"itemused") == 0) {
            sheet.setText(col, row, kNotUsed);
            sheet.setLocked(grid::Block::cell(col, row), true);
        }
        ++col;
    }
    for (int c = 2; c <= columns; ++c)
        fGrid->setColWidthChars(c, 6);
    fGrid->sheet().setAlign(grid::Block::columns(2, columns), grid::CellAlign::Right);
    sheet.setRedraw(true);
    for (int c = 1; c <= fColor->maxCols(); ++c)
        fColor->setColWidthChars(c, std::max<qsizetype>(6, fColor->getText(c, 1).size() + 1));
    // As high as the header and one row of cells.
    fGrid->setFixedHeight(
        std::min(pixels(kGridHeight), fGrid->horizontalHeader()->height() + fGrid->rowHeight(0) +
                                          fGrid->horizontalScrollBar()->sizeHint().height() +
                                          2 * fGrid->frameWidth()));
    lblTotalColor->setText(u' ' + QString::number(rowValues.size()));
    cboItemNo->setCurrentIndex(0);
    // The signal blocker is still in force, so the first row has to be selected by an explicit
    // call to bring the grid and the popups into line.
    selectRowValue(0, true);
}

// --- the row value selector --------------------------------------------------------------------

void so_MatrixInput::selectRowValue(int index, bool moveCell) {
    // Callers may pass one step past either end, as the Up key does on the last row; the selection
    // then stays where it is.
    if (index < 0 || index >= cboItemNo->count())
        return;
    // The selector is changed with its signals blocked, since its change signal leads back into
    // this method.
    if (cboItemNo->currentIndex() != index) {
        const QSignalBlocker quiet(cboItemNo);
        cboItemNo->setCurrentIndex(index);
    }
    // Grid rows count from 1 and selector entries from 0. The cell is left alone when the grid
    // itself is already on its way to another row, which is the case cellLeft reports with
    // moveCell false.
    if (moveCell && fGrid->maxCols() >= 2)
        fGrid->setActiveCell(2, index + 1);
    if (isVisible() && !cboItemNo->currentText().isEmpty())
        refreshItemPopups();
}

void so_MatrixInput::btnNextColor_Click() {
    const int next = cboItemNo->currentIndex() + 1;
    if (next < cboItemNo->count())
        selectRowValue(next, true);
    cboItemNo->lineEdit()->selectAll();
    cboItemNo->setFocus();
}

// Completes what is typed to the first entry that begins with it, ignoring case, and selects the
// added part so that the next letter replaces it. With Black, Blue and Red, typing blu shows Blue
// with the last letter selected.
void so_MatrixInput::typeAhead(int key) {
    QLineEdit* edit = cboItemNo->lineEdit();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down || key == Qt::Key_Up) {
        edit->selectAll();
        return;
    }
    const QString typed = edit->text().left(edit->cursorPosition());
    if (typed.isEmpty())
        return;
    for (int i = 0; i < cboItemNo->count(); ++i) {
        const QString entry = cboItemNo->itemText(i);
        if (entry.startsWith(typed, Qt::CaseInsensitive)) {
            selectRowValue(i, true);
            edit->setText(entry);
            edit->setSelection(int(typed.size()), int(entry.size() - typed.size()));
            return;
        }
        // An entry that sorts after the typed text ends the search, which counts on the entries
        // being in ascending order. Typing c stops at Red in the example above.
        if (QString::compare(typed, entry, Qt::CaseInsensitive) < 0)
            return;
    }
}

void so_MatrixInput::cboItemNo_LostFocus() {
    try {
        const QString text = cboItemNo->currentText().trimmed();
        const std::optional<double> n = numberOf(text);
        // A number is read as a position, matching the numbers shown in the strip: 2 selects the
        // second row value. This goes before any reading as text, so a row value that is itself a
        // small number is also taken as a position.
        if (n && *n > 0 && *n <= cboItemNo->count()) {
            selectRowValue(int(std::lround(*n)) - 1, true);
        } else {
            // Any other text falls back to the row of the active cell, or to the first row when no
            // cell is active. The edit text is then set to the selected entry, so leftover typing
            // does not stay in the box.
            const int active = fGrid->activeRow();
            selectRowValue(active >= 1 ? active - 1 : 0, true);
        }
        cboItemNo->setEditText(cboItemNo->itemText(cboItemNo->currentIndex()));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- the quantity cells ------------------------------------------------------------------------

bool so_MatrixInput::cellAccepted(int col, int row) {
    // Headings, the hidden row value column and positions outside the grid hold no quantity and
    // pass. So do blank and N/A cells; anything else must be a number above zero.
    if (col < 2 || row < 1 || row > fGrid->maxRows())
        return true;
    const QString text = fGrid->getText(col, row).trimmed();
    if (text.isEmpty() || text == kNotUsed)
        return true;
    const std::optional<double> n = numberOf(text);
    if (n && *n > 0)
        return true;
    // A number such as 0 or -3 is removed, so the next attempt to leave finds a blank cell and
    // succeeds. Text that is no number stays for the user to correct.
    if (n)
        fGrid->setText(col, row, QString());
    Dialogs::beep();
    return false;
}

void so_MatrixInput::cellLeft(int col, int row, int, int newRow, bool* cancel) {
    if (!cellAccepted(col, row)) {
        *cancel = true;
        return;
    }
    // The grid has moved to another row by itself, so the selector follows without moving the
    // active cell again.
    if (newRow >= 1 && newRow != row)
        selectRowValue(newRow - 1, false);
}

void so_MatrixInput::leaveGridForward() {
    fGrid->commitEdit();
    // Tab inside the grid would go on to the next row value; the control after the grid is
    // wanted, with the row just typed still shown.
    fGrid->setTabKeyNavigation(false);
    Module1::sendTabKey(fGrid);
    fGrid->setTabKeyNavigation(true);
}

// Colours the cells from the given one to the lower right corner and whitens the rest. In a grid
// of 5 columns and 4 rows, cell 3, 2 colours columns 3 to 5 of rows 2 to 4. The bounds keep the
// hidden column and the heading out.
void so_MatrixInput::paintFrom(int col, int row, bool highlight) {
    if (fGrid->maxRows() < 1 || fGrid->maxCols() < 2)
        return;
    grid::SheetModel& sheet = fGrid->sheet();
    sheet.setBackColor(grid::Block{2, 1, fGrid->maxCols(), fGrid->maxRows()}, kWhite);
    if (highlight)
        sheet.setBackColor(
            grid::Block{std::max(2, col), std::max(1, row), fGrid->maxCols(), fGrid->maxRows()},
            kEntryBack);
}

void so_MatrixInput::focusMoved(QWidget* now) {
    // A null widget means the application lost the focus, and another window may be a message box
    // or a popup. Neither counts as leaving the grid, so no price is looked up for them.
    if (!now || now->window() != this)
        return;
    const bool inside = now == fGrid || fGrid->isAncestorOf(now);
    if (inside && !m_gridHasFocus) {
        m_gridHasFocus = true;
        fGrid_GotFocus();
    } else if (!inside && m_gridHasFocus) {
        // The flag is cleared before the check, so that giving the focus back to the grid after a
        // refused quantity counts as a fresh entry and restores the colours.
        m_gridHasFocus = false;
        fGrid->commitEdit();
        if (!cellAccepted(fGrid->activeCol(), fGrid->activeRow())) {
            fGrid->setFocus();
            return;
        }
        fGrid_LostFocus();
    }
}

void so_MatrixInput::fGrid_GotFocus() {
    paintFrom(fGrid->activeCol(), fGrid->activeRow(), true);
}

QList<so_MatrixInput::FilledCell> so_MatrixInput::filledCells() const {
    QList<FilledCell> cells;
    // Cells are gathered row by row and from left to right, which becomes the order of the
    // document lines. Column 1 is left out because a row value such as 10 would otherwise count as
    // a quantity.
    for (int r = 1; r <= fGrid->maxRows(); ++r)
        for (int c = 2; c <= fGrid->maxCols(); ++c)
            if (const std::optional<double> q = numberOf(fGrid->getText(c, r)))
                cells.append({c, r, *q});
    return cells;
}

double so_MatrixInput::totalQuantity() const {
    double total = 0;
    for (const FilledCell& cell : filledCells())
        total += cell.quantity;
    return total;
}

double so_MatrixInput::itemCost() const {
    const QString itemNo = txtItemNo->text();
    if (itemNo.isEmpty() || txtOrder->text().isEmpty())
        return 0;
    try {
        const Recordset rs = desk::gServer->Get_A_CostInfo(itemNo, QString(), QString());
        if (rs.eof() || !rs.hasField(u"cost"))
            return 0;
        // The last cost counts when it is above zero, then the standard cost. A missing record or
        // a server error gives 0.
        const double last = rs.isNull(u"lastcost") ? 0 : rs.toDouble(u"lastcost");
        return last > 0 ? last : (rs.isNull(u"cost") ? 0 : rs.toDouble(u"cost"));
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return 0;
    }
}

void so_MatrixInput::setExtended() {
    const Money unit = Money::fromDouble(Module1::controlValue(txtUnit));
    txtExtended->setText(unitText(unit.timesQuantity(Module1::controlValue(txtOrder)).toDouble()));
}

void so_MatrixInput::fGrid_LostFocus() {
    paintFrom(0, 0, false);
    try {
        // The total goes into the Order box first, because the price lookup and setExtended both
        // read the quantity from there.
        txtOrder->setText(solines::numberText(totalQuantity()));
        if (sales()) {
            // The quantity break is chosen by the total over all cells, not cell by cell: 6 in one
            // cell and 6 in another are priced as 12. The price is looked up anew each time the
            // focus leaves the grid and replaces what the unit box held.
            const Pricing::QtyBreakPrice p = Pricing::Get_QtyBreakPrice(
                *desk::gServer, txtItemNo->text(), QString(), QString(), txtOrder->text(),
                m_customer, m_priceGroup, lineinput::groupAmountMethod(m_owner));
            if (p.failed)
                Module1::showErrorMessage(1, QStringLiteral("The price could not be computed."));
            txtUnit->setText(unitText(p.price.toDouble()));
            // The discount and commission boxes keep their contents unless the lookup says that it
            // set them.
            if (p.boxesSet) {
                txtDcAmount->setText(p.dcAmount);
                txtDCPercent->setText(p.dcPercent);
                txtCommPercent->setText(p.commPercent);
                if (!p.amountFlag.isEmpty())
                    txtDCAMTEntered->setText(p.amountFlag);
            }
        } else {
            txtUnit->setText(unitText(itemCost()));
        }
        setExtended();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// --- the price and discount boxes --------------------------------------------------------------

void so_MatrixInput::txtUnit_LostFocus() {
    if (!txtUnit->isReadOnly() && !txtUnit->text().isEmpty()) {
        txtUnit->setText(unitText(Module1::controlValue(txtUnit)));
        setExtended();
    }
    // A changed price replaces any discount, so both discount boxes are emptied and the flag goes
    // back to N. The comparison uses the text stored when the box received the focus.
    if (sales() && txtUnit->text() != m_atEntry.value(txtUnit)) {
        txtDcAmount->clear();
        txtDCPercent->clear();
        txtDCAMTEntered->setText(QStringLiteral("N"));
    }
}

void so_MatrixInput::txtDCPercent_LostFocus() {
    const QString itemNo = txtItemNo->text();
    const QString text = txtDCPercent->text();
    // Passing through the box without a change must do nothing, otherwise the unit price would be
    // reset to the item's price just by tabbing across.
    if (itemNo.isEmpty() || text.isEmpty() || text == m_atEntry.value(txtDCPercent))
        return;
    // An amount typed last takes precedence over the percentage. txtDcAmount_LostFocus has the
    // opposite test, so just one of the two boxes drives the calculation.
    if (txtDCAMTEntered->text() == QLatin1String("Y") && solines::isNumeric(txtDcAmount->text()))
        return;
    const double percent = Module1::controlValue(txtDCPercent);
    txtDCPercent->setText(NumberFormat::format(percent, u"######.00"));
    const Recordset item = desk::gServer->Get_A_Item(itemNo, QString(), QString(), false);
    if (item.eof() || !item.hasField(u"price")) {
        Dialogs::message(QStringLiteral("Item # : ") + itemNo + QStringLiteral(" not found!"),
                         title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtDCPercent->clear();
        txtDcAmount->clear();
        Dialogs::beep();
        return;
    }
    // The discount starts from the item's price and not from the figure in the box, which may
    // already be reduced. Changing 10 % to 20 % on an item of 20 therefore works from 20 again and
    // not from 18. An item priced at 0 keeps the figure in the box.
    if (item.toDouble(u"price") != 0)
        txtUnit->setText(unitText(item.toDouble(u"price")));
    if (percent > 100) {
        Dialogs::message(QStringLiteral("Please enter D/C % value under 100!"), title(),
                         MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtDCPercent->clear();
        txtDcAmount->clear();
        if (txtDCPercent->isEnabled())
            txtDCPercent->setFocus();
        return;
    }
    if (percent > 0) {
        const double unit = Module1::controlValue(txtUnit);
        // Exact, so that 100 % of 12.25 takes off 12.25.
        const Money off = Pricing::roundedByMask(
            Money::fromDouble(unit * percent / 100) - Money::fromRaw(50), QStringLiteral(".00"));
        txtDcAmount->setText(NumberFormat::format(off, u"######.00"));
        txtUnit->setText(unitText(unit - Module1::controlValue(txtDcAmount)));
    }
    setExtended();
    // A percentage of 0 removes the discount: the unit price is back at the item's price by now,
    // and both boxes are emptied.
    if (percent == 0) {
        txtDCPercent->clear();
        txtDcAmount->clear();
    }
}

void so_MatrixInput::txtDcAmount_LostFocus() {
    const QString itemNo = txtItemNo->text();
    const QString text = txtDcAmount->text();
    if (itemNo.isEmpty() || text.isEmpty() || text == m_atEntry.value(txtDcAmount))
        return;
    // A numeric amount that was computed from a percentage is left alone; the flag says Y only
    // after the user has typed an amount.
    if (txtDCAMTEntered->text() != QLatin1String("Y") && solines::isNumeric(text))
        return;
    const double amount = Module1::controlValue(txtDcAmount);
    txtDcAmount->setText(unitText(amount));
    const Recordset item = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT price FROM item WHERE uid = ?"), {itemNo});
    if (item.eof() || !item.hasField(u"price")) {
        Dialogs::message(QStringLiteral("Item # : ") + itemNo + QStringLiteral(" not found!"),
                         title(), MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtDCPercent->clear();
        txtDcAmount->clear();
        Dialogs::beep();
    } else {
        const double standard = item.isNull(u"price") ? 0 : item.toDouble(u"price");
        if (standard != 0)
            txtUnit->setText(unitText(standard));
        // The amount is compared with the item's own price, before the unit box is reduced by it.
        // A refused amount empties both discount boxes and leaves the unit box at the item's
        // price.
        if (amount > standard) {
            Dialogs::message(QStringLiteral("D/C amount exceeded standard item price!"), title(),
                             MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
            txtDCPercent->clear();
            txtDcAmount->clear();
            if (txtDcAmount->isEnabled())
                txtDcAmount->setFocus();
            return;
        }
        // The percentage is worked out before the price is reduced, since it refers to the full
        // price. An amount of 5 on a price of 20 gives 25.00 % and a unit price of 15.
        const double unit = Module1::controlValue(txtUnit);
        if (unit != 0)
            txtDCPercent->setText(NumberFormat::format(amount * 100 / unit, u"#####0.00"));
        txtUnit->setText(unitText(unit - amount));
        setExtended();
    }
    if (amount == 0) {
        txtDCPercent->clear();
        txtDcAmount->clear();
    }
}

void so_MatrixInput::txtCommPercent_LostFocus() {
    const double rate = Module1::controlValue(txtCommPercent);
    // A rate of zero is shown as an empty box.
    txtCommPercent->setText(rate != 0 ? Module1::formatAmount(rate) : QString());
}

void so_MatrixInput::txtTax_LostFocus() {
    // Just y or Y counts as taxable; an empty box or any other text becomes N.
    txtTax->setText(txtTax->text().compare(u"y", Qt::CaseInsensitive) == 0 ? QStringLiteral("Y")
                                                                           : QStringLiteral("N"));
}

// --- keys and focus ----------------------------------------------------------------------------

bool so_MatrixInput::eventFilter(QObject* watched, QEvent* event) {
    // The filter is installed on the application and sees the events of every widget. The key
    // branch therefore checks the window, and the other branches compare with particular controls
    // or ask for a text box.
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && widget->window() == this && cboItemNo->count() > 0 && widget != cboItemNo &&
            widget != cboItemNo->lineEdit()) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Enter in the last column's cell editor leaves the grid as on the grid itself.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && fGrid->isAncestorOf(widget) &&
                fGrid->activeCol() == fGrid->maxCols() &&
                (static_cast<QKeyEvent*>(event)->modifiers() & ~Qt::KeypadModifier) ==
                    Qt::NoModifier) {
                // Returning true stops the key here. Otherwise the cell editor would also handle
                // Enter and the grid would move a second time.
                leaveGridForward();
                return true;
            }
            const int index = cboItemNo->currentIndex();
            if (key == Qt::Key_Up || (key == Qt::Key_Down && index > 0)) {
                // Up goes to the row below, Down to the row above.
                fGrid->commitEdit();
                // The edit was committed first so that the typed quantity goes to its own cell
                // before the row changes. Focus then returns to the grid even when the key was
                // pressed in one of the boxes.
                fGrid->setFocus();
                selectRowValue(key == Qt::Key_Up ? index + 1 : index - 1, true);
                return true;
            }
        }
    } else if (type == QEvent::KeyRelease && watched == cboItemNo->lineEdit()) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Delete && key != Qt::Key_Backspace && key != Qt::Key_Escape &&
            key != Qt::Key_Left && key != Qt::Key_Right)
            typeAhead(key);
    } else if (type == QEvent::FocusIn) {
        // The text at the moment of entry is kept so that the price and discount handlers can tell
        // a real change from merely passing through.
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            m_atEntry.insert(edit, edit->text());
    } else if (type == QEvent::FocusOut &&
               static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        // A number box left holding no number keeps its text for OK to refuse: its leaving
        // would read it as a number.
        if (auto* edit = qobject_cast<QLineEdit*>(watched);
            edit && desk::isNumberBox(edit) && !desk::numberIn(edit))
            return QDialog::eventFilter(watched, event);
        // A popup such as a context menu takes the focus for a moment and has already been ruled
        // out, so these handlers run when the user really goes to another control.
        if (watched == cboItemNo)
            cboItemNo_LostFocus();
        else if (watched == txtUnit)
            txtUnit_LostFocus();
        else if (watched == txtDCPercent && txtDCPercent)
            txtDCPercent_LostFocus();
        else if (watched == txtDcAmount && txtDcAmount)
            txtDcAmount_LostFocus();
        else if (watched == txtCommPercent && txtCommPercent)
            txtCommPercent_LostFocus();
        else if (watched == txtTax && txtTax)
            txtTax_LostFocus();
    }
    return QDialog::eventFilter(watched, event);
}

// --- OK ----------------------------------------------------------------------------------------

void so_MatrixInput::btnOK_Click() {
    // OK can be triggered while a cell is still being edited. The edit is taken into the cell and
    // checked first, so the total and the lines include it.
    fGrid->commitEdit();
    if (!cellAccepted(fGrid->activeCol(), fGrid->activeRow())) {
        fGrid->setFocus();
        return;
    }
    // A price is required as soon as there is something to write; with no quantities an empty
    // price box does not hold up the dialog.
    if (totalQuantity() > 0 && !solines::isNumeric(txtUnit->text())) {
        Dialogs::message(sales() ? QStringLiteral("Unit Price is required!")
                                 : QStringLiteral("Unit Cost is required!"),
                         title(), MsgIcon::Information, MsgButtons::Ok, MsgAnswer::Ok, this);
        txtUnit->setFocus();
        return;
    }
    if (!desk::numberBoxesValid(this))
        return;
    if (sales()) {
        const double minimum = Module1::toNumber(txtMinPrice->text());
        // A minimum of zero means that no limit is set. The comparison is strict: with a minimum
        // of 8, a price of 8 passes and 7.50 brings up the question. When it is not accepted, the
        // dialog closes without writing any lines.
        if (minimum > 0 && minimum > Module1::controlValue(txtUnit) &&
            !lineinput::minimumPriceAccepted(this)) {
            accept();
            return;
        }
        if (desk::gAutoOrdSearch && m_owner &&
            !lineinput::openOrdersAccepted(this, m_owner->customerNo(), m_owner->documentNo(),
                                           txtItemNo->text())) {
            accept();
            return;
        }
    }
    // The lines are written before the dialog closes, so a caller waiting for its result finds
    // them in the document.
    writeLines();
    accept();
}

void so_MatrixInput::writeLines() {
    if (!m_owner)
        return;
    const LineGridOwner::DocumentKind kind = m_owner->documentKind();
    // Tells whether the owner is the order document of this mode. An order starts with nothing
    // shipped, while other kinds of document ship the full quantity at once.
    const bool orderKind = kind == (sales() ? LineGridOwner::DocumentKind::SalesOrder
                                            : LineGridOwner::DocumentKind::PurchaseOrder);
    const bool backOrder = m_owner->orderTypeIndex() == 1;
    const Money unit = Money::fromDouble(Module1::controlValue(txtUnit));
    const QString unitShown = unitText(unit.toDouble());
    const QList<FilledCell> cells = filledCells();
    if (cells.isEmpty())
        return;
    grid::SheetModel& sheet = m_owner->lineGrid().sheet();
    // The number of lines is passed along with the insert choice, and the result is the row for
    // the first line. The others follow directly below it, one for each filled cell.
    int row = lineinput::placeLines(*m_owner, m_insert, int(cells.size()));
    for (const FilledCell& cell : cells) {
        const QString quantity = solines::numberText(cell.quantity);
        // The column numbers match so_GroupInput::Column, for instance 3 for Color, 4 for Size and
        // 6 for Qty. A change to that layout has to be made here too.
        sheet.setText(1, row, txtItemNo->text());
        sheet.setText(2, row, txtDescription->text());
        sheet.setText(3, row, fGrid->getText(1, cell.row));
        sheet.setText(4, row, fGrid->getText(cell.col, 0));
        sheet.setText(5, row, QStringLiteral("001"));
        sheet.setText(6, row, quantity);
        // For a quantity of 5, an order gets 0 in Ship and other documents get 5. BackOrder gets 5
        // when the order type index is 1 and 0 otherwise.
        sheet.setText(7, row, orderKind ? QStringLiteral("0") : quantity);
        sheet.setText(8, row, backOrder ? quantity : QStringLiteral("0"));
        sheet.setText(9, row, txtUM->text());
        sheet.setText(10, row, unitShown);
        // The extended figure is worked out for the cell's own quantity, not taken from the box,
        // which shows the total of all cells.
        sheet.setText(11, row, unitText(unit.timesQuantity(cell.quantity).toDouble()));
        if (sales()) {
            sheet.setText(12, row, txtTax->text());
            sheet.setText(13, row, txtDCPercent->text());
            sheet.setText(14, row, txtDcAmount->text());
            sheet.setText(15, row, txtDCAMTEntered->text());
            sheet.setText(16, row, txtSubjComm->text());
            sheet.setText(17, row, txtCommPercent->text());
            sheet.setText(22, row, txtMinPrice->text());
        }
        sheet.setText(18, row, txtItemType->text());
        sheet.setText(19, row, QStringLiteral("1"));
        sheet.setText(21, row, QStringLiteral("Y"));
        ++row;
    }
}

void so_MatrixInput::btnCancel_Click() {
    // The call names the base class, so the Close button skips the question that reject() asks.
    QDialog::reject();
}

void so_MatrixInput::reject() {
    // Escape and the window's close button arrive here through the virtual call. The question
    // appears when at least one cell holds a number, and its default answer is No, so a stray
    // Enter keeps the typed quantities.
    if (!filledCells().isEmpty() &&
        Dialogs::message(QStringLiteral("The quantities typed are not written to the document "
                                        "yet. Do you want to close without writing them?"),
                         title(), MsgIcon::Question, MsgButtons::YesNo, MsgAnswer::No,
                         this) != MsgAnswer::Yes) {
        fGrid->setFocus();
        return;
    }
    QDialog::reject();
}

// --- popups ------------------------------------------------------------------------------------

void so_MatrixInput::refreshItemPopups() {
    const QString itemNo = txtItemNo->text();
    popups::followSalesHistory(itemNo, party());
    // This call passes the selected row value, which is why the popups are refreshed on each
    // change of row; the other calls depend on the item and the customer.
    popups::followStockStatus({itemNo, cboItemNo->currentText(), QString(), true, true});
    popups::followPicture(objectName(), itemNo);
    popups::followPriceLookup(itemNo, party());
}
