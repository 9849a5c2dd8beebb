/*
 * Lists the orders of one customer or vendor in a grid and sums them into the labels beside it.
 * The host decides the statement, the wording of column 2 and whether a year limits the rows.
 * setUpOrderGrid lays out the columns and headings once, and showOrders then runs the statement
 * and refills the rows below them. Both address the same eight columns by position, so a column
 * moved in one has to move in the other too.
 */
#include "desktop/ar/OrderList.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <algorithm>
#include <stdexcept>

#include "base/FieldValue.h"
#include "base/NumberFormat.h"
#include "base/Recordset.h"
#include "common/Module1.h"
#include "desktop/DesktopState.h"
#include "desktop/FieldWidths.h"
#include "server/clsServer.h"
#include "ui/grid/SpreadGrid.h"

namespace accounts {

namespace {

// The grids' font draws a date or a heading wider than the character widths were laid out
// for; every width grows alike so that none is cut.
constexpr double kWidthScale = 1.2;

// Shared by the three statements, though they read different tables, because showOrders fetches
// its fields by these names whatever the host.
const char kColumns[] =
    "SELECT invno, custno, invdate, total, amount, ordtype, orddate, memo, custpo, badressname";

OrderHost makeHost(Host host) {
    OrderHost h;
    const QString select = QString::fromLatin1(kColumns);
    switch (host) {
        case Host::Customer:
            h.sql = select + QStringLiteral(
                                 " FROM so WHERE custno = ? AND amount <> 0"
                                 " AND payflag < 3 ORDER BY invno");
            h.newKind = QStringLiteral("S/O");
            h.countCaption = "# of Sales Orders";
            break;
        case Host::Vendor:
            h.sql =
                select + QStringLiteral(" FROM po WHERE custno = ? AND amount <> 0 ORDER BY invno");
            h.newKind = QStringLiteral("P/O");
            h.countCaption = "# of Purchase Orders";
            break;
        case Host::Inquiry:
            h.sql = select + QStringLiteral(
                                 " FROM so WHERE custno = ? AND invdate BETWEEN ? AND ?"
                                 " ORDER BY invno");
            // This flag and the two extra placeholders above belong together: showOrders appends
            // the two dates only when it is set.
            h.byYear = true;
            h.countCaption = "# of Sales Orders";
            break;
    }
    return h;
}

QString amountText(Money m) {
    return NumberFormat::format(m, Module1::gAmountFormat);
}

// A null or invalid date gives an empty cell.
QString dateText(const QVariant& v) {
    const QDate d = FieldValue::toDate(v);
    return d.isValid() ? Module1::formatDateText(d) : QString();
}

}  // namespace

// Built on the first call and kept until the program ends, so callers may hold the reference.
const OrderHost& orderHost(Host host) {
    static const OrderHost customer = makeHost(Host::Customer);
    static const OrderHost vendor = makeHost(Host::Vendor);
    static const OrderHost inquiry = makeHost(Host::Inquiry);
    return host == Host::Customer ? customer : host == Host::Vendor ? vendor : inquiry;
}

void setUpOrderGrid(grid::SpreadGrid& grid, Host host) {
    const int h = host == Host::Customer ? 0 : host == Host::Vendor ? 1 : 2;
    const char* const first[] = {"Sales Order #", "Purchase Order #", "Sales Order #"};
    const char* const second[] = {"Type", "Type", "Status"};
    // One row per host, in the order of h. A width of -1 leaves the grid's own width, while 0 is
    // applied as a width, as in the vendor's column 7. An 8.37 becomes about 10.04 characters
    // after scaling.
    const double widths[][8] = {{9.37, 4.37, 8.37, 8.37, 8.87, -1, 9.62, 20.00},
                                {12.00, 4.87, 9.00, 9.12, 9.62, 8.87, 0, 19.50},
                                {9.37, 5.37, 8.37, 8.37, 8.87, -1, 9.62, 20.00}};
    const char* const headings[] = {first[h],      second[h],   "Order Date", "Ship Date",
                                    "Order Total", "Unshipped", "P.O #",      "Ship To"};
    // Here -1 keeps the grid's own alignment for the column.
    const int aligns[] = {-1, 2, 2, 2, 1, 1, 0, 0};
    grid.setMaxRows(0);
    grid.setMaxCols(8);
    grid.verticalHeader()->hide();
    grid.setMode(grid::SpreadGrid::Mode::ReadOnly);
    grid.setHighlight(grid::SpreadGrid::Highlight::Row);
    for (int c = 1; c <= 8; ++c) {
        grid.setText(c, 0, QString::fromLatin1(headings[c - 1]));
        if (widths[h][c - 1] >= 0)
            grid.setColWidthChars(c, widths[h][c - 1] * kWidthScale);
        if (aligns[c - 1] >= 0)
            grid.sheet().setAlign(grid::Block::columns(c, c), aligns[c - 1]);
    }
    // The order and the customer's order as codes, the kind or status ("New", "Done", "B/O")
    // in four letters, the dates, the figures, the ship-to name as far as there is room.
    desk::fields::fitColumns(grid, {1, 7}, desk::fields::widestCode());
    desk::fields::fitColumns(grid, {2}, desk::fields::widestCode(4));
    desk::fields::fitColumns(grid, {3, 4}, desk::fields::widestDate());
    desk::fields::fitColumns(grid, {5, 6}, desk::fields::widestAmount());
    desk::fields::fitNames(grid, 8);
}

void showOrders(Host host, const QString& number, int year, grid::SpreadGrid& grid,
                const OrderTotalLabels& totals) {
    if (number.isEmpty() || !desk::gServer)
        return;
    const OrderHost& h = orderHost(host);
    // The values follow the order of the placeholders: the number, then for the inquiry the first
    // and last day. For 2024 these are 1 January and 31 December, and BETWEEN includes both.
    QVariantList params{number};
    if (h.byYear)
        params << QDate(year, 1, 1) << QDate(year, 12, 31);
    Recordset rows = desk::gServer->Get_sqlResult(h.sql, params);
    Money total, unshipped;
    int count = 0;
    try {
        // Painting is held back while the rows are filled; both the normal path and the catch have
        // to turn it on again.
        grid.sheet().setRedraw(false);
        grid.setMaxRows(0);
        // A result without this field counts as no orders: the grid stays empty and the totals
        // become 0.
        if (rows.hasField(u"invno")) {
            grid.setMaxCols(std::max(grid.maxCols(), 8));
            grid.setMaxRows(rows.recordCount());
            for (; !rows.eof(); rows.moveNext()) {
                ++count;
                const Money orderTotal = rows.money(u"total");
                const Money open = rows.money(u"amount");
                QString kind;
                if (h.byYear) {
                    // By year the status comes from the open amount alone: 25.00 is New, 0 or a
                    // negative amount is Done.
                    kind = open > Money() ? QStringLiteral("New") : QStringLiteral("Done");
                } else {
                    const QVariant ordtype = rows.value(u"ordtype");
                    // A null type becomes -1 and so shows UNK; toInt alone would make it 0, which
                    // means a new order.
                    const int t = FieldValue::isNull(ordtype) ? -1 : ordtype.toInt();
                    kind = t == 0   ? h.newKind
                           : t == 1 ? QStringLiteral("B/O")
                                    : QStringLiteral("UNK");
                }
                grid.setText(1, count, rows.text(u"invno"));
                grid.setText(2, count, kind);
                grid.setText(3, count, dateText(rows.value(u"invdate")));
                grid.setText(4, count, dateText(rows.value(u"orddate")));
                grid.setText(5, count, amountText(orderTotal));
                grid.setText(6, count, amountText(open));
                grid.setText(7, count, rows.text(u"custpo"));
                grid.setText(8, count, rows.text(u"badressname"));
                total += orderTotal;
                unshipped += open;
            }
        }
        grid.sheet().setRedraw(true);
    } catch (const std::exception& e) {
        // Redraw comes back before the message opens, so the grid can paint behind it. The labels
        // keep their earlier figures.
        grid.sheet().setRedraw(true);
        Module1::showErrorMessage(1, QString::fromStdString(e.what()));
        return;
    }
    // The totals are exact sums of the rows' money values, not of the formatted cells. A label the
    // caller left null is skipped.
    if (totals.totalOrder)
        totals.totalOrder->setText(amountText(total));
    if (totals.totalUnshipped)
        totals.totalUnshipped->setText(amountText(unshipped));
    if (totals.count)
        totals.count->setText(QString::number(count));
    // Hiding the grid, running the pending events and showing it again forces a full repaint. A
    // grid that is not visible, such as one on another tab, is left alone. This stays last because
    // processEvents can run other handlers, which should find the labels already set.
    if (grid.isVisible()) {
        grid.hide();
        QApplication::processEvents();
        grid.show();
    }
}

}  // namespace accounts
