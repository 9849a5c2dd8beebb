/*
 * Holds the choices of the aging form and which controls are enabled, without touching widgets.
 * The setters apply the rules by which one choice forces or locks others, often by calling each
 * other, so the order of calls affects the resulting state. dispatch turns the state into a
 * builder, and run calls that builder on the set for today or for the aging date.
 */
#include "reports/araged/AgingFormState.h"

AgingFormState::AgingFormState(bool sixColumns) : m_six(sixColumns) {}

QString AgingFormState::caption() const {
    return m_six ? QStringLiteral(" AR Aged Invoice Report ( 1-15 Days format - By Due Date )")
                 : QStringLiteral(" AR Aged Invoice Report (By Due Date)");
}

void AgingFormState::setSummary(bool on) {
    m_summary = on;
    if (on) {
        // While postdated is on, its locks on export and orientation stay in place, so switching
        // to summary does not lift them.
        if (!m_postdated) {
            m_exportEnabled = true;
            m_orientationEnabled = true;
        }
        return;
    }
    // Values are reset before their controls are locked; otherwise landscape or export could stay
    // chosen with no way to change it.
    setPortrait(true);
    m_orientationEnabled = false;
    setExport(false);
    m_exportEnabled = false;
}

void AgingFormState::setExport(bool on) {
    m_export = on;
    m_previewEnabled = !on;
}

void AgingFormState::setPostdated(bool on) {
    m_postdated = on;
    if (on) {
        setPortrait(true);
        m_orientationEnabled = false;
        setExport(false);
        m_exportEnabled = false;
        // Basis 0 also frees the criteria, group and period, undoing the locks of an as-of basis.
        setBasis(0);
        m_agingDateEnabled = false;
    } else {
        m_exportEnabled = true;
        m_orientationEnabled = true;
        m_agingDateEnabled = true;
    }
}

void AgingFormState::setPrepayments(bool on) {
    m_prepayments = on;
}

void AgingFormState::setPortrait(bool on) {
    m_portrait = on;
    if (on) {
        m_periodEnabled = true;
    } else {
        // Landscape goes only with period 0, so an earlier period choice is dropped, not
        // remembered.
        setPeriod(0);
        m_periodEnabled = false;
    }
}

void AgingFormState::setBasis(int index) {
    m_basis = index;
    // An index of -1, a combo box without a selection, is treated like the first entry.
    if (index < 1) {
        m_criteriaEnabled = true;
        m_groupEnabled = true;
        m_periodEnabled = true;
        return;
    }
    m_criteriaEnabled = false;
    m_groupEnabled = false;
    setChoice(aging::CustomerChoice::All);
    setGroup(0);
    m_periodEnabled = false;
    setPeriod(0);
}

void AgingFormState::setSort(int index) {
    m_sort = index;
    if (index <= 0) {
        m_groupEnabled = true;
    } else {
        m_groupEnabled = false;
        setGroup(0);
    }
}

// Export wins over the printed forms but needs a summary and the print button. With export and
// summary on and basis 1, a print gives ExportAgingAsOf and a preview gives None. The summary
// builders are for landscape; a portrait summary goes to PrintAging or PrintAgingAsOf.
AgingFormState::Builder AgingFormState::dispatch(bool preview) {
    const bool asOf = m_basis >= 1;
    if (m_export) {
        if (preview || !m_summary)
            return Builder::None;
        return asOf ? Builder::ExportAgingAsOf : Builder::ExportAging;
    }
    if (m_summary && !m_portrait)
        return asOf ? Builder::PrintAgingSummaryAsOf : Builder::PrintAgingSummary;
    if (!m_summary && !preview)
        m_orientationEnabled = false;
    return asOf ? Builder::PrintAgingAsOf : Builder::PrintAging;
}

// asOf may be null, in which case an as-of choice calls nothing. The result names the builder
// chosen, not whether it ran or succeeded.
AgingFormState::Builder AgingFormState::run(bool preview, AgingBuilders& today,
                                            AgingBuilders* asOf) {
    const Builder b = dispatch(preview);
    switch (b) {
        case Builder::None:
            break;
        case Builder::PrintAging:
            today.printAging(preview);
            break;
        case Builder::PrintAgingSummary:
            today.printAgingSummary(preview);
            break;
        case Builder::ExportAging:
            today.exportAging();
            break;
        case Builder::PrintAgingAsOf:
            if (asOf)
                asOf->printAging(preview);
            break;
        case Builder::PrintAgingSummaryAsOf:
            if (asOf)
                asOf->printAgingSummary(preview);
            break;
        case Builder::ExportAgingAsOf:
            if (asOf)
                asOf->exportAging();
            break;
    }
    return b;
}
