#pragma once

#include "reports/common/OpenOrders/OpenOrderForm.h"

namespace page {
class PageWriter;
}

// The open purchase orders by item report's form: the open quantities by item, by matrix cell
// with the quantities received ("Include Quantity received"), or as pages by size column ("By
// Size Columns", on the printer of the printer list); the two boxes exclude each other.
class po_poStatus : public openorders::OpenOrderForm {
    Q_OBJECT

public:
    explicit po_poStatus(QWidget* parent = nullptr);

    QCheckBox* receivedBox() const { return check(); }
    QCheckBox* sizeColumnsBox() const { return ckSizeColumns; }
    int bandWidth() const { return m_bandWidth; }
    // The page control of the size-column report; the preview window's unless set (tests).
    void setPageWriter(page::PageWriter* writer) { m_writer = writer; }

    bool buildSheet() override;
    bool buildMatrixReceivedSheet();
    QString columnList() const override;
    double secondColumnWidth() const override;
    // -1 previews, any other value prints on the chosen printer; false when nothing was output.
    bool printColumnLayoutReport(int preview);

public slots:
    void btnprint_Click(int index) override;
    void Check1_Click();
    void ckSizeColumns_Click();

private:
    QCheckBox* ckSizeColumns;
    page::PageWriter* m_writer = nullptr;
    int m_bandWidth = 0;
};
