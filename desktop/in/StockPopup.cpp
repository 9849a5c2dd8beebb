/*
 * Drives the stock popup: it finds out what sort of item was entered, reads its stock figures and
 * opens the detail lists. The item box or set_custItem() sets the item, row, group and flag, and
 * readFigures() picks its query by that flag. The m_shown keys remember what was last read, so an
 * unchanged choice is not read again; whatever changes the figures without changing the choice has
 * to call forgetShown() first. The sell or stock view decides which figures fill the lines and
 * which list detailForLine() opens.
 */
#include "desktop/in/StockPopup.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/in/StockDetailLists.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/Focus.h"

namespace {

const QColor kLineDown = Focus::fromBgr(13623536);
const QColor kViewDown = Focus::fromBgr(14408686);

// The index is shared: ribbonLine[i] belongs to line[i] of a figure column, while lineDown()
// counts from 1. The captions are those of the sell view; setView() rewrites all but the first.
const char* const kLineNames[4] = {"ribbonOnHand", "ribbonOnSo", "ribbonPicked", "ribbonAvaiSell"};
const char* const kLineCaptions[4] = {"On Hand", "On S/O", "Picked", "Avai Sell"};

PopupWindow::ConfigKeys stockKeys() {
    return {QStringLiteral("Popup Window"), QStringLiteral("Stock Status"),
            QStringLiteral("Stock Status Auto")};
}

QStringList rowsOf(const Recordset& rs) {
    QStringList rows;
    // Walks a copy, since moveNext() changes the position and the caller's record set is const.
    for (Recordset r = rs; !r.eof(); r.moveNext())
        rows << r.text(u"itemrow");
    return rows;
}

}  // namespace

StockPopup::StockPopup(const ItemBoxRules& rules, QWidget* parent)
    : PopupWindow(stockKeys(), rules, parent) {
    lblColor = new QLabel(QStringLiteral("Color :"), this);
    lblColor->setObjectName(QStringLiteral("lblColor"));
    cmbColor = new QComboBox(this);
    cmbColor->setObjectName(QStringLiteral("cmbColor"));
    // The box must be editable, because setEditText() writes rows that need not be in its list.
    cmbColor->setEditable(true);
    cmbColor->installEventFilter(this);
    for (int i = 0; i < 4; ++i) {
        ribbonLine[i] = new QPushButton(QString::fromLatin1(kLineCaptions[i]), this);
        ribbonLine[i]->setObjectName(QString::fromLatin1(kLineNames[i]));
        ribbonLine[i]->setCheckable(true);
        // Qt lets only one of the auto-exclusive buttons under the same parent be down, so the
        // four lines need no code to release each other. The two view buttons are not
        // auto-exclusive and are kept opposite by setView().
        ribbonLine[i]->setAutoExclusive(true);
        // A click leaves the keyboard focus where it is, so pressing a line does not take it from
        // the item box.
        ribbonLine[i]->setFocusPolicy(Qt::NoFocus);
        ribbonLine[i]->setAutoFillBackground(true);
        connect(ribbonLine[i], &QPushButton::clicked, this, &StockPopup::ribbonLine_Click);
    }
    ribbonSell = new QPushButton(QStringLiteral("Available  Sell"), this);
    ribbonSell->setObjectName(QStringLiteral("ribbonSell"));
    ribbonStock = new QPushButton(QStringLiteral("Available Stock"), this);
    ribbonStock->setObjectName(QStringLiteral("ribbonStock"));
    for (QPushButton* b : {ribbonSell, ribbonStock}) {
        b->setCheckable(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoFillBackground(true);
        connect(b, &QPushButton::clicked, this, &StockPopup::ribbonView_Click);
    }
    connect(cmbColor, &QComboBox::activated, this, &StockPopup::cmbColor_Click);
    // A line has to be down before colourLines(), which does nothing otherwise. setView() is
    // called directly rather than through viewChanged(), so building the popup reads no figures.
    ribbonLine[0]->setChecked(true);
    colourLines();
    setView(true);
}

// Only takes the values over: it neither looks the item up nor reads figures, so the flag must
// already fit the item. Setting the edit text from code does not raise activated, and
// cmbColor_Click() does not run.
void StockPopup::set_custItem(const QString& argItemNo, const QString& argColor,
                              const QString& argStyle, int argitemTypeFlag) {
    m_item = argItemNo;
    txtItemNo->setText(argItemNo);
    m_row = argColor;
    cmbColor->setEditText(argColor);
    m_group = argStyle;
    m_flag = argitemTypeFlag;
}

// Gives 1 to 4 from top to bottom of the line arrays, or 0 when none is down.
int StockPopup::lineDown() const {
    for (int i = 0; i < 4; ++i)
        if (ribbonLine[i]->isChecked())
            return i + 1;
    return 0;
}

void StockPopup::colourLines() {
    const int down = lineDown();
    if (down == 0)
        return;
    for (int i = 0; i < 4; ++i)
        colourSwitch(ribbonLine[i], kLineDown);
}

void StockPopup::setView(bool sell) {
    // Both buttons are set from the one flag, which also corrects the button that Qt toggled by
    // itself on the click.
    m_sell = sell;
    ribbonSell->setChecked(sell);
    ribbonStock->setChecked(!sell);
    colourSwitch(ribbonSell, kViewDown);
    colourSwitch(ribbonStock, kViewDown);
    ribbonLine[1]->setText(sell ? QStringLiteral("On S/O") : QStringLiteral("On P/O"));
    ribbonLine[2]->setText(sell ? QStringLiteral("Picked") : QStringLiteral("In Transit"));
    ribbonLine[3]->setText(sell ? QStringLiteral("Avai Sell") : QStringLiteral("Avai Stock"));
}

void StockPopup::ribbonView_Click() {
    // Either button flips the view, even the one already down.
    setView(!m_sell);
    viewChanged();
}

void StockPopup::viewChanged() {
    if (!isVisible())
        return;
    // The item and row are still the same after a change of view, so readFigures() would report
    // Unchanged and leave the old figures in place.
    forgetShown();
    showscreen();
}

void StockPopup::forgetShown() {
    // readFigures() turns an empty item away before comparing, so a cleared m_shownItem cannot
    // match a later item.
    m_shownItem.clear();
    m_shownRow.clear();
    m_shownGroup.clear();
}

void StockPopup::ribbonLine_Click() {
    colourLines();
}

void StockPopup::cmbColor_Click() {
    // With a filled list the choice is a new row of the known item. With an empty list the item
    // has not been looked up yet, and the item box's handler does that first.
    if (cmbColor->count() > 0) {
        m_row = cmbColor->currentText();
        showscreen();
    } else if (!txtItemNo->text().isEmpty()) {
        ms_txtItemNoLostFocus();
    }
}

void StockPopup::ms_txtItemNoLostFocus() {
    const QString item = txtItemNo->text();
    m_item = item;
    const Recordset rs = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT uid, itemtype, style, itemrow FROM item WHERE uid = ?"), {item});
    // A failed query has no uid column, and the flag and row stay as they were. An item that does
    // not exist has the column but no row, and is cleared instead.
    if (!rs.hasField(u"uid"))
        return;
    if (rs.eof()) {
        txtItemNo->clear();
        m_item.clear();
        m_flag = NoItem;
        return;
    }
    const int type = rs.toInt(u"itemtype");
    const QString style = rs.text(u"style");
    // Types 2 to 4 are matrix items: one number with many cells, of which this record is just one.
    // Other items are group members if they have a style, and plain items if not.
    if (type >= 2 && type <= 4) {
        if (m_item == m_shownItem && m_row == m_shownRow)
            return;
        m_flag = MatrixItem;
        // Each row appears once, placed by its lowest matrixseq: Red with 4 and 5 comes after Blue
        // with 1 and 2. Equal sequences fall back to the name.
        const QStringList rows = rowChoices(rowsOf(desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT itemrow FROM item WHERE uid = ? GROUP BY itemrow ORDER BY "
                           "MIN(matrixseq), itemrow"),
            {item})));
        if (rows.isEmpty()) {
            m_row.clear();
        } else {
            // Refilling changes the box's index and text, and the blocker keeps its signals from
            // reaching handlers meanwhile. The kept row is written back afterwards, since clear()
            // has wiped it.
            QSignalBlocker block(cmbColor);
            cmbColor->clear();
            cmbColor->addItems(rows);
            if (m_row.isEmpty()) {
                cmbColor->setCurrentIndex(0);
                m_row = rows.first();
            } else {
                cmbColor->setEditText(m_row);
            }
        }
        lblColor->setText(QStringLiteral("Color :"));
    } else if (style.isEmpty()) {
        if (m_item == m_shownItem)
            return;
        m_flag = PlainItem;
    } else {
        m_group = style;
        // The row is taken from the item's own record, not from the box. Entering another member
        // of the same group and row therefore matches the shown keys and reads nothing.
        m_row = rs.text(u"itemrow");
        cmbColor->setEditText(m_row);
        if (m_group == m_shownGroup && m_row == m_shownRow)
            return;
        const QStringList rows = rowsOf(desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT itemrow FROM item WHERE style = ? GROUP BY itemrow ORDER BY "
                           "MIN(matrixseq), itemrow"),
            {m_group}));
        if (rows.isEmpty()) {
            m_row.clear();
        } else {
            QSignalBlocker block(cmbColor);
            cmbColor->clear();
            cmbColor->addItems(rows);
            cmbColor->setEditText(m_row);
        }
        m_flag = GroupMember;
        lblColor->setText(QStringLiteral("Row :"));
    }
    // The flag has to be final by now, as it decides the visible boxes and then the query. The
    // early returns above skip this step because the screen already shows that choice.
    classified(m_flag);
    if (refreshesAfterClassifying())
        showscreen();
}

void StockPopup::classified(int flag) {
    lblColor->setVisible(flag != PlainItem);
    cmbColor->setVisible(flag != PlainItem);
}

// The list depends on three things: the flag picks the M, G or plain family, the line picks the
// figure, and the view picks sell or purchase. The third line has no list: matrix and group items
// ignore it, while a plain item gets the message.
void StockPopup::detailForLine() {
    using stocklists::List;
    const int line = lineDown();
    try {
        if (m_flag == MatrixItem) {
            detailForMatrix(line);
            return;
        }
        if (m_flag == GroupMember) {
            const QString g = m_group;
            switch (line) {
                case 1:
                    stocklists::show(List::G1, g, this, ownerForm());
                    break;
                case 2:
                    stocklists::show(m_sell ? List::S3 : List::P3, g, this, ownerForm());
                    break;
                case 4:
                    stocklists::show(m_sell ? List::G2 : List::G3, g, this, ownerForm());
                    break;
                default:
                    break;
            }
            return;
        }
        // Every flag other than matrix and group arrives here. Only the order line has a list,
        // because a plain item has no cells or members to break its other figures into.
        if (line == 2) {
            stocklists::show(m_sell ? List::S1 : List::P1, m_item, this, ownerForm());
            return;
        }
        if (line == 0)
            return;
        Dialogs::message(
            QStringLiteral("The detail info. for the selected option is not supported !"),
            QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information, MsgButtons::Ok,
            MsgAnswer::Ok, this);
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void StockPopup::detailForMatrix(int line) {
    using stocklists::List;
    switch (line) {
        case 1:
            stocklists::show(List::M1, m_item, this, ownerForm());
            break;
        case 2:
            stocklists::show(m_sell ? List::S2 : List::P2, m_item, this, ownerForm());
            break;
        case 4:
            stocklists::show(m_sell ? List::M2 : List::M3, m_item, this, ownerForm());
            break;
        default:
            break;
    }
}

QString StockPopup::figureText(double value) {
    // Fifteen significant digits hide binary rounding and drop trailing zeros: 12.0 gives "12" and
    // 0.1 + 0.2 gives "0.3".
    return QString::number(value, 'g', 15);
}

// Columns are appended only when the result is Read, and the list is not emptied first. Each
// branch checks the choice, compares it with the shown keys, stores the new keys and clears those
// its mode does not use, so that a match cannot come from another mode.
StockPopup::Figures StockPopup::readFigures(QList<FigureColumn>& columns) {
    QString sql;
    QVariantList params;
    if (m_flag == MatrixItem) {
        if (m_item.isEmpty() || m_row.isEmpty()) {
            setWindowTitle(m_item.isEmpty() && m_row.isEmpty()
                               ? QStringLiteral("** No Item & Color Selected  ")
                           : m_item.isEmpty() ? QStringLiteral("** No Item Selected  ")
                                              : QStringLiteral("** No Color Selected  "));
            return Figures::Cleared;
        }
        if (m_item == m_shownItem && m_row == m_shownRow)
            return Figures::Unchanged;
        setWindowTitle(QStringLiteral("Item : ") + m_item + QStringLiteral("  Color : ") + m_row);
        m_shownItem = m_item;
        m_shownRow = m_row;
        m_shownGroup.clear();
        sql = QStringLiteral(
            "SELECT itemcol, itemused, stock, onso, socut, onpo, pocut FROM item "
            "WHERE uid = ? AND itemrow = ? ORDER BY matrixseq");
        params = {m_item, m_row};
    } else if (m_flag == GroupMember) {
        // Only a missing item stops the read; an empty row merely changes the wording of the
        // title, as a group may have members without one.
        if (m_item.isEmpty()) {
            setWindowTitle(m_row.isEmpty() ? QStringLiteral("** No Item & Row Selected  ")
                                           : QStringLiteral("** No Item Selected  "));
            return Figures::Cleared;
        }
        if (m_group == m_shownGroup && m_row == m_shownRow)
            return Figures::Unchanged;
        setWindowTitle(QStringLiteral("Group : ") + m_group + QStringLiteral("  Row : ") + m_row);
        m_shownItem.clear();
        m_shownRow = m_row;
        m_shownGroup = m_group;
        sql = QStringLiteral(
            "SELECT itemcol, stock, onso, socut, onpo, pocut FROM item "
            "WHERE style = ? AND itemrow = ? ORDER BY matrixseq");
        params = {m_group, m_row};
    } else {
        if (m_item.isEmpty()) {
            setWindowTitle(QStringLiteral("** No Item Selected"));
            return Figures::Cleared;
        }
        if (m_item == m_shownItem)
            return Figures::Unchanged;
        setWindowTitle(QStringLiteral("Item : ") + m_item);
        m_shownItem = m_item;
        m_shownRow.clear();
        m_shownGroup.clear();
        sql = QStringLiteral("SELECT stock, onso, socut, onpo, pocut FROM item WHERE uid = ?");
        params = {m_item};
    }
    const Recordset rs = desk::gServer->Get_sqlResult(sql, params);
    if (!rs.hasField(u"stock")) {
        // The keys were stored before the query ran. Without clearing them, the next attempt for
        // the same item would count as Unchanged and not be tried.
        forgetShown();
        Module1::showErrorMessage(3, QStringLiteral("The stock figures could not be read."));
        return Figures::Failed;
    }
    const bool plain = m_flag != MatrixItem && m_flag != GroupMember;
    for (Recordset r = rs; !r.eof(); r.moveNext()) {
        FigureColumn c;
        c.header = plain ? QStringLiteral("Qty") : r.text(u"itemcol");
        // Only the matrix query selects itemused, so the flag is tested first and the other modes
        // count every column as used.
        c.used = m_flag != MatrixItem || r.toBool(u"itemused");
        const double stock = r.toDouble(u"stock");
        const double onso = r.toDouble(u"onso");
        const double onpo = r.toDouble(u"onpo");
        const double pocut = r.toDouble(u"pocut");
        c.line[0] = stock;
        c.line[1] = m_sell ? onso : onpo;
        c.line[2] = m_sell ? r.toDouble(u"socut") : pocut;
        // With stock 100, onso 30, onpo 20 and pocut 5 the sell view gives 70 and the stock view
        // 95.
        c.line[3] = m_sell ? stock - onso : stock - onso + onpo + pocut;
        columns << c;
    }
    return Figures::Read;
}
