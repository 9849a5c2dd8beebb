#pragma once

#include <QDialog>

#include "desktop/ar/CustomerSearchQuery.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace grid {
class SpreadGrid;
}

// The search popup of the customer and ship-to searches: the user picks the attribute (F1 to
// F5), types its first letters and presses Enter; the chosen row goes back in gDialogText (the
// customer number, or the ship-to key), empty when nothing was chosen. gSearchOpen is set
// while it is open, so the leave checks of the box that opened it stand aside.
class CustomerSearchPopup : public QDialog {
    Q_OBJECT

public:
    CustomerSearchPopup(custsearch::Kind kind, QWidget* parent = nullptr);
    ~CustomerSearchPopup() override;

    custsearch::Kind kind() const { return m_kind; }
    // The ship-to name when the customer search's choice was a ship-to row, else empty.
    QString chosenShipTo() const { return m_chosenShipTo; }
    int option() const { return m_option; }

public slots:
    void Option1_Click(int index);
    // Enter in the search box.
    void search();
    // The grid's active row as the choice, then closed.
    void madeselect();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    custsearch::Kind m_kind;
    int m_option = 0;
    bool m_closed = false;
    QString m_chosenShipTo;
    QRadioButton* Option1[custsearch::kOptions];
    QLabel* Label1;
    QLineEdit* Text1;
    grid::SpreadGrid* fGrid;
    QPushButton* btnOK;
    QPushButton* btnCancel;
};

// Finds a customer, by its own attributes or a ship-to address's, or by an invoice.
class ar_frmCustSearch : public CustomerSearchPopup {
    Q_OBJECT

public:
    explicit ar_frmCustSearch(QWidget* parent = nullptr)
        : CustomerSearchPopup(custsearch::Kind::Customer, parent) {}
};

// Finds a ship-to address.
class ar_frmShipToSearch : public CustomerSearchPopup {
    Q_OBJECT

public:
    explicit ar_frmShipToSearch(QWidget* parent = nullptr)
        : CustomerSearchPopup(custsearch::Kind::ShipTo, parent) {}
};
