#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class clsServer;

// The searches of the customer and ship-to search popups: the rows whose searched column
// begins, in any letter case, with the typed text. Each query reads in the column's order from
// the typed text on, a few rows at a time, and stops at the first row that no longer begins
// with it, so a short text on a large table reads only what it lists.
namespace custsearch {

enum class Kind { Customer, ShipTo };
// 0 name, 1 telephone, 2 contact, 3 zip; 4 invoice number (customer search) or customer number
// (ship-to search).
inline constexpr int kOptions = 5;

struct Result {
    // Grid rows: customer number, name, "Bill To" or "Ship To", telephone, address 1, zip,
    // city, state, contact, address 2 (and the ship-to key in the ship-to search).
    QList<QStringList> rows;
    bool invoiceNotFound = false;
};

// typed is the trimmed search text; it is bound, never part of a statement.
Result search(clsServer& server, Kind kind, int option, const QString& typed);

}  // namespace custsearch
