#pragma once

#include <QString>

#include "reports/aging/AgingRules.h"

// The column sets of one aging program: five columns (araged) or six (araged15), their page
// table formats and titles, and what the customer line holds.
namespace aging {

struct AgingVariant {
    BucketSet buckets = BucketSet::Five;
    // The customer line: its format and titles; with the memo as comment or without it.
    QString customerFormat;
    QString customerTitles;
    bool memoColumn = true;
    // Document lines of the detail, by invoices (with the memo cell when memoColumn) or
    // deposits; the deposit titles differ under "Summary Only".
    QString invoiceFormat;
    QString invoiceTitles;
    QString depositFormat;
    QString depositTitles;
    QString depositSummaryTitles;
    // Summary rows of the detail; [0] invoices, [1] deposits.
    QString totalFormat[2];         // Total Summary of a run without groups
    QString groupFormat[2];         // group summaries
    QString groupedTotalFormat[2];  // Total Summary of a grouped run
    // The landscape summary; [0] with the terms column, [1] without it (deposits).
    QString landscapeFormat[2];
    QString landscapeTitles[2];
    QString landscapeSummaryFormat[2];
    // The reports rebuilt as of the aging date: the memo last on a document line, a "Balance :"
    // row per customer, totals without a last total cell, a thin rule above the summary totals.
    bool asOf = false;

    static const AgingVariant& fiveColumns();
    static const AgingVariant& asOfDate();
    static const AgingVariant& sixColumns();
};

}  // namespace aging
