#pragma once

#include "common/report/ReportReader.h"
#include "reports/invregister/RegisterSelection.h"

// The invoice register by date: per invoice date the day's quantity, amount, freight and total
// by house/factor status (factor, house, other and the day's total), then the register totals
// and, on request, the item summary. The scope keeps house or factor invoices only; by original
// status the invoices listed in soinvcb count as factor on a date with house invoices.
namespace invregister {

enum class Scope { All, House, Factor };

class RegisterByDate {
public:
    RegisterByDate(Selection selection, Kind kind, Scope scope, bool detail);
    // The sales-order invoices by their original house/factor status: all of them, no item
    // summary.
    static RegisterByDate originalStatus(Selection selection);

    static const QString& format();
    static const QString& headings();
    // The selection line of the page header.
    QString selectionLine() const;

    struct Query {
        QString sql;
        QVariantList params;
    };
    // The daily sums by invoice date, of all invoices and of the factor and house classes, in
    // the pieces the register reads them by; and the same in one statement. On a company file
    // the invoices come from the register's index by date, which holds every column the sums
    // need, with statistics or without.
    report::ReportReader::Pieces dailyPieces(Connection::Engine engine) const;
    Query dailyQuery(Connection::Engine engine) const;
    // The quantities of every invoice line by line date and status class, over a period. On a
    // company file each line's invoice status comes from the index that holds it beside the
    // number.
    static Query quantityQuery(QDate from, QDate to, Connection::Engine engine);
    // The lines and the invoices listed in soinvcb, by date, over a period.
    static Query movedQuantityQuery(QDate from, QDate to);
    static Query movedAmountQuery(QDate from, QDate to);

    // The item summary's choice: the kind and the scope.
    QString summaryConditions() const;

    // The first page that holds only the item summary, 0 without a summary.
    int write(page::PageWriter& w, report::ReportReader& reader) const;

private:
    Selection m_selection;
    Kind m_kind;
    Scope m_scope;
    bool m_detail;
    bool m_original = false;
};

}  // namespace invregister
