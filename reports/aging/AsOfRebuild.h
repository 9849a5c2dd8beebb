#pragma once

#include <QDate>

#include "reports/aging/AgingModel.h"

namespace report {
class ReportReader;
}

// The aging of the receivables as they stood at the end of a past day: the documents dated on
// or before it, each with today's balance taken back by the lines booked after it, and those
// paid off since rebuilt from those lines; aged by due date against the day and 30, 60 and 90
// days before it, in five columns.
namespace aging {

struct AsOfRequest {
    AgingCriteria criteria;  // its group is not read: the rebuilt run is never grouped
    QDate asOf;
    // The charge-back list: a document listed with a charge-back date after the day is left
    // out with its later lines; one listed on or before it ages from that date.
    bool chargebacks = false;
};

// The change a later line makes when it is taken back: "NSF" takes amount and freight off,
// "RFN" only its amount, any other type adds amount and freight.
Money laterLineCorrection(const QString& type, Money amount, Money freight);

// Runs the run's queries in the reader; a failing one throws and ends the run.
AgingModel buildAsOf(report::ReportReader& reader, const AsOfRequest& request);

}  // namespace aging
