/*
 * Looks up the price rule for one customer and one item and shows it as a narrow grid, one column
 * per quantity level, in a window that grows with the columns. showscreen() takes the pair and
 * hands over to draw(), which reads the customer, the item and then the rule, and fills the five
 * rows. setColumns() and setHeight() share m_columns and m_heightTwips, so a change of either size
 * keeps the other. The detail button works from the text in the number boxes and lists the price
 * codes of the customer or of the item.
 */
#include "desktop/in/inv_Pricedet.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/QtyBreakPrice.h"
#include "desktop/in/PriceCodeList.h"
#include "server/clsServer.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

using WindowPlacement::pixels;

namespace {

// Widths in twips that must change together: the grid starts at 780 and is 860 per column plus
// 1345 wide, so it ends at 2125 plus the columns, 15 short of the window's 2140 plus the columns.
constexpr int kColumnTwips = 860;
constexpr int kGridBase = 1345;
constexpr int kWindowBase = 2140;
constexpr int kRowHeadingTwips = 1300;
// Five rows of 225 make 1125, which fits the grid's fixed height of 1155 with the scroll bars
// switched off.
constexpr int kRowTwips = 225;
// Serves both as text in the grid and as the key passed to Get_PriceCodeInfo() when a customer or
// item has no record.
const QString kNotFound = QStringLiteral("** Not Found");

PopupWindow::ConfigKeys priceKeys() {
    return {QStringLiteral("Popup Window"), QStringLiteral("Price Lookup"),
            QStringLiteral("Price Lookup Auto")};
}

void inform(const QString& text, QWidget* parent) {
    Dialogs::message(text, QString::fromLatin1(Module1::kDesktopTitle), MsgIcon::Information,
                     MsgButtons::Ok, MsgAnswer::Ok, parent);
}

// The row of a one-value read, or an empty record set after a failed one.
Recordset readOne(const QString& sql, const QString& key) {
    return desk::gServer->Get_sqlResult(sql, {key});
}

// The field test comes first because a failed read gives an empty record set; false therefore
// covers both a failed read and a read without a row.
bool found(const Recordset& rs, const char16_t* column) {
    return rs.hasField(column) && !rs.eof();
}

}  // namespace

inv_Pricedet::inv_Pricedet(QWidget* parent)
    : CustomerItemPopup(priceKeys(), QStringLiteral("Cust. No. :"), parent) {
    setObjectName(QStringLiteral("inv_Pricedet"));
    setWindowTitle(QStringLiteral("Price Lookup"));
    QFont small = font();
    small.setPointSizeF(8);
    setFont(small);
    fGrid = new grid::SpreadGrid(this);
    fGrid->setObjectName(QStringLiteral("fGrid"));
    fGrid->setMode(grid::SpreadGrid::Mode::ReadOnly);
    fGrid->horizontalHeader()->hide();
    fGrid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fGrid->setMaxRows(5);
    fGrid->setMaxCols(1);
    const char* const headings[5] = {"PRICE GROUP.", "To QTY.", "Standard Price", "SALES PRICE",
                                     "D/C %"};
    // Column 0 holds the row captions, since the horizontal header is hidden; data columns and
    // rows both count from 1.
    for (int r = 1; r <= 5; ++r) {
        fGrid->setText(0, r, QString::fromLatin1(headings[r - 1]));
        fGrid->sheet().setRowHeight(r, kRowTwips);
    }
    fGrid->verticalHeader()->setMinimumSectionSize(1);
    fGrid->verticalHeader()->setFixedWidth(pixels(kRowHeadingTwips));
    // The rule description is longer than a column: it runs on over the empty cells beside it.
    fGrid->sheet().setOverflow(true);

    btnDetail = new QPushButton(QStringLiteral("Detail .."), this);
    btnDetail->setObjectName(QStringLiteral("btnDetail"));
    btnDetail->setFocusPolicy(Qt::NoFocus);
    btnDetail->setAutoDefault(false);
    btnDetail->setGeometry(pixels(0), pixels(0), pixels(765), pixels(285));
    ribbonAuto->setGeometry(pixels(0), pixels(300), pixels(765), pixels(270));
    ribbonSelect->setGeometry(pixels(0), pixels(585), pixels(765), pixels(270));
    btnClose->setGeometry(pixels(0), pixels(870), pixels(765), pixels(285));

    lblCustNo->setGeometry(pixels(60), pixels(1230), pixels(900), pixels(270));
    txtCustNo->setGeometry(pixels(975), pixels(1200), pixels(1410), pixels(300));
    btnbrowseCust->setGeometry(pixels(2400), pixels(1200), pixels(330), pixels(300));
    lblItemNo->setGeometry(pixels(60), pixels(1560), pixels(900), pixels(270));
    txtItemNo->setGeometry(pixels(975), pixels(1530), pixels(1410), pixels(300));
    btnbrowseItem->setGeometry(pixels(2400), pixels(1530), pixels(330), pixels(300));

    connect(btnDetail, &QPushButton::clicked, this, &inv_Pricedet::btnDetail_Click);
    // Comes last because it needs the finished grid and, through setHeight(), gives the window its
    // first size.
    setColumns(1);
}

// The window is fixed in both directions, so the width is worked out again here from m_columns:
// three columns give 3 * 860 + 2140 = 4720 twips.
void inv_Pricedet::setHeight(int twips) {
    m_heightTwips = twips;
    setFixedSize(pixels(m_columns * kColumnTwips + kWindowBase), pixels(twips));
}

// m_columns has to be set before the closing setHeight() call, which reads it for the window
// width. The height itself stays as last chosen.
void inv_Pricedet::setColumns(int columns) {
    m_columns = columns;
    fGrid->setMaxCols(columns);
    const QFontMetricsF m(fGrid->font());
    // The grid takes column widths in characters, so the pixel width is divided by the font's
    // average character width.
    for (int c = 1; c <= columns; ++c)
        fGrid->setColWidthChars(c, (pixels(kColumnTwips) - 6) / m.averageCharWidth());
    // A new column lays the grid out again at the font's row height: the five rows keep theirs
    // so that all of them fit.
    for (int r = 1; r <= 5; ++r)
        fGrid->setRowHeight(r - 1, pixels(kRowTwips));
    fGrid->setGeometry(pixels(780), pixels(0), pixels(columns * kColumnTwips + kGridBase),
                       pixels(1155));
    setHeight(m_heightTwips);
}

// At 2220 twips both number lines show, the lower one ending at 1830. At 1530 the window ends
// where the item line begins. Going through setHeight() keeps the width for the current columns.
void inv_Pricedet::selectChanged(bool down) {
    setHeight(down ? 2220 : 1530);
}

// A false takePair() leaves everything as it stands. A caption from missingCaption() goes into the
// title and ends the call before the server is asked.
void inv_Pricedet::showscreen() {
    if (!takePair())
        return;
    if (const QString missing = missingCaption(m_item, m_cust); !missing.isEmpty()) {
        setWindowTitle(missing);
        return;
    }
    setWindowTitle(QStringLiteral("Customer : ") + m_cust + QStringLiteral("  Item : ") + m_item);
    try {
        draw();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

void inv_Pricedet::draw() {
    // Working copies: a number without a record is replaced by the not-found text here, while
    // m_cust and m_item keep what was asked for.
    QString cust = m_cust;
    QString custGroup;
    const Recordset customer =
        readOne(QStringLiteral("SELECT uid, pricelevel FROM customer WHERE uid = ?"), m_cust);
    if (found(customer, u"uid"))
        custGroup = customer.text(u"pricelevel");
    else
        cust = kNotFound;

    QString item = m_item;
    QString itemGroup;
    // Stays "** Not Found" unless the item is read, so an unknown item shows that text in the
    // sales price row.
    QString standardText = kNotFound;
    Money standard;
    Money cost;
    const Recordset row = readOne(
        QStringLiteral("SELECT uid, pricecode, price, cost FROM item WHERE uid = ?"), m_item);
    if (found(row, u"uid")) {
        itemGroup = row.text(u"pricecode");
        standard = row.money(u"price");
        cost = row.money(u"cost");
        standardText = Module1::formatAmount(standard.toDouble());
    } else {
        item = kNotFound;
    }

    // The rule is asked for even when the customer or item was not found. A result with the field
    // blankfield counts as no rule and gives an empty column list.
    const Recordset rule = desk::gServer->Get_PriceCodeInfo(cust, custGroup, item, itemGroup);
    const QList<Pricing::LookupColumn> columns =
        rule.hasField(u"blankfield")
            ? QList<Pricing::LookupColumn>{}
            : Pricing::lookupColumns(rule, standard, cost, Module1::gAmountFormat);
    // Removed columns take their cells with them.
    setColumns(1);
    for (int r = 1; r <= 5; ++r)
        fGrid->setText(1, r, QString());
    // Written before the rule is looked at, so that without one the standard price remains as the
    // sales price while the other four rows read N/A.
    fGrid->setText(1, 4, standardText);
    // The rule's description runs past the grid's edge when it is long: the whole of it on
    // pointing at the grid.
    fGrid->setToolTip(!columns.isEmpty() && rule.hasField(u"uname") ? Pricing::ruleDescription(rule)
                                                                    : QString());
    if (columns.isEmpty()) {
        for (int r : {1, 2, 3, 5})
            fGrid->setText(1, r, QStringLiteral("N/A"));
        return;
    }
    // Widens grid and window together, then each level fills one column; the standard price
    // repeats in every column.
    setColumns(int(columns.size()));
    for (int c = 1; c <= columns.size(); ++c) {
        const Pricing::LookupColumn& col = columns.at(c - 1);
        fGrid->setText(c, 1, col.heading);
        fGrid->setText(c, 2, col.toQuantity);
        fGrid->setText(c, 3, standardText);
        // A level without a sales price of its own sells at the standard price.
        fGrid->setText(c, 4, col.salesPrice.isEmpty() ? standardText : col.salesPrice);
        fGrid->setText(c, 5, col.discount);
    }
}

// A customer number takes precedence: the item's list appears only when the customer box is blank.
// Blanks are trimmed for that test alone; the queries get the text as typed.
void inv_Pricedet::btnDetail_Click() {
    const QString cust = txtCustNo->text();
    const QString item = txtItemNo->text();
    try {
        lookup::LookupDefinition d;
        if (cust.trimmed().isEmpty() && item.trimmed().isEmpty()) {
            inform(QStringLiteral("Select a customer or a item to view the list of price codes!"),
                   this);
            return;
        }
        if (cust.trimmed().isEmpty()) {
            const Recordset rs =
                readOne(QStringLiteral("SELECT uid, pricecode FROM item WHERE uid = ?"), item);
            if (!found(rs, u"uid")) {
                inform(QStringLiteral("Item No. : ") + item + QStringLiteral(" not found!"), this);
                return;
            }
            d = pricecodes::priceCodeList(
                QStringLiteral("Price Code Lists applied to Item No. : ") + item);
            // The rules for all items are stored under " All Items" and belong to every item.
            d.argExtendedWhere =
                QStringLiteral(" and (uid = '' or uid = ' All Items' or uid = ? or uid = ?) ");
            // The values fill the two question marks in order: the item itself, then its price
            // code, so rules for the item's group are listed too.
            d.argExtendedParams = {item, rs.text(u"pricecode")};
            d.argOrderBy = QStringLiteral("order by uname");
        } else {
            const Recordset rs =
                readOne(QStringLiteral("SELECT uid, pricelevel FROM customer WHERE uid = ?"), cust);
            if (!found(rs, u"uid")) {
                inform(QStringLiteral("Customer No. : ") + cust + QStringLiteral(" not found!"),
                       this);
                return;
            }
            d = pricecodes::priceCodeList(
                QStringLiteral("Price Code Lists applied to Customer No. : ") + cust);
            // The mirror image of the item branch: in the price codes uname holds the customer
            // side and uid the item side, so this list filters on uname and sorts by uid.
            d.argExtendedWhere = QStringLiteral(
                " and (uname = '' or uname = ' All Customers' or uname = ? or uname = ?) ");
            d.argExtendedParams = {cust, rs.text(u"pricelevel")};
            d.argOrderBy = QStringLiteral("order by uid");
        }
        d.argSearchableCol = QStringLiteral("|3|5|");
        popupwin::showListOnly(d, this, ownerForm());
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}
