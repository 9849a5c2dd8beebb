/*
 * Builds the SQL by which a server transaction notes the open items it adds or changes; nothing is
 * run here. The schema statements put a trigger on each table of tables(), the session statements
 * make the journal which the trigger function fills, and journalQuery sets those notes beside the
 * present rows. The journal must exist before a session's first write, as the function notes
 * nothing without it.
 */
#include "server/schema/OpenItemJournal.h"

#include <QHash>

#include "server/schema/Schema.h"

namespace schema::openitems {

namespace {

const QString kJournal = QStringLiteral("openitemtouch");
// May equal the journal's name, since PostgreSQL keeps functions and tables apart.
const QString kFunction = QStringLiteral("openitemtouch");

}  // namespace

// Drives every statement below. A table added here needs invno, total, balance and cm, and a
// database without its trigger then fails triggersPresentQuery.
const QStringList& tables() {
    static const QStringList t = {QStringLiteral("soinv"), QStringLiteral("poinv")};
    return t;
}

QStringList sessionStatements(Connection::Engine engine) {
    // The company file's sessions watch their changes through the engine itself.
    if (engine == Connection::Engine::Sqlite)
        return {};
    // Emptied by every commit; a check empties it earlier.
    return {QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS %1 (seq BIGINT GENERATED ALWAYS AS "
                           "IDENTITY PRIMARY KEY, tablename TEXT NOT NULL, invno citext NOT NULL, "
                           "added SMALLINT NOT NULL, oldtotal NUMERIC(19,4), oldbalance "
                           "NUMERIC(19,4), oldcm NUMERIC(19,4), UNIQUE (tablename, invno)) ON "
                           "COMMIT DELETE ROWS")
                .arg(kJournal)};
}

// The name is matched in lower case, so SOINV finds soinv; an unknown table gives an empty text.
const QString& itemQuery(const QString& table) {
    // Built once, so that a posting names each with the same text.
    static const QHash<QString, QString> queries = [] {
        QHash<QString, QString> q;
        for (const QString& t : tables())
            q.insert(t, QStringLiteral("SELECT total, balance, cm FROM %1 WHERE invno = ?").arg(t));
        return q;
    }();
    static const QString none;
    const auto it = queries.constFind(table.toLower());
    return it == queries.cend() ? none : *it;
}

// ON CONFLICT DO NOTHING keeps the first note of an item: a balance going 100, 60, 30 stays noted
// as 100, and an item inserted and then updated stays added = 1. The function must come before the
// triggers that name it.
QStringList schemaStatements(Connection::Engine engine) {
    if (engine == Connection::Engine::Sqlite)
        return {};
    // A session without a journal (a tool's, a maintenance script's) writes as before.
    QStringList s{QStringLiteral(
                      "CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$\n"
                      "BEGIN\n"
                      "  IF to_regclass('pg_temp.%2') IS NULL THEN\n"
                      "    RETURN NULL;\n"
                      "  END IF;\n"
                      "  IF TG_OP = 'INSERT' THEN\n"
                      "    INSERT INTO pg_temp.%2 (tablename, invno, added)\n"
                      "      VALUES (TG_TABLE_NAME, NEW.invno, 1) ON CONFLICT DO NOTHING;\n"
                      "  ELSE\n"
                      "    INSERT INTO pg_temp.%2 (tablename, invno, added, oldtotal, "
                      "oldbalance, oldcm)\n"
                      "      VALUES (TG_TABLE_NAME, NEW.invno, 0, OLD.total, OLD.balance, OLD.cm)\n"
                      "      ON CONFLICT DO NOTHING;\n"
                      "  END IF;\n"
                      "  RETURN NULL;\n"
                      "END\n"
                      "$$")
                      .arg(kFunction, kJournal)};
    // UPDATE OF fires when a statement sets one of these columns, even to the same value; deletes
    // are not noted.
    for (const QString& t : tables())
        s << QStringLiteral(
                 "CREATE TRIGGER %1_%2 AFTER INSERT OR UPDATE OF invno, total, balance, "
                 "cm ON %2 FOR EACH ROW EXECUTE FUNCTION %3()")
                 .arg(kJournal, t, kFunction);
    return s;
}

QString triggersPresentQuery() {
    QStringList names;
    for (const QString& t : tables())
        names << QStringLiteral("'%1_%2'").arg(kJournal, t);
    // HAVING without GROUP BY treats all matches as one group, so one trigger out of two gives no
    // row.
    return QStringLiteral(
               "SELECT 1 AS present FROM pg_trigger t JOIN pg_class c ON c.oid = "
               "t.tgrelid WHERE c.relnamespace = current_schema()::regnamespace AND "
               "t.tgname IN (%1) HAVING count(*) = %2")
        .arg(names.join(QStringLiteral(", ")))
        .arg(tables().size());
}

QString journalQuery() {
    QStringList parts;
    // The LEFT JOIN keeps the note of an item deleted since. The final ORDER BY sorts the whole
    // union; seq may have gaps, as skipped conflicts use up numbers.
    for (const QString& t : tables())
        parts << QStringLiteral(
                     "SELECT j.seq, j.tablename, j.invno, j.added, j.oldtotal, "
                     "j.oldbalance, j.oldcm, d.total, d.balance, d.cm FROM %1 j LEFT "
                     "JOIN %2 d ON d.invno = j.invno WHERE j.tablename = '%2'")
                     .arg(kJournal, t);
    return parts.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(" ORDER BY seq");
}

// An item touched after this is noted afresh, with its values at that point as the old ones.
QString clearJournal() {
    return QStringLiteral("DELETE FROM ") + kJournal;
}

}  // namespace schema::openitems
