#include "reports/aging/AgingSelection.h"

#include "common/report/FieldCatalogues.h"
#include "reports/aging/GroupedSums.h"

namespace aging {

QStringList documentKindCaptions() {
    return {QStringLiteral("Invoice Only"), QStringLiteral("Deposit Only"),
            QStringLiteral("Invoice +  Deposit")};
}

QStringList arTypeCaptions() {
    return {QStringLiteral("House AR Only"), QStringLiteral("Factor AR Only"),
            QStringLiteral("House AR + Factor AR")};
}

QStringList sortCaptions() {
    return report::catalogue::agingCustomers().fieldCaptions();
}

QStringList periodCaptions() {
    return {QStringLiteral("ALL"), QStringLiteral("30 - Over 90 Days"),
            QStringLiteral("60 - Over 90 Days"), QStringLiteral("90 - Over 90 Days"),
            QStringLiteral("Over 90 Days Only")};
}

QStringList groupCaptions(bool customerType) {
    return {QStringLiteral("NONE"),
            QStringLiteral("City"),
            QStringLiteral("State"),
            QStringLiteral("Salesperson"),
            customerType ? QStringLiteral("Customer Type") : QStringLiteral("Price Group"),
            QStringLiteral("Custom Field1"),
            QStringLiteral("Custom Field2"),
            QStringLiteral("State,City")};
}

namespace {

// The sort keys: the key columns and, for all but three, the name after them.
QString ordering(int sort) {
    static const char* const columns[] = {
        "uid",   "uname",      "tel",     "city",    "st",      "zip",     "contact", "salesperson",
        "terms", "pricelevel", "custom5", "custom1", "custom2", "custom3", "custom4", "since"};
    QString text = QStringLiteral(" ORDER BY ");
    if (sort >= 0 && sort < 16) {
        // Jet sorts an empty (Null) value first; so do both engines here.
        text += QStringLiteral("customer.%1 NULLS FIRST, ").arg(QLatin1String(columns[sort]));
        if (sort != 0 && sort != 1 && sort != 6)
            text += QStringLiteral("customer.uname NULLS FIRST, ");
    }
    return text + QStringLiteral("customer.uid");
}

// The document kind and AR type of the form on soinv.
QString kindConditions(const AgingCriteria& c) {
    QString text;
    if (c.documentKind == InvoiceOnly)
        text += QStringLiteral(" AND soinv.type <> 'DEP'");
    else if (c.documentKind == DepositOnly)
        text += QStringLiteral(" AND soinv.type = 'DEP'");
    if (c.arType == HouseOnly)
        text += QStringLiteral(" AND soinv.housefactor = 'H'");
    else if (c.arType == FactorOnly)
        text += QStringLiteral(" AND soinv.housefactor = 'F'");
    return text;
}

// The open documents' own conditions on soinv.
QString documentConditions(const AgingCriteria& c) {
    return QStringLiteral("soinv.custno = customer.uid AND soinv.balance <> 0") + kindConditions(c);
}

// The customer choice on the customer table: the range as typed, or the filter rows.
void appendCustomerScope(const AgingCriteria& c, Connection::Engine engine, QString& where,
                         QVariantList& params) {
    if (c.choice == CustomerChoice::Range) {
        where += QStringLiteral(" AND customer.uid BETWEEN ? AND ?");
        params << c.from << c.to;
    } else if (c.choice == CustomerChoice::Filter) {
        const report::FilterDescriptor filter = report::catalogue::agingCustomers();
        for (const report::FilterRow& row : c.rows) {
            if (const auto term = report::FilterTerm::of(filter, row, engine))
                term->appendTo(where, params);
        }
    }
}

}  // namespace

Statement customerQuery(const AgingCriteria& c, Connection::Engine engine) {
    Statement s;
    s.sql = QStringLiteral(
                "SELECT customer.uid AS custno FROM customer WHERE EXISTS (SELECT 1 FROM soinv "
                "WHERE %1)")
                .arg(documentConditions(c));
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql += ordering(c.sort);
    return s;
}

Statement customerSumsQuery(const AgingCriteria& c, Connection::Engine engine,
                            const AgingRules& rules, AgingBasis basis,
                            std::optional<QDate> dueBefore) {
    Statement s;
    const SumsOf of{QStringLiteral("soinv"),
                    agingDateColumn(QStringLiteral("soinv"), basis, engine), dueBefore};
    // The customers drive the join, so that each one's documents are sought by number.
    s.sql =
        QStringLiteral("SELECT customer.uid AS custno, %1 FROM customer CROSS JOIN soinv WHERE ")
            .arg(sumColumns(of, rules, engine, s.params)) +
        documentConditions(c);
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(" GROUP BY customer.uid") + ordering(c.sort);
    return s;
}

namespace {

// The open documents of the selected customers with the given columns and conditions.
Statement openDocuments(const AgingCriteria& c, Connection::Engine engine, const QString& columns,
                        const QString& conditions, std::optional<QDate> dueBefore,
                        std::optional<QDate> datedBy) {
    Statement s;
    // The customers drive the join, so that each one's documents are sought by number.
    s.sql =
        QStringLiteral("SELECT customer.uid AS owner, %1 FROM customer CROSS JOIN soinv WHERE %2")
            .arg(columns, documentConditions(c) + conditions);
    if (dueBefore) {
        s.sql += QStringLiteral(" AND soinv.duedate < ?");
        s.params << *dueBefore;
    }
    if (datedBy) {
        s.sql += QStringLiteral(" AND soinv.invdate <= ?");
        s.params << *datedBy;
    }
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(" ORDER BY customer.uid, soinv.invno");
    return s;
}

}  // namespace

Statement documentQuery(const AgingCriteria& c, Connection::Engine engine,
                        std::optional<QDate> dueBefore, bool lines, std::optional<QDate> datedBy) {
    return openDocuments(c, engine,
                         QStringLiteral("soinv.type, soinv.invdate, soinv.duedate, soinv.total, "
                                        "soinv.balance") +
                             (lines ? QStringLiteral(", soinv.invno, soinv.terms") : QString()),
                         QString(), dueBefore, datedBy);
}

Statement documentMemoQuery(const AgingCriteria& c, Connection::Engine engine,
                            std::optional<QDate> dueBefore, std::optional<QDate> datedBy) {
    return openDocuments(c, engine, QStringLiteral("soinv.invno, soinv.memo"),
                         QStringLiteral(" AND soinv.memo <> ''"), dueBefore, datedBy);
}

namespace {

// The receivables lines booked after the date on documents dated on or before it: the
// payment lines by their payment date, the refund lines by their own date.
QString laterLineSelect(const AgingCriteria& c, const QString& columns) {
    const QString kind = kindConditions(c);
    return QStringLiteral(
               "SELECT %1 FROM arpay CROSS JOIN soinv WHERE arpay.paydate > ? AND soinv.invno = "
               "arpay.invno AND soinv.invdate <= ?%2 UNION ALL SELECT %3 FROM arrefund CROSS "
               "JOIN soinv WHERE arrefund.invdate > ? AND soinv.invno = arrefund.invno AND "
               "soinv.invdate <= ?%2")
        .arg(QString(columns).replace(QStringLiteral("LINE."), QStringLiteral("arpay.")), kind,
             QString(columns).replace(QStringLiteral("LINE."), QStringLiteral("arrefund.")));
}

}  // namespace

Statement asOfCustomerQuery(const AgingCriteria& c, Connection::Engine engine, QDate asOf) {
    Statement s;
    s.sql = QStringLiteral(
                "SELECT customer.uid AS custno FROM customer WHERE (EXISTS (SELECT 1 FROM soinv "
                "WHERE %1 AND soinv.invdate <= ?) "
                "OR customer.uid IN (%2))")
                .arg(documentConditions(c), laterLineSelect(c, QStringLiteral("soinv.custno")));
    s.params << asOf << asOf << asOf << asOf << asOf;
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql += ordering(c.sort);
    return s;
}

Statement laterLineQuery(const AgingCriteria& c, QDate asOf) {
    Statement s;
    s.sql = laterLineSelect(
                c, QStringLiteral(
                       "soinv.custno AS owner, soinv.invno AS invno, soinv.type AS "
                       "doctype, soinv.invdate AS invdate, soinv.duedate AS duedate, "
                       "soinv.total AS total, soinv.memo AS memo, soinv.terms AS "
                       "terms, soinv.balance AS balance, LINE.type AS type, LINE.amount AS amount, "
                       "LINE.freight AS freight")) +
            QStringLiteral(" ORDER BY owner, invno");
    s.params << asOf << asOf << asOf << asOf;
    return s;
}

namespace {

Statement paymentQuery(const AgingCriteria& c, Connection::Engine engine, const QString& type,
                       const QString& condition) {
    Statement s;
    s.sql = QStringLiteral(
                "SELECT customer.uid AS owner, arpayheader.transnum, arpayheader.paysubtype, "
                "arpayheader.cardno, arpayheader.paymentdate, arpayheader.amount, "
                "arpayheader.unappliedamount FROM customer CROSS JOIN arpayheader WHERE "
                "arpayheader.custno = customer.uid AND arpayheader.type = '%1'%2")
                .arg(type, condition);
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql +=
        QStringLiteral(" ORDER BY customer.uid, arpayheader.paymentdate, arpayheader.transnum");
    return s;
}

}  // namespace

Statement prepaymentQuery(const AgingCriteria& c, Connection::Engine engine) {
    return paymentQuery(c, engine, QStringLiteral("PRE"),
                        QStringLiteral(" AND arpayheader.unappliedamount <> 0"));
}

Statement postdatedCheckQuery(const AgingCriteria& c, Connection::Engine engine) {
    return paymentQuery(c, engine, QStringLiteral("PDC"), QString());
}

}  // namespace aging
