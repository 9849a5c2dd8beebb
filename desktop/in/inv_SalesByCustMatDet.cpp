/*
 * Shows what was shipped of one item in a period, by customer and invoice, with the item's sizes
 * spread out as columns. showscreen() wraps draw(), which checks the dates, reads the invoice
 * lines and the sizes, builds the columns and then walks the sorted lines once, starting a new
 * grid line whenever customer, invoice, item, row or price changes. Three running sums feed the
 * line ends, the customer subtotals and the grand total. The preview prints the grid as it was
 * last drawn, without reading again.
 */
#include "desktop/in/inv_SalesByCustMatDet.h"

#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QResizeEvent>
#include <exception>
#include <stdexcept>

#include "base/Clock.h"
#include "base/Money.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/mm_frmcal.h"
#include "common/spread/fS_spreadpreview.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using WindowPlacement::pixels;
using WindowPlacement::twips;

namespace {

constexpr int kWidth = 10800;
constexpr int kHeight = 5400;
constexpr int kGridTop = 420;
constexpr int kButtonHeight = 300;
const QString kMoney = QStringLiteral("###,###.00");

const QColor kSubtotalBack(192, 240, 255);

QString quantity(double v) {
    return QString::number(v, 'g', 15);
}

// The running sums of a line, a customer or the whole list.
struct Sums {
    // Keyed by grid column, not by size name, so a sum line can write each value straight to its
    // cell. Sizes and amount are kept for the customer and the whole list only; a single line uses
    // just qty and discount.
    QMap<int, double> sizes;
    double qty = 0;
    Money amount;
    Money discount;
    void clear() { *this = Sums(); }
};

}  // namespace

inv_SalesByCustMatDet::inv_SalesByCustMatDet(QWidget* parent)
    : StockPopup(ItemBoxRules{true, true, true}, parent) {
    setObjectName(QStringLiteral("inv_SalesByCustMatDet"));
    setWindowTitle(QStringLiteral("Sales History Inquiry By Item & Customer"));
    setSizeGripEnabled(true);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    // The subtotal names and total labels run on over the empty cells beside them.
    fGrid->sheet().setOverflow(true);
    const char* const captions[2] = {"From:", "To :"};
    // Index 0 is the start of the period and 1 its end; the second set sits 2400 twips to the
    // right of the first.
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromLatin1(captions[i]), this);
        label->setGeometry(pixels(60 + i * 2400), pixels(75), pixels(540), pixels(255));
        meperiod[i] = new DateMaskEdit(this);
        meperiod[i]->setObjectName(QStringLiteral("meperiod_%1").arg(i));
        meperiod[i]->setGeometry(pixels(615 + i * 2400), pixels(45), pixels(1290), pixels(300));
        // Routes the field's keys through eventFilter(), where Enter moves on to the next field.
        meperiod[i]->installEventFilter(this);
        btnCal[i] = new QPushButton(QStringLiteral("..."), this);
        btnCal[i]->setObjectName(QStringLiteral("btnCal_%1").arg(i));
        btnCal[i]->setFocusPolicy(Qt::NoFocus);
        btnCal[i]->setAutoDefault(false);
        btnCal[i]->setGeometry(pixels(1905 + i * 2400), pixels(45), pixels(330), pixels(300));
        connect(btnCal[i], &QPushButton::clicked, this, [this, i] { btnCal_Click(i); });
    }
    btnViewHistory = new QPushButton(QStringLiteral("View History"), this);
    btnViewHistory->setObjectName(QStringLiteral("btnViewHistory"));
    btnViewHistory->setAutoDefault(false);
    btnViewHistory->setGeometry(pixels(4860), pixels(45), pixels(1500), pixels(300));
    brnPreview = new QPushButton(QStringLiteral("Print Preview"), this);
    brnPreview->setObjectName(QStringLiteral("brnPreview"));
    brnPreview->setAutoDefault(false);
    brnPreview->setGeometry(pixels(6420), pixels(45), pixels(1500), pixels(300));
    connect(btnViewHistory, &QPushButton::clicked, this,
            &inv_SalesByCustMatDet::btnViewHistory_Click);
    connect(brnPreview, &QPushButton::clicked, this, &inv_SalesByCustMatDet::brnPreview_Click);
    resize(pixels(kWidth), pixels(kHeight));
    // The preview button ends at 6420 + 1500 = 7920 twips, so a width of 8100 keeps the whole top
    // line in view.
    setMinimumSize(pixels(8100), pixels(2700));
}

// Proposes the current month up to today: on the 17th of March, the 1st to the 17th.
void inv_SalesByCustMatDet::loadSteps() {
    const QDate today = Clock::today();
    meperiod[0]->setDate(QDate(today.year(), today.month(), 1));
    meperiod[1]->setDate(today);
}

// The entry for all rows goes first; draw() compares the chosen text with the same constant to
// leave out the row filter.
QStringList inv_SalesByCustMatDet::rowChoices(const QStringList& rows) const {
    return QStringList{QString::fromLatin1(kAllColors)} + rows;
}

void inv_SalesByCustMatDet::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = twips(width());
    const int h = twips(height());
    // Despite its name this is close to the bottom edge of the grid, not its height. A window 5400
    // high gives 4260: the grid runs from 420 to 4320, the first button line starts at 4365 and
    // the second at 4695. The lower limits keep the sizes positive in a small window.
    const int gridHeight = qMax(h - 1140, 600);
    fGrid->setGeometry(pixels(60), pixels(kGridTop), pixels(qMax(w - 150, 600)),
                       pixels(gridHeight - kGridTop + 60));
    int y = gridHeight + 105;
    int x = 60;
    // Sets widgets from left to right: x is captured by reference and moves on by the width plus a
    // gap of 30, so the order of the calls is the order on screen. The first box starts at 60 and
    // the next at 1890.
    auto place = [&](QWidget* widget, int width) {
        widget->setGeometry(pixels(x), pixels(y), pixels(width), pixels(kButtonHeight));
        x += width + 30;
    };
    place(txtItemNo, 1800);
    place(btnbrowseItem, 330);
    place(lblColor, 600);
    place(cmbColor, 1800);
    place(ribbonAuto, 900);
    place(ribbonSelect, 900);
    place(btnClose, 900);
    y += kButtonHeight + 30;
    x = 60;
    for (QPushButton* b : ribbonLine)
        place(b, 1000);
    place(ribbonSell, 1400);
    place(ribbonStock, 1400);
}

// Enter in a date or in the row list acts as Tab. Returning true ends the key there, so it does
// not go on to the dialog as well; everything else is left to the base class.
bool inv_SalesByCustMatDet::eventFilter(QObject* watched, QEvent* event) {
    const bool period = watched == meperiod[0] || watched == meperiod[1];
    if ((period || watched == cmbColor) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            Module1::sendTabKey(static_cast<QWidget*>(watched));
            return true;
        }
    }
    return StockPopup::eventFilter(watched, event);
}

// The button takes no focus itself, so the date field gets it explicitly. The calendar must be
// given its field before it is run.
void inv_SalesByCustMatDet::btnCal_Click(int index) {
    meperiod[index]->setFocus();
    mm_frmcal cal(this);
    cal.getCntr(meperiod[index]);
    Dialogs::execDialog(cal);
}

void inv_SalesByCustMatDet::btnViewHistory_Click() {
    showscreen();
}

// Failures thrown while reading or building end here as a message and do not reach the event loop.
void inv_SalesByCustMatDet::showscreen() {
    try {
        draw();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(3, QString::fromStdString(e.what()));
    }
}

void inv_SalesByCustMatDet::draw() {
    // Taken before the grid is emptied, so that the cursor can return to the same line number
    // after a refresh.
    const int rememberedLine = fGrid->maxRows() > 0 ? fGrid->activeRow() : 0;
    // Both dates are checked before anything is read or cleared; on an invalid one the grid keeps
    // its contents and the focus goes to that field.
    for (int i = 0; i < 2; ++i) {
        if (!meperiod[i]->hasDate()) {
            Dialogs::message(QStringLiteral("Date format or date invalid! Date format should be "
                                            "MM/DD/YY or MM/DD/YYYY format! ex) 03/15/97  or  "
                                            "03/15/1997"),
                             QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Warning,
                             MsgButtons::Ok, MsgAnswer::Ok, this);
            meperiod[i]->setFocus();
            return;
        }
    }
    const QString item = txtItemNo->text();
    const QString row = cmbColor->currentText();
    // An empty choice counts as all rows, like the entry for all of them.
    const bool oneRow = !row.isEmpty() && row != QString::fromLatin1(kAllColors);
    // The inner join to item supplies matrixseq for the sort. It also drops invoice lines whose
    // item, row and column text have no matching item record.
    QString sql = QStringLiteral(
        "SELECT soinvdetail.invno, soinvdetail.invdate, soinv.custno, soinv.badressname, "
        "soinvdetail.qshp, soinvdetail.unit, soinvdetail.dcamount, soinvdetail.coltext, "
        "soinvdetail.rowtext, soinvdetail.itemno, item.matrixseq FROM soinv INNER JOIN "
        "(soinvdetail INNER JOIN item ON soinvdetail.itemno = item.uid AND soinvdetail.rowtext "
        "= item.itemrow AND soinvdetail.coltext = item.itemcol) ON soinv.invno = "
        "soinvdetail.invno WHERE soinvdetail.itemno = ?");
    // The values must follow the question marks in the SQL: item, then the row if one is chosen,
    // then the two dates.
    QVariantList params{item};
    if (oneRow) {
        sql += QStringLiteral(" AND soinvdetail.rowtext = ?");
        params << row;
    }
    // The loop below finds groups by comparing each line with the one before, so it depends on
    // this sort. Both end dates are included, and negative quantities pass the test while zero
    // ones do not.
    sql += QStringLiteral(
        " AND soinvdetail.invdate BETWEEN ? AND ? AND soinvdetail.qshp <> 0 ORDER BY "
        "soinv.badressname, soinvdetail.invno, soinvdetail.itemno, soinvdetail.rowtext, "
        "item.matrixseq");
    params << meperiod[0]->date() << meperiod[1]->date();
    const Recordset lines = desk::gServer->Get_sqlResult(sql, params);
    // A missing field is taken as a failed read. A read that worked but found no lines goes on and
    // leaves only the headings.
    if (!lines.hasField(u"invno"))
        throw std::runtime_error("the shipped lines could not be read");

    grid::SheetModel& sheet = fGrid->sheet();
    // Painting is held back while the grid is rebuilt; the paths that leave early below turn it on
    // again before showing a message.
    sheet.setRedraw(false);
    fGrid->setMaxRows(0);
    fGrid->setMaxCols(kFixedColumns);
    const char* const headers[kFixedColumns] = {"Cust.#",    "Name",   "Inv. #",
                                                "Inv. Date", "Item #", "Color"};
    // The customer number is written to column 1 at width 0; the name beside it is what the user
    // sees.
    const double widths[kFixedColumns] = {0, 12, 9, 7, 9, 6};
    for (int c = 1; c <= kFixedColumns; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headers[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    sheet.setAlign(grid::Block::columns(4, 4), grid::CellAlign::Center);

    const Recordset sizes = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT itemrow, itemcol, matrixseq FROM item WHERE uid = ? ORDER BY "
                       "matrixseq"),
        {item});
    if (!sizes.hasField(u"itemcol"))
        throw std::runtime_error("the sizes of the item could not be read");
    if (sizes.eof()) {
        sheet.setRedraw(true);
        Dialogs::message(QStringLiteral("Error on Item .."), QString(), MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, this);
        return;
    }
    QMap<QString, int> sizeColumn;
    const QString firstRow = sizes.text(u"itemrow");
    // Only the leading run of records with the first row text makes columns: Black S, Black M, Red
    // S gives S and M. The sizes of the first row thus stand for the whole item.
    for (Recordset r = sizes; !r.eof() && r.text(u"itemrow") == firstRow; r.moveNext()) {
        if (sizeColumn.size() == kMaxSizes) {
            sheet.setRedraw(true);
            throw std::runtime_error("the item has more than 50 sizes");
        }
        // With six fixed columns the first size lands in column 7, the next in 8, and so on; the
        // map remembers which column belongs to which size text.
        const int col = kFixedColumns + 1 + static_cast<int>(sizeColumn.size());
        fGrid->setMaxCols(col);
        fGrid->setText(col, 0, r.text(u"itemcol"));
        fGrid->setColWidthChars(col, 4);
        sheet.setAlign(grid::Block::columns(col, col), grid::CellAlign::Right);
        sizeColumn.insert(r.text(u"itemcol"), col);
    }
    // The four closing columns follow the last size: three sizes in columns 7 to 9 put quantity in
    // 10, unit price in 11, total in 12 and discount in 13.
    const int qtyCol = fGrid->maxCols() + 1;
    const int unitCol = qtyCol + 1;
    const int totalCol = qtyCol + 2;
    const int dcCol = qtyCol + 3;
    fGrid->setMaxCols(dcCol);
    const char* const tail[4] = {"Qty.", "Unit.", "Total", "D/C"};
    const double tailWidths[4] = {5, 5, 10, 8};
    for (int i = 0; i < 4; ++i) {
        fGrid->setText(qtyCol + i, 0, QString::fromLatin1(tail[i]));
        fGrid->setColWidthChars(qtyCol + i, tailWidths[i]);
    }
    sheet.setAlign(grid::Block::columns(qtyCol, dcCol), grid::CellAlign::Right);

    Sums line, customer, grand;
    Money unit;
    // Tells whether a grid line has been started. Until then the remembered values mean nothing
    // and there is no line to complete.
    bool open = false;
    QString curCust, curName, curInv, curItem, curRow;
    int gridLine = 0;
    // Writes the end of the current grid line and resets its sums. One price holds for the whole
    // line, so the total is price times quantity: 3 and 2 pieces at 4.50 give 22.50.
    auto completeLine = [&] {
        fGrid->setText(qtyCol, gridLine, quantity(line.qty));
        fGrid->setText(unitCol, gridLine, NumberFormat::format(unit, kMoney));
        fGrid->setText(totalCol, gridLine,
                       NumberFormat::format(unit.timesQuantity(line.qty), kMoney));
        fGrid->setText(dcCol, gridLine, NumberFormat::format(line.discount, kMoney));
        line.clear();
    };
    // Adds a line for a set of sums and leaves gridLine on it, which the callers rely on to colour
    // it. The unit column stays empty because a sum can span several prices.
    auto sumLine = [&](const Sums& s, const QString& third, const QString& sixth) {
        fGrid->setMaxRows(++gridLine);
        if (!third.isEmpty())
            fGrid->setText(3, gridLine, third);
        fGrid->setText(6, gridLine, sixth);
        for (auto it = s.sizes.cbegin(); it != s.sizes.cend(); ++it)
            fGrid->setText(it.key(), gridLine, quantity(it.value()));
        fGrid->setText(qtyCol, gridLine, quantity(s.qty));
        fGrid->setText(totalCol, gridLine, NumberFormat::format(s.amount, kMoney));
        fGrid->setText(dcCol, gridLine, NumberFormat::format(s.discount, kMoney));
        sheet.setBold(grid::Block::rows(gridLine, gridLine), true);
    };
    // Uses curName, so it has to run before the name of the next customer is stored.
    auto subtotal = [&] {
        sumLine(customer, u'(' + curName + u')', QStringLiteral("Total:"));
        sheet.setBackColor(grid::Block{1, gridLine, dcCol, gridLine}, kSubtotalBack);
        customer.clear();
    };
    for (Recordset r = lines; !r.eof(); r.moveNext()) {
        const auto size = sizeColumn.constFind(r.text(u"coltext"));
        // A line whose size has no column is skipped entirely and counts in none of the sums.
        if (size == sizeColumn.cend())
            continue;
        const QString cust = r.text(u"custno");
        const QString inv = r.text(u"invno");
        const QString itemNo = r.text(u"itemno");
        const QString rowText = r.text(u"rowtext");
        const Money price = r.money(u"unit");
        // The first line counts as a new customer, and a new customer always as a new invoice, so
        // the name, number and date are written again.
        const bool custChanged = !open || cust != curCust;
        const bool invChanged = custChanged || inv != curInv;
        // Lines alike in all of these share one grid line. The same goods on one invoice at 10.00
        // and at 9.00 make two, the second with its first four columns empty.
        if (invChanged || itemNo != curItem || rowText != curRow || price != unit) {
            // The order matters: the old line is completed first, then its customer is totalled,
            // and only then does gridLine move on and the remembered values change.
            if (open)
                completeLine();
            if (open && custChanged)
                subtotal();
            fGrid->setMaxRows(++gridLine);
            if (custChanged) {
                fGrid->setText(1, gridLine, cust);
                fGrid->setText(2, gridLine, r.text(u"badressname"));
            }
            if (invChanged) {
                fGrid->setText(3, gridLine, inv);
                fGrid->setText(4, gridLine,
                               r.date(u"invdate").toString(QStringLiteral("MM/dd/yy")));
            }
            fGrid->setText(5, gridLine, itemNo);
            fGrid->setText(6, gridLine, rowText);
            curCust = cust;
            curName = r.text(u"badressname");
            curInv = inv;
            curItem = itemNo;
            curRow = rowText;
            unit = price;
            open = true;
        }
        const double qshp = r.toDouble(u"qshp");
        const Money dc = r.money(u"dcamount");
        const Money amount = price.timesQuantity(qshp);
        // Adds to what the cell already shows; an empty cell reads as 0. Shipments of 3 and then 2
        // in one size leave 5.
        const double cell = fGrid->getText(*size, gridLine).toDouble() + qshp;
        fGrid->setText(*size, gridLine, quantity(cell));
        for (Sums* s : {&line, &customer, &grand}) {
            s->qty += qshp;
            s->discount += dc;
        }
        // The line needs neither of these: its sizes are already in the cells and completeLine()
        // works out its amount from the price.
        for (Sums* s : {&customer, &grand}) {
            s->sizes[*size] += qshp;
            s->amount += amount;
        }
    }
    // No further change follows the last line, so it and its customer are closed here, ahead of
    // the grand total. Without any line no total appears.
    if (open) {
        completeLine();
        subtotal();
        sumLine(grand, QString(), QStringLiteral("Grd Total:"));
        sheet.setForeColor(grid::Block::rows(gridLine, gridLine), QColor(255, 0, 0));
    }
    sheet.setRedraw(true);
    // The old line number is used only if the new list is long enough to have it.
    if (rememberedLine > 0 && rememberedLine <= fGrid->maxRows())
        fGrid->setActiveCell(1, rememberedLine);
}

void inv_SalesByCustMatDet::brnPreview_Click() {
    BusyCursor busy;
    // A reference into the grid's own sheet: the settings stay there, and the preview gets them
    // through its source grid.
    grid::SheetPrintSettings& print = fGrid->sheet().print;
    print.border = false;
    print.colHeaders = true;
    print.color = true;
    print.grid = false;
    print.rowHeaders = false;
    print.shadows = true;
    print.useDataMax = true;
    print.marginLeft = print.marginRight = print.marginTop = print.marginBottom = 360;
    const QDateTime now = Clock::now();
    print.header =
        QStringLiteral("/fz\"12\"/fb1/fi0/fu0/fk0/fs1") + QStringLiteral("/c/f1") + windowTitle() +
        QStringLiteral(" ( Item # : ") + txtItemNo->text() + QStringLiteral(" )") +
        QStringLiteral("/n") + QStringLiteral("/fz\"8\"/fb0/fi0/fu0/fk0/fs2") +
        QStringLiteral("/l/f2 From Date :") + meperiod[0]->text() + QStringLiteral(" To :") +
        meperiod[1]->text() + QStringLiteral("  ") + QStringLiteral(" Print Date ") +
        now.date().toString(QStringLiteral("MM/dd/yyyy")) + QStringLiteral("  ") +
        now.time().toString(QStringLiteral("hh:mm")) + QStringLiteral("/r Page : /p // /pc /n/n");
    fS_spreadpreview preview(this);
    preview.setSourceSheet(fGrid);
    Dialogs::execDialog(preview);
}
