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

Statement selectedCustomers(const AgingCriteria& c, Connection::Engine engine) {
    Statement s;
    s.sql = QStringLiteral("SELECT customer.uid AS custno FROM customer WHERE 1 = 1");
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql += ordering(c.sort);
    return s;
}

Statement selectedCustomersAmong(const AgingCriteria& c, const QString& numbers) {
    Statement s;
    // Each number sought in the customers' own index, as the engine compares numbers.
    s.sql = QStringLiteral(
        "SELECT customer.uid AS custno FROM customer WHERE customer.uid IN (SELECT value FROM "
        "json_each(?))");
    s.params << numbers;
    appendCustomerScope(c, Connection::Engine::Sqlite, s.sql, s.params);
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

Statement openDocumentSumRows(const AgingCriteria& c, AgingBasis basis) {
    const QString ageColumns = basis == AgingBasis::DueDate
                                   ? QStringLiteral("NULL, NULL")
                                   : QStringLiteral("soinv.type, soinv.invdate");
    return {QStringLiteral("SELECT soinv.custno, %1, soinv.duedate, soinv.total, soinv.balance "
                           "FROM soinv INDEXED BY soinv_openidx WHERE soinv.balance <> 0")
                    .arg(ageColumns) +
                kindConditions(c) + QStringLiteral(" ORDER BY soinv.custno, soinv.invno"),
            {}};
}

namespace {

// The open documents of the selected customers with the given columns and conditions.
// The documents due before a day and dated by another, where the run sets them.
void appendDateBounds(Statement& s, std::optional<QDate> dueBefore, std::optional<QDate> datedBy) {
    if (dueBefore) {
        s.sql += QStringLiteral(" AND soinv.duedate < ?");
        s.params << *dueBefore;
    }
    if (datedBy) {
        s.sql += QStringLiteral(" AND soinv.invdate <= ?");
        s.params << *datedBy;
    }
}

Statement openDocuments(const AgingCriteria& c, Connection::Engine engine, const QString& columns,
                        const QString& conditions, std::optional<QDate> dueBefore,
                        std::optional<QDate> datedBy) {
    Statement s;
    // The customers drive the join, so that each one's documents are sought by number.
    s.sql =
        QStringLiteral("SELECT customer.uid AS owner, %1 FROM customer CROSS JOIN soinv WHERE %2")
            .arg(columns, documentConditions(c) + conditions);
    appendDateBounds(s, dueBefore, datedBy);
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(" ORDER BY customer.uid, soinv.invno");
    return s;
}

}  // namespace

Statement documentQuery(const AgingCriteria& c, Connection::Engine engine,
                        std::optional<QDate> dueBefore, std::optional<QDate> datedBy) {
    return openDocuments(c, engine,
                         QStringLiteral("soinv.invno, CASE WHEN %1 THEN 1 ELSE 0 END AS "
                                        "invoice, soinv.invdate, soinv.duedate, soinv.total, "
                                        "soinv.balance, soinv.terms")
                             .arg(isInvoice(QStringLiteral("soinv"), engine)),
                         QString(), dueBefore, datedBy);
}

Statement openDocumentRows(const AgingCriteria& c) {
    return {
        QStringLiteral("SELECT soinv.custno AS owner, soinv.invno, CASE WHEN %1 THEN 1 ELSE 0 "
                       "END AS invoice, soinv.invdate, soinv.duedate, soinv.total, "
                       "soinv.balance, soinv.terms FROM soinv INDEXED BY soinv_openidx WHERE "
                       "soinv.balance <> 0%2 ORDER BY soinv.custno, soinv.invno")
            .arg(isInvoice(QStringLiteral("soinv"), Connection::Engine::Sqlite), kindConditions(c)),
        {}};
}

Statement documentMemoQuery(const AgingCriteria& c, Connection::Engine engine,
                            std::optional<QDate> dueBefore, std::optional<QDate> datedBy) {
    if (engine != Connection::Engine::Sqlite)
        return openDocuments(c, engine, QStringLiteral("soinv.invno, soinv.memo"),
                             QStringLiteral(" AND soinv.memo <> ''"), dueBefore, datedBy);
    // On the company file the documents with a memo drive, down their own partial index, each
    // seeking its customer: only they cost a lookup of their row, and the customers without one
    // cost nothing. Once the file has statistics the planner would rather take the index of
    // every open document, with a lookup for each; the hint keeps it on the memos' own.
    Statement s;
    s.sql = QStringLiteral(
                "SELECT customer.uid AS owner, soinv.invno, soinv.memo FROM soinv INDEXED BY "
                "soinv_openmemoidx CROSS JOIN customer WHERE %1 AND soinv.memo <> ''")
                .arg(documentConditions(c));
    appendDateBounds(s, dueBefore, datedBy);
    appendCustomerScope(c, engine, s.sql, s.params);
    // The index's own order: the customer's number, as the engine compares it, and the number.
    s.sql += QStringLiteral(" ORDER BY soinv.custno, soinv.invno");
    return s;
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

namespace {

// An amount in whole ten-thousandths, as Money reads it: SQLite rounds its double, PostgreSQL
// keeps the exact decimal.
QString tenThousandthsOf(const QString& amount, Connection::Engine engine) {
    if (engine == Connection::Engine::Sqlite)
        return QStringLiteral("CAST(ROUND((%1) * 10000) AS INTEGER)").arg(amount);
    return QStringLiteral("CAST((%1) * 10000 AS BIGINT)").arg(amount);
}

QString integerSum(const QString& value, Connection::Engine engine) {
    if (engine == Connection::Engine::Sqlite)
        return QStringLiteral("SUM(%1)").arg(value);
    return QStringLiteral("CAST(SUM(%1) AS BIGINT)").arg(value);
}

// A text compared letter for letter, though its column compares without regard to case.
QString exactText(const QString& column, Connection::Engine engine) {
    return engine == Connection::Engine::Sqlite ? column + QStringLiteral(" COLLATE BINARY")
                                                : QStringLiteral("CAST(%1 AS TEXT)").arg(column);
}

// What a receivables line booked after the day changes, as laterLineCorrection.
QString receivablesCorrection(const QString& line, Connection::Engine engine) {
    const QString a = tenThousandthsOf(QStringLiteral("COALESCE(%1.amount, 0)").arg(line), engine);
    const QString f = tenThousandthsOf(QStringLiteral("COALESCE(%1.freight, 0)").arg(line), engine);
    const QString type = exactText(line + QStringLiteral(".type"), engine);
    return QStringLiteral(
               "CASE WHEN %1 = 'NSF' THEN 0 - %2 - %3 WHEN %1 = 'RFN' THEN 0 - %2 ELSE "
               "%2 + %3 END")
        .arg(type, a, f);
}

// The receivables documents of an as-of run, one row each, as its detail and sums take them:
// owner, invno, duedate, invdate, age (the due date, or the document date without one), bal
// (today's balance with the later lines taken back, in ten-thousandths; Null for a document
// left out), tot (its total likewise) and cb (1 for a document of the charge-back list, whose
// figures the caller settles); with memos also memo (that of a document paid off since, read
// with it; Null for an open one, whose memo comes from its own index apart). The later lines
// come by document number from the view "l" (invno, c) the statement begins with. A document
// paid off since, of an owner whose number is spelled otherwise than the customer's, is left
// out, and the lines of such an owner's open documents change nothing.
QString asOfDocumentRows(const AgingCriteria& c, Connection::Engine engine, QDate asOf,
                         bool chargebacks, QVariantList& params, bool memos = false) {
    const bool lite = engine == Connection::Engine::Sqlite;
    const QString same =
        QStringLiteral("%1 = %2").arg(exactText(QStringLiteral("soinv.custno"), engine),
                                      exactText(QStringLiteral("customer.uid"), engine));
    const QString cb = chargebacks ? QStringLiteral("CASE WHEN k.invno IS NULL THEN 0 ELSE 1 END")
                                   : QStringLiteral("0");
    // The numbers of the charge-back list, met as one small list rather than sought row by row.
    const QString listed = chargebacks ? QStringLiteral(
                                             " LEFT JOIN (SELECT DISTINCT soinvcb.invno AS invno "
                                             "FROM soinvcb WHERE soinvcb.cbdate IS NOT NULL) k ON "
                                             "k.invno = soinv.invno")
                                       : QString();
    const QString columns = QStringLiteral(
        "customer.uid AS owner, soinv.invno AS invno, soinv.duedate AS duedate, soinv.invdate AS "
        "invdate, COALESCE(soinv.duedate, soinv.invdate) AS age");
    const QString total = tenThousandthsOf(QStringLiteral("soinv.total"), engine);
    // The open documents, from their own index: its date column is not the one to seek by.
    QString sql =
        QStringLiteral(
            "SELECT %1, %2 + CASE WHEN %3 THEN COALESCE(l.c, 0) ELSE 0 END AS bal, %4 "
            "AS tot, %5 AS cb%9 FROM customer CROSS JOIN soinv LEFT JOIN l ON l.invno = "
            "soinv.invno%8 WHERE soinv.custno = customer.uid AND soinv.balance <> 0%6 AND "
            "%7soinv.invdate <= ?")
            .arg(columns, tenThousandthsOf(QStringLiteral("soinv.balance"), engine), same, total,
                 cb, kindConditions(c), lite ? QStringLiteral("+") : QString(), listed,
                 memos ? QStringLiteral(", NULL AS memo") : QString());
    params << asOf;
    appendCustomerScope(c, engine, sql, params);
    // Those settled since: found by their later lines.
    sql +=
        QStringLiteral(
            " UNION ALL SELECT %1, CASE WHEN %2 THEN %3 + l.c END, CASE WHEN %2 THEN %4 END, "
            "CASE WHEN %2 THEN %5 ELSE 0 END%8 FROM l CROSS JOIN soinv CROSS JOIN customer%7 "
            "WHERE soinv.invno = l.invno AND (soinv.balance <> 0) IS NOT TRUE%6 AND "
            "soinv.invdate <= ? AND customer.uid = soinv.custno")
            .arg(columns, same,
                 tenThousandthsOf(QStringLiteral("COALESCE(soinv.balance, 0)"), engine), total, cb,
                 kindConditions(c), listed, memos ? QStringLiteral(", soinv.memo") : QString());
    params << asOf;
    appendCustomerScope(c, engine, sql, params);
    return sql;
}

// The view "l" of the later lines: the change they make, by document number.
QString laterChanges(Connection::Engine engine, QDate asOf, QVariantList& params) {
    params << asOf << asOf;
    return QStringLiteral(
               "WITH l AS (SELECT lines.invno AS invno, SUM(lines.c) AS c FROM (SELECT "
               "arpay.invno AS invno, %1 AS c FROM arpay WHERE arpay.paydate > ? UNION ALL "
               "SELECT arrefund.invno, %2 FROM arrefund WHERE arrefund.invdate > ?) lines GROUP "
               "BY lines.invno) ")
        .arg(receivablesCorrection(QStringLiteral("arpay"), engine),
             receivablesCorrection(QStringLiteral("arrefund"), engine));
}

}  // namespace

Statement asOfSumsQuery(const AgingCriteria& c, Connection::Engine engine, const AgingRules& rules,
                        bool chargebacks) {
    const QDate d = rules.today();
    const int n = rules.bucketCount();
    Statement s;
    s.sql = laterChanges(engine, d, s.params);
    QStringList sums;
    const QString keep = QStringLiteral("x.cb = 0");
    for (int i = 0; i < n; ++i) {
        QString when;
        if (i == 0) {
            when = QStringLiteral("%1 AND x.age >= ?").arg(keep);
            s.params << rules.bound(0);
        } else if (i < n - 1) {
            when = QStringLiteral("%1 AND x.age >= ? AND x.age < ?").arg(keep);
            s.params << rules.bound(i) << rules.bound(i - 1);
        } else {
            // A date before the last bound, or none.
            when = QStringLiteral("%1 AND (x.age < ? OR x.age IS NULL)").arg(keep);
            s.params << rules.bound(n - 2);
        }
        sums << integerSum(QStringLiteral("CASE WHEN %1 THEN x.bal END").arg(when), engine) +
                    QStringLiteral(" AS sum%1").arg(i);
    }
    sums << integerSum(QStringLiteral("CASE WHEN %1 THEN x.bal END").arg(keep), engine) +
                QStringLiteral(" AS balance");
    sums << integerSum(QStringLiteral("CASE WHEN %1 THEN x.tot END").arg(keep), engine) +
                QStringLiteral(" AS total");
    QStringList outer;
    for (int i = 0; i < n; ++i)
        outer << QStringLiteral("s.sum%1 AS sum%1").arg(i);
    s.sql += QStringLiteral(
                 "SELECT customer.uid AS custno, %1, s.balance AS balance, s.total AS total FROM "
                 "(SELECT x.owner AS owner, %2 FROM (")
                 .arg(outer.join(QStringLiteral(", ")), sums.join(QStringLiteral(", ")));
    s.sql += asOfDocumentRows(c, engine, d, chargebacks, s.params);
    // The grouped rows meet their customers again for the sort key.
    s.sql +=
        QStringLiteral(") x GROUP BY x.owner) s CROSS JOIN customer WHERE customer.uid = s.owner") +
        ordering(c.sort);
    return s;
}

Statement asOfDocumentQuery(const AgingCriteria& c, Connection::Engine engine, QDate asOf,
                            bool chargebacks) {
    Statement s;
    // One after the other: each appends the values of its text.
    s.sql = laterChanges(engine, asOf, s.params);
    s.sql += asOfDocumentRows(c, engine, asOf, chargebacks, s.params, true);
    s.sql += QStringLiteral(" ORDER BY owner, invno");
    return s;
}

Statement asOfChargebackDocumentQuery(const AgingCriteria& c, Connection::Engine engine,
                                      QDate asOf) {
    Statement s;
    const QString same =
        QStringLiteral("%1 = %2").arg(exactText(QStringLiteral("soinv.custno"), engine),
                                      exactText(QStringLiteral("customer.uid"), engine));
    // The few documents of the list drive, each seeking its own later lines: the same rows
    // and figures as asOfDocumentRows gives them.
    s.sql = QStringLiteral(
                "SELECT y.owner AS owner, y.invno AS invno, y.duedate AS duedate, y.invdate AS "
                "invdate, CASE WHEN y.isopen = 1 THEN y.b + CASE WHEN y.issame = 1 THEN "
                "COALESCE(y.c1, 0) + COALESCE(y.c2, 0) ELSE 0 END WHEN y.issame = 1 THEN y.b + "
                "COALESCE(y.c1, 0) + COALESCE(y.c2, 0) END AS bal, CASE WHEN y.isopen = 1 OR "
                "y.issame = 1 THEN y.t END AS tot FROM (SELECT customer.uid AS owner, soinv.invno "
                "AS invno, soinv.duedate AS duedate, soinv.invdate AS invdate, CASE WHEN "
                "soinv.balance <> 0 THEN 1 ELSE 0 END AS isopen, CASE WHEN %1 THEN 1 ELSE 0 END "
                "AS issame, %2 AS b, %3 AS t, (SELECT %4 FROM arpay WHERE arpay.invno = "
                "soinv.invno AND arpay.paydate > ?) AS c1, (SELECT %5 FROM arrefund WHERE "
                "arrefund.invno = soinv.invno AND arrefund.invdate > ?) AS c2 FROM (SELECT "
                "DISTINCT soinvcb.invno AS invno FROM soinvcb WHERE soinvcb.cbdate IS NOT NULL) k "
                "CROSS JOIN soinv CROSS JOIN customer WHERE soinv.invno = k.invno AND "
                "soinv.custno = customer.uid%6 AND soinv.invdate <= ?")
                .arg(same, tenThousandthsOf(QStringLiteral("COALESCE(soinv.balance, 0)"), engine),
                     tenThousandthsOf(QStringLiteral("soinv.total"), engine),
                     integerSum(receivablesCorrection(QStringLiteral("arpay"), engine), engine),
                     integerSum(receivablesCorrection(QStringLiteral("arrefund"), engine), engine),
                     kindConditions(c));
    s.params << asOf << asOf << asOf;
    appendCustomerScope(c, engine, s.sql, s.params);
    s.sql += QStringLiteral(") y WHERE y.isopen = 1 OR y.c1 IS NOT NULL OR y.c2 IS NOT NULL");
    return s;
}

namespace {

const char* const kLaterLines =
    "SELECT arpay.invno, arpay.type, arpay.amount, arpay.freight FROM arpay WHERE arpay.paydate "
    "> ? UNION ALL SELECT arrefund.invno, arrefund.type, arrefund.amount, arrefund.freight FROM "
    "arrefund WHERE arrefund.invdate > ?";
const char* const kLaterLineNumbers =
    "SELECT arpay.invno FROM arpay WHERE arpay.paydate > ? UNION ALL SELECT arrefund.invno FROM "
    "arrefund WHERE arrefund.invdate > ?";
const char* const kAsOfColumns =
    "soinv.custno, soinv.invno, soinv.invdate, soinv.duedate, soinv.total, soinv.balance";

}  // namespace

Statement asOfLaterLineRows(QDate asOf) {
    return {QString::fromLatin1(kLaterLines), {asOf, asOf}};
}

Statement asOfOpenDocumentRows(const AgingCriteria& c, QDate asOf) {
    // In the index's order, by owner.
    return {QStringLiteral("SELECT %1 FROM soinv INDEXED BY soinv_openidx WHERE soinv.balance <> "
                           "0%2 AND soinv.invdate <= ? ORDER BY soinv.custno, soinv.invno")
                .arg(QLatin1String(kAsOfColumns), kindConditions(c)),
            {asOf}};
}

Statement asOfSettledDocumentRows(const AgingCriteria& c, QDate asOf, bool memos) {
    // Each document of the later lines sought by its number.
    return {QStringLiteral("SELECT %1%4 FROM soinv WHERE soinv.invno IN (%2) AND (soinv.balance <> "
                           "0) IS NOT TRUE AND soinv.invdate <= ?%3")
                .arg(QLatin1String(kAsOfColumns), QLatin1String(kLaterLineNumbers),
                     kindConditions(c), memos ? QStringLiteral(", soinv.memo") : QString()),
            {asOf, asOf, asOf}};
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
