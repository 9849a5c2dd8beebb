#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <vector>

#include "base/Money.h"
#include "reports/aging/AgingRules.h"
#include "reports/aging/AgingSelection.h"

class Recordset;

class Connection;
namespace report {
class ReportReader;
}

// What an aging report prints, before any of it is drawn: the selected customers with their
// aged open documents, prepayments and post-dated checks, the sums per customer, per group and
// for the report, and the walk order (the query's, or group by group).
namespace aging {

// A customer as the form read it at start-up; a Null column reads as empty text.
struct CustomerEntry {
    QString uid, uname, tel, terms, city, st, salesperson, pricelevel, custom1, custom2, contact;
};

// The customer list and the memo list, read once when the form loads and kept while it is
// open: a customer added later is not found until the program starts again.
class AgingLists {
public:
    // Throws DbError when a list cannot be read.
    static AgingLists load(Connection& connection, bool memos);
    // The vendor list of the payables reports, in the same entries.
    static AgingLists loadVendors(Connection& connection);

    // The first row whose number is exactly this one; nullptr when there is none.
    const CustomerEntry* customer(const QString& uid) const;
    // The customer's memo, empty without a memo row.
    QString memo(const QString& uid) const { return m_memos.value(uid); }

private:
    void readEntries(Recordset& rs);

    // In order of number (exact), one entry a number: the first row read of it.
    std::vector<CustomerEntry> m_customers;
    QHash<QString, QString> m_memos;
};

// The group value of a customer for the group list position: "Not Found" for a customer the
// list does not hold; "State,City" as st + " ( " + city + " )".
QString groupValue(const CustomerEntry* customer, int group);

struct Sums {
    explicit Sums(int buckets = 5) : buckets(buckets) {}
    QList<Money> buckets;
    Money balance;
    Money total;

    void add(const Sums& other);
    Money bucketSum() const;
    // The columns after Current.
    Money overdue() const;
};

struct AgingDocument {
    QString invno, type, memo, terms;
    QString reference;  // the vendor's own document number of a payables document
    QDate invdate;
    bool totalNull = false;
    Money total;
    Money balance;
    int bucket = 0;
};

struct AgingPayment {
    QString transnum, paysubtype, cardno;
    QDate paymentdate;
    Money amount;
    Money unapplied;
};

struct AgingCustomer {
    QString custno;
    // Left out of the report: an aging period was chosen and none of its documents is in it.
    bool skipped = false;
    QList<AgingDocument> documents;
    Sums sums;
    QList<AgingPayment> prepayments;
    QList<AgingPayment> checks;
    Money prepaymentTotal() const;
    Money checkTotal() const;
};

// The parties of a grouped sums statement (its columns custno and sum0 on, readSums), one a
// row, in its order.
QList<AgingCustomer> readPartySums(Recordset& rs, int buckets);

struct AgingGroup {
    QString value;
    QList<int> customers;  // positions in AgingModel::customers
    Sums sums;             // of the customers not skipped
};

// What one run asks for.
struct AgingRequest {
    AgingCriteria criteria;
    BucketSet buckets = BucketSet::Five;
    AgingBasis basis = AgingBasis::InvoiceDueDate;
    QDate today;
    bool applyPeriod = true;  // the detail keeps only documents due before the period's cut-off
    bool prepayments = false;
    bool checks = false;
    // The document lines are printed (number, memo and terms read); the summaries and the
    // export need only the sums, and read no document.
    bool documentLines = true;
};

// The memos of a memo query (documentMemoQuery) by document number.
QHash<QString, QString> readMemos(report::ReportReader& reader, const Statement& s);

class AgingModel;
// The groups of a grouped run from the customers of the model: by group value (case kept
// apart), customers by number; each group's sums of its customers not skipped.
void groupCustomers(AgingModel& model, const AgingLists& lists);

class AgingModel {
public:
    // Runs the run's queries in the reader; a failing one throws and ends the run. Without
    // document lines the database adds up the sums, one grouped row a customer; with them the
    // documents read for the pages give the sums.
    static AgingModel build(report::ReportReader& reader, const AgingLists& lists,
                            const AgingRequest& request);

    AgingRequest request;
    QList<AgingCustomer> customers;  // in the order of the customer query
    QList<AgingGroup> groups;        // a grouped run: group by group, customers by number
    Sums totals;                     // of the customers not skipped
    Money checkTotal;                // the post-dated checks of the customers not skipped

    bool grouped() const { return request.criteria.grouped(); }
    int bucketCount() const { return int(totals.buckets.size()); }
};

}  // namespace aging
