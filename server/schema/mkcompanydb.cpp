// mkcompanydb: builds the empty company database from the schema compiled into it.
//
//   mkcompanydb <file>                   creates <file> (which must not exist yet)
//   mkcompanydb --ddl sqlite|postgresql  prints the CREATE statements of that dialect
//   mkcompanydb --server <odbc text>     creates the tables and contents in the empty server
//                                        database that the ODBC connection text names; one
//                                        that holds a table or view in any schema of its own
//                                        is refused, unchanged
//
// The build runs it to stage veskdata.org beside the desktop program.

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>
#include <exception>

#include "base/DbError.h"
#include "base/Recordset.h"
#include "server/schema/Schema.h"

namespace {

int usage(QTextStream& err) {
    err << "usage: mkcompanydb <file> | --ddl sqlite|postgresql | --server <odbc text>\n";
    return 2;
}

// The first table or view of a server database outside the server's own schemas (pg_catalog,
// information_schema, pg_toast and the other pg_ ones, a name no user schema may take), as
// "table acct.notes"; empty when there is none. An extension such as citext, which createSchema
// creates itself, brings types and functions only, so a database holding just that counts as
// empty. Throws DbError.
QString firstRelation(Connection& connection) {
    const Recordset r = connection.query(QStringLiteral(
        "SELECT CASE c.relkind WHEN 'v' THEN 'view' WHEN 'm' THEN 'materialized view' ELSE "
        "'table' END || ' ' || n.nspname || '.' || c.relname AS relation FROM pg_catalog.pg_class "
        "c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace WHERE c.relkind IN ('r', "
        "'p', 'f', 'v', 'm') AND n.nspname <> 'information_schema' AND n.nspname NOT LIKE "
        "'pg\\_%' ORDER BY n.nspname, c.relname LIMIT 1"));
    return r.eof() ? QString() : r.text(u"relation");
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList args = app.arguments().mid(1);

    if (!args.isEmpty() && args.front() == QLatin1String("--ddl")) {
        if (args.size() != 2)
            return usage(err);
        Connection::Engine engine;
        if (args[1] == QLatin1String("sqlite"))
            engine = Connection::Engine::Sqlite;
        else if (args[1] == QLatin1String("postgresql"))
            engine = Connection::Engine::Odbc;
        else
            return usage(err);
        for (const QString& statement : schema::createStatements(engine))
            out << statement << ";\n\n";
        return 0;
    }
    if (args.size() == 2 && args.front() == QLatin1String("--server")) {
        try {
            auto connection = Connection::forDataSource(args[1]);
            if (connection->engine() != Connection::Engine::Odbc)
                return usage(err);
            const QString relation = firstRelation(*connection);
            if (!relation.isEmpty()) {
                err << "mkcompanydb: the database is not empty (it holds " << relation
                    << "); nothing was created\n";
                return 1;
            }
            schema::createSchema(*connection);
        } catch (const DbError& e) {
            err << "mkcompanydb: " << e.text() << '\n';
            return 1;
        }
        return 0;
    }
    if (args.size() != 1 || args.front().startsWith(QLatin1Char('-')))
        return usage(err);

    try {
        schema::createCompanyDatabase(args.front());
    } catch (const DbError& e) {
        err << "mkcompanydb: " << args.front() << ": " << e.text() << '\n';
        return 1;
    } catch (const std::exception& e) {
        err << "mkcompanydb: " << args.front() << ": " << e.what() << '\n';
        return 1;
    }
    return 0;
}
