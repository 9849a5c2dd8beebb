#include "reports/aging/PayablesModel.h"

#include "base/FieldValue.h"
#include "base/Recordset.h"
#include "common/report/FieldCatalogues.h"
#include "common/report/GroupedKeys.h"
#include "common/report/ReportReader.h"
#include "reports/aging/DocumentWalk.h"
#include "reports/aging/GroupedSums.h"
#include "reports/aging/SummaryPass.h"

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
        "SELECT vendor.uid AS owner, poinv.invno, poinv.invdate, poinv.duedate, poinv.total, "
        "poinv.balance, poinv.custpo FROM vendor CROSS JOIN poinv WHERE poinv.custno = "
        "vendor.uid AND poinv.balance <> 0");
    appendVendorScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(" ORDER BY vendor.uid, poinv.invno");
    return s;
}

Statement payablesOpenRows() {
    return {QStringLiteral("SELECT poinv.custno AS owner, poinv.invno, poinv.invdate, "
                           "poinv.duedate, poinv.total, poinv.balance, poinv.custpo FROM poinv "
                           "INDEXED BY poinv_openidx WHERE poinv.balance <> 0 ORDER BY "
                           "poinv.custno, poinv.invno"),
            {}};
}

Statement payablesOpenSumRows() {
    // The payables age by due date alone: neither the type nor the date is read.
    return {QStringLiteral("SELECT custno, NULL AS type, NULL AS invdate, duedate, total, balance "
                           "FROM poinv INDEXED BY poinv_openidx WHERE balance <> 0 ORDER BY "
                           "custno, invno"),
            {}};
}

Statement selectedVendors(const AgingCriteria& c) {
    Statement s{QStringLiteral("SELECT vendor.uid FROM vendor WHERE 1 = 1"), {}};
    appendVendorScope(c, Connection::Engine::Sqlite, s.sql, s.params);
    s.sql += QStringLiteral(" ORDER BY vendor.uid");
    return s;
}

Statement selectedVendorsAmong(const AgingCriteria& c, const QString& numbers) {
    // Each number sought in the vendors' own index, as the engine compares numbers.
    Statement s{QStringLiteral("SELECT vendor.uid FROM vendor WHERE vendor.uid IN (SELECT value "
                               "FROM json_each(?))"),
                {numbers}};
    appendVendorScope(c, Connection::Engine::Sqlite, s.sql, s.params);
    s.sql += QStringLiteral(" ORDER BY vendor.uid");
    return s;
}

namespace {

PartyChoice vendorChoice(const AgingCriteria& c) {
    return {QStringLiteral("vendor"), selectedVendors(c),
            [&c](const QString& json) { return selectedVendorsAmong(c, json); }, true};
}

// A payables document from its row: dated, in the column of its due date, its total and
// balance; the row kept for the pages. Each field by its name, in the same order row after row:
// each is found at once.
void fillPayable(AgingDocument& d, Recordset& rs, const DocumentRows* rows, int row,
                 const AgingRules& rules) {
    d.rows = rows;
    d.row = row;
    d.invdate = rs.date(u"invdate");
    // No due date fails every bound: Over 90.
    d.bucket = qint8(rules.bucketOf(rs.date(u"duedate")));
    d.total = rs.money(u"total");
    d.totalNull = d.total.isZero() && rs.isNull(u"total");
    d.balance = rs.money(u"balance");
}

// On a company file: the open documents read once straight down their index, without the
// vendors; the vendors of the choice then found among their owners, so that a run costs what
// its open documents cost. False on the server.
bool readPayablesInOnePass(report::ReportReader& reader, const AgingCriteria& criteria,
                           const AgingRules& rules, AgingModel& model) {
    if (reader.connection().engine() != Connection::Engine::Sqlite)
        return false;
    DocumentRows& source = model.keepRows(reader, payablesOpenRows());
    Recordset& rs = source.rows();
    const DocumentRows* rows = &source;
    const OwnerRuns owners = ownerRunsOf(rs);
    std::vector<qsizetype> partyOf(owners.numbers.size(), -1);
    model.customers.reserve(qsizetype(owners.numbers.size()));
    eachPartyAmong(
        reader, vendorChoice(criteria), owners.numbers,
        [&](std::string_view uid, std::size_t i) { appendParty(model, partyOf, uid, i); });
    readDocumentsOfRuns(rs, model, owners, partyOf, [&](AgingDocument& d, int row) {
        fillPayable(d, rs, rows, row, rules);
        return true;
    });
    return true;
}

}  // namespace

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

    if (!documentLines &&
        sumPartiesInOnePass(reader, payablesOpenSumRows(), vendorChoice(criteria), rules,
                            AgingBasis::DueDate, std::nullopt, model.customers)) {
        // The sums alone, on a company file: one pass over the open documents.
        for (const AgingCustomer& c : std::as_const(model.customers))
            model.totals.add(c.sums);
    } else if (!documentLines) {
        const Statement s = payablesSumsQuery(criteria, engine, rules);
        Recordset rs = reader.query(s.sql, s.params);
        model.customers = readPartySums(rs, n);
        for (const AgingCustomer& c : std::as_const(model.customers))
            model.totals.add(c.sums);
    } else if (readPayablesInOnePass(reader, criteria, rules, model)) {
        for (const AgingCustomer& c : std::as_const(model.customers))
            model.totals.add(c.sums);
    } else {
        // The pages print every document, so their rows give the sums as well: read once, in
        // place. The owners of the rows, as they come, are the vendors with an open document.
        DocumentRows& source = model.keepRows(reader, payablesOpenQuery(criteria, engine));
        Recordset& rs = source.rows();
        const DocumentRows* rows = &source;
        // Each field by its name, in the same order row after row: each is found at once.
        readDocumentsByOwner(rs, model, false, [&](AgingDocument& d, int row) {
            fillPayable(d, rs, rows, row, rules);
            return true;
        });
        for (const AgingCustomer& c : std::as_const(model.customers))
            model.totals.add(c.sums);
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
