/*
 * Collects the customer numbers a statement run prints for, from queries over soinv, arpay and
 * customer. The three lists share one open-document query, and the all-transactions list adds a
 * second one over payment lines. customerCondition turns the request's choice of customers into
 * SQL text and values, which are put after each query's own condition. The Standard list keeps the
 * database's order; the other two are sorted in memory.
 */
#include "reports/custstmt/CustomerSet.h"

#include <QSet>
#include <algorithm>

#include "common/report/FieldCatalogues.h"
#include "common/report/ReportReader.h"

namespace custstmt {

namespace {

QStringList numbersOf(Recordset rs) {
    QStringList numbers;
    numbers.reserve(rs.recordCount());
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        numbers.append(rs.text(u"custno"));
    return numbers;
}

// Customers with a document of non-zero balance dated up to the as-of date.
QStringList openDocumentCustomers(report::ReportReader& reader, const StatementRequest& request,
                                  bool ordered) {
    const CustomerCondition c = customerCondition(request, reader.connection().engine());
    // Values are bound by position: the as-of date fills the first placeholder, and the
    // condition's values follow because its text is appended after it.
    QVariantList params{request.asOf};
    params += c.params;
    return numbersOf(reader.query(
        QStringLiteral("SELECT DISTINCT soinv.custno AS custno FROM soinv INNER JOIN customer ON "
                       "soinv.custno = customer.uid WHERE soinv.balance <> 0 AND soinv.invdate "
                       "<= ?") +
            c.sql + (ordered ? QStringLiteral(" ORDER BY soinv.custno") : QString()),
        params));
}

}  // namespace

// The result can be appended to a WHERE clause as it is, since it stays empty for All and for a
// Filter whose rows yield no term.
CustomerCondition customerCondition(const StatementRequest& request, Connection::Engine engine) {
    CustomerCondition c;
    switch (request.mode) {
        case CustomerMode::All:
            break;
        case CustomerMode::Range:
            // An empty From sets no lower bound; an empty To selects nobody.
            c.sql = QStringLiteral(" AND customer.uid BETWEEN ? AND ?");
            c.params = {request.rangeFrom, request.rangeTo};
            break;
        case CustomerMode::Filter: {
            // Built on the first Filter request and reused by later calls.
            static const report::FilterDescriptor fields = report::catalogue::agingCustomers();
            for (const report::FilterRow& row : request.rows) {
                if (const std::optional<report::FilterTerm> term =
                        report::FilterTerm::of(fields, row, engine))
                    term->appendTo(c.sql, c.params);
            }
            break;
        }
    }
    return c;
}

void sortCaseBlind(QStringList& texts) {
    std::stable_sort(texts.begin(), texts.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
}

QStringList standardCustomers(report::ReportReader& reader, const StatementRequest& request) {
    return openDocumentCustomers(reader, request, true);
}

QStringList twoPartCustomers(report::ReportReader& reader, const StatementRequest& request) {
    // Asked for without ORDER BY, as the sort below settles the order.
    QStringList numbers = openDocumentCustomers(reader, request, false);
    sortCaseBlind(numbers);
    return numbers;
}

QStringList allTransactionsCustomers(report::ReportReader& reader,
                                     const StatementRequest& request) {
    QStringList numbers = openDocumentCustomers(reader, request, false);
    const CustomerCondition c = customerCondition(request, reader.connection().engine());
    QVariantList params{request.from, request.asOf};
    params += c.params;
    numbers += numbersOf(reader.query(
        QStringLiteral("SELECT DISTINCT arpay.custno AS custno FROM arpay INNER JOIN customer ON "
                       "arpay.custno = customer.uid WHERE arpay.invdate BETWEEN ? AND ?") +
            c.sql,
        params));
    // Each number once, whole numbers compared in upper case.
    QSet<QString> seen;
    // The first spelling met is the one kept: "ab1" from the documents followed by "AB1" from the
    // payments leaves "ab1".
    QStringList once;
    for (const QString& n : std::as_const(numbers)) {
        if (!seen.contains(n.toUpper())) {
            seen.insert(n.toUpper());
            once.append(n);
        }
    }
    // Open-document customers still stand before the payment ones here, so the joined list needs
    // its own sort.
    sortCaseBlind(once);
    return once;
}

}  // namespace custstmt
