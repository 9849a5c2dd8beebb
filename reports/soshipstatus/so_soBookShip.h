#pragma once

#include <QDialog>
#include <optional>

#include "reports/common/OpenOrders/OpenOrderCriteria.h"
#include "reports/soshipstatus/ShipStatusQuery.h"

class DateMaskEdit;
class DirectTable;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
namespace report {
class CriteriaPanel;
class ReportReader;
}  // namespace report

// The order and shipping status report's form: the printer, the seven criteria frames (items,
// customers, orders, invoice dates, salesperson, order dates, title) and Print and Print
// Preview of the report on the page preview. The items, orders, salesperson and title are the
// open-order criteria's.
class so_soBookShip : public QDialog {
    Q_OBJECT

public:
    static const QString& noDataMessage();

    explicit so_soBookShip(QWidget* parent = nullptr);
    ~so_soBookShip() override;

    // The form's part of the start-up, once the frame has opened the database (null when it
    // could not): the lists and their first entries, the printer list, the form centred.
    void Form_Load(DirectTable* database);

    openorders::OpenOrderCriteria& orders() const { return *m_orders; }
    report::CriteriaPanel& items() const { return m_orders->items(); }
    report::CriteriaPanel& customers() const { return *m_customers; }
    QComboBox* printers() const { return cmb_printers; }
    QComboBox* invoiceDateChoice() const { return Combo3; }
    QComboBox* orderDateChoice() const { return Combo6; }
    // meperiod(0) and (3) the invoice dates, (1) and (2) the order dates.
    DateMaskEdit* dateBox(int index) const { return meperiod[index]; }
    QPushButton* calendarButton(int index) const { return btncal[index]; }
    QFrame* orderDatePanel() const { return calPanel; }
    QPushButton* button(int index) const { return btnprint[index]; }

    // The checks before a build: the invoice dates when a range is chosen, the item range, the
    // order range; the first failure shown, its box focused, false.
    bool checkCriteria();
    // The selection the criteria name; nullopt when a first filter row is incomplete.
    std::optional<shipstatus::StatusSelection> selection();
    // The criteria summary and the order and date line of the page header (the salesperson
    // named as given).
    QString criteriaLine(const QString& salespersonName) const;
    QString orderAndDateLine() const;

    // The report on the chosen printer or in the modal preview; false when it was refused,
    // found nothing or failed (each with its message), nothing then printed or shown.
    bool printStatusReport(bool preview);

public slots:
    void btnprint_Click(int index);
    void Combo3_Click();
    void Combo6_Click();
    void btncal_Click(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkDate(DateMaskEdit* box);
    QString salespersonName(report::ReportReader& reader) const;

    DirectTable* m_db = nullptr;
    openorders::OpenOrderCriteria* m_orders;
    report::CriteriaPanel* m_customers;
    QComboBox* cmb_printers;
    QComboBox* Combo3;
    QComboBox* Combo6;
    QFrame* calPanel;
    QLabel* dateLabels[4];
    DateMaskEdit* meperiod[4];
    QPushButton* btncal[4];
    QPushButton* btnprint[2];
};
