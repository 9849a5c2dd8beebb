#include "reports/aging/PayablesModel.h"

#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"
#include "reports/aging/GroupedSums.h"

namespace aging {

QStringList payablesGroupCaptions() {
    return {QStringLiteral("NONE"),          QStringLiteral("City"),
            QStringLiteral("State"),         QStringLiteral("vendor Type"),
            QStringLiteral("Custom Field1"), QStringLiteral("Custom Field2")};
}

QString payablesGroupValue(const CustomerEntry* v, int group) {
    if (!v)
        return report::groupOrNotFound(std::nullopt);
    switch (group) {
        case 1:
            return v->city;
        case 2:
            return v->st;
        case 3:
            return v->pricelevel;
        case 4:
            return v->custom1;
        case 5:
            return v->custom2;
        default:
            return {};
    }
}

namespace {

void appendVendorScope(const AgingCriteria& c, Connection::Engine engine, QString& where,
                       QVariantList& params) {
    if (c.choice == CustomerChoice::Range) {
        where += QStringLiteral(" AND vendor.uid BETWEEN ? AND ?");
        params << c.from << c.to;
    } else if (c.choice == CustomerChoice::Filter) {
        const report::FilterDescriptor filter = report::catalogue::agingVendors();
        for (const report::FilterRow& row : c.rows) {
            if (const auto term = report::FilterTerm::of(filter, row, engine))
                term->appendTo(where, params);
        }
    }
}

}  // namespace

Statement payablesVendorQuery(const AgingCriteria& c, Connection::Engine engine) {
    Statement s;
    s.sql = QStringLiteral(
        "SELECT vendor.uid AS custno FROM vendor WHERE EXISTS (SELECT 1 FROM poinv WHERE "
        "poinv.custno = vendor.uid AND poinv.balance <> 0)");
    appendVendorScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(" ORDER BY vendor.uid");
    return s;
}

Statement payablesSumsQuery(const AgingCriteria& c, Connection::Engine engine,
                            const AgingRules& rules) {
    Statement s;
    const SumsOf of{QStringLiteral("poinv"),
                    agingDateColumn(QStringLiteral("poinv"), AgingBasis::DueDate, engine),
                    std::nullopt};
    // The vendors drive the join, so that each one's documents are sought by number.
    s.sql = QStringLiteral(
                "SELECT vendor.uid AS custno, %1 FROM vendor CROSS JOIN poinv WHERE poinv.custno = "
                "vendor.uid AND poinv.balance <> 0")
                .arg(sumColumns(of, rules, engine, s.params));
    appendVendorScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(" GROUP BY vendor.uid ORDER BY vendor.uid");
    return s;
}

Statement payablesOpenQuery(const AgingCriteria& c, Connection::Engine engine) {
    Statement s;
    // The vendors drive the join, so that each one's documents are sought by number.
    s.sql = QStringLiteral(
        "SELECT vendor.uid AS owner, poinv.invno, poinv.type, poinv.invdate, poinv.duedate, "
        "poinv.total, poinv.balance, poinv.custpo FROM vendor CROSS JOIN poinv WHERE "
        "poinv.custno = vendor.uid AND poinv.balance <> 0");
    appendVendorScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(" ORDER BY vendor.uid, poinv.invno");
    return s;
}

AgingModel buildPayables(report::ReportReader& reader, const AgingLists& vendors,
                         const AgingCriteria& criteria, QDate today, bool documentLines) {
    const AgingRules rules(BucketSet::Five, today);
    const int n = rules.bucketCount();
    const Connection::Engine engine = reader.connection().engine();
    AgingModel model;
    model.request.criteria = criteria;
    model.request.basis = AgingBasis::DueDate;
    model.request.today = today;
    model.request.applyPeriod = false;
    model.request.documentLines = documentLines;
    model.totals = Sums(n);

    if (!documentLines) {
        const Statement s = payablesSumsQuery(criteria, engine, rules);
        Recordset rs = reader.query(s.sql, s.params);
        model.customers = readPartySums(rs, n);
        for (const AgingCustomer& c : std::as_const(model.customers))
            model.totals.add(c.sums);
    } else {
        // The pages print every document, so their rows give the sums as well.
        const Statement vendorSql = payablesVendorQuery(criteria, engine);
        Recordset vendorRows = reader.query(vendorSql.sql, vendorSql.params);
        QHash<QString, QList<AgingDocument>> documents;
        const Statement s = payablesOpenQuery(criteria, engine);
        Recordset rs = reader.query(s.sql, s.params);
        const int owner = rs.fieldIndex(u"owner"), invno = rs.fieldIndex(u"invno"),
                  type = rs.fieldIndex(u"type"), invdate = rs.fieldIndex(u"invdate"),
                  duedate = rs.fieldIndex(u"duedate"), total = rs.fieldIndex(u"total"),
                  balance = rs.fieldIndex(u"balance"), custpo = rs.fieldIndex(u"custpo");
        const auto text = [&rs](int i) {
            const QVariant v = rs.value(i);
            return v.isNull() ? QString() : v.toString();
        };
        // The rows come by vendor: one look-up for each vendor's run of them.
        QString lastOwner;
        QList<AgingDocument>* list = nullptr;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            AgingDocument d;
            d.invno = text(invno);
            d.type = text(type);
            d.reference = text(custpo);
            d.invdate = FieldValue::toDate(rs.value(invdate));
            d.totalNull = rs.value(total).isNull();
            d.total = FieldValue::toMoney(rs.value(total));
            d.balance = FieldValue::toMoney(rs.value(balance));
            // No due date fails every bound: Over 90.
            d.bucket = rules.bucketOf(FieldValue::toDate(rs.value(duedate)));
            const QString no = rs.value(owner).toString();
            if (!list || no != lastOwner) {
                list = &documents[no];
                lastOwner = no;
            }
            list->append(std::move(d));
        }
        const int custno = vendorRows.fieldIndex(u"custno");
        model.customers.reserve(vendorRows.recordCount());
        for (vendorRows.moveFirst(); !vendorRows.eof(); vendorRows.moveNext()) {
            AgingCustomer c;
            c.custno = vendorRows.value(custno).toString();
            c.sums = Sums(n);
            c.documents = documents.take(c.custno);
            for (const AgingDocument& d : std::as_const(c.documents)) {
                c.sums.buckets[d.bucket] += d.balance;
                c.sums.balance += d.balance;
                c.sums.total += d.total;
            }
            model.totals.add(c.sums);
            model.customers.append(std::move(c));
        }
    }
    if (criteria.grouped()) {
        QList<report::GroupedKey> keys;
        QHash<QString, int> position;
        for (int i = 0; i < model.customers.size(); ++i) {
            const QString& no = model.customers.at(i).custno;
            position.insert(no, i);
            keys.append({payablesGroupValue(vendors.customer(no), criteria.group).trimmed(),
                         QString(), no});
        }
        report::sortGroupedKeys(keys);
        for (const report::GroupedKey& k : std::as_const(keys)) {
            if (model.groups.isEmpty() || model.groups.last().value != k.group)
                model.groups.append({k.group, {}, Sums(rules.bucketCount())});
            const int i = position.value(k.key);
            model.groups.last().customers.append(i);
            model.groups.last().sums.add(model.customers.at(i).sums);
        }
    }
    return model;
}

}  // namespace aging
