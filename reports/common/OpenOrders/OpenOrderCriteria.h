#pragma once

#include <QObject>
#include <QWidget>
#include <optional>

#include "common/report/CriteriaPanel.h"
#include "reports/common/OpenOrders/OpenOrderSelection.h"

class DateMaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The criteria of the open-order reports, in their numbered frames: the items (all, a range,
// two filter rows over itemcopy), the orders (all or a range of numbers), the date operator and
// date, the sort, the salesperson (sales), the title; and the order type boxes (sales) and the
// detail view. It checks them before a build and reads them into a Selection and into the
// criteria line of the printed header.
namespace openorders {

struct CriteriaDescriptor {
    Kind kind = Kind::Sales;
    QString dateFrameCaption;   // "3. Select Shipping Date "
    QString dateLabel;          // "Shipping Date :"
    QString titleFrameCaption;  // "6. Report Title "
    QString defaultTitle;
    QString detailName;  // Check5, Ckdetail
    bool detailTicked = false;
    // The calendar of the date box: the calendar dialog, or the month grid picker.
    bool monthGrid = false;

    // The reports by customer: a customer panel after the items, the frames after it numbered
    // on, the order kind boxes under their own names, and no detail view.
    std::optional<report::CriteriaDescriptor> customers;
    QString ordersFrameCaption = QStringLiteral("2. Select Orders to Include ");
    QString sortFrameCaption = QStringLiteral("4. Sort Option");
    QString salespersonFrameCaption = QStringLiteral("5. Salesperson ");
    QString newOnlyName = QStringLiteral("Check4");
    QString backOnlyName = QStringLiteral("Check3");
    bool detailOffered = true;

    static CriteriaDescriptor sales();
    static CriteriaDescriptor purchases();
};

class OpenOrderCriteria : public QObject {
    Q_OBJECT

public:
    static const QString& inputRequiredMessage();

    // The controls are made on the form given, which lays them out.
    OpenOrderCriteria(CriteriaDescriptor descriptor, QWidget* form);

    const CriteriaDescriptor& descriptor() const { return m_desc; }

    // The start state of a form that has loaded: "Item No" and "Begin With", the operator
    // "None", today in the date box, all items and all orders.
    void loadDefaults();
    void setLoading(bool on);

    report::CriteriaPanel& items() const { return *m_items; }
    // Null without a customer panel.
    report::CriteriaPanel* customers() const { return m_customers; }
    QRadioButton* orderOption(int index) const { return Option2[index]; }
    // Index 0 From, 1 To (txtfrom(2) and txtfrom(3)).
    QLineEdit* orderBox(int index) const { return txtfrom[2 + index]; }
    QComboBox* dateOperator() const { return Combo3; }
    DateMaskEdit* dateBox() const { return meperiod; }
    QPushButton* calendarButton() const { return btncal; }
    QComboBox* sortList() const { return Combo1_2; }
    QLineEdit* salesperson() const { return txtSalesman; }  // null on purchases
    QPushButton* salespersonButton() const { return btnbrowseCust6; }
    QLineEdit* title() const { return Text2; }
    QCheckBox* newOnly() const { return Check4; }   // null on purchases
    QCheckBox* backOnly() const { return Check3; }  // null on purchases
    QCheckBox* detail() const { return m_detailBox; }
    // The frames, in the order they are laid out, for the form to place.
    QList<QGroupBox*> frames() const { return m_frames; }

    // The position of the chosen date operator; -1 when none was chosen (text typed into the
    // box instead is no choice).
    int dateOperatorIndex() const;

    // The checks before a build, in order: the date when an operator is chosen, the item range,
    // the order range; the first failure is shown, the focus goes to its box, false.
    bool checkCriteria();
    // The selection the controls name; nullopt when the first filter row is incomplete ("Blank
    // not allowded here" shown). Call after checkCriteria().
    std::optional<Selection> selection();
    // The criteria as the printed header names them: items, date, salesperson (sales), and
    // the order range; without the font codes.
    QString itemText() const;
    QString dateText() const;
    QString salespersonText() const;
    QString orderRangeText() const;
    // The customers as the printed header names them; empty without a customer panel.
    QString customerText() const;

    // The salesperson lookup, by default the lookup dialog.
    void setLookupRunner(report::CriteriaPanel::LookupRunner runner);

public slots:
    void Option2_Click(int index);
    void Check3_Click();
    void Check4_Click();
    void btnbrowseCust6_Click();
    void btncal_Click();

private:
    bool requireFilled(QLineEdit* box);

    CriteriaDescriptor m_desc;
    QWidget* m_form;
    report::CriteriaPanel::LookupRunner m_runner;
    QList<QGroupBox*> m_frames;
    report::CriteriaPanel* m_items;
    report::CriteriaPanel* m_customers = nullptr;
    QRadioButton* Option2[2];
    QLabel* Label1_7;
    QLabel* Label1_5;
    QLineEdit* txtfrom[4] = {};
    QComboBox* Combo3;
    DateMaskEdit* meperiod;
    QPushButton* btncal;
    QComboBox* Combo1_2;
    QLineEdit* txtSalesman = nullptr;
    QPushButton* btnbrowseCust6 = nullptr;
    QLineEdit* Text2;
    QCheckBox* Check4 = nullptr;
    QCheckBox* Check3 = nullptr;
    QCheckBox* m_detailBox;
};

}  // namespace openorders
