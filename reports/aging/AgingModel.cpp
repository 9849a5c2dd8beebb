#include "reports/aging/AgingModel.h"

#include <algorithm>

#include "base/Connection.h"
#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"
#include "reports/aging/DocumentWalk.h"
#include "reports/aging/GroupedSums.h"
#include "reports/aging/SummaryPass.h"

namespace aging {

namespace {

// A text of the current row by column index: Null reads as empty, an amount with two decimals.
QString textAt(const Recordset& rs, int column) {
    return rs.text(column);
}

bool byNumber(const CustomerEntry& a, const CustomerEntry& b) {
    return a.uid < b.uid;
}

}  // namespace

// The entries of a customer or vendor list query, its columns found once. The query's order
// (by number, letter case aside) is nearly always the exact order already; where it is not,
// a stable sort keeps the first row of a number before its later ones.
void AgingLists::readEntries(Recordset& rs) {
    static const char16_t* const names[] = {u"uid",     u"uname",   u"tel",         u"terms",
                                            u"city",    u"st",      u"salesperson", u"pricelevel",
                                            u"custom1", u"custom2", u"contact"};
    int at[11];
    for (int i = 0; i < 11; ++i)
        at[i] = rs.fieldIndex(QStringView(names[i]));
    m_customers.reserve(std::size_t(std::max(0, rs.recordCount())));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        m_customers.push_back({textAt(rs, at[0]), textAt(rs, at[1]), textAt(rs, at[2]),
                               textAt(rs, at[3]), textAt(rs, at[4]), textAt(rs, at[5]),
                               textAt(rs, at[6]), textAt(rs, at[7]), textAt(rs, at[8]),
                               textAt(rs, at[9]), textAt(rs, at[10])});
    }
    if (!std::is_sorted(m_customers.begin(), m_customers.end(), byNumber))
        std::stable_sort(m_customers.begin(), m_customers.end(), byNumber);
    const auto sameNumber = [](const CustomerEntry& a, const CustomerEntry& b) {
        return a.uid == b.uid;
    };
    m_customers.erase(std::unique(m_customers.begin(), m_customers.end(), sameNumber),
                      m_customers.end());
}

AgingLists AgingLists::load(Connection& connection, bool memos) {
    AgingLists lists;
    Recordset rs = connection.query(QStringLiteral(
        "SELECT uid, uname, tel, terms, city, st, salesperson, pricelevel, custom1, custom2, "
        "contact FROM customer ORDER BY uid"));
    lists.readEntries(rs);
    if (memos) {
        Recordset m = connection.query(QStringLiteral("SELECT uid, memo FROM m_cust ORDER BY uid"));
        const int uid = m.fieldIndex(u"uid"), memo = m.fieldIndex(u"memo");
        for (m.moveFirst(); !m.eof(); m.moveNext()) {
            const QString no = textAt(m, uid);
            if (!lists.m_memos.contains(no))
                lists.m_memos.insert(no, textAt(m, memo));
        }
    }
    return lists;
}

AgingLists AgingLists::loadVendors(Connection& connection) {
    AgingLists lists;
    Recordset rs = connection.query(QStringLiteral(
        "SELECT uid, uname, tel, terms, city, st, salesperson, pricelevel, custom1, custom2, "
        "contact FROM vendor ORDER BY uid"));
    lists.readEntries(rs);
    return lists;
}

const CustomerEntry* AgingLists::customer(const QString& uid) const {
    const auto it = std::lower_bound(
        m_customers.begin(), m_customers.end(), uid,
        [](const CustomerEntry& e, const QString& number) { return e.uid < number; });
    return it != m_customers.end() && it->uid == uid ? &*it : nullptr;
}

QList<AgingCustomer> readPartySums(Recordset& rs, int buckets) {
    QList<AgingCustomer> parties;
    const int custno = rs.fieldIndex(u"custno"), sum0 = rs.fieldIndex(u"sum0");
    parties.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        AgingCustomer c;
        c.custno = rs.value(custno).toString();
        c.sums = readSums(rs, sum0, buckets);
        parties.append(std::move(c));
    }
    return parties;
}

QString groupValue(const CustomerEntry* c, int group) {
    if (!c)
        return report::groupOrNotFound(std::nullopt);
    switch (group) {
        case 1:
            return c->city;
        case 2:
            return c->st;
        case 3:
            return c->salesperson;
        case 4:
            return c->pricelevel;
        case 5:
            return c->custom1;
        case 6:
            return c->custom2;
        case 7:
            return c->st + QStringLiteral(" ( ") + c->city + QStringLiteral(" )");
        default:
            return {};
    }
}

void Sums::add(const Sums& other) {
    for (int i = 0; i < buckets.size() && i < other.buckets.size(); ++i)
        buckets[i] += other.buckets.at(i);
    balance += other.balance;
    total += other.total;
}

Money Sums::bucketSum() const {
    Money sum;
    for (Money m : buckets)
        sum += m;
    return sum;
}

Money Sums::overdue() const {
    Money sum;
    for (int i = 1; i < buckets.size(); ++i)
        sum += buckets.at(i);
    return sum;
}

Money AgingCustomer::prepaymentTotal() const {
    Money sum;
    for (const AgingPayment& p : prepayments)
        sum += p.unapplied;
    return sum;
}

Money AgingCustomer::checkTotal() const {
    Money sum;
    for (const AgingPayment& p : checks)
        sum += p.amount;
    return sum;
}

namespace {

QHash<QString, QList<AgingPayment>> readPayments(report::ReportReader& reader, const Statement& s) {
    QHash<QString, QList<AgingPayment>> byOwner;
    Recordset rs = reader.query(s.sql, s.params);
    const int owner = rs.fieldIndex(u"owner");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        byOwner[rs.value(owner).toString()].append(
            {rs.text(u"transnum"), rs.text(u"paysubtype"), rs.text(u"cardno"),
             FieldValue::toDate(rs.value(u"paymentdate")), rs.money(u"amount"),
             rs.money(u"unappliedamount")});
    }
    return byOwner;
}

}  // namespace

QHash<QString, QString> readMemos(report::ReportReader& reader, const Statement& s) {
    QHash<QString, QString> memos;
    Recordset rs = reader.query(s.sql, s.params);
    const int invno = rs.fieldIndex(u"invno"), memo = rs.fieldIndex(u"memo");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        memos.insert(rs.value(invno).toString(), rs.value(memo).toString());
    return memos;
}

void groupCustomers(AgingModel& model, const AgingLists& lists) {
    const int n = model.bucketCount();
    QList<report::GroupedKey> keys;
    QHash<QString, int> position;
    for (int i = 0; i < model.customers.size(); ++i) {
        const QString& no = model.customers.at(i).custno;
        position.insert(no, i);
        keys.append({groupValue(lists.customer(no), model.request.criteria.group).trimmed(),
                     QString(), no});
    }
    report::sortGroupedKeys(keys);
    for (const report::GroupedKey& k : std::as_const(keys)) {
        if (model.groups.isEmpty() || model.groups.last().value != k.group)
            model.groups.append({k.group, {}, Sums(n)});
        const int i = position.value(k.key);
        model.groups.last().customers.append(i);
        if (!model.customers.at(i).skipped)
            model.groups.last().sums.add(model.customers.at(i).sums);
    }
}

DocumentRows::DocumentRows(Recordset rows, QHash<QString, QString> memos)
    : m_rows(std::move(rows)), m_memos(std::move(memos)) {}

void DocumentRows::findColumns() const {
    if (m_found)
        return;
    m_found = true;
    m_invno = m_rows.fieldIndex(u"invno");
    m_terms = m_rows.fieldIndex(u"terms");
    m_memo = m_rows.fieldIndex(u"memo");
    m_reference = m_rows.fieldIndex(u"custpo");
}

QString DocumentRows::text(int row, const int DocumentRows::*column) const {
    findColumns();
    if (this->*column < 0)
        return {};
    m_rows.setAbsolutePosition(row);
    return m_rows.text(this->*column);
}

QString DocumentRows::memo(int row) const {
    findColumns();
    if (m_memo >= 0) {
        m_rows.setAbsolutePosition(row);
        const QVariant v = m_rows.value(m_memo);
        if (!v.isNull())
            return v.toString();
    }
    return m_memos.isEmpty() ? QString() : m_memos.value(invno(row));
}

namespace {

// The documents of the detail, which prints every one it ages, so that their rows give the
// sums as well: read once, in place, each customer's as its rows come. By customer number
// without an aging period, the owners of the rows, as they come, are the customers the customer
// query would give; else it gives them, those without a document before the cut-off left out.
// The document of the current row.
void fillDocument(AgingDocument& d, Recordset& rs, const DocumentRows* rows, int row,
                  const AgingRequest& request, const AgingRules& rules, QDate& due) {
    d.rows = rows;
    d.row = row;
    d.invoice = rs.toInt(u"invoice") != 0;
    d.invdate = rs.date(u"invdate");
    due = rs.date(u"duedate");
    d.total = rs.money(u"total");
    d.totalNull = d.total.isZero() && rs.isNull(u"total");
    d.balance = rs.money(u"balance");
    d.bucket =
        qint8(rules.bucketOf(AgingRules::agingDate(request.basis, d.invoice, due, d.invdate)));
}

// On a company file: the open documents read once straight down their index, without the
// customers; the customers of the choice then found among their owners (a seek each, or a walk
// down the customers' numbers when they are most of them), so that a run costs what its open
// documents cost. A customer with open documents none of them due before the cut-off is listed
// and left out, as customerQuery lists it.
bool readDocumentsInOnePass(report::ReportReader& reader, const AgingRequest& request,
                            const AgingRules& rules, std::optional<QDate> cutoff,
                            AgingModel& model) {
    const Connection::Engine engine = reader.connection().engine();
    if (engine != Connection::Engine::Sqlite)
        return false;
    DocumentRows& source =
        model.keepRows(reader, openDocumentRows(request.criteria),
                       readMemos(reader, documentMemoQuery(request.criteria, engine, cutoff)));
    Recordset& rs = source.rows();
    const DocumentRows* rows = &source;
    const OwnerRuns owners = ownerRunsOf(rs);
    std::vector<qsizetype> partyOf(owners.numbers.size(), -1);
    model.customers.reserve(qsizetype(owners.numbers.size()));
    eachSelectedCustomerAmong(
        reader, request.criteria, owners.numbers,
        [&](std::string_view uid, std::size_t i) { appendParty(model, partyOf, uid, i); });
    readDocumentsOfRuns(rs, model, owners, partyOf, [&](AgingDocument& d, int row) {
        QDate due;
        fillDocument(d, rs, rows, row, request, rules, due);
        // The cut-off as the statements bind it: no due date is none before it.
        return !cutoff || (due.isValid() && due < *cutoff);
    });
    for (AgingCustomer& c : model.customers)
        c.skipped = cutoff && c.documents.isEmpty();
    return true;
}

void readDocuments(report::ReportReader& reader, const AgingRequest& request,
                   const AgingRules& rules, std::optional<QDate> cutoff, AgingModel& model) {
    if (readDocumentsInOnePass(reader, request, rules, cutoff, model))
        return;
    const Connection::Engine engine = reader.connection().engine();
    const bool ownersInOrder = !cutoff && request.criteria.sort == 0;
    if (!ownersInOrder)
        model.appendCustomers(reader, customerQuery(request.criteria, engine));
    DocumentRows& source =
        model.keepRows(reader, documentQuery(request.criteria, engine, cutoff),
                       readMemos(reader, documentMemoQuery(request.criteria, engine, cutoff)));
    Recordset& rs = source.rows();
    const DocumentRows* rows = &source;
    // Each field by its name, in the same order row after row: each is found at once.
    readDocumentsByOwner(rs, model, !ownersInOrder, [&](AgingDocument& d, int row) {
        QDate due;
        fillDocument(d, rs, rows, row, request, rules, due);
        return true;
    });
    for (AgingCustomer& c : model.customers)
        c.skipped = cutoff && c.documents.isEmpty();
}

}  // namespace

void AgingModel::appendCustomers(report::ReportReader& reader, const Statement& s) {
    const int n = bucketCount();
    Recordset rs = reader.query(s.sql, s.params);
    const int custno = rs.fieldIndex(u"custno");
    customers.reserve(customers.size() + rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        AgingCustomer c;
        c.custno = rs.value(custno).toString();
        c.sums = Sums(n);
        customers.append(std::move(c));
    }
}

DocumentRows& AgingModel::keepRows(report::ReportReader& reader, const Statement& s,
                                   QHash<QString, QString> memos) {
    auto rows = std::make_shared<DocumentRows>(reader.query(s.sql, s.params), std::move(memos));
    sources.push_back(rows);
    return *rows;
}

AgingModel AgingModel::build(report::ReportReader& reader, const AgingLists& lists,
                             const AgingRequest& request) {
    const AgingRules rules(request.buckets, request.today);
    const int n = rules.bucketCount();
    const Connection::Engine engine = reader.connection().engine();
    AgingModel model;
    model.request = request;
    model.totals = Sums(n);

    const std::optional<QDate> cutoff =
        request.applyPeriod ? rules.periodCutoff(request.criteria.period) : std::nullopt;
    if (!request.documentLines && sumCustomersInOnePass(reader, request.criteria, rules,
                                                        request.basis, cutoff, model.customers)) {
        // The sums alone, on a company file: one pass over the open documents.
    } else if (!request.documentLines) {
        // The sums alone: the database adds them up, one row a customer.
        const Statement s =
            customerSumsQuery(request.criteria, engine, rules, request.basis, cutoff);
        Recordset rs = reader.query(s.sql, s.params);
        const int custno = rs.fieldIndex(u"custno"), sum0 = rs.fieldIndex(u"sum0"),
                  kept = rs.fieldIndex(u"kept");
        model.customers.reserve(rs.recordCount());
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            AgingCustomer c;
            c.custno = rs.value(custno).toString();
            // With a cut-off a customer without a document due before it is left out.
            c.skipped = kept >= 0 && rs.value(kept).toLongLong() == 0;
            c.sums = c.skipped ? Sums(n) : readSums(rs, sum0, n);
            model.customers.append(std::move(c));
        }
    } else {
        readDocuments(reader, request, rules, cutoff, model);
    }
    QHash<QString, QList<AgingPayment>> prepayments, checks;
    if (request.prepayments)
        prepayments = readPayments(reader, prepaymentQuery(request.criteria, engine));
    if (request.checks)
        checks = readPayments(reader, postdatedCheckQuery(request.criteria, engine));

    for (AgingCustomer& c : model.customers) {
        if (c.skipped)
            continue;
        if (!prepayments.isEmpty())
            c.prepayments = prepayments.value(c.custno);
        if (!checks.isEmpty())
            c.checks = checks.value(c.custno);
        model.totals.add(c.sums);
        model.checkTotal += c.checkTotal();
    }

    if (request.criteria.grouped())
        groupCustomers(model, lists);
    return model;
}

}  // namespace aging
