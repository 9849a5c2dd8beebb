#include "reports/aging/PayablesModel.h"

#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"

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
                         const AgingCriteria& criteria, QDate today) {
    const AgingRules rules(BucketSet::Five, today);
    const Connection::Engine engine = reader.connection().engine();
    AgingModel model;
    model.request.criteria = criteria;
    model.request.basis = AgingBasis::DueDate;
    model.request.today = today;
    model.request.applyPeriod = false;
    model.totals = Sums(rules.bucketCount());

    const Statement vendorSql = payablesVendorQuery(criteria, engine);
    Recordset vendorRows = reader.query(vendorSql.sql, vendorSql.params);
    QHash<QString, QList<AgingDocument>> documents;
    {
        const Statement s = payablesOpenQuery(criteria, engine);
        Recordset rs = reader.query(s.sql, s.params);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            AgingDocument d;
            d.invno = rs.text(u"invno");
            d.type = rs.text(u"type");
            d.reference = rs.text(u"custpo");
            d.invdate = FieldValue::toDate(rs.value(u"invdate"));
            d.totalNull = rs.value(u"total").isNull();
            d.total = rs.money(u"total");
            d.balance = rs.money(u"balance");
            // No due date fails every bound: Over 90.
            d.bucket = rules.bucketOf(FieldValue::toDate(rs.value(u"duedate")));
            documents[rs.text(u"owner")].append(std::move(d));
        }
    }
    for (vendorRows.moveFirst(); !vendorRows.eof(); vendorRows.moveNext()) {
        AgingCustomer c;
        c.custno = vendorRows.text(u"custno");
        c.sums = Sums(rules.bucketCount());
        c.documents = documents.take(c.custno);
        for (const AgingDocument& d : std::as_const(c.documents)) {
            c.sums.buckets[d.bucket] += d.balance;
            c.sums.balance += d.balance;
            c.sums.total += d.total;
        }
        model.totals.add(c.sums);
        model.customers.append(std::move(c));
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
