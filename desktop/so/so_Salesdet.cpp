/*
 * Shows the newest four invoice lines for one customer and item in a small read-only grid, and
 * opens a longer list from the Detail button. The constructor lays out the grid and the controls
 * inherited from the popup base class, and selectChanged switches between two window heights.
 * showscreen takes the current pair, then refills the grid and the caption from the database.
 * btnDetail_Click works from the same stored pair, and both drop the customer number when the
 * owner is a purchase form.
 */
#include "desktop/so/so_Salesdet.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "desktop/DesktopState.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using WindowPlacement::pixels;

namespace {

constexpr int kWidth =
    3945;  // the grid a little right of its designed 690, for the buttons' captions

PopupWindow::ConfigKeys historyKeys() {
    return {QStringLiteral("Popup Window"), QStringLiteral("Sales History"),
            QStringLiteral("Sales History Auto")};
}

void inform(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

}  // namespace

so_Salesdet::so_Salesdet(QWidget* parent)
    : CustomerItemPopup(historyKeys(), QStringLiteral("Customer No. :"), parent) {
    setObjectName(QStringLiteral("so_Salesdet"));
    setWindowTitle(QStringLiteral("Sales History"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->verticalHeader()->hide();
    fGrid->setMaxCols(4);
    fGrid->setMaxRows(0);
    const char* const headers[4] = {"Inv. No.", "Qty", "Price", "Inv. Date"};
    const double widths[4] = {8, 5, 7, 9};
    // Grid columns count from 1 and the arrays from 0, hence c - 1: column 2 gets "Qty" and width
    // 5. Row 0 is the header row.
    for (int c = 1; c <= 4; ++c) {
        fGrid->setText(c, 0, QString::fromLatin1(headers[c - 1]));
        fGrid->setColWidthChars(c, widths[c - 1]);
    }
    fGrid->sheet().setAlign(grid::Block::columns(2, 3), grid::CellAlign::Right);
    fGrid->setGeometry(pixels(810), pixels(0), pixels(3165), pixels(1155));

    btnDetail = new QPushButton(QStringLiteral("Detail .."), this);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    // Without a focus policy, a click on the button leaves the keyboard focus where it was.
    btnDetail->setFocusPolicy(Qt::NoFocus);
    btnDetail->setAutoDefault(false);
    btnDetail->setGeometry(pixels(0), pixels(0), pixels(795), pixels(285));
    // The four buttons form a column beside the grid: the last one ends at 870 + 285 = 1155, which
    // is also the grid's height.
    ribbonAuto->setGeometry(pixels(0), pixels(300), pixels(795), pixels(270));
    ribbonSelect->setGeometry(pixels(0), pixels(585), pixels(795), pixels(270));
    btnClose->setGeometry(pixels(0), pixels(870), pixels(795), pixels(285));

    lblCustNo->setGeometry(pixels(60), pixels(1230), pixels(1200), pixels(270));
    txtCustNo->setGeometry(pixels(1275), pixels(1200), pixels(1800), pixels(300));
    btnbrowseCust->setGeometry(pixels(3090), pixels(1200), pixels(330), pixels(300));
    lblItemNo->setGeometry(pixels(60), pixels(1560), pixels(1200), pixels(270));
    txtItemNo->setGeometry(pixels(1275), pixels(1530), pixels(1800), pixels(300));
    btnbrowseItem->setGeometry(pixels(3090), pixels(1530), pixels(330), pixels(300));

    connect(btnDetail, &QPushButton::clicked, this, &so_Salesdet::btnDetail_Click);
    setHeight(1560);
}

// Takes the height in twips, as the layout does. The size is fixed, so the user cannot resize the
// window and each change of height has to come through here.
void so_Salesdet::setHeight(int twips) {
    setFixedSize(pixels(kWidth), pixels(twips));
}

// The taller size adds 2220 - 1530 = 690 twips, enough to show the item row, whose box ends at
// 1530 + 300 = 1830.
void so_Salesdet::selectChanged(bool down) {
    setHeight(down ? 2220 : 1530);
}

// An owner that never set the property reads as false, and so does having no owner; both are then
// treated as a sales form.
bool so_Salesdet::ownerIsPurchaseForm() const {
    return ownerForm() && ownerForm()->property(kPurchaseFormProperty).toBool();
}

// Leaves the window as it is when takePair returns false. Otherwise the old rows go first, so that
// an early return cannot leave another pair's history under the new caption.
void so_Salesdet::showscreen() {
    if (!takePair())
        return;
    fGrid->setMaxRows(0);
    // A purchase form hands over its vendor: no customer of that number is meant.
    const QString cust = ownerIsPurchaseForm() ? QString() : m_cust;
    // A non-empty text here becomes the caption and ends the refresh before the query, with the
    // grid already empty.
    if (const QString missing = missingCaption(m_item, cust); !missing.isEmpty()) {
        setWindowTitle(missing);
        return;
    }
    setWindowTitle(QStringLiteral("Customer : ") + cust + QStringLiteral("  Item : ") + m_item);
    // The parameters follow the order of the question marks: customer, then item. The limit counts
    // invoice lines, not invoices, so an item entered twice on one invoice takes two of the four
    // rows.
    const Recordset rs = desk::gServer->Get_sqlResult(
        QStringLiteral("SELECT soinvdetail.invno AS invoiceno, soinvdetail.qshp, "
                       "soinvdetail.invdate AS invoicedate, soinvdetail.unit FROM soinvdetail "
                       "INNER JOIN soinv ON soinvdetail.invno = soinv.invno WHERE soinv.custno = "
                       "? AND soinv.type = 'INV' AND soinvdetail.itemno = ? ORDER BY "
                       "soinvdetail.invdate DESC LIMIT 4"),
        {cust, m_item});
    if (!rs.hasField(u"invoiceno"))
        return;
    int row = 0;
    // The grid starts at no rows and grows by one before each record is written, so three records
    // give rows 1 to 3.
    for (Recordset r = rs; !r.eof(); r.moveNext()) {
        fGrid->setMaxRows(++row);
        fGrid->setText(1, row, r.text(u"invoiceno"));
        // Format 'g' drops trailing zeros: 12 shows as "12" and 2.5 as "2.5".
        fGrid->setText(2, row, QString::number(r.toDouble(u"qshp"), 'g', 15));
        fGrid->setText(3, row, Module1::formatAmount(r.toDouble(u"unit")));
        fGrid->setText(4, row, r.date(u"invoicedate").toString(QStringLiteral("MM/dd/yyyy")));
    }
}

void so_Salesdet::btnDetail_Click() {
    if (m_item.isEmpty()) {
        inform(QStringLiteral("Item not selected!"), this);
        return;
    }
    // With a purchase form as owner the number is always empty here, so the button ends in the
    // message below.
    const QString cust = ownerIsPurchaseForm() ? QString() : m_cust;
    if (cust.isEmpty()) {
        inform(QStringLiteral("Customer not selected!"), this);
        return;
    }
    try {
        // Types 2 to 4, both included, get the matrix layout; an item that is not found falls back
        // to the plain one.
        const Recordset type = desk::gServer->Get_sqlResult(
            QStringLiteral("SELECT itemtype FROM item WHERE uid = ?"), {m_item});
        const bool matrix = type.hasField(u"itemtype") && !type.eof() &&
                            type.toInt(u"itemtype") >= 2 && type.toInt(u"itemtype") <= 4;
        lookup::LookupDefinition d;
        d.argHeaderPanelText = QStringLiteral("Sales History Detail");
        d.argSelectStr =
            matrix ? QStringLiteral("select top 400 ") : QStringLiteral("select top 200 ");
        d.argTableName =
            QStringLiteral("soinv inner join soinvdetail on soinv.invno=soinvdetail.invno ");
        // Wider than the grid's query in one way and narrower in another: 'C/M' documents are
        // included, but lines with a zero quantity are left out. The text starts with "and"
        // because it extends a condition, and its two parameters must stay in this order.
        d.argExtendedWhere = QStringLiteral(
            " and soinv.custno = ? and (soinv.type = 'INV' or soinv.type = 'C/M') and "
            "soinvdetail.itemno = ? and soinvdetail.qshp <> 0 ");
        d.argExtendedParams = {cust, m_item};
        d.argOrderBy = matrix ? QStringLiteral(
                                    "order by soinvdetail.invno desc,soinvdetail.rowtext,"
                                    "soinvdetail.coltext")
                              : QStringLiteral("order by soinvdetail.invno desc");
        d.argUniqueField = QStringLiteral("soinv.invno");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = QStringLiteral("1");
        d.argSelectFieldPos = QStringLiteral("1");
        // The field, title, width, alignment and data type lists run in parallel, nine entries
        // here and seven in the plain layout. A new column needs an entry at the same position in
        // each.
        if (matrix) {
            d.argSelectedField = QStringLiteral(
                "soinvdetail.invno AS invoiceno,soinvdetail.invdate AS invoicedate,"
                "soinvdetail.itemno,soinvdetail.rowtext,soinvdetail.coltext,soinvdetail.qshp,"
                "soinvdetail.unit,soinvdetail.dcamount,soinvdetail.dcpercent");
            d.argDisplayingField = QStringLiteral(
                "invoiceno,invoicedate,itemno,rowtext,coltext,qshp,unit,dcamount,dcpercent");
            d.argFieldTitle =
                QStringLiteral("Inv. No.|Inv. Date|Item No.|Color|Size|Qty|Price|D/C Amt|D/C %.");
            d.argFieldWidth = QStringLiteral("9,9,10,5,5,5,6,6,6");
            d.argFieldAlign = QStringLiteral("0,2,0,2,2,2,2,2,2");
            d.argFieldColor = QStringLiteral("1,,2,,,3,");
            d.argColDataType = QStringLiteral(",,,,,,c,c,f");
        } else {
            // Without the row and column texts the later entries move up two places: the price is
            // seventh in the matrix lists and fifth here.
            d.argSelectedField = QStringLiteral(
                "soinvdetail.invno AS invoiceno,soinvdetail.invdate AS invoicedate,"
                "soinvdetail.itemno,soinvdetail.qshp,soinvdetail.unit,soinvdetail.dcamount,"
                "soinvdetail.dcpercent");
            d.argDisplayingField =
                QStringLiteral("invoiceno,invoicedate,itemno,qshp,unit,dcamount,dcpercent");
            d.argFieldTitle =
                QStringLiteral("Inv. No.|Inv. Date|Item No.|Qty|Price|D/C Amt|D/C %.");
            d.argFieldWidth = QStringLiteral("9,9,14,7,6,6,6");
            d.argFieldAlign = QStringLiteral("0,2,0,1,2,2,2");
            d.argFieldColor = QStringLiteral("1,,2,3,");
            d.argColDataType = QStringLiteral(",,,,c,c,f");
        }
        popupwin::showListOnly(d, this, ownerForm());
    } catch (const std::exception& e) {
        // Errors from the query or the list are reported here, because Qt does not support
        // exceptions leaving a slot.
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
