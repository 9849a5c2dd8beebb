#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "reports/aging/AgingModel.h"
#include "reports/araged/AgingFormState.h"

class DirectTable;
class DateMaskEdit;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
namespace aging {
struct AgingVariant;
struct HeaderInput;
}  // namespace aging
namespace report {
class CriteriaPanel;
struct PageHeader;
struct ReportOptions;
}  // namespace report

// The receivables aging report's form: the AR type, the customer criteria, the aging period,
// group, sort, title and orientation, the section and output boxes, and Print and Print
// Preview, which run the builder the choices name. It holds the builders as of today; those
// as of the aging date come from outside.
class ar_rptarage : public QDialog, public AgingBuilders {
    Q_OBJECT

public:
    explicit ar_rptarage(bool sixColumns = false, QWidget* parent = nullptr);
    ~ar_rptarage() override;

    // The form's part of the start-up: centred, the printer list, the customer and memo lists
    // read, today in the aging date box.
    void Form_Load(DirectTable* database);
    // The builders as of the aging date: the form's own unless others are handed in.
    void setAsOfBuilders(AgingBuilders* builders) { m_asOf = builders; }

    const AgingFormState& state() const { return m_state; }
    report::CriteriaPanel& criteria() const { return *Frame1; }
    // The criteria the builders read now (the filter rows as they stand, unchecked).
    aging::AgingCriteria currentCriteria() const;

    // The builders as of today.
    void printAging(bool preview) override;
    void printAgingSummary(bool preview) override;
    void exportAging() override;

    // The builders as of the aging date: the receivables rebuilt as they stood on it.
    void printAgingAsOf(bool preview);
    void printAgingSummaryAsOf(bool preview);
    void exportAgingAsOf();

public slots:
    void btnprint_Click();
    void btnpreview_Click();
    // The calendar for the aging date box.
    void btncal_Click();

private:
    void buildLayout();
    void connectHandlers();
    // The widgets as the state now has them, without running their handlers again.
    void applyState();
    void runDispatch(bool preview);
    // The criteria with the filter rows checked; nullopt when row 1 was refused.
    std::optional<aging::AgingCriteria> checkedCriteria();
    aging::AgingRequest requestFor(const aging::AgingCriteria& criteria, bool landscape) const;
    void printPages(bool preview, bool landscape);
    // The page header's input from the boxes as they stand.
    aging::HeaderInput headerInput(const aging::AgingCriteria& criteria) const;
    // The pages of the model the build reads: the detail, or the summary in landscape.
    void runPages(bool preview, bool landscape, const report::ReportOptions& options,
                  const aging::AgingVariant& variant, const report::PageHeader& header,
                  const std::function<aging::AgingModel(report::ReportReader&)>& build);
    // The aging date of the box; nullopt, after the warning, when it holds no date.
    std::optional<QDate> checkedAgingDate();
    void printAsOfPages(bool preview, bool landscape);
    // Writes the lines to the file the save dialog names; nothing when it is cancelled.
    void saveExport(const std::function<QStringList()>& read);

    bool m_six;
    AgingFormState m_state;
    std::unique_ptr<AgingBuilders> m_ownAsOf;
    AgingBuilders* m_asOf = nullptr;
    DirectTable* m_db = nullptr;
    aging::AgingLists m_lists;
    QString m_lastExport;

public:
    QComboBox* cmb_printers;
    QGroupBox* Frame7;
    QRadioButton* OptHF[3];
    report::CriteriaPanel* Frame1;
    QGroupBox* Frame6;
    QRadioButton* Option2[3];
    QGroupBox* Frame4_2;
    QComboBox* Combo4;
    QGroupBox* Frame2;
    QComboBox* Combo1_2;
    QGroupBox* Frame9;
    QComboBox* Combo5;
    QGroupBox* Frame5;
    QLineEdit* TxtTitle;
    QGroupBox* Frame8;
    QRadioButton* OptOrient[2];
    QCheckBox* ChkPDC;
    QCheckBox* chkPre;
    QCheckBox* CkSum;
    QCheckBox* CkExp;
    QPushButton* btnprint;
    QPushButton* btnpreview;
    QGroupBox* Frame4_1;
    QComboBox* Combo3;
    DateMaskEdit* meperiod;
    QPushButton* btncal;
};
