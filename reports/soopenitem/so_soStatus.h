#pragma once

#include <QDate>
#include <optional>
#include <utility>

#include "reports/common/OpenOrders/OpenOrderForm.h"

class DateMaskEdit;
class QGroupBox;

// The open sales orders by item report's form: the open quantities by item, by matrix cell
// ("Matrix Detail Report") or with the quantities shipped ("Include Quantity Shipped", with an
// order date range); the two boxes exclude each other.
class so_soStatus : public openorders::OpenOrderForm {
    Q_OBJECT

public:
    explicit so_soStatus(QWidget* parent = nullptr);

    QCheckBox* matrixBox() const { return check(); }
    QCheckBox* shippedBox() const { return Check1; }
    QGroupBox* orderDateFrame() const { return Frame8; }
    QComboBox* orderDateChoice() const { return Combo4; }
    QWidget* orderDatePanel() const { return calPanel; }
    DateMaskEdit* orderDateBox(int index) const { return meperiod[index]; }
    // The band width of the last matrix sheet.
    int bandWidth() const { return m_bandWidth; }

    bool buildSheet() override;
    bool buildMatrixSheet();
    bool buildShippedSheet();
    QString columnList() const override;
    double secondColumnWidth() const override;

public slots:
    void btnprint_Click(int index) override;
    void ckMatrix_Click();
    void Check1_Click();
    void Combo4_Click();

private:
    std::optional<std::pair<QDate, QDate>> orderDates() const;
    static double detailColumnWidth(grid::SheetModel& sheet);

    QCheckBox* Check1;
    QGroupBox* Frame8;
    QComboBox* Combo4;
    QWidget* calPanel;
    DateMaskEdit* meperiod[2];
    int m_bandWidth = 0;
    double m_detailWidth = 0;  // column 2 of the last detail sheet; 0 the default
};
