#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

#include "base/Money.h"

class QLabel;
class Recordset;
namespace grid {
class SpreadGrid;
}

// The transaction history of one customer or vendor, as the customer master, the vendor
// master and the customer status inquiry show it on their history tab: by transaction number
// (each document followed by what was paid or applied against it) or by transaction date (a
// ledger with debit, credit and running balance), with the aging of the open items below. The
// three forms differ only in the rows of their HistoryHost.
namespace accounts {

enum class Host { Customer, Vendor, Inquiry };

// The open balance of one fill in its buckets; over 90 days is what the four others leave.
struct Aging {
    Money total, current, days1to30, days31to60, days61to90;

    Money over90() const { return total - current - days1to30 - days31to60 - days61to90; }
    // balance into the bucket of agingDate (nothing older than 90 days but the total).
    void add(QDate agingDate, Money balance, QDate today);
    // The six figures in the order of the labels: total, current, 1-30, 31-60, 61-90, over 90.
    QList<Money> labels() const;
};

// What one form's history does differently.
struct HistoryHost {
    Host host;
    QString byNumberSql, byDateSql;  // every "?" takes the number
    bool busyPointer = false;
    // Document types whose key gets "|AR" when the flag is 1.
    QStringList receivablesKeyTypes;
    // Types shown by number as lines under their document.
    QStringList applicationTypes;
    // Column 8 by type, with {ref}, {memo} and {trans} for the row's values.
    QHash<QString, QString> byNumberText, byDateText;
    // The pick ticket column of an invoice with a ship-to (the vendor's stays empty).
    bool pickTicketColumn = true;
    // A prepayment row shows its purchase order.
    bool prepaymentOrder = false;
    // By date: where a row's amount goes (6 or 7, 0 none), whether it is shown negated, and
    // what it does to the running balance (+1, -1, 0 unchanged and the cell empty).
    struct Amount {
        int column = 0;
        bool negated = false;
        int running = 0;
    };
    QHash<QString, Amount> byDateAmounts;
};

const HistoryHost& historyHost(Host host);

// The aging date of a row that counts in the aging: the due date for invoices, else the date.
QDate agingDate(const QString& type, QDate date, QDate dueDate);

// The headings, widths and alignments of the grids as each form shows them.
void setUpByNumberGrid(grid::SpreadGrid& grid, Host host);
void setUpByDateGrid(grid::SpreadGrid& grid, Host host);

// Fill the grid from the rows of the host's query (columns in the query's order) and return
// the aging of the rows.
Aging fillByNumber(grid::SpreadGrid& grid, Recordset& rows, const HistoryHost& host, QDate today);
Aging fillByDate(grid::SpreadGrid& grid, Recordset& rows, const HistoryHost& host, QDate today);

// The six aging labels, "######.00".
void writeAgingLabels(QLabel* const labels[6], const Aging& aging);

// showHistoryByNo and showHistoryByDate of the forms: the history of the number read in one
// statement into the grid and the six labels; an empty number changes nothing.
void showHistoryByNo(Host host, const QString& number, grid::SpreadGrid& grid,
                     QLabel* const labels[6]);
void showHistoryByDate(Host host, const QString& number, grid::SpreadGrid& grid,
                       QLabel* const labels[6]);

}  // namespace accounts
