#include "base/RunnableStrays.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringList>

#include "base/ReadableSql.h"

namespace runnablestrays {

namespace {

// Names as an array of the statement's own (the program's constant names, letters and "_"
// only).
QString namesArray(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << u'\'' + name + u'\'';
    return QStringLiteral("ARRAY[") + quoted.join(u',') + u']';
}

QString readingNamesArray() {
    return namesArray(sql::readingFunctionNames());
}

// The names a read calls without their being checked: the reading functions' and the words a
// "(" may follow.
QString uncheckedNamesArray() {
    return namesArray(sql::readingFunctionNames() + sql::wordsBeforeParenthesisNames());
}

// Whether the object of the catalog with that number is neither the server's own (made with
// the cluster: numbered below the first number of objects made later) nor an installed
// extension's.
QString stray(const char* catalog, const char* number) {
    return QStringLiteral(
               "(%2 >= 16384 AND NOT EXISTS (SELECT 1 FROM pg_depend e WHERE "
               "e.deptype = 'e' AND e.classid = '%1'::regclass AND e.objid = %2))")
        .arg(QLatin1String(catalog), QLatin1String(number));
}

QString buildQuery() {
    const QString names = readingNamesArray();
    // The schemas whose views, policies and domains a read may reach besides the server's
    // own (its catalogue, its information schema, toast and other sessions' temporary
    // schemas), this session's temporary schema among them.
    const QString schemas = QStringLiteral(
        "(SELECT oid FROM pg_namespace WHERE (nspname NOT IN ('pg_catalog', "
        "'information_schema') AND nspname !~ '^pg_(toast|temp_)') OR oid = "
        "pg_my_temp_schema())");
    QStringList parts;
    // A function of a reading function's name or of a word a "(" may follow, in any schema
    // (an overload the server may prefer to its own, a call the check takes for a clause or a
    // type's length).
    parts << QStringLiteral(
                 "SELECT 1 AS o, pg_describe_object('pg_proc'::regclass, p.oid, 0) AS "
                 "d FROM pg_proc p WHERE p.proname = ANY(%1) AND %2")
                 .arg(uncheckedNamesArray(), stray("pg_proc", "p.oid"));
    // An operator (a function called by its sign) and a cast (one called by a conversion).
    parts << QStringLiteral(
                 "SELECT 2, pg_describe_object('pg_operator'::regclass, o.oid, 0) FROM "
                 "pg_operator o WHERE %1")
                 .arg(stray("pg_operator", "o.oid"));
    parts << QStringLiteral(
                 "SELECT 3, pg_describe_object('pg_cast'::regclass, c.oid, 0) FROM "
                 "pg_cast c WHERE %1")
                 .arg(stray("pg_cast", "c.oid"));
    // What a view, a row policy or a domain's check calls, but the server's own reading
    // functions and the functions of its own operators, and the extensions' functions: read
    // from the expression trees the server keeps for them, where each function called is
    // named by its number (the server records no dependency on a function of its own).
    const QString calls = QStringLiteral(
        "regexp_matches(%1, ':(?:funcid|opfuncid|aggfnoid|winfnoid) ([0-9]+)', 'g')");
    const QString views =
        QStringLiteral(
            "SELECT 'pg_rewrite'::regclass AS classid, r.oid AS objid, m[1] AS fn "
            "FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class, %1 AS m WHERE "
            "c.relnamespace IN %2")
            .arg(calls.arg(
                     QStringLiteral("CAST(r.ev_action AS text) || ' ' || CAST(r.ev_qual AS text)")),
                 schemas);
    const QString policies =
        QStringLiteral(
            "SELECT 'pg_policy'::regclass, y.oid, m[1] FROM pg_policy y JOIN pg_class "
            "c ON c.oid = y.polrelid, %1 AS m WHERE c.relnamespace IN %2")
            .arg(calls.arg(QStringLiteral("COALESCE(CAST(y.polqual AS text), '') || ' ' || "
                                          "COALESCE(CAST(y.polwithcheck AS text), '')")),
                 schemas);
    const QString checks =
        QStringLiteral(
            "SELECT 'pg_constraint'::regclass, k.oid, m[1] FROM pg_constraint k, %1 "
            "AS m WHERE k.contypid <> 0 AND k.connamespace IN %2")
            .arg(calls.arg(QStringLiteral("COALESCE(CAST(k.conbin AS text), '')")), schemas);
    parts << QStringLiteral(
                 "SELECT 4, pg_describe_object(x.classid, x.objid, 0) || ' calls ' || "
                 "pg_describe_object('pg_proc'::regclass, f.oid, 0) FROM (%1 UNION ALL %2 UNION "
                 "ALL %3) x, LATERAL (SELECT p.oid, p.proname FROM pg_proc p WHERE p.oid = "
                 "CAST(x.fn AS oid) OFFSET 0) f WHERE %4 OR (f.oid < 16384 AND f.proname <> "
                 "ALL(%5) AND NOT EXISTS (SELECT 1 FROM pg_operator o WHERE o.oprcode = f.oid AND "
                 "o.oid < 16384))")
                 .arg(views, policies, checks, stray("pg_proc", "f.oid"), names);
    return QStringLiteral("SELECT (SELECT d FROM (") + parts.join(QStringLiteral(" UNION ALL ")) +
           QStringLiteral(") s ORDER BY o LIMIT 1) AS stray");
}

}  // namespace

const QString& firstStrayQuery() {
    static const QString query = buildQuery();
    return query;
}

const QString& fieldCallQuery() {
    static const QString query =
        QStringLiteral(
            "SELECT pg_describe_object('pg_proc'::regclass, p.oid, 0) FROM pg_proc p "
            "WHERE p.proname IN (SELECT json_array_elements_text(CAST(? AS json))) AND "
            "p.proname <> ALL(%1) AND p.pronargs >= 1 AND (p.provolatile <> 'i' OR %2) "
            "ORDER BY p.oid LIMIT 1")
            .arg(readingNamesArray(), stray("pg_proc", "p.oid"));
    return query;
}

QString fieldNamesValue(const QStringList& names) {
    return QString::fromUtf8(
        QJsonDocument(QJsonArray::fromStringList(names)).toJson(QJsonDocument::Compact));
}

QString fieldCallRefusal(const QString& function) {
    return QStringLiteral(
               "The statement names %1 after a '.', which the server would call: it cannot be "
               "called in a statement that reads.")
        .arg(function);
}

QString refusal(const QString& stray) {
    return QStringLiteral(
               "No statement that reads can run while the company database holds %1, which is "
               "not the company's own: a read could run it without naming it. Ask the "
               "administrator of the database server to remove it.")
        .arg(stray);
}

}  // namespace runnablestrays
