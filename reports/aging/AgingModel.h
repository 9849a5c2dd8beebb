#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

#include "base/Money.h"
#include "base/Recordset.h"
#include "reports/aging/AgingRules.h"
#include "reports/aging/AgingSelection.h"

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

// The amounts of the aging columns, six at most (the rules' bound sets), kept in place: a
// party's sums take no allocation of their own, and a summary makes thousands of them.
class MoneyColumns {
public:
    static constexpr int kMost = 6;
    explicit MoneyColumns(int n) : m_size(std::clamp(n, 0, kMost)) { Q_ASSERT(n <= kMost); }

    int size() const { return m_size; }
    Money& operator[](int i) { return m_values[std::size_t(i)]; }
    const Money& operator[](int i) const { return m_values[std::size_t(i)]; }
    const Money& at(int i) const {
        Q_ASSERT(i >= 0 && i < m_size);
        return m_values[std::size_t(i)];
    }
    Money* begin() { return m_values.data(); }
    Money* end() { return m_values.data() + m_size; }
    const Money* begin() const { return m_values.data(); }
    const Money* end() const { return m_values.data() + m_size; }

    friend bool operator==(const MoneyColumns& a, const MoneyColumns& b) {
        return a.m_size == b.m_size && std::equal(a.begin(), a.end(), b.begin());
    }
    friend bool operator!=(const MoneyColumns& a, const MoneyColumns& b) { return !(a == b); }

private:
    std::array<Money, kMost> m_values{};
    int m_size;
};

struct Sums {
    explicit Sums(int buckets = 5) : buckets(buckets) {}
    MoneyColumns buckets;
    Money balance;
    Money total;

    void add(const Sums& other);
    Money bucketSum() const;
    // The columns after Current.
    Money overdue() const;
};

// The rows a run read its documents from, kept with its model: the pages take a document's
// texts from its row as they print it, so that reading the documents copies none of them.
class DocumentRows {
public:
    // memos: the memos read apart, by document number, for the rows without a memo column
    // (or with a Null in it).
    explicit DocumentRows(Recordset rows, QHash<QString, QString> memos = {});

    // The rows to read while the documents are made from them.
    Recordset& rows() { return m_rows; }

    // The texts of row (1-based): its column's, "" for a Null or a column the rows lack.
    QString invno(int row) const { return text(row, &DocumentRows::m_invno); }
    QString terms(int row) const { return text(row, &DocumentRows::m_terms); }
    QString reference(int row) const { return text(row, &DocumentRows::m_reference); }
    QString memo(int row) const;

private:
    QString text(int row, const int DocumentRows::*column) const;
    // The columns are found when a text is first asked for: while the documents are read, the
    // rows' readers by name meet only the names the reading asks for, in its order.
    void findColumns() const;

    mutable Recordset m_rows;
    mutable bool m_found = false;
    mutable int m_invno = -1, m_terms = -1, m_memo = -1, m_reference = -1;
    QHash<QString, QString> m_memos;
};

struct AgingDocument {
    // Where the document's texts are: its row of the rows its model keeps.
    const DocumentRows* rows = nullptr;
    int row = 0;
    QDate invdate;
    Money total;
    Money balance;
    qint8 bucket = 0;
    bool totalNull = false;
    bool invoice = false;  // of type exactly "INV"

    QString invno() const { return rows ? rows->invno(row) : QString(); }
    QString memo() const { return rows ? rows->memo(row) : QString(); }
    QString terms() const { return rows ? rows->terms(row) : QString(); }
    // The vendor's own document number of a payables document.
    QString reference() const { return rows ? rows->reference(row) : QString(); }
};

// Every document of a run, each customer's together.
using DocumentList = std::vector<AgingDocument>;

// The documents of one customer: its run of those of its model, which it keeps with it.
class DocumentRun {
public:
    DocumentRun() = default;
    DocumentRun(std::shared_ptr<const DocumentList> all, std::size_t first, std::size_t count)
        : m_all(std::move(all)), m_first(first), m_count(count) {}

    const AgingDocument* begin() const { return m_all ? m_all->data() + m_first : nullptr; }
    const AgingDocument* end() const { return begin() + m_count; }
    qsizetype size() const { return qsizetype(m_count); }
    bool isEmpty() const { return m_count == 0; }
    const AgingDocument& at(qsizetype i) const { return begin()[i]; }
    const AgingDocument& first() const { return at(0); }

private:
    std::shared_ptr<const DocumentList> m_all;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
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
    DocumentRun documents;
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
    // The customers' documents, and the rows their texts are taken from.
    std::shared_ptr<DocumentList> documents = std::make_shared<DocumentList>();
    std::vector<std::shared_ptr<const DocumentRows>> sources;

    bool grouped() const { return request.criteria.grouped(); }
    int bucketCount() const { return int(totals.buckets.size()); }

    // The customers of a customer statement (its column custno), appended in its order, each
    // without documents and with its sums at 0.
    void appendCustomers(report::ReportReader& reader, const Statement& s);
    // The rows of a statement, kept for the texts of the documents read from them.
    DocumentRows& keepRows(report::ReportReader& reader, const Statement& s,
                           QHash<QString, QString> memos = {});
};

}  // namespace aging
