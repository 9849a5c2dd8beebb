#include "reports/aging/AgingModel.h"

#include "base/Connection.h"
#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"

namespace aging {

AgingLists AgingLists::load(Connection& connection, bool memos) {
    AgingLists lists;
    Recordset rs = connection.query(QStringLiteral(
        "SELECT uid, uname, tel, terms, city, st, salesperson, pricelevel, custom1, custom2, "
        "contact FROM customer ORDER BY uid"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        lists.addCustomer({rs.text(u"uid"), rs.text(u"uname"), rs.text(u"tel"), rs.text(u"terms"),
                           rs.text(u"city"), rs.text(u"st"), rs.text(u"salesperson"),
                           rs.text(u"pricelevel"), rs.text(u"custom1"), rs.text(u"custom2"),
                           rs.text(u"contact")});
    }
    if (memos) {
        Recordset m = connection.query(QStringLiteral("SELECT uid, memo FROM m_cust ORDER BY uid"));
        for (m.moveFirst(); !m.eof(); m.moveNext()) {
            const QString uid = m.text(u"uid");
            if (!lists.m_memos.contains(uid))
                lists.m_memos.insert(uid, m.text(u"memo"));
        }
    }
    return lists;
}

AgingLists AgingLists::loadVendors(Connection& connection) {
    AgingLists lists;
    Recordset rs = connection.query(QStringLiteral(
        "SELECT uid, uname, tel, terms, city, st, salesperson, pricelevel, custom1, custom2, "
        "contact FROM vendor ORDER BY uid"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        lists.addCustomer({rs.text(u"uid"), rs.text(u"uname"), rs.text(u"tel"), rs.text(u"terms"),
                           rs.text(u"city"), rs.text(u"st"), rs.text(u"salesperson"),
                           rs.text(u"pricelevel"), rs.text(u"custom1"), rs.text(u"custom2"),
                           rs.text(u"contact")});
    }
    return lists;
}

const CustomerEntry* AgingLists::customer(const QString& uid) const {
    const auto it = m_customers.constFind(uid);
    return it == m_customers.constEnd() ? nullptr : &it.value();
}

void AgingLists::addCustomer(const CustomerEntry& entry) {
    if (!m_customers.contains(entry.uid))
        m_customers.insert(entry.uid, entry);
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

AgingModel AgingModel::build(report::ReportReader& reader, const AgingLists& lists,
                             const AgingRequest& request) {
    const AgingRules rules(request.buckets, request.today);
    const int n = rules.bucketCount();
    const Connection::Engine engine = reader.connection().engine();
    AgingModel model;
    model.request = request;
    model.totals = Sums(n);

    const Statement customerSql = customerQuery(request.criteria, engine);
    Recordset customers = reader.query(customerSql.sql, customerSql.params);

    const std::optional<QDate> cutoff =
        request.applyPeriod ? rules.periodCutoff(request.criteria.period) : std::nullopt;
    const Statement documentSql =
        documentQuery(request.criteria, engine, cutoff, request.documentLines);
    const QHash<QString, QString> memos =
        request.documentLines
            ? readMemos(reader, documentMemoQuery(request.criteria, engine, cutoff))
            : QHash<QString, QString>();
    QHash<QString, QList<AgingDocument>> documents;
    {
        Recordset rs = reader.query(documentSql.sql, documentSql.params);
        const int owner = rs.fieldIndex(u"owner"), invno = rs.fieldIndex(u"invno"),
                  type = rs.fieldIndex(u"type"), invdate = rs.fieldIndex(u"invdate"),
                  duedate = rs.fieldIndex(u"duedate"), total = rs.fieldIndex(u"total"),
                  balance = rs.fieldIndex(u"balance"), terms = rs.fieldIndex(u"terms");
        const auto text = [&rs](int i) {
            if (i < 0)
                return QString();
            const QVariant v = rs.value(i);
            return v.isNull() ? QString() : v.toString();
        };
        const auto money = [&rs](int i) { return FieldValue::toMoney(rs.value(i)); };
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            AgingDocument d;
            d.invno = text(invno);
            d.type = text(type);
            if (!memos.isEmpty())
                d.memo = memos.value(d.invno);
            d.terms = text(terms);
            d.invdate = FieldValue::toDate(rs.value(invdate));
            d.totalNull = rs.value(total).isNull();
            d.total = money(total);
            d.balance = money(balance);
            const QDate due = FieldValue::toDate(rs.value(duedate));
            d.bucket = rules.bucketOf(AgingRules::agingDate(request.basis, d.type, due, d.invdate));
            documents[rs.value(owner).toString()].append(std::move(d));
        }
    }
    QHash<QString, QList<AgingPayment>> prepayments, checks;
    if (request.prepayments)
        prepayments = readPayments(reader, prepaymentQuery(request.criteria, engine));
    if (request.checks)
        checks = readPayments(reader, postdatedCheckQuery(request.criteria, engine));

    const int custno = customers.fieldIndex(u"custno");
    for (customers.moveFirst(); !customers.eof(); customers.moveNext()) {
        AgingCustomer c;
        c.custno = customers.value(custno).toString();
        c.sums = Sums(n);
        c.documents = documents.take(c.custno);
        c.skipped = cutoff && c.documents.isEmpty();
        if (!c.skipped) {
            for (const AgingDocument& d : std::as_const(c.documents)) {
                c.sums.buckets[d.bucket] += d.balance;
                c.sums.balance += d.balance;
                c.sums.total += d.total;
            }
            c.prepayments = prepayments.value(c.custno);
            c.checks = checks.value(c.custno);
            model.totals.add(c.sums);
            model.checkTotal += c.checkTotal();
        }
        model.customers.append(std::move(c));
    }

    if (request.criteria.grouped())
        groupCustomers(model, lists);
    return model;
}

}  // namespace aging
