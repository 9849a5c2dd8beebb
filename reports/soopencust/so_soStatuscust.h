#pragma once

#include "reports/common/OpenOrders/OpenOrderForm.h"

// The open sales orders by customer and item report's form: its criteria (items, customers,
// orders, shipping date, salesperson, order kind), the plain sheet by customer and item or,
// with "Matrix Detail Report", the matrix sheet by customer, item and cell.
class so_soStatuscust : public openorders::OpenOrderForm {
    Q_OBJECT

public:
    explicit so_soStatuscust(QWidget* parent = nullptr);

    QCheckBox* matrixBox() const { return check(); }
    int bandWidth() const { return m_bandWidth; }

    bool buildSheet() override;
    bool buildOrderSheet();
    bool buildMatrixSheet();
    QString columnList() const override;
    QString headerText() const override;
    double secondColumnWidth() const override;
    double thirdColumnWidth() const override;

    // The column titles of the matrix sheet of band width c and of the plain sheet.
    static QString matrixColumnList(int c);
    static QString orderColumnList();

private:
    int m_bandWidth = 0;
};
