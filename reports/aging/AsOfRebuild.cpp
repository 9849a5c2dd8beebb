#include "reports/aging/AsOfRebuild.h"

#include <algorithm>

#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "common/report/ReportReader.h"

namespace aging {

Money laterLineCorrection(const QString& type, Money amount, Money freight) {
    if (type == u"NSF")
        return Money() - amount - freight;
    if (type == u"RFN")
        return Money() - amount;
    return amount + freight;
}

namespace {

// Document numbers meet as the database compares them: without regard to case.
QString numberKey(const QString& invno) {
    return invno.toCaseFolded();
}

struct Rebuilt {
    AgingDocument doc;
    QDate due;  // the due date, or the document date without one
};

// The charge-back dates by document number; the first row of a number counts.
QHash<QString, QDate> readChargebacks(report::ReportReader& reader) {
    QHash<QString, QDate> dates;
    Recordset rs = reader.query(QStringLiteral("SELECT invno, cbdate FROM soinvcb"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString key = numberKey(rs.text(u"invno"));
        const QDate cb = FieldValue::toDate(rs.value(u"cbdate"));
        // A row without a date gives nothing to age from: the document keeps its own.
        if (cb.isValid() && !dates.contains(key))
            dates.insert(key, cb);
    }
    return dates;
}

Rebuilt documentOf(const Recordset& rs, const QString& typeColumn, bool withBalance) {
    Rebuilt r;
    r.doc.invno = rs.text(u"invno");
    r.doc.type = rs.text(typeColumn);
    r.doc.memo = rs.text(u"memo");
    r.doc.terms = rs.text(u"terms");
    r.doc.invdate = FieldValue::toDate(rs.value(u"invdate"));
    r.doc.totalNull = rs.value(u"total").isNull();
    r.doc.total = rs.money(u"total");
    r.doc.balance = withBalance ? rs.money(u"balance") : Money();
    const QDate due = FieldValue::toDate(rs.value(u"duedate"));
    r.due = due.isValid() ? due : r.doc.invdate;
    return r;
}

}  // namespace

AgingModel buildAsOf(report::ReportReader& reader, const AsOfRequest& request) {
    const QDate d = request.asOf;
    const AgingRules rules(BucketSet::Five, d);
    const Connection::Engine engine = reader.connection().engine();
    AgingModel model;
    model.request.criteria = request.criteria;
    model.request.criteria.group = 0;
    model.request.criteria.period = 0;
    model.request.buckets = BucketSet::Five;
    model.request.basis = AgingBasis::DueDate;
    model.request.today = d;
    model.request.applyPeriod = false;
    model.totals = Sums(rules.bucketCount());

    const Statement customerSql = asOfCustomerQuery(request.criteria, engine, d);
    Recordset customers = reader.query(customerSql.sql, customerSql.params);

    // Documents open today, by owner, and what their later lines take back, by number.
    QHash<QString, QList<Rebuilt>> documents;
    {
        const Statement s = documentQuery(request.criteria, engine, std::nullopt, true, d);
        Recordset rs = reader.query(s.sql, s.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            documents[rs.text(u"owner")].append(documentOf(rs, QStringLiteral("type"), true));
    }
    QHash<QString, QList<Rebuilt>> paidOff;  // by owner: documents known from later lines only
    QHash<QString, Money> corrections;       // by document number key
    {
        const Statement s = laterLineQuery(request.criteria, d);
        Recordset rs = reader.query(s.sql, s.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString key = numberKey(rs.text(u"invno"));
            auto it = corrections.find(key);
            if (it == corrections.end()) {
                it = corrections.insert(key, Money());
                paidOff[rs.text(u"owner")].append(documentOf(rs, QStringLiteral("doctype"), false));
            }
            *it += laterLineCorrection(rs.text(u"type"), rs.money(u"amount"), rs.money(u"freight"));
        }
    }
    const QHash<QString, QDate> chargebacks =
        request.chargebacks ? readChargebacks(reader) : QHash<QString, QDate>();

    const int custno = customers.fieldIndex(u"custno");
    for (customers.moveFirst(); !customers.eof(); customers.moveNext()) {
        AgingCustomer c;
        c.custno = customers.value(custno).toString();
        c.sums = Sums(rules.bucketCount());
        QList<Rebuilt> docs = documents.take(c.custno);
        QSet<QString> open;
        for (Rebuilt& r : docs) {
            const QString key = numberKey(r.doc.invno);
            open.insert(key);
            r.doc.balance += corrections.value(key);
        }
        for (Rebuilt& r : paidOff.take(c.custno)) {
            const QString key = numberKey(r.doc.invno);
            if (!open.contains(key)) {
                r.doc.balance = corrections.value(key);
                docs.append(std::move(r));
            }
        }
        std::stable_sort(docs.begin(), docs.end(), [](const Rebuilt& a, const Rebuilt& b) {
            return a.doc.invno.compare(b.doc.invno, Qt::CaseInsensitive) < 0;
        });
        for (Rebuilt& r : docs) {
            QDate due = r.due;
            if (request.chargebacks) {
                const auto cb = chargebacks.constFind(numberKey(r.doc.invno));
                if (cb != chargebacks.constEnd()) {
                    if (*cb > d)
                        continue;
                    due = *cb;
                }
            }
            r.doc.bucket = rules.bucketOf(due);
            c.sums.buckets[r.doc.bucket] += r.doc.balance;
            c.sums.balance += r.doc.balance;
            c.sums.total += r.doc.total;
            c.documents.append(std::move(r.doc));
        }
        model.totals.add(c.sums);
        model.customers.append(std::move(c));
    }
    return model;
}

}  // namespace aging
