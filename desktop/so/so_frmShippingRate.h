#pragma once

#include <QDialog>
#include <QString>

#include "base/Money.h"
#include "desktop/so/CarrierRates.h"

class FreightBoxEntry;
class QComboBox;
class QLineEdit;
class QPushButton;
namespace grid {
class SpreadGrid;
}

// The carrier rate calculator ("Freight Charge Detail") of the invoice form: the boxes of a
// shipment priced from the carrier rate file by the zone of the destination zip code, the
// weight and the service, or by hundredweight, with declared-value insurance and up to three
// other charges a box. OK writes the boxes, their count, the total weight and the charge into
// the invoice. It only reads the rate file, on a connection of its own while it is loaded.
class so_frmShippingRate : public QDialog {
    Q_OBJECT

public:
    static constexpr int kColumns = 12;
    enum Col : int {
        Box = 1,
        Weight,
        Rate,
        DeclaredValue,
        Insurance,
        Cod,
        Misc1,
        Misc1Amount,
        Misc2,
        Misc2Amount,
        Misc3,
        Misc3Amount
    };

    // The invoice's box grid and totals boxes, written by OK.
    struct Invoice {
        grid::SpreadGrid* boxes = nullptr;
        QLineEdit* totbox = nullptr;
        QLineEdit* totWeight = nullptr;
        QLineEdit* totFreight = nullptr;
    };

    // The load: the hundredweight list, the rate file beside the company database opened and
    // its services listed (a file that cannot be read is said, and the list stays empty).
    so_frmShippingRate(const QString& rateFile, const Invoice& invoice, QWidget* parent = nullptr);
    ~so_frmShippingRate() override;

    // Hundredweight units of a total weight: total / unit + 0.5 rounded to a whole number, a
    // half going to the even one; 0 without a unit weight.
    static qint64 hundredweightUnits(qint64 totalWeight, qint64 unitWeight);
    // The insurance charge of a declared value: value / unit x rate from 1 on, the value itself
    // below 1, and 0 without a declared-value unit.
    static Money insuranceCharge(double declared, const CarrierRates::DeclaredValue& dv);

    // What the invoice form sets before it shows the calculator.
    void setZipCode(const QString& zip);
    void setServiceText(const QString& service);
    // The invoice's boxes (cells 1 to 12, the first's hundredweight mark and service) and its
    // totals, shown again: the carrier's charges loaded for them first.
    void showInvoiceBoxes(const grid::SpreadGrid& boxes, const QString& totalWeight,
                          const QString& freight);
    // In add and edit mode the calculator is editable; otherwise it only shows the boxes.
    void setEditable(bool editable);
    // The invoice's new document: no boxes, no service, zip code, count or totals.
    void clearEntries();

    const QString& shippingZone() const { return m_zone; }
    CarrierRates& rates() { return m_rates; }

public slots:
    // Leaving the number of boxes (also called by the invoice form while this one is hidden).
    void txtNoOfbox_LostFocus();
    // The end of a cell's edit.
    void fs_EditMode(int col, int row, bool changeMade);
    // The totals, as when the grid loses the focus.
    void fs_LostFocus();
    void btnAddtoInv_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildForm();
    bool FindShippingZone();
    void LoadCarrierCharges();
    void LookUpBoxRate(int row);
    // rate(w) of the totals: the rate chart's value at weight w, 0 for an empty value or none.
    Money rateAt(qint64 weight);
    void information(const QString& text, QWidget* focus);

    Invoice m_invoice;
    CarrierRates m_rates;
    QString m_carrier, m_service, m_zone;
    CarrierRates::Hundredweight m_hundredweight;
    CarrierRates::DeclaredValue m_declared;
    QStringList m_chargeNames;
    bool m_boxesFirst = false;  // the invoice's boxes shown: the grid takes the focus first

    QLineEdit *txtZipCode, *txtNoOfbox, *txtTotWt, *txtShippingCharge;
    QComboBox *cboShippingService, *cboHundredWt;
    grid::SpreadGrid* fs;
    QPushButton *btnAddtoInv, *btnExit;
    FreightBoxEntry* m_entry;
};
