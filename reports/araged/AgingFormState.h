#pragma once

#include <QString>
#include <QStringList>

#include "reports/aging/AgingSelection.h"

// The builders one aging form runs: the detail (or the portrait summary), the landscape
// summary and the export. One set ages as of today; the set that ages as of the form's aging
// date is handed in by the program that has it.
class AgingBuilders {
public:
    virtual ~AgingBuilders() = default;
    virtual void printAging(bool preview) = 0;
    virtual void printAgingSummary(bool preview) = 0;
    virtual void exportAging() = 0;
};

// The choices of the aging form without its widgets: which controls are set and enabled, how
// a change of one changes the others, and which builder Print and Print Preview run.
class AgingFormState {
public:
    enum class Builder {
        None,
        PrintAging,
        PrintAgingSummary,
        ExportAging,
        PrintAgingAsOf,
        PrintAgingSummaryAsOf,
        ExportAgingAsOf
    };

    // The values the form starts with; sixColumns: the 1-15 days program.
    explicit AgingFormState(bool sixColumns = false);

    bool sixColumns() const { return m_six; }
    QString caption() const;
    QStringList groupCaptions() const { return aging::groupCaptions(m_six); }

    // The handlers of the form's controls, each with what it sets on the others.
    void setSummary(bool on);      // CkSum
    void setExport(bool on);       // CkExp
    void setPostdated(bool on);    // ChkPDC
    void setPrepayments(bool on);  // chkPre
    void setPortrait(bool on);     // OptOrient
    void setBasis(int index);      // Combo3: 0 "None" (today), 1 "=" (the aging date)
    void setSort(int index);       // Combo5
    void setGroup(int index) { m_group = index; }
    void setPeriod(int index) { m_period = index; }
    void setChoice(aging::CustomerChoice choice) { m_choice = choice; }

    // The builder Print (preview false) or Print Preview runs now. Print of the detail also
    // locks the orientation frame, as the form does before it runs.
    Builder dispatch(bool preview);
    // dispatch(), then the builder on today's set or on the aging date's (none runs without
    // one).
    Builder run(bool preview, AgingBuilders& today, AgingBuilders* asOf);

    bool summary() const { return m_summary; }
    bool exportFile() const { return m_export; }
    bool postdated() const { return m_postdated; }
    bool prepayments() const { return m_prepayments; }
    bool portrait() const { return m_portrait; }
    int basis() const { return m_basis; }
    int sort() const { return m_sort; }
    int group() const { return m_group; }
    int period() const { return m_period; }
    aging::CustomerChoice choice() const { return m_choice; }

    bool criteriaEnabled() const { return m_criteriaEnabled; }        // Frame1
    bool groupEnabled() const { return m_groupEnabled; }              // Frame2
    bool periodEnabled() const { return m_periodEnabled; }            // Frame4(2)
    bool orientationEnabled() const { return m_orientationEnabled; }  // Frame8
    bool exportEnabled() const { return m_exportEnabled; }            // CkExp
    bool previewEnabled() const { return m_previewEnabled; }          // btnpreview
    bool agingDateEnabled() const { return m_agingDateEnabled; }      // Frame4(1)

private:
    bool m_six;
    bool m_summary = false;
    bool m_export = false;
    bool m_postdated = false;
    bool m_prepayments = true;
    bool m_portrait = true;
    int m_basis = 0;
    int m_sort = 0;
    int m_group = 0;
    int m_period = 0;
    aging::CustomerChoice m_choice = aging::CustomerChoice::All;
    bool m_criteriaEnabled = true;
    bool m_groupEnabled = true;
    bool m_periodEnabled = true;
    bool m_orientationEnabled = false;
    bool m_exportEnabled = false;
    bool m_previewEnabled = true;
    bool m_agingDateEnabled = true;
};
