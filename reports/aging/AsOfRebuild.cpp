#include "reports/aging/AsOfRebuild.h"

#include <algorithm>

#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "common/report/ReportReader.h"
#include "reports/aging/DocumentWalk.h"
#include "reports/aging/GroupedSums.h"

namespace aging {

Money laterLineCorrection(const QString& type, Money amount, Money freight) {
    if (type == u"NSF")
        return Money() - amount - freight;
    if (type == u"RFN")
        return Money() - amount;
    return amount + freight;
}

Money payablesLineCorrection(int payflag, QDate lineDate, QDate asOf, Money amount, Money freight) {
    if (payflag != 2)
        return amount + freight;
    if (lineDate.isValid() && lineDate <= asOf)
        return Money() - amount - freight;
    return Money();
}

namespace {

const QString kPayablesColumns = QStringLiteral(
    "poinv.custno AS owner, poinv.invno AS invno, poinv.type AS doctype, poinv.invdate AS "
    "invdate, poinv.duedate AS duedate, poinv.total AS total, poinv.memo AS memo, poinv.terms AS "
    "terms, poinv.custpo AS custpo, poinv.balance AS balance");

}  // namespace

Statement payablesDocumentQuery(QDate asOf) {
    // The vendors drive the join, so that each one's open documents are sought by number.
    return {QStringLiteral("SELECT ") + kPayablesColumns +
                QStringLiteral(" FROM vendor CROSS JOIN poinv WHERE poinv.custno = vendor.uid AND "
                               "poinv.balance <> 0 AND poinv.invdate <= ? ORDER BY vendor.uid, "
                               "poinv.invno"),
            {asOf}};
}

Statement payablesLaterLineQuery(QDate asOf) {
    // The archived lines of a voided payment are voided lines; the void's entry date is its
    // archived header's, the latest when a number was voided more than once.
    const QString sql =
        QStringLiteral(
            "SELECT %1, appay.paydate AS linedate, appay.payflag AS payflag, appay.amount AS "
            "amount, appay.freight AS freight FROM appay CROSS JOIN poinv WHERE appay.paydate > "
            "? AND poinv.invno = appay.invno AND poinv.invdate <= ? UNION ALL SELECT %1, "
            "v.invdate AS linedate, v.payflag AS payflag, v.amount AS amount, v.freight AS "
            "freight FROM apcheckvoiddetail v CROSS JOIN poinv WHERE v.inputdate > ? AND "
            "poinv.invno = v.invno AND poinv.invdate <= ? UNION ALL SELECT %1, l.paydate AS "
            "linedate, 2 AS payflag, l.amount AS amount, l.freight AS freight FROM appayvoid l "
            "CROSS JOIN poinv WHERE (SELECT MAX(h.inputdate) FROM apcheckvoid h WHERE "
            "h.transnum = l.transnum) > ? AND poinv.invno = l.invno AND poinv.invdate <= ? ORDER "
            "BY owner, invno")
            .arg(kPayablesColumns);
    return {sql, {asOf, asOf, asOf, asOf, asOf, asOf}};
}

namespace {

// Document numbers and party numbers meet as the database compares them: without regard to
// case.
QString numberKey(const QString& number) {
    return number.toCaseFolded();
}

bool numberLess(const QString& a, const QString& b) {
    const int c = a.compare(b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : a < b;
}

struct Rebuilt {
    AgingDocument doc;
    QDate due;  // the due date, or the document date without one
};

// The payables documents of a run by owner, and what the later lines take back, by document
// number.
struct Rebuild {
    QHash<QString, QList<Rebuilt>> open;
    QHash<QString, QList<Rebuilt>> paidOff;  // documents known from their later lines only
    QHash<QString, Money> corrections;
    QStringList owners;  // every owner met, once
    QSet<QString> ownerSet;

    void owner(const QString& no) {
        if (!ownerSet.contains(no)) {
            ownerSet.insert(no);
            owners << no;
        }
    }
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

// The document of the current row of rows (its position row), with today's balance; its texts
// stay in the row.
Rebuilt documentOf(const Recordset& rs, const DocumentRows* rows, int row) {
    Rebuilt r;
    r.doc.rows = rows;
    r.doc.row = row;
    r.doc.invdate = FieldValue::toDate(rs.value(u"invdate"));
    r.doc.totalNull = rs.value(u"total").isNull();
    r.doc.total = rs.money(u"total");
    r.doc.balance = rs.money(u"balance");
    const QDate due = FieldValue::toDate(rs.value(u"duedate"));
    r.due = due.isValid() ? due : r.doc.invdate;
    return r;
}

void readOpen(report::ReportReader& reader, const Statement& s, Rebuild& b, AgingModel& model) {
    DocumentRows* rows = &model.keepRows(reader, s);
    Recordset& rs = rows->rows();
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString owner = rs.text(u"owner");
        b.owner(owner);
        b.open[owner].append(documentOf(rs, rows, ++row));
    }
}

template <typename Change>
void readLater(report::ReportReader& reader, const Statement& s, Rebuild& b, AgingModel& model,
               Change change) {
    DocumentRows* rows = &model.keepRows(reader, s);
    Recordset& rs = rows->rows();
    int row = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++row;
        const QString key = numberKey(rs.text(u"invno"));
        auto it = b.corrections.find(key);
        if (it == b.corrections.end()) {
            it = b.corrections.insert(key, Money());
            const QString owner = rs.text(u"owner");
            b.owner(owner);
            // Today's balance: 0 once settled; a document of a vendor the vendor table lacks
            // keeps what is still open.
            b.paidOff[owner].append(documentOf(rs, rows, row));
        }
        *it += change(rs);
    }
}

// One vendor's documents as of the day: its open ones taken back, those paid off since added,
// in number order, aged and summed; into the model's documents.
AgingCustomer rebuildParty(const QString& no, Rebuild& b, const AgingRules& rules,
                           AgingModel& model) {
    AgingCustomer c;
    c.custno = no;
    c.sums = Sums(rules.bucketCount());
    QList<Rebuilt> docs = b.open.take(no);
    // Only a party with later lines needs its documents matched to them.
    const QList<Rebuilt> later = b.paidOff.take(no);
    if (!later.isEmpty()) {
        QHash<QString, qsizetype> openAt;
        for (qsizetype i = 0; i < docs.size(); ++i)
            openAt.insert(numberKey(docs.at(i).doc.invno()), i);
        bool added = false;
        for (Rebuilt r : later) {
            const QString key = numberKey(r.doc.invno());
            const Money change = b.corrections.value(key);
            if (const auto it = openAt.constFind(key); it != openAt.constEnd()) {
                docs[*it].doc.balance += change;
            } else {
                r.doc.balance += change;
                docs.append(std::move(r));
                added = true;
            }
        }
        if (added) {
            std::stable_sort(docs.begin(), docs.end(), [](const Rebuilt& x, const Rebuilt& y) {
                return numberLess(x.doc.invno(), y.doc.invno());
            });
        }
    }
    const std::size_t first = model.documents->size();
    for (Rebuilt& r : docs) {
        r.doc.bucket = qint8(rules.bucketOf(r.due));
        c.sums.buckets[r.doc.bucket] += r.doc.balance;
        c.sums.balance += r.doc.balance;
        c.sums.total += r.doc.total;
        model.documents->push_back(r.doc);
    }
    c.documents = DocumentRun(model.documents, first, model.documents->size() - first);
    return c;
}

// The receivables documents as of the day, read once, in place, as the database rebuilds them:
// each customer's as its rows come, those of the charge-back list settled against it. By
// customer number, the owners of the rows, as they come, are the customers the customer query
// would give; by any other sort key it gives them.
void readAsOfDocuments(report::ReportReader& reader, const AsOfRequest& request,
                       const AgingRules& rules, AgingModel& model) {
    const QDate d = request.asOf;
    const Connection::Engine engine = reader.connection().engine();
    const bool ownersInOrder = request.criteria.sort == 0;
    if (!ownersInOrder)
        model.appendCustomers(reader, asOfCustomerQuery(request.criteria, engine, d));
    QHash<QString, QString> memos =
        readMemos(reader, documentMemoQuery(request.criteria, engine, std::nullopt, d));
    const QHash<QString, QDate> chargebacks =
        request.chargebacks ? readChargebacks(reader) : QHash<QString, QDate>();
    DocumentRows& source =
        model.keepRows(reader, asOfDocumentQuery(request.criteria, engine, d, request.chargebacks),
                       std::move(memos));
    Recordset& rs = source.rows();
    const DocumentRows* rows = &source;
    // Each field by its name, in the same order row after row: each is found at once.
    readDocumentsByOwner(rs, model, !ownersInOrder, [&](AgingDocument& doc, int row) {
        const QVariant balance = rs.value(u"bal");
        // A document paid off since of an owner spelled otherwise: left out.
        if (balance.isNull())
            return false;
        const QVariant total = rs.value(u"tot");
        doc.invdate = rs.date(u"invdate");
        QDate due = rs.date(u"duedate");
        if (!due.isValid())
            due = doc.invdate;
        if (rs.toInt(u"cb") == 1) {
            const auto listed = chargebacks.constFind(numberKey(rs.text(u"invno")));
            if (listed != chargebacks.constEnd()) {
                // Charged back after the day: left out with its later lines.
                if (*listed > d)
                    return false;
                due = *listed;
            }
        }
        doc.rows = rows;
        doc.row = row;
        doc.balance = Money::fromRaw(balance.toLongLong());
        doc.totalNull = total.isNull();
        doc.total = doc.totalNull ? Money() : Money::fromRaw(total.toLongLong());
        doc.bucket = qint8(rules.bucketOf(due));
        return true;
    });
}

// The sums of the receivables as of the day, one grouped row a customer in the order of the
// sort key; the documents of the charge-back list are settled one by one against that list.
AgingModel buildAsOfSums(report::ReportReader& reader, const AsOfRequest& request,
                         const AgingRules& rules, AgingModel model) {
    const QDate d = request.asOf;
    const Connection::Engine engine = reader.connection().engine();
    const int n = rules.bucketCount();
    const bool withChargebacks = request.chargebacks;
    {
        const Statement st = asOfSumsQuery(request.criteria, engine, rules, withChargebacks);
        Recordset rs = reader.query(st.sql, st.params);
        model.customers = readPartySums(rs, n);
    }
    if (withChargebacks) {
        const QHash<QString, QDate> chargebacks = readChargebacks(reader);
        const Statement st = asOfChargebackDocumentQuery(request.criteria, engine, d);
        Recordset rs = reader.query(st.sql, st.params);
        QHash<QString, qsizetype> at;
        for (qsizetype i = 0; i < model.customers.size(); ++i)
            at.insert(model.customers.at(i).custno, i);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const auto party = at.constFind(rs.text(u"owner"));
            if (party == at.constEnd())
                continue;
            QDate due = FieldValue::toDate(rs.value(u"duedate"));
            if (!due.isValid())
                due = FieldValue::toDate(rs.value(u"invdate"));
            const auto cb = chargebacks.constFind(numberKey(rs.text(u"invno")));
            if (cb != chargebacks.constEnd()) {
                if (*cb > d)
                    continue;
                due = *cb;
            }
            const QVariant bal = rs.value(u"bal"), tot = rs.value(u"tot");
            Sums& sums = model.customers[*party].sums;
            const Money balance = bal.isNull() ? Money() : Money::fromRaw(bal.toLongLong());
            sums.buckets[rules.bucketOf(due)] += balance;
            sums.balance += balance;
            if (!tot.isNull())
                sums.total += Money::fromRaw(tot.toLongLong());
        }
    }
    for (const AgingCustomer& c : std::as_const(model.customers))
        model.totals.add(c.sums);
    return model;
}

}  // namespace

AgingModel buildAsOf(report::ReportReader& reader, const AsOfRequest& request) {
    const QDate d = request.asOf;
    const AgingRules rules(BucketSet::Five, d);
    AgingModel model;
    model.request.criteria = request.criteria;
    model.request.criteria.group = 0;
    model.request.criteria.period = 0;
    model.request.buckets = BucketSet::Five;
    model.request.basis = AgingBasis::DueDate;
    model.request.today = d;
    model.request.applyPeriod = false;
    model.totals = Sums(rules.bucketCount());
    if (!request.documentLines && request.ledger == Ledger::Receivables)
        return buildAsOfSums(reader, request, rules, std::move(model));

    if (request.ledger == Ledger::Receivables) {
        readAsOfDocuments(reader, request, rules, model);
    } else {
        Rebuild b;
        readOpen(reader, payablesDocumentQuery(d), b, model);
        readLater(reader, payablesLaterLineQuery(d), b, model, [d](const Recordset& rs) {
            return payablesLineCorrection(rs.value(u"payflag").toInt(),
                                          FieldValue::toDate(rs.value(u"linedate")), d,
                                          rs.money(u"amount"), rs.money(u"freight"));
        });
        // Every vendor with a document of the day, also one the vendor table lacks.
        QStringList parties = b.owners;
        std::stable_sort(parties.begin(), parties.end(), numberLess);
        for (const QString& no : std::as_const(parties))
            model.customers.append(rebuildParty(no, b, rules, model));
    }
    for (const AgingCustomer& c : std::as_const(model.customers))
        model.totals.add(c.sums);
    return model;
}

AgingModel buildAsOfByGroup(report::ReportReader& reader, const AgingLists& lists,
                            const AsOfRequest& request) {
    const QDate d = request.asOf;
    const AgingRules rules(BucketSet::Five, d);
    const Connection::Engine engine = reader.connection().engine();
    AgingModel model;
    model.request.criteria = request.criteria;
    model.request.criteria.period = 0;
    model.request.buckets = BucketSet::Five;
    model.request.basis = AgingBasis::DueDate;
    model.request.today = d;
    model.request.applyPeriod = false;
    model.totals = Sums(rules.bucketCount());

    model.appendCustomers(reader, asOfCustomerQuery(request.criteria, engine, d));
    // Today's open documents at today's balances, read once, in place.
    DocumentRows* rows =
        &model.keepRows(reader, documentQuery(request.criteria, engine, std::nullopt));
    Recordset& rs = rows->rows();
    readDocumentsByOwner(rs, model, true, [&](AgingDocument& doc, int row) {
        doc.rows = rows;
        doc.row = row;
        doc.invdate = rs.date(u"invdate");
        const QDate due = rs.date(u"duedate");
        doc.total = rs.money(u"total");
        doc.totalNull = doc.total.isZero() && rs.isNull(u"total");
        doc.balance = rs.money(u"balance");
        doc.bucket = qint8(rules.bucketOf(due.isValid() ? due : doc.invdate));
        return true;
    });
    for (const AgingCustomer& c : std::as_const(model.customers))
        model.totals.add(c.sums);
    groupCustomers(model, lists);
    return model;
}

}  // namespace aging
