#pragma once

#include <QString>

#include "common/report/CriteriaPanel.h"

class QWidget;

namespace report {

// The criteria panel of the aging and cash forms: named, its caption in dark blue, and as tall
// as its filter rows need whichever choice shows, so that the window never has to grow.
CriteriaPanel* agingCriteriaPanel(CriteriaDescriptor descriptor, const QString& name,
                                  QWidget* parent);

// That panel over the customers: each row's second value as its condition wants, and row 2's
// condition and value hidden until a field is chosen there.
CriteriaPanel* agingCustomerPanel(const QString& caption, const QString& name, QWidget* parent);

}  // namespace report
