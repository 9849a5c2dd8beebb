#pragma once

// The inside of the sample company's build: the shared frame (clock, seed, checked postings)
// and the master data that the document sections draw on. Each section lives in a source file
// of its own (SampleMasters, SampleStock, SampleSales, SamplePurchasing, SampleCash).
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariantList>

#include "base/Money.h"
#include "base/Recordset.h"
#include "server/forms/FormRecord.h"
#include "server/schema/SampleCompany.h"

namespace sample {

// A small generator of its own, so that the same seed gives the same sample on every system.
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint32 next();
    int below(int n) { return n <= 0 ? 0 : int(next() % quint32(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }

private:
    quint64 m_state;
};

struct Customer {
    QString uid, name, terms, salesman, shipvia, city, state, zip, street;
    double taxrate = 0;
    Money creditLimit;
};

struct Vendor {
    QString uid, name, terms, street, city, state, zip;
};

// One item cell: a plain item has empty row and column texts.
struct Cell {
    QString item, row, col, name;
    double price = 0;
    double cost = 0;
    bool taxable = true;
    QString vendor;
};

// One line of a sales or purchase document.
struct Line {
    const Cell* cell = nullptr;
    double ordered = 0;
    double shipped = 0;
    double backOrder = 0;
    QString orderLine;  // the order line a line ships or receives from
};

// A document's money as the forms work it out.
struct Totals {
    Money amount, tax, freight, total;
};

// The values of a record as its form hands them over: every text box the values leave out is
// empty text, as an empty box is, never Null (the record's key travels on its own).
QVariantMap formValues(const FieldList& fields, QVariantMap values);
inline Recordset formRecord(const FieldList& fields, const QVariantMap& values) {
    Recordset rs = Recordset::inMemory(fields);
    forms::addRow(rs, formValues(fields, values));
    return rs;
}

// A line's amount as the line entry works it out: the unit price times the quantity.
inline double extendedOf(double unit, double quantity) {
    return Money::fromDouble(unit).timesQuantity(quantity).toDouble();
}

class Builder {
public:
    explicit Builder(clsServer& server);
    Summary run();

    // --- frame ---
    // The clock moves on a few minutes per posting within the day.
    void on(const QDate& day);
    QDate day() const { return m_day; }
    // A posting's answer: empty or the build stops with the posting named.
    void ok(const QString& what, const QString& answer, bool document = true);
    Recordset query(const QString& sql, const QVariantList& params = {});
    QString scalar(const QString& sql, const QVariantList& params = {});
    Rng& rng() { return m_rng; }
    clsServer& server() { return m_server; }
    QString user() const { return m_user; }
    void signOn(const QString& user);

    // --- sections ---
    void settings();
    void usersAndRights();
    void codeTables();
    void accounts();
    void vendors();
    void customers();
    void items();
    void stock();
    void purchasing();
    void sales();
    void openItems();
    void cash();
    void bank();

    // --- shared by the sections ---
    const Customer& customer(int i) const { return m_customers.at(i % m_customers.size()); }
    const Vendor& vendor(int i) const { return m_vendors.at(i % m_vendors.size()); }
    const Cell& cell(int i) const { return m_cells.at(i % m_cells.size()); }
    int cellCount() const { return int(m_cells.size()); }
    int customerCount() const { return int(m_customers.size()); }
    QList<Line> someLines(int minLines, int maxLines, int minQty, int maxQty);
    QString accountName(const QString& uid) const { return m_accountNames.value(uid); }
    Totals salesTotals(const QList<Line>& lines, bool byShipped, double taxrate, Money freight);

    // The operating and the savings account.
    QString bankAccount = QStringLiteral("1010");
    QString savingsAccount = QStringLiteral("1020");

private:
    clsServer& m_server;
    Rng m_rng;
    Summary m_summary;
    QDate m_day;
    int m_minute = 0;
    QString m_user;
    QList<Customer> m_customers;
    QList<Vendor> m_vendors;
    QList<Cell> m_cells;
    QMap<QString, QString> m_accountNames;
};

// The first and last day of the sample's three months, and its beginning inventory date.
QDate firstDay();
QDate lastDay();

}  // namespace sample
