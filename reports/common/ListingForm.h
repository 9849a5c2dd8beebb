#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

#include "common/report/CriteriaPanel.h"
#include "reports/common/GroupedListing.h"

class DirectTable;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace report {
class PeriodRange;
}

// The form of a grouped listing program: printer, period, the master selection, the report
// type, the group option and the title, with Print and Print Preview running the listing the
// choice names. A descriptor gives each program's texts, lists and listings.
namespace listing {

struct FormDescriptor {
    QString objectName;  // ar_rptar1
    QString caption;
    int widthTwips = 6840;
    report::CriteriaDescriptor criteria;
    QString rangeCaption;  // "Selected Cust No :" in the page header
    QString dateCaption = QStringLiteral("Selected Date :");
    QStringList reportTypes;
    QStringList groupCaptions;
    QString defaultTitle;
    // The credit memo and invoice check boxes with the titles they set.
    bool memoChecks = false;
    QString creditTitle;
    QString invoiceTitle;
    QString groupFrameCaption = QStringLiteral("4. Group Option");
    QString titleFrameCaption = QStringLiteral("5. Report Title ");
    // The report type that offers neither the filter rows nor a group (-1: none). Every change
    // of the report type returns to the first option and "NONE".
    int plainType = -1;
    // Forms with fewer choices: no "Filter By" option; F3 in a period box opens its calendar; a
    // To pick moves the focus to the title; one check box left of the buttons (caption, name).
    bool filterOption = true;
    bool calendarKey = false;
    bool toPickToTitle = false;
    QString checkCaption;
    QString checkName;
    // The listing of a report number (reportNumber()).
    std::function<const ListingDescriptor&(int)> listing;
};

class ListingForm : public QDialog {
    Q_OBJECT

public:
    explicit ListingForm(FormDescriptor descriptor, QWidget* parent = nullptr);

    // The form's part of the start-up: centred, the printer list filled, today as the period.
    void Form_Load(DirectTable* database);

    report::PeriodRange& period() const { return *m_period; }
    report::CriteriaPanel& criteria() const { return *m_criteria; }
    QComboBox* printers() const { return cmb_printers; }
    QComboBox* groupList() const { return Combo1_2; }
    QRadioButton* reportType(int index) const { return Option2.value(index); }
    QCheckBox* check(int index) const { return index ? Check2 : Check1; }
    QLineEdit* title() const { return Text2; }

    // The report the screen names: the report type, and with the check boxes 0 (neither),
    // 1 (invoices only) or 2 (credit memos only) for it: type * 3 + that.
    int reportNumber() const;
    const ListingDescriptor& listingOf(int report) const { return m_desc.listing(report); }

    // What Print and Print Preview run; the listing of the report number unless set (tests).
    using Builder = std::function<void(int report, bool preview)>;
    void setBuilder(Builder builder) { m_builder = std::move(builder); }

    // The listing of a report on the chosen printer, previewed or printed; false when it was
    // refused (period, filter rows) or failed.
    bool printListing(int report, bool preview);
    // The page header of a listing over a period: the title, the period and the criteria, the
    // user, the listing's column titles.
    report::PageHeader pageHeader(const ListingDescriptor& d, QDate from, QDate to) const;
    DirectTable* database() const { return m_db; }

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    void Check_Click(int index);
    void Option2_Click(int index);

private:
    FormDescriptor m_desc;
    DirectTable* m_db = nullptr;
    Builder m_builder;
    QComboBox* cmb_printers;
    report::PeriodRange* m_period;
    report::CriteriaPanel* m_criteria;
    QList<QRadioButton*> Option2;
    QComboBox* Combo1_2;
    QLineEdit* Text2;
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QPushButton* btnprint;
    QPushButton* btnpreview;
};

}  // namespace listing
