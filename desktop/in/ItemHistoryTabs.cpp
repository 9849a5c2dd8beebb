/*
 * Runs the history pages of the item form: sales lines, purchase lines and a three-year table by
 * month. The two history pages are built by one method and told apart by an index, 0 for sales and
 * 1 for purchases, which also picks the boxes, captions and totals. View History checks the item
 * and the period, builds the query with historySql and hands the rows to fillHistoryGrid, whose
 * totals go below the grid. The year table gets monthly sums through yearsSql and has
 * monthlyFigures arrange them. The constructor creates the widgets without a final size for the
 * pages; layoutPages must run to place them.
 */
#include "desktop/in/ItemHistoryTabs.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "base/Clock.h"
#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "common/lookup/mm_lookup.h"
#include "common/mm_frmcal.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "desktop/Lookup.h"
#include "desktop/ar/MonthlyFigures.h"
#include "desktop/in/inv_frmitem.h"
#include "server/clsServer.h"
#include "ui/BusyCursor.h"
#include "ui/DateMaskEdit.h"
#include "ui/Dialogs.h"
#include "ui/WindowPlacement.h"
#include "ui/grid/SpreadGrid.h"

namespace {

using WindowPlacement::pixels;

using WindowPlacement::twips;

QString title() {
    return QString::fromLatin1(Module1::kDesktopTitle);
}

// No thousands separators here, unlike the grid's price columns.
QString totalText(double v) {
    return NumberFormat::format(v, u"######.00");
}

const char* const kMonths[12] = {"01. Jan", "02. Feb", "03. Mar", "04. Apr", "05. May", "06. Jun",
                                 "07. Jul", "08. Aug", "09. Sep", "10. Oct", "11. Nov", "12. Dec"};

}  // namespace

namespace items {

// Only fixed table and column names go into the text; item, type, first and last date, and the
// partner if asked for, are bound in that order. The document number keeps its own name, poinvno
// or soinvno, by which fillHistoryGrid tells the two kinds apart, while the partner's name is
// custname in both, so one grid routine serves both. Lines with quantity 0 are left out.
QString historySql(bool purchase, bool byPartner) {
    const QString lines = purchase ? QStringLiteral("poinvdetail") : QStringLiteral("soinvdetail");
    const QString head = purchase ? QStringLiteral("poinv") : QStringLiteral("soinv");
    const QString partner = purchase ? QStringLiteral("vendor") : QStringLiteral("customer");
    const QString number = purchase ? QStringLiteral("poinvno") : QStringLiteral("soinvno");
    return QStringLiteral(
               "SELECT p.uname AS custname, d.invno AS %4, d.qshp, d.unit, d.extended, "
               "h.invdate FROM %1 d INNER JOIN %2 h ON h.invno = d.invno INNER JOIN %3 "
               "p ON h.custno = p.uid WHERE d.itemno = ? AND h.type = ? AND h.invdate "
               "BETWEEN ? AND ? AND d.qshp <> 0")
               .arg(lines, head, partner, number) +
           (byPartner ? QStringLiteral(" AND h.custno = ?") : QString()) +
           // The lines of one document in the order they were entered, whatever index is read.
           QStringLiteral(" ORDER BY d.invdate, d.invno, d.autonum");
}

// Returns one row for each month that has lines, with the sum of the quantity or the amount. The
// document type is not a condition, so invoices and returns go into the same sum. Item, first date
// and last date are bound in that order.
QString yearsSql(bool purchase, bool byQuantity) {
    const QString lines = purchase ? QStringLiteral("poinvdetail") : QStringLiteral("soinvdetail");
    const QString head = purchase ? QStringLiteral("poinv") : QStringLiteral("soinv");
    // Year and month are the first seven characters of the ISO date on both engines.
    const QString month = QStringLiteral(
        "SUBSTR(CAST(h.invdate AS VARCHAR(10)), 1, 4) || "
        "SUBSTR(CAST(h.invdate AS VARCHAR(10)), 6, 2)");
    return QStringLiteral(
               "SELECT %1 AS yearmonth, SUM(d.%2) AS total FROM %3 d INNER JOIN %4 h ON "
               "h.invno = d.invno WHERE d.itemno = ? AND h.invdate BETWEEN ? AND ? "
               "GROUP BY %1 ORDER BY yearmonth")
        .arg(month, byQuantity ? QStringLiteral("qshp") : QStringLiteral("extended"), lines, head);
}

// Expects the lines of one document next to each other, as historySql orders them. A result
// without the invdate column leaves an empty grid and zero totals.
HistoryTotals fillHistoryGrid(grid::SpreadGrid& g, Recordset rows) {
    HistoryTotals t;
    g.setMaxRows(0);
    if (!rows.hasField(u"invdate"))
        return t;
    const QString number =
        rows.hasField(u"poinvno") ? QStringLiteral("poinvno") : QStringLiteral("soinvno");
    // The rows are counted in a first pass because the grid needs its size before cells are set;
    // the second pass goes back to the first row.
    int count = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        ++count;
    g.setMaxRows(count);
    QString previous;
    int r = 0;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        ++r;
        const QString doc = rows.text(number);
        const double qty = rows.toDouble(u"qshp");
        g.setText(1, r, doc);
        g.setText(2, r, rows.date(u"invdate").toString(QStringLiteral("MM/dd/yyyy")));
        // Fifteen digits show a whole quantity without decimals and a fraction as it is: 12 and
        // 2.5.
        g.setText(3, r, QString::number(qty, 'g', 15));
        g.setText(4, r, NumberFormat::format(rows.toDouble(u"unit"), u"###,##0.00"));
        g.setText(5, r, NumberFormat::format(rows.toDouble(u"extended"), u"###,##0.00"));
        g.setText(6, r, rows.text(u"custname"));
        t.quantity += qty;
        // The amount is summed as Money, not from the rounded cell texts or as double, and a null
        // amount adds nothing.
        t.amount +=
            rows.isNull(u"extended") ? Money() : FieldValue::toMoney(rows.value(u"extended"));
        // A document counts when its number differs from the line before: lines of 101, 101, 102
        // give 2. The first line counts by itself, as an empty number would equal the initial
        // value of previous.
        if (r == 1 || doc != previous)
            ++t.documents;
        previous = doc;
    }
    return t;
}

}  // namespace items

// The form is the parent and so deletes this object; the widgets belong to the pages passed in.
// The pages come first because the loop below fills date boxes that buildHistoryPage creates.
ItemHistoryTabs::ItemHistoryTabs(inv_frmitem* form, QWidget* sales, QWidget* purchase,
                                 QWidget* years)
    : QObject(form), m_form(form) {
    buildHistoryPage(sales, false);
    buildHistoryPage(purchase, true);
    buildYearsPage(years);
    // Both periods start on the first of this month and end today.
    const QDate today = Clock::today();
    // Steps of two: boxes 0 and 1 are the sales period, 2 and 3 the purchase period.
    for (int i = 0; i < 4; i += 2) {
        meperiod[i]->setDate(QDate(today.year(), today.month(), 1));
        meperiod[i + 1]->setDate(today);
    }
}

// Called once for each kind. The object names set here are how other code can find the widgets, so
// they differ between the pages wherever both have the same control.
void ItemHistoryTabs::buildHistoryPage(QWidget* page, bool purchase) {
    const int p = purchase ? 1 : 0;
    auto* frame = new QGroupBox(page);
    frame->setObjectName(purchase ? QStringLiteral("fraPoHistory")
                                  : QStringLiteral("fraSoHistory"));
    fraHistory[p] = frame;
    const char* options[2][2] = {{"View Sales History", "View Credit ( Return ) History"},
                                 {"View Purchase History", "View Dedit ( Return ) History"}};
    for (int i = 0; i < 2; ++i) {
        option[p][i] = new QRadioButton(QString::fromLatin1(options[p][i]), frame);
        option[p][i]->setObjectName(QStringLiteral("Option%1(%2)").arg(p + 1).arg(i));
        option[p][i]->setGeometry(twips(120 + i * 2520, 150, i == 0 ? 2400 : 3000, 285));
        // Connected to clicked, which setChecked below does not send. The handlers change captions
        // that are created only at the end of this method, so they must not run while the page is
        // being built.
        connect(option[p][i], &QRadioButton::clicked, this,
                purchase ? &ItemHistoryTabs::Option2_Click : &ItemHistoryTabs::Option1_Click);
    }
    // Radio buttons under one parent exclude each other; as each page has its own frame, the
    // choice on one page does not touch the other.
    option[p][0]->setChecked(true);
    btnViewHistory[p] = new QPushButton(QStringLiteral("View History"), frame);
    btnViewHistory[p]->setObjectName(purchase ? QStringLiteral("btnViewHistoryPo")
                                              : QStringLiteral("btnViewHistorySo"));
    btnViewHistory[p]->setAutoDefault(false);
    btnViewHistory[p]->setGeometry(twips(7560, 90, 1440, 375));
    // The lambda keeps the kind of this page, so both buttons share one method.
    connect(btnViewHistory[p], &QPushButton::clicked, this,
            [this, purchase] { showHistory(purchase); });

    auto* partnerLabel = new QLabel(
        purchase ? QStringLiteral("Vendor No. :") : QStringLiteral("Customer No. :"), frame);
    partnerLabel->setGeometry(twips(120, 600, 1440, 285));
    tboxPartner[p] = new QLineEdit(frame);
    tboxPartner[p]->setObjectName(purchase ? QStringLiteral("tboxVendNo")
                                           : QStringLiteral("tboxCustNo"));
    tboxPartner[p]->setMaxLength(20);
    tboxPartner[p]->setGeometry(twips(1560, 570, 1905, 315));
    btnBrowse[p] = new QPushButton(QStringLiteral("..."), frame);
    btnBrowse[p]->setObjectName(purchase ? QStringLiteral("btnBrowseVend")
                                         : QStringLiteral("btnbrowseCust"));
    // Clicking the button leaves the focus where it was, as with the calendar buttons below.
    btnBrowse[p]->setFocusPolicy(Qt::NoFocus);
    btnBrowse[p]->setGeometry(twips(3495, 540, 360, 375));
    connect(btnBrowse[p], &QPushButton::clicked, this,
            [this, purchase] { browsePartner(purchase); });
    for (int k = 0; k < 2; ++k) {
        // Sales get boxes 0 and 1, purchases 2 and 3, from the first date to the last. showHistory
        // and btnCal_Click rely on this numbering.
        const int i = 2 * p + k;
        const int left = 3960 + k * 2700;
        auto* l = new QLabel(k == 0 ? QStringLiteral("From:") : QStringLiteral("To :"), frame);
        l->setGeometry(twips(left, 600, 540, 285));
        meperiod[i] = new DateMaskEdit(frame);
        meperiod[i]->setObjectName(QStringLiteral("meperiod(%1)").arg(i));
        meperiod[i]->setGeometry(twips(left + 540, 570, 1380, 315));
        // For F3, which opens the calendar in eventFilter.
        meperiod[i]->installEventFilter(this);
        btnCal[i] = new QPushButton(QStringLiteral("..."), frame);
        btnCal[i]->setObjectName(QStringLiteral("btnCal(%1)").arg(i));
        btnCal[i]->setFocusPolicy(Qt::NoFocus);
        btnCal[i]->setGeometry(twips(left + 1950, 540, 360, 375));
        connect(btnCal[i], &QPushButton::clicked, this, [this, i] { btnCal_Click(i); });
    }

    auto* g = new grid::SpreadGrid(page);
    g->setObjectName(purchase ? QStringLiteral("fgridPo") : QStringLiteral("fgridSo"));
    g->setMode(grid::SpreadGrid::Mode::ReadOnly);
    g->verticalHeader()->hide();
    g->setMaxCols(6);
    g->setMaxRows(0);
    const char* headers[6] = {
        purchase ? "PO Invoice No." : "Invoice No.", "Inv. Date", "Qty.",
        purchase ? "Unit Cost" : "Unit Price",       "Total",     purchase ? "Vendor" : "Customer"};
    // The number column a little wider than designed, so that its heading fits this font.
    const double widths[6] = {11.5, 8.87, 7.75, 8.12, 9.50, 25.87};
    // Row 0 is the heading row. The order of the columns is fixed by the cell numbers in
    // fillHistoryGrid, so both must change together.
    for (int c = 1; c <= 6; ++c) {
        g->setText(c, 0, QString::fromLatin1(headers[c - 1]));
        g->setColWidthChars(c, widths[c - 1]);
    }
    // The fitting follows the loop because the loop sets the designed width of this column as
    // well.
    desk::fields::fitColumn(*g, 1, desk::fields::widestCode());
    // Quantity, unit price or cost, and line total.
    g->sheet().setAlign(grid::Block::columns(3, 5), grid::CellAlign::Right);
    (purchase ? fgridPo : fgridSo) = g;

    const char* captions[2][3] = {
        {"Total Qty :", "Total Sales $ :", "# of Sales :"},
        {"Total Received Qty :", "Total Purchase $ :", "# of Purchase :"}};
    // The order is quantity, amount, number of documents; showHistory and the option handlers
    // address the labels by these positions.
    for (int k = 0; k < 3; ++k) {
        lblTotalCaption[p][k] = new QLabel(QString::fromLatin1(captions[p][k]), page);
        lblTotalCaption[p][k]->setObjectName(
            QStringLiteral("lblTotalCaption%1(%2)").arg(purchase ? "Po" : "So").arg(k));
        lblTotalCaption[p][k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lblTotal[p][k] = new QLabel(page);
        lblTotal[p][k]->setObjectName(
            QStringLiteral("lblTotal%1(%2)").arg(purchase ? "Po" : "So").arg(k));
        lblTotal[p][k]->setFrameShape(QFrame::Panel);
        lblTotal[p][k]->setFrameShadow(QFrame::Sunken);
        lblTotal[p][k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

// Three blocks, one for each year, of twelve months. The labels of a month stand at b * 12 + m, so
// March of the second block is 1 * 12 + 2 = 14. No positions are set here; layoutPages does that.
void ItemHistoryTabs::buildYearsPage(QWidget* page) {
    // The doubled ampersand shows as one; a single one would mark a shortcut letter.
    fraYears = new QGroupBox(QStringLiteral("Sales && Purchase History"), page);
    fraYears->setObjectName(QStringLiteral("fraYears"));
    cboOption = new QComboBox(fraYears);
    cboOption->setObjectName(QStringLiteral("cboOption"));
    cboOption->addItems({QStringLiteral("By Amount"), QStringLiteral("By Quantity")});
    cboOption->setCurrentIndex(0);
    // activated comes only from a choice by the user, so setting the index above starts no query
    // before the form has an item.
    connect(cboOption, &QComboBox::activated, this,
            [this] { showYears(m_form->findChild<QLineEdit*>(QStringLiteral("txtUid"))->text()); });
    QFont bold = fraYears->font();
    bold.setBold(true);
    // The sums in a size that holds six figures with their separators.
    QFont small = fraYears->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    for (int b = 0; b < 3; ++b) {
        lblSalesYear[b] = new QLabel(fraYears);
        lblSalesYear[b]->setObjectName(QStringLiteral("lblSalesYear(%1)").arg(b));
        lblSalesYear[b]->setFont(bold);
        lblSalesYear[b]->setAlignment(Qt::AlignCenter);
        auto* heading = new QLabel(QStringLiteral("       Sales              Purchase"), fraYears);
        // Headings, month names and total captions are not kept in members. layoutPages finds them
        // by these names and uses the result without a check, so a renamed label would crash it.
        heading->setObjectName(QStringLiteral("lblHeading(%1)").arg(b));
        for (int m = 0; m < 12; ++m) {
            const int i = b * 12 + m;
            auto* month = new QLabel(QString::fromLatin1(kMonths[m]), fraYears);
            month->setObjectName(QStringLiteral("lblMonth(%1)").arg(i));
            month->setFont(small);
            lblSaleHistory[i] = new QLabel(fraYears);
            lblSaleHistory[i]->setObjectName(QStringLiteral("lblSaleHistory(%1)").arg(i));
            lblPurchaseHistory[i] = new QLabel(fraYears);
            lblPurchaseHistory[i]->setObjectName(QStringLiteral("lblPurchaseHistory(%1)").arg(i));
            for (QLabel* l : {lblSaleHistory[i], lblPurchaseHistory[i]}) {
                l->setFont(small);
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                l->setFrameShape(QFrame::Panel);
                l->setFrameShadow(QFrame::Sunken);
            }
        }
        auto* total = new QLabel(QStringLiteral("Total"), fraYears);
        total->setObjectName(QStringLiteral("lblTotalCaption(%1)").arg(b));
        total->setFont(bold);
        lblTotalSales[b] = new QLabel(fraYears);
        lblTotalSales[b]->setObjectName(QStringLiteral("lblTotalSales(%1)").arg(b));
        lblTotalPurchase[b] = new QLabel(fraYears);
        lblTotalPurchase[b]->setObjectName(QStringLiteral("lblTotalPurchase(%1)").arg(b));
        QFont smallBold = small;
        smallBold.setBold(true);
        for (QLabel* l : {lblTotalSales[b], lblTotalPurchase[b]}) {
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            l->setFrameShape(QFrame::Panel);
            l->setFrameShadow(QFrame::Sunken);
            l->setFont(smallBold);
        }
    }
}

// Takes the size of a page in twips and places the contents of all three pages; it can run again
// whenever the size changes, since it only sets geometry.
void ItemHistoryTabs::layoutPages(int widthTwips, int heightTwips) {
    const int inner = widthTwips - 240;
    for (int p = 0; p < 2; ++p) {
        fraHistory[p]->setGeometry(twips(60, 30, inner, 1440));
        grid::SpreadGrid* g = p ? fgridPo : fgridSo;
        const int gridTop = 1530;
        const int totalsTop = heightTwips - 480;
        // The grid takes the height between the frame and the totals, less a gap of 90. A page of
        // 7000 has its totals at 6520 and a grid of 6520 - 1530 - 90 = 4900.
        g->setGeometry(twips(60, gridTop, inner, totalsTop - gridTop - 90));
        const int captionWidths[3] = {2040, 1620, 1380};
        int left = 60;
        for (int k = 0; k < 3; ++k) {
            lblTotalCaption[p][k]->setGeometry(twips(left, totalsTop, captionWidths[k], 315));
            lblTotal[p][k]->setGeometry(twips(left + captionWidths[k] + 60, totalsTop, 1140, 315));
            // Each pair moves on by its caption, a gap of 60, the box of 1140 and a gap of 120, so
            // the pairs start at 60, 3420 and 6360, and the last box ends at 8940.
            left += captionWidths[k] + 60 + 1140 + 120;
        }
    }
    fraYears->setGeometry(twips(60, 30, inner, heightTwips - 120));
    cboOption->setGeometry(twips(inner - 1980, 240, 1800, 315));
    // The inner width less 120 on both sides, split in three: a page of 9600 has 9360 inside and
    // blocks of 3040.
    const int blockWidth = (inner - 240) / 3;
    for (int b = 0; b < 3; ++b) {
        const int left = 120 + b * blockWidth;
        lblSalesYear[b]->setGeometry(twips(left, 600, blockWidth - 120, 285));
        fraYears->findChild<QLabel*>(QStringLiteral("lblHeading(%1)").arg(b))
            ->setGeometry(twips(left, 900, blockWidth - 120, 285));
        const int monthWidth = 660;
        // What the month name and the gaps leave is shared by the two value columns: for a block
        // of 3040 it is (3040 - 30 - 660 - 30) / 2 = 1160.
        const int valueWidth = (blockWidth - 30 - monthWidth - 30) / 2;
        for (int m = 0; m < 12; ++m) {
            const int i = b * 12 + m;
            const int top = 1200 + m * 315;
            fraYears->findChild<QLabel*>(QStringLiteral("lblMonth(%1)").arg(i))
                ->setGeometry(twips(left, top, monthWidth, 285));
            lblSaleHistory[i]->setGeometry(twips(left + monthWidth, top, valueWidth, 285));
            lblPurchaseHistory[i]->setGeometry(
                twips(left + monthWidth + valueWidth + 30, top, valueWidth, 285));
        }
        // The total row follows twelve rows of 315 and a gap of 60: 1200 + 3780 + 60 = 5040.
        const int top = 1200 + 12 * 315 + 60;
        fraYears->findChild<QLabel*>(QStringLiteral("lblTotalCaption(%1)").arg(b))
            ->setGeometry(twips(left, top, monthWidth, 285));
        lblTotalSales[b]->setGeometry(twips(left + monthWidth, top, valueWidth, 285));
        lblTotalPurchase[b]->setGeometry(
            twips(left + monthWidth + valueWidth + 30, top, valueWidth, 285));
    }
}

// Relative to the frame, which is 1440 high: the button ends at 1020 + 375 = 1395, and the row of
// boxes above it ends at 915. Changing the frame height in layoutPages affects this place too.
QRect ItemHistoryTabs::salesInquiryButtonPlace() const {
    // Below the period, inside the frame of the sales page.
    return twips(180, 1020, 2400, 375);
}

void ItemHistoryTabs::setYearsEnabled(bool on) {
    fraYears->setEnabled(on);
}

// Empties the 36 month values of each side and the yearly totals. The year headings and the
// history grids are not touched.
void ItemHistoryTabs::clear() {
    for (int i = 0; i < 36; ++i) {
        lblSaleHistory[i]->clear();
        lblPurchaseHistory[i]->clear();
    }
    for (int b = 0; b < 3; ++b) {
        lblTotalSales[b]->clear();
        lblTotalPurchase[b]->clear();
    }
}

// Changes the captions only. Rows and totals stay as last read until the history is viewed again,
// so a switch alone runs no query.
void ItemHistoryTabs::Option1_Click() {
    const bool returns = option[0][1]->isChecked();
    lblTotalCaption[0][2]->setText(returns ? QStringLiteral("# of Returns :")
                                           : QStringLiteral("# of Sales :"));
    lblTotalCaption[0][1]->setText(returns ? QStringLiteral("Total Return $:")
                                           : QStringLiteral("Total Sales $:"));
}

// The purchase page's counterpart; here the caption of the quantity changes too.
void ItemHistoryTabs::Option2_Click() {
    const bool returns = option[1][1]->isChecked();
    lblTotalCaption[1][2]->setText(returns ? QStringLiteral("# of Returns :")
                                           : QStringLiteral("# of Purchase :"));
    lblTotalCaption[1][0]->setText(returns ? QStringLiteral("Total Return Qty:")
                                           : QStringLiteral("Total Received Qty:"));
    lblTotalCaption[1][1]->setText(returns ? QStringLiteral("Total Return $:")
                                           : QStringLiteral("Total Purchase $:"));
}

// Puts the focus back in the box after the message, so the user can correct the date at once.
bool ItemHistoryTabs::dateChecked(DateMaskEdit* box) {
    if (box->hasDate())
        return true;
    Dialogs::message(QStringLiteral("Date format or date invalid! Date format should be MM/DD/YY "
                                    "or MM/DD/YYYY format! ex) 03/15/97  or  03/15/1997"),
                     title(), MsgIcon::Warning, MsgButtons::Ok, MsgAnswer::Ok, m_form);
    box->setFocus();
    return false;
}

// Reads one page's list from the server. It is run by the page's button and after a partner has
// been picked in browsePartner.
void ItemHistoryTabs::showHistory(bool purchase) {
    const int p = purchase ? 1 : 0;
    if (!m_form->recordShown()) {
        Dialogs::message(QStringLiteral("Selcet a Item first!"), title(), MsgIcon::None,
                         MsgButtons::Ok, MsgAnswer::Ok, m_form);
        return;
    }
    // The second date is checked only if the first one passed, so the user gets one message at a
    // time.
    if (!dateChecked(meperiod[2 * p]) || !dateChecked(meperiod[2 * p + 1]))
        return;
    BusyCursor busy;
    try {
        const QDate from = meperiod[2 * p]->date();
        const QDate to = meperiod[2 * p + 1]->date();
        grid::SpreadGrid* g = purchase ? fgridPo : fgridSo;
        // Emptied before the query, so that after an error no rows of an earlier item remain under
        // the present one.
        g->setMaxRows(0);
        const QString item = m_form->findChild<QLineEdit*>(QStringLiteral("txtUid"))->text();
        // A box with nothing but blanks means all partners.
        const QString partner = tboxPartner[p]->text().trimmed();
        const bool returns = option[p][1]->isChecked();
        // Invoices are "INV" on both sides; returns are "D/M" for purchases and "C/M" for sales.
        const QString type = !returns   ? QStringLiteral("INV")
                             : purchase ? QStringLiteral("D/M")
                                        : QStringLiteral("C/M");
        // The order must match the question marks in historySql.
        QVariantList values{item, type, from, to};
        // The same test decides on the condition in the SQL text and on the fifth value; if they
        // differed, the number of values would not fit the query.
        if (!partner.isEmpty())
            values << tboxPartner[p]->text();
        const Recordset rows =
            desk::gServer->Get_sqlResult(items::historySql(purchase, !partner.isEmpty()), values);
        const items::HistoryTotals t = items::fillHistoryGrid(*g, rows);
        lblTotal[p][0]->setText(totalText(t.quantity));
        lblTotal[p][1]->setText(NumberFormat::format(t.amount, u"######.00"));
        lblTotal[p][2]->setText(QString::number(t.documents));
        // An empty grid has no row 1 to make active.
        if (g->maxRows() > 0)
            g->setActiveCell(1, 1);
        g->setFocus();
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Runs two queries, one for sales and one for purchases, and fills the table from both. The fields
// are cleared first, so an empty item number, no server connection or a failed query leaves blanks
// instead of the figures of another item.
void ItemHistoryTabs::showYears(const QString& itemNo) {
    clear();
    if (itemNo.isEmpty() || !desk::gServer)
        return;
    const QDate today = Clock::today();
    // Whole calendar years, the current one and the two before: in 2024 the period runs from
    // 2022-01-01 to 2024-12-31.
    const QVariantList values{itemNo, QDate(today.year() - 2, 1, 1), QDate(today.year(), 12, 31)};
    const bool byQuantity = cboOption->currentIndex() == 1;
    // Changes a copy of the label's own font, so the smaller size from buildYearsPage stays and
    // only the boldness follows the figure.
    auto put = [](QLabel* l, const accounts::MonthText& t) {
        l->setText(t.text);
        QFont f = l->font();
        f.setBold(t.bold);
        l->setFont(f);
    };
    // The try block is inside the loop, so an error in the sales figures does not keep the
    // purchase figures from being shown.
    for (const bool purchase : {false, true}) {
        try {
            Recordset rows =
                desk::gServer->Get_sqlResult(items::yearsSql(purchase, byQuantity), values);
            QList<accounts::MonthSum> found;
            // A result without the column leaves the list empty, and monthlyFigures is told so by
            // its second argument.
            if (rows.hasField(u"yearmonth"))
                for (; !rows.eof(); rows.moveNext())
                    found.append({rows.text(u"yearmonth"), rows.value(u"total")});
            const accounts::MonthlyFigures f =
                accounts::monthlyFigures(found, !found.isEmpty(), today);
            // The months come in the order of the labels, block by block, so one index serves
            // both.
            for (int i = 0; i < 36; ++i)
                put(purchase ? lblPurchaseHistory[i] : lblSaleHistory[i], f.months[i]);
            for (int b = 0; b < 3; ++b) {
                put(purchase ? lblTotalPurchase[b] : lblTotalSales[b], f.totals[b]);
                // Both sides share the year headings, so they are written once, with the sales.
                if (!purchase)
                    lblSalesYear[b]->setText(f.years[b]);
            }
        } catch (const std::exception& e) {
            Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        }
    }
}

// Serves the button and F3. The focus goes to the date box first because the button never takes
// it. Choosing a date does not read the history; that waits for View History.
void ItemHistoryTabs::btnCal_Click(int index) {
    meperiod[index]->setFocus();
    mm_frmcal cal(m_form);
    cal.getCntr(meperiod[index]);
    Dialogs::execDialog(cal);
}

// Lets the user pick the vendor or customer from a list that starts from the text already in the
// box. Errors from the server or the dialog are shown and leave the page as it is.
void ItemHistoryTabs::browsePartner(bool purchase) {
    const int p = purchase ? 1 : 0;
    try {
        lookup::LookupDefinition d;
        d.argHeaderPanelText =
            purchase ? QStringLiteral("Select Vendor") : QStringLiteral("Select Customer");
        d.argStartDesc = u' ' + tboxPartner[p]->text();
        d.argSelectStr = QStringLiteral("select top 15");
        d.argTableName = purchase ? QStringLiteral("vendor") : QStringLiteral("customer");
        d.argOrderBy = QStringLiteral("order by uname ASC ,uid");
        d.argAscDes = QStringLiteral("ASC");
        d.argUniqueField = QStringLiteral("uid");
        d.argUniqueFieldOp = QStringLiteral(">=");
        d.argUniqueFieldPos = d.argSelectFieldPos = QStringLiteral("1");
        d.argDescField = QStringLiteral("uname");
        d.argDescFieldOp = QStringLiteral(">=");
        d.argDescFieldPos = QStringLiteral("2");
        // The seven fields here, the titles, the widths and the alignments are parallel lists, so
        // a field added to one needs an entry in the others. The positions above count in the same
        // list: uid is 1 and uname is 2.
        d.argSelectedField = d.argDisplayingField =
            QStringLiteral("uid,uname,tel,address1,city,st,zip");
        d.argSearchableCol = QStringLiteral("|1|2|3|4|5|6|7|");
        d.argFieldTitle =
            purchase ? QStringLiteral("Vendor No|Name|Telephone #|Address|City|State|Zip Code")
                     : QStringLiteral("Customer No|Name|Telephone #|Address|City|State|Zip Code");
        d.argFieldWidth = QStringLiteral("10,20,10,10,8,4,7");
        d.argFieldAlign = QStringLiteral("0,0,0,0,0,0,0");
        d.argFieldColor = QStringLiteral("2,1,,,,,3,");
        lookup::mm_lookup dlg(lookup::sourceOf(*desk::gServer), m_form);
        dlg.set_InitialArgument(d);
        // A partner is only chosen here, not created, so the add button is hidden if the dialog
        // has one.
        if (auto* add = dlg.findChild<QWidget*>(QStringLiteral("btnAdd")))
            add->hide();
        dlg.setFormToAdd(purchase ? QStringLiteral("Vendor") : QStringLiteral("Customer"),
                         tboxPartner[p]->text());
        // This flag is shared across the desktop, so it is reset to keep an earlier dialog's
        // answer from remaining in it.
        desk::gDialogOK = false;
        Dialogs::execDialog(dlg);
        // A choice fills the box and reads the history at once; after a cancel both the box and
        // the list stay as they were.
        if (dlg.dialogOK()) {
            tboxPartner[p]->setText(dlg.dialogText());
            showHistory(purchase);
        }
    } catch (const std::exception& e) {
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
    }
}

// Watches the four date boxes. F3 opens the calendar of the box that has the key and is used up
// there; other keys and events go on to the box.
bool ItemHistoryTabs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F3)
        for (int i = 0; i < 4; ++i)
            if (watched == meperiod[i]) {
                btnCal_Click(i);
                return true;
            }
    return QObject::eventFilter(watched, event);
}
