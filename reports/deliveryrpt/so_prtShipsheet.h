#pragma once

#include <QDialog>
#include <optional>

#include "common/report/SheetReport.h"
#include "reports/deliveryrpt/DeliveryLists.h"

class DirectTable;
class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
namespace report {
class PeriodRange;
}

// The delivery report's form: the invoice period, the delivery list (optionally by route) or
// the parcel carrier list, printed on the default printer or shown in the spread preview.
class so_prtShipsheet : public QDialog {
    Q_OBJECT

public:
    explicit so_prtShipsheet(QWidget* parent = nullptr);
    ~so_prtShipsheet() override;

    // The form's part of the start-up, once the frame has opened the database (null when it
    // could not): the code tables read, the form centred, today as the period. A failing step
    // shows its description and the next one runs.
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *m_period; }
    report::SheetReport& report() { return m_report; }

public slots:
    void OptSheet_Click(int index);
    void btnPrint_Click(int index);

public:
    void buildDeliveryList();
    void buildUpsList();
    bool buildFailed() const { return m_report.buildFailed(); }

private:
    void build(bool ups);

    DirectTable* m_db = nullptr;
    std::optional<deliveryrpt::CodeTables> m_codes;
    QString m_codesError;
    report::SheetReport m_report;

    report::PeriodRange* m_period;
    QGroupBox* Frame2;
    QRadioButton* OptSheet[2];
    QCheckBox* ChkGrpRoute;
    QPushButton* btnPrint[2];
};
