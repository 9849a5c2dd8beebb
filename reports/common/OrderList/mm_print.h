#pragma once

#include <QDialog>

#include "reports/common/OrderList/OpenOrderList.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QPushButton;

// The open order list's form, one for both programs: the printer, new or back orders only,
// the sort by date, and Print and Print Preview of the list on the page preview.
class mm_print : public QDialog {
    Q_OBJECT

public:
    explicit mm_print(const orderlist::OrderListKind& kind, QWidget* parent = nullptr);

    // The form's part of the start-up, once the frame has opened the database (null when it
    // could not): centred, the printer list filled.
    void Form_Load(DirectTable* database);

    const orderlist::OrderListKind& kind() const { return m_kind; }
    QComboBox* printers() const { return cmb_printers; }
    QCheckBox* check(int index) const { return m_checks[index - 1]; }  // Check1 to Check3

    // The list on the chosen printer (preview false) or in the modal preview; false when it
    // failed (its description shown, nothing printed or shown).
    bool printOpenOrderList(bool preview);

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    void Check1_Click();
    void Check2_Click();

private:
    void run(bool preview);

    const orderlist::OrderListKind& m_kind;
    DirectTable* m_db = nullptr;
    QComboBox* cmb_printers;
    QCheckBox* m_checks[3];
    QPushButton* btnprint;
    QPushButton* btnpreview;
};
