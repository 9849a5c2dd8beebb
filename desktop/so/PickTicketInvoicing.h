#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "base/Recordset.h"

class clsServer;

// The batch invoicing of open pick tickets without its window: the tickets chosen (every open
// one, or a range of numbers) in number order, and the invoices' header, line and box record
// sets of the whole batch, each ticket's rows tied together by a provisional invoice number.
namespace pickinvoice {

struct Choice {
    bool range = false;
    QString from, to;
    QDate invoiceDate;
    std::optional<QDate> shipDate;  // "Date Specified"; else each ticket's own
};

struct Batch {
    Recordset headers, lines, boxes;
    int invoices = 0;
};

// Throws a std::exception with the database's text when a read fails.
Batch build(clsServer& server, const Choice& choice, const QString& userId);

}  // namespace pickinvoice
