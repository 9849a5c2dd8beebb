#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

#include "base/Recordset.h"

class DirectTable;
struct CompanyHeader;
struct LayoutContext;
struct PrintWindow;

namespace rawprint {
class Sink;
}

// The plain-text invoice of the style REGLINE1BARGENERIC for text printers, and what it shares
// with the invoice text export.
namespace textinv {

// The sales invoices of the text outputs, in invno order: those with payflag below 2, or those
// whose invno lies between the From and To texts as typed.
Recordset selection(DirectTable& db, const PrintWindow& window);
// The lines of those invoices, by invoice in the same order, then by linenum and autonum: the
// columns (of soinvdetail d) that the caller names; invno among them.
Recordset selectionLines(DirectTable& db, const PrintWindow& window, const QString& columns);

// The names of employee, shipvia and terms rows by key, read once a run; empty when there is
// no such row (or its name is Null).
class Names {
public:
    Names(DirectTable& db, QString table);
    QString of(const QVariant& key);

private:
    DirectTable& m_db;
    QString m_table;
    QHash<QString, QString> m_names;
};

// What one invoice's text reads besides its rows.
struct InvoiceText {
    const CompanyHeader& company;
    const Recordset& invoice;
    const std::optional<Recordset>& customer;
    QString salesRep;
    QString carrier;
    QString terms;
    QString message;  // the return-policy message, resolved
};

// The lines of one invoice in the text printer's layout: pages of 65 lines (21 of head, at
// most 34 detail lines, the continuation block), the closing block of 11 lines; the lines are
// read from their cursor on while they are the invoice's. A Null where a line needs a value
// throws.
QStringList genericInvoice(const InvoiceText& in, Recordset& lines);

// One Print of REGLINE1BARGENERIC: the port text (the window's printer) must be an installed
// queue of queues or an allowed device, else nothing is written, started or marked. The
// invoices are written to a job file of their own, marked, and handed to the sink; a sink that
// fails takes the marks back. A preview writes and marks but hands nothing over.
void printGeneric(const LayoutContext& ctx, const QStringList& queues, rawprint::Sink& sink,
                  bool preview);

}  // namespace textinv
