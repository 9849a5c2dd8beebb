#pragma once

#include <QDate>

#include "reports/aging/AgingModel.h"

namespace report {
class ReportReader;
}

// The aging of the receivables or the payables as they stood at the end of a past day: the
// documents dated on or before it, each with today's balance taken back by the lines booked
// after it, and those paid off since rebuilt from those lines with their own total and dates;
// aged by due date (the document date without one) against the day and 30, 60 and 90 days
// before it, in five columns.
namespace aging {

enum class Ledger { Receivables, Payables };

struct AsOfRequest {
    // Receivables only; buildAsOf does not read its group: that run is never grouped.
    AgingCriteria criteria;
    QDate asOf;
    // Receivables: the charge-back list: a document listed with a charge-back date after the
    // day is left out with its later lines; one listed on or before it ages from that date.
    bool chargebacks = false;
    Ledger ledger = Ledger::Receivables;
    // The document lines are printed. The summaries and the export need only the sums: on a
    // company file one pass over the later lines and the documents they need adds them up, and
    // the parties come without documents. On the server the receivables' are added up there,
    // one grouped row a customer, reading no document but those of the charge-back list; the
    // payables run reads its documents either way.
    bool documentLines = true;
};

// The change a later receivables line makes when it is taken back: "NSF" takes amount and
// freight off, "RFN" only its amount, any other type adds amount and freight.
Money laterLineCorrection(const QString& type, Money amount, Money freight);
// The change a later payables line makes: a voided line (payflag 2) of a payment made by the
// day takes amount and freight off, one of a later payment changes nothing; any other line
// adds them back.
Money payablesLineCorrection(int payflag, QDate lineDate, QDate asOf, Money amount, Money freight);

// The payables statements: the open documents dated by the day, and the lines after it (the
// payment lines by payment date, the voided lines by the date the void was entered, from the
// void list and from the void archives), with their document's columns; by vendor and number.
Statement payablesDocumentQuery(QDate asOf);
Statement payablesLaterLineQuery(QDate asOf);

// Runs the run's queries in the reader; a failing one throws and ends the run. Payables cover
// every vendor with a document of the day, in vendor number order.
AgingModel buildAsOf(report::ReportReader& reader, const AsOfRequest& request);

// The grouped receivables detail as of the day: the run's customers group by group, each with
// its documents open today at today's balances (none taken back, also those dated after the
// day), aged against the day by due date (the document date without one).
AgingModel buildAsOfByGroup(report::ReportReader& reader, const AgingLists& lists,
                            const AsOfRequest& request);

}  // namespace aging
