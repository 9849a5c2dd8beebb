#pragma once

// What the payment benchmarks share: open invoices to pay, through the C API, and the payment
// form's record sets.

#include <QDate>
#include <QTime>
#include <string>

#include "RawSqlite.h"
#include "base/Money.h"
#include "base/Recordset.h"
#include "server/CashPosting.h"

namespace bench {

inline std::string invoiceNo(char prefix, int i) {
    return std::string(1, prefix) + std::to_string(i);
}

// Invoices "<prefix>0" to "<prefix><count - 1>" of table (soinv or poinv), each open for so
// much in amount, total and balance, and in cm too when withCm.
inline void openInvoices(RawSqlite& raw, const char* table, const char* party, char prefix,
                         int count, double open, bool withCm = false) {
    raw.exec("BEGIN");
    sqlite3_stmt* inv = raw.prepare(
        std::string("INSERT INTO ") + table + " (invno, type, custno, invdate, amount, total, " +
        "balance" + (withCm ? ", cm" : "") + ", payflag) VALUES (?, 'INV', '" + party +
        "', '2025-06-01', ?, ?, ?" + (withCm ? ", ?" : "") + ", 0)");
    const int last = withCm ? 5 : 4;
    for (int i = 0; i < count; ++i) {
        bindText(inv, 1, invoiceNo(prefix, i));
        for (int v = 2; v <= last; ++v)
            sqlite3_bind_double(inv, v, open);
        raw.run(inv);
    }
    raw.exec("COMMIT");
}

// An applied line's effect on its invoice: read the balance (read: "SELECT balance … WHERE
// invno = ?"), write it less applied with payflag 3 once nothing is open (write: "UPDATE … SET
// balance = ?, payflag = ? WHERE invno = ?").
inline void settleInvoice(RawSqlite& raw, sqlite3_stmt* read, sqlite3_stmt* write,
                          const std::string& invno, double applied) {
    bindText(read, 1, invno);
    raw.row(read);
    const double open = sqlite3_column_double(read, 0) - applied;
    sqlite3_reset(read);
    sqlite3_bind_double(write, 1, open);
    sqlite3_bind_int(write, 2, open == 0 ? 3 : 0);
    bindText(write, 3, invno);
    raw.run(write);
}

// A check payment of 10.00 on 2025-06-10; bank only where the layout has one.
inline Recordset paymentHeader(CashPosting::HeaderLayout layout, const QString& party,
                               const QString& name, const QString& cardno,
                               const QString& bank = {}) {
    Recordset h = CashPosting::paymentHeaderRecord(layout);
    h.addNew();
    h.setValue(u"custno", party);
    h.setValue(u"custname", name);
    if (!bank.isEmpty())
        h.setValue(u"bankid", bank);
    h.setValue(u"PayType", QStringLiteral("CHECK"));
    h.setValue(u"cardno", cardno);
    h.setValue(u"paymentdate", QDate(2025, 6, 10));
    h.setValue(u"amount", QVariant::fromValue(Money::fromCents(1000)));
    h.setValue(u"Type", QStringLiteral("PAY"));
    h.setValue(u"inputdate", QDate(2025, 6, 10));
    h.setValue(u"inputtime", QTime(9, 0));
    h.setValue(u"userid", QStringLiteral("BENCH"));
    h.update();
    return h;
}

// Lines of 1.00 each, payment p paying invoices "A<(p * lines + l) % invoices>" in turn.
inline Recordset paymentLines(int payment, int lines, int invoices, const QString& party,
                              const QString& cardno) {
    Recordset r = CashPosting::paymentLineRecord(CashPosting::LineLayout::Payment);
    for (int l = 0; l < lines; ++l) {
        r.addNew();
        r.setValue(u"transnumseq", QString::number(l + 1));
        r.setValue(u"PayType", QStringLiteral("CHECK"));
        r.setValue(u"cardno", cardno);
        r.setValue(u"invno",
                   QString::fromStdString(invoiceNo('A', (payment * lines + l) % invoices)));
        r.setValue(u"balance", QVariant::fromValue(Money::fromCents(100)));
        r.setValue(u"amount", QVariant::fromValue(Money::fromCents(100)));
        r.setValue(u"dc", QVariant::fromValue(Money()));
        r.setValue(u"DcPercent", 0.0);
        r.setValue(u"custno", party);
        r.setValue(u"invdate", QDate(2025, 6, 1));
        r.setValue(u"duedate", QDate(2025, 7, 1));
        r.setValue(u"dcdate", QDate(2025, 6, 11));
        r.setValue(u"Terms", QStringLiteral("NET30"));
        r.setValue(u"Type", QStringLiteral("PAY"));
        r.update();
    }
    return r;
}

// One payment form's record sets, made for one posting: the header, its applied lines and, for
// a vendor check, its G/L lines.
struct PaymentForm {
    Recordset header, lines, accounts;
};

// Payment p of the customer C1 by check 1001, of so many lines on the invoices as paymentLines
// gives them.
inline PaymentForm customerPayment(int payment, int lines, int invoices) {
    return {paymentHeader(CashPosting::HeaderLayout::Payment, QStringLiteral("C1"),
                          QStringLiteral("Bench customer"), QStringLiteral("1001")),
            paymentLines(payment, lines, invoices, QStringLiteral("C1"), QStringLiteral("1001")),
            {}};
}

}  // namespace bench
