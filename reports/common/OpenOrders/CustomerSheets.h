#pragma once

#include <QDate>
#include <QString>
#include <functional>
#include <optional>

#include "base/Money.h"
#include "reports/common/OpenOrders/MatrixBands.h"
#include "reports/common/OpenOrders/OpenOrderSelection.h"
#include "ui/grid/Sheet.h"

namespace report {
class ReportReader;
}

// The open sales orders by customer and item: the plain sheet of 10 columns (a bold customer
// header with contact and telephone, per item its open lines two to a row and its totals on
// the row of its last lines, a customer total and a grand total) and the matrix sheet by
// customer, item and cell.
namespace openorders {

struct CustomerLine {
    QString custno;
    QString custname;
    QString contact;
    QString tel;
    QString itemno;
    QString orderno;
    QString custpo;
    QDate orderdate;
    double quantity = 0;  // ordered less shipped
    double unit = 0;
};

class CustomerOrderSheet {
public:
    static constexpr int kColumns = 10;
    static constexpr int kStartRows = 40;

    explicit CustomerOrderSheet(grid::SheetModel& sheet) : m_sheet(sheet) {}
    void fill(const std::function<bool(CustomerLine&)>& next);

    static QString lineText(const CustomerLine& line);
    static QString customerTotalText();
    static QString grandTotalText();

private:
    void advance();
    void writeTotals(int row, Money quantity, Money amount);

    grid::SheetModel& m_sheet;
    int m_row = 1;
};

// The open lines of the selection with their customers (custno, custname, contact, tel,
// custpo, orderno, orderdate, itemno, qty, unit), by customer, sort column, item, date, order.
Statement customerLinesStatement(const Selection& selection, Connection::Engine engine);
// The open lines of matrix cells (qremain) with custno and custname, by customer, sort
// column, item, row text and column number.
Statement customerMatrixStatement(const Selection& selection, Connection::Engine engine);

void buildOrderSheetByCustomer(report::ReportReader& reader, const Selection& selection,
                               grid::SheetModel& sheet);

// The customer conditions of the selection.
void appendCustomerConditions(QString& sql, QVariantList& params, const Selection& s,
                              Connection::Engine engine);

}  // namespace openorders
