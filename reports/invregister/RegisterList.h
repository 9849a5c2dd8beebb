#pragma once

#include "base/Connection.h"
#include "common/report/ReportReader.h"
#include "reports/invregister/ItemSummary.h"
#include "reports/invregister/RegisterSelection.h"

// The invoice register as a list: one row per selected invoice in number order with its
// quantity, the register totals and, on request, the item summary. The kind decides which
// invoices and the width of some columns; "Po# and Ship To Name" puts the ship-to name and the
// purchase order number in place of the customer.
namespace invregister {

class RegisterList {
public:
    RegisterList(Selection selection, Kind kind, bool shipTo, bool detail);

    const QString& format() const { return m_format; }
    static const QString& headings(bool shipTo);
    const QString& headings() const { return headings(m_shipTo); }
    // The column format by kind and "Po# and Ship To Name".
    static QString format(Kind kind, bool shipTo);

    // The invoices with their customer and quantity, from one statement, for the engine.
    struct Query {
        QString sql;
        QVariantList params;
    };
    Query listQuery(Connection::Engine engine = Connection::Engine::Sqlite) const;
    // The same statement read in pieces by the number, as the register lays them out.
    report::ReportReader::Pieces listPieces(
        Connection::Engine engine = Connection::Engine::Sqlite) const;

    // The first page that holds only the item summary, 0 without a summary.
    int write(page::PageWriter& w, report::ReportReader& reader) const;

private:
    Selection m_selection;
    Kind m_kind;
    bool m_shipTo;
    bool m_detail;
    QString m_format;
};

}  // namespace invregister
