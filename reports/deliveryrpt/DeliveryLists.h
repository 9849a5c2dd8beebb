#pragma once

#include <QDate>

#include "common/report/CodeNames.h"

class Connection;
namespace grid {
class SheetModel;
}
namespace report {
class ReportReader;
}

// The two lists of the delivery report, written into a sheet: row 0 the column captions,
// column 0 the running numbers, one row per invoice of the period from row 1 on.
namespace deliveryrpt {

// The code tables the lists name codes from, read once when the program starts.
struct CodeTables {
    report::CodeNames employee;
    report::CodeNames terms;
    report::CodeNames shipvia;

    static CodeTables load(Connection& connection);
};

// The sales invoices (type INV) shipped by DELIVERY in the period, both ends included, by
// invoice number; grouped by the customer's route (customers without one first, a bold heading
// row at each change of route, routes differing in letter case apart) when byRoute.
void buildDeliveryList(report::ReportReader& reader, const CodeTables& codes, QDate from, QDate to,
                       bool byRoute, grid::SheetModel& sheet);

// The sales invoices of the period shipped by a ship-via code beginning with UPS, with the
// COD mark of their terms.
void buildUpsList(report::ReportReader& reader, const CodeTables& codes, QDate from, QDate to,
                  grid::SheetModel& sheet);

// "$" and the amount as ###,##0.00; a Null amount is $0.00.
QString dollars(const QVariant& amount);
// "X" when the terms' name (blanks trimmed) begins with COD in capitals, "O" for other terms,
// empty for a code the terms table does not have.
QString codMark(const report::CodeNames& terms, const QString& code);

}  // namespace deliveryrpt
