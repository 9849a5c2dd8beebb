#pragma once

#include <QDate>
#include <QString>
#include <QVariantList>

#include "base/Money.h"
#include "common/report/PagedReport.h"

namespace page {
class PageWriter;
}
namespace report {
class ReportReader;
}

// What an invoice register selects: the invoices (type "INV") of a date range, a number range or
// both, of one kind; and the page frame every register shares.
namespace invregister {

// All invoices, sales-order invoices only (arinvflag 0) or receivables invoices only
// (arinvflag 1).
enum class Kind { All, SalesOrder, Receivables };

struct Selection {
    bool byDate = false;
    QDate from;
    QDate to;
    // The box texts as they stand, for the page header.
    QString fromText;
    QString toText;
    bool byNumber = false;
    QString fromNumber;
    QString toNumber;

    // Neither range on: nothing to select.
    bool isEmpty() const { return !byDate && !byNumber; }
    // The conditions on the invoice header h after " AND ", both ends included; invoice numbers
    // compare as text, as typed. Without dateSearch the date is written so that SQLite checks it
    // on each entry it reads and does not search by it (a term "+column" takes no index).
    void appendWhere(QString& sql, QVariantList& params, bool dateSearch = true) const;
    // "Selected Date :" from "~" to, then " , Selected Inv No :" from "~" to.
    QString selectionLine() const;
};

// The kind's condition on the invoice header h, after " AND " (empty for all).
QString kindCondition(Kind kind);

// The status class of the header h's house/factor mark, in SQL: 'F', 'H' or 'O' (blank, Null
// or any other text), blanks around it and letter case not counted.
QString statusClass(const QString& alias = QStringLiteral("h"));

// A rule across the page at the current position, in the pen width set.
void rule(page::PageWriter& w);

// Quantities and money as the registers print them.
QString moneyText(Money value);
QString quantityText(double value);       // the mask's rounding
QString wholeQuantityText(double value);  // a whole number rounded half to even

// The register's page set-up: the fixed report font, top margin 1700 and margins 480; the list
// layouts print on landscape pages, for their code columns beside the figures.
report::PageSetup pageSetup(const QString& device, bool landscape = false);
// The header of every page: the title, the selection line (with " , Original House/Factor
// Status" for that register), the date line and the builder's column headings between heavy
// rules.
report::PageHeader pageHeader(const QString& title, const QString& selectionLine,
                              const QString& userId, const QString& format,
                              const QString& headings);

}  // namespace invregister
