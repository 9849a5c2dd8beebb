#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "base/Connection.h"
#include "common/report/FilterTerm.h"
#include "reports/aging/AgingRules.h"

// Which customers and which of their open sales documents an aging report takes, from the
// criteria of the aging form, as statements with bound values: the customers in the order of
// the sort key, their open documents, their open prepayments and their post-dated checks.
namespace aging {

// The lists of the aging form, by position.
QStringList documentKindCaptions();  // "Invoice Only", "Deposit Only", "Invoice +  Deposit"
QStringList arTypeCaptions();        // "House AR Only", "Factor AR Only", "House AR + Factor AR"
QStringList sortCaptions();          // the 16 fields of the customer catalogue
QStringList periodCaptions();        // "ALL" ... "Over 90 Days Only"
// "NONE" ... "State,City"; the six-column program names entry 4 "Customer Type".
QStringList groupCaptions(bool customerType);

enum DocumentKind { InvoiceOnly = 0, DepositOnly = 1, InvoiceAndDeposit = 2 };
enum ArType { HouseOnly = 0, FactorOnly = 1, HouseAndFactor = 2 };
enum class CustomerChoice { All, Range, Filter };

struct AgingCriteria {
    int documentKind = InvoiceAndDeposit;
    int arType = HouseAndFactor;
    CustomerChoice choice = CustomerChoice::All;
    // The range as typed: neither trimmed nor upper-cased here.
    QString from;
    QString to;
    // The filter rows that apply (row 1 checked complete, row 2 only when complete).
    QList<report::FilterRow> rows;
    int group = 0;   // position in the group list; 0 "NONE"
    int sort = 0;    // position in the sort list
    int period = 0;  // position in the aging period list; 0 "ALL"

    bool depositOnly() const { return documentKind == DepositOnly; }
    bool grouped() const { return group > 0; }
};

struct Statement {
    QString sql;
    QVariantList params;
};

// Customers with at least one selected open document: custno alone (the lists read at start
// hold the rest), in the order of the sort key (ties by customer number). Throws FilterValueError
// for a register date filter value that is no date.
Statement customerQuery(const AgingCriteria& criteria, Connection::Engine engine);

// Every customer of the choice (range or filter), with open documents or without, custno alone
// in customerQuery's order.
Statement selectedCustomers(const AgingCriteria& criteria, Connection::Engine engine);

// Those of selectedCustomers whose number is among the texts of a JSON array bound first, in
// its order (SQLite's text).
Statement selectedCustomersAmong(const AgingCriteria& criteria, const QString& numbers);

// The customers of customerQuery, in its order, each with the sums of its selected open
// documents added up by the database (sumColumns: sum0 ... by the aging date of the basis,
// balance, total). With a cut-off only the documents due before it count, and kept says how
// many of them there are.
Statement customerSumsQuery(const AgingCriteria& criteria, Connection::Engine engine,
                            const AgingRules& rules, AgingBasis basis,
                            std::optional<QDate> dueBefore);

// On a company file, the selected open documents of every customer straight down the open
// documents' index, which the statement names (SQLite's text): custno, type, invdate, duedate,
// total and balance, by customer number (as the engine compares numbers) and document number.
// Aged by the due date alone, type and invdate come as Null: nothing of the pass reads them.
Statement openDocumentSumRows(const AgingCriteria& criteria,
                              AgingBasis basis = AgingBasis::InvoiceDueDate);

// The selected open documents of the selected customers, each with its customer's number
// (owner), in document number order; with a cut-off only those due before it, with datedBy only
// those dated on or before it. Columns: owner, invno, invoice (1 for an invoice, else 0), invdate,
// duedate, total, balance and terms. The rows come from the open documents' index alone, so the
// memos are read apart.
Statement documentQuery(const AgingCriteria& criteria, Connection::Engine engine,
                        std::optional<QDate> dueBefore,
                        std::optional<QDate> datedBy = std::nullopt);
// On a company file, the selected open documents of every customer straight down the open
// documents' index (SQLite's text), whatever their dates: the columns of documentQuery, owner
// being the document's own customer number, by it (as the engine compares numbers) and number.
Statement openDocumentRows(const AgingCriteria& criteria);
// Of the same documents those with a memo: owner, invno and memo, by the customer's number as the
// engine compares it and the document's.
Statement documentMemoQuery(const AgingCriteria& criteria, Connection::Engine engine,
                            std::optional<QDate> dueBefore,
                            std::optional<QDate> datedBy = std::nullopt);

// As of a past date: the customers with a selected document dated on or before it that is
// open today or has a line booked after it, each once, in the order of the sort key.
Statement asOfCustomerQuery(const AgingCriteria& criteria, Connection::Engine engine, QDate asOf);
// The documents of the selected customers as of the date, each once, by owner and number: those
// dated on or before it that are open today, and those paid off since (found by their lines
// booked after it: payment lines by their payment date, refund lines by their own date); owner,
// invno, duedate, invdate, age (the due date, or the document date without one), and in
// ten-thousandths bal (today's balance less the later lines; Null for a document paid off since
// of an owner spelled otherwise than its customer, which is left out) and tot (the total; Null
// without one); cb (1 for a document of the charge-back list when chargebacks, whose dates the
// caller settles) and memo (a paid-off document's; Null for an open one, whose memo
// documentMemoQuery gives).
Statement asOfDocumentQuery(const AgingCriteria& criteria, Connection::Engine engine, QDate asOf,
                            bool chargebacks);

// As of the date, the sums alone: the customers of asOfCustomerQuery in its order, each with
// sum0 ... (by due date, the document date without one, against the rules' columns), balance
// and total in ten-thousandths of the documents it rebuilds: today's balance less the lines
// booked after the date. With chargebacks the documents of the charge-back list are left out
// of the sums; asOfChargebackDocumentQuery gives them (owner, invno, duedate, invdate, bal,
// tot: ten-thousandths, Null for a document left out).
Statement asOfSumsQuery(const AgingCriteria& criteria, Connection::Engine engine,
                        const AgingRules& rules, bool chargebacks);
Statement asOfChargebackDocumentQuery(const AgingCriteria& criteria, Connection::Engine engine,
                                      QDate asOf);

// On a company file, the rows of the as-of sums read in one pass each (SQLite's text): the
// receivables lines booked after the date (invno, type, amount, freight: the payment lines by
// their payment date, the refund lines by their own date); the selected documents dated on or
// before it that are open today, from their own index alone; and the selected documents dated
// on or before it settled since, found by their later lines. Both document statements give
// custno, invno, invdate, duedate, total and balance, with no regard to the customers; with
// memos the settled ones also their memo.
Statement asOfLaterLineRows(QDate asOf);
Statement asOfOpenDocumentRows(const AgingCriteria& criteria, QDate asOf);
Statement asOfSettledDocumentRows(const AgingCriteria& criteria, QDate asOf, bool memos = false);

// The selected customers' prepayments with an unapplied amount, and their post-dated checks,
// each with owner, in payment date order.
Statement prepaymentQuery(const AgingCriteria& criteria, Connection::Engine engine);
Statement postdatedCheckQuery(const AgingCriteria& criteria, Connection::Engine engine);

}  // namespace aging
