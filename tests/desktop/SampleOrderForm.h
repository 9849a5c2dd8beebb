#pragma once

#include <QStringList>

#include "desktop/DocumentForm.h"

class QComboBox;
class QTableWidget;

// A document form with the sales order's frame values (table so, number source
// no_salesorder, right 13, its captions and near list) and three trivial pages: a customer
// panel, a line grid with its entry boxes, and the totals. It posts through Update_SalesOrder
// and records what the frame asked of it, so the tests see every path of the frame.
class SampleOrderForm : public DocumentForm {
    Q_OBJECT

public:
    explicit SampleOrderForm(QWidget* parent = nullptr);
    // The same form over other values (another table of the same header columns).
    explicit SampleOrderForm(DocumentFormDescriptor descriptor, QWidget* parent = nullptr);
    static DocumentFormDescriptor makeDescriptor();

    // What the frame asked of the form.
    int totalsRuns = 0;
    int customerInquiries = 0;
    QList<int> sideMenuKeys;
    int recordsetsClosed = 0;
    // Adds a line to the grid: item number and order quantity as typed.
    void addLine(const QString& item, const QString& quantity);
    // The document made from a source document (a purchase order here): the source number the
    // form shows, and the frame's load under the source's lock.
    QString source;
    bool makeFromSource(const QString& key, const std::function<bool(const QString&)>& load) {
        return loadFromSource(key, load);
    }

protected:
    FieldList recordLayout() const override;
    void fillFields(const Recordset& row) override;
    void clearFields() override;
    void writeFields(Recordset& rs) override;
    FieldList detailLayout() const override;
    void writeDetail(Recordset& detail) override;
    QString postDocument(QString& key, int mode, const Recordset& header, const Recordset& detail,
                         int lastLineNo) override;
    QWidget* firstField() const override;
    QString callerAnswer(const QString& context) const override;
    void unloading() override;

    void fillCombos() override;
    void setDefaults() override;
    void enableControls() override;
    void disableControls() override;
    bool refuseByState() override;
    void prepareEdit() override;
    int lastLineNumber() const override { return m_lastAutoNo; }
    bool computeTotals() override;
    void clearLineEntry() override;
    QWidget* lineGrid() const override;
    QWidget* itemNumberBox() const override;
    QWidget* descriptionBox() const override;
    QWidget* totalsFirstBox() const override;
    void customerPanelPlaced(int page) override;
    void customerInquiry() override { ++customerInquiries; }
    void sideMenuKey(int functionKey) override { sideMenuKeys << functionKey; }
    QString sourceKey() const override { return source; }
    QString lockSourceKey(const QString& key, int action) override;
    QStringList handedOverBoxes() const override;
    void handedOverRestored() override;

private:
    QLineEdit *txtCustNo, *txtCustName;
    QPushButton* btnSelectCustomer;
    QPushButton* btnCancelOrder;
    QComboBox* cmbOrderType;
    QTableWidget* fGrid;
    QLineEdit *txtItemNo, *txtDescription, *txtOrder;
    QLineEdit *totDcRate, *txtTotalAmount, *totPrepayAmt;
    int m_lastAutoNo = 0;
    bool m_itemListOpen = false;
};
