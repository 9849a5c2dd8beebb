#pragma once

#include "desktop/in/StockPopup.h"

class DateMaskEdit;
namespace grid {
class SpreadGrid;
}

// What was shipped of one item in a period, customer by customer and invoice by invoice, with
// the quantity of every size in its own column, subtotals per customer and a grand total. It
// draws only when the user asks ("View History") and prints through the spread preview.
class inv_SalesByCustMatDet : public StockPopup {
    Q_OBJECT

public:
    static constexpr char kAllColors[] = "ALL COLORS";
    static constexpr int kMaxSizes = 50;
    static constexpr int kFixedColumns = 6;

    explicit inv_SalesByCustMatDet(QWidget* parent = nullptr);

    void showscreen() override;

public slots:
    void btnViewHistory_Click();
    void brnPreview_Click();
    void btnCal_Click(int index);

protected:
    void loadSteps() override;
    bool refreshesAfterClassifying() const override { return false; }
    QStringList rowChoices(const QStringList& rows) const override;
    void viewChanged() override {}
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void draw();

    grid::SpreadGrid* fGrid;
    DateMaskEdit* meperiod[2];
    QPushButton* btnCal[2];
    QPushButton* btnViewHistory;
    QPushButton* brnPreview;
};
