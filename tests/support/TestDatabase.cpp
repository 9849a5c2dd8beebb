/*
 * Gives each test a company database of its own and takes it away again. The constructor either
 * builds a database file in the object's temporary folder or, when LEDGER_TEST_ODBC is set, clones
 * a template database on that server. Both ways end in m_source, the one text from which connect()
 * and the lazily opened db() make their connections, so the query helpers run the same on either
 * engine. Creating and dropping go through separate administrative connections to the postgres
 * database, because PostgreSQL cannot drop the database a session is connected to.
 */
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

#include "base/SqlText.h"
#include "server/schema/Schema.h"

namespace {

QString serverText() {
    return qEnvironmentVariable("LEDGER_TEST_ODBC");
}

std::unique_ptr<Connection> serverAdmin() {
    return Connection::forDataSource(serverText() + QStringLiteral(";Database=postgres"));
}

// QTemporaryDir's own name in the test's temporary folder, or a folder of its own in base.
QString folderTemplate(const QString& base) {
    if (!base.isEmpty())
        return base + QStringLiteral("/company-XXXXXX");
    const QString program = QCoreApplication::applicationName();
    return QDir::tempPath() + u'/' + (program.isEmpty() ? QStringLiteral("qt_temp") : program) +
           QStringLiteral("-XXXXXX");
}

}  // namespace

bool TestDatabase::onServer() {
    return !serverText().isEmpty();
}

namespace {

// The server's connection text with another login in it.
QString withLogin(const QString& text, const QString& login) {
    QStringList parts;
    // Only the UID entry changes. Each value is quoted again because the parts are rejoined with
    // semicolons.
    for (const auto& [key, value] : Connection::splitConnectionText(text))
        parts << key + u'=' + Connection::quoteConnectionValue(key == u"UID" ? login : value);
    return parts.join(u';');
}

// Makes the login the owner of the database and of what its schema holds, as the database of
// an installation whose login created it.
void handOver(const QString& source, const QString& database, const QString& login) {
    serverAdmin()->execute(QStringLiteral("ALTER DATABASE %1 OWNER TO %2").arg(database, login));
    Connection::forDataSource(source)->execute(
        QStringLiteral(
            "DO $$DECLARE r record; BEGIN "
            "FOR r IN SELECT c.oid FROM pg_class c WHERE c.relnamespace = 'public'::regnamespace "
            "AND (c.relkind IN ('r', 'p', 'v', 'm', 'f') OR (c.relkind = 'S' AND NOT EXISTS "
            "(SELECT 1 FROM pg_depend d WHERE d.objid = c.oid AND d.deptype IN ('a', 'i')))) "
            "LOOP EXECUTE format('ALTER TABLE %s OWNER TO %I', r.oid::regclass, '%1'); END LOOP; "
            "FOR r IN SELECT p.oid FROM pg_proc p WHERE p.pronamespace = 'public'::regnamespace "
            "AND NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = "
            "'e') LOOP EXECUTE format('ALTER ROUTINE %s OWNER TO %I', r.oid::regprocedure, "
            "'%1'); END LOOP; END$$")
            .arg(login));
}

}  // namespace

TestDatabase::TestDatabase(ServerLogin login) : TestDatabase(QString(), login) {}

TestDatabase::TestDatabase(const QString& base, ServerLogin login) : m_dir(folderTemplate(base)) {
    if (!onServer()) {
        m_source = m_dir.filePath(QStringLiteral("tovandata.tdb"));
        schema::createCompanyDatabase(m_source);
        return;
    }
    // The process id separates test programs running at once, the counter the objects within one:
    // the second database of process 4321 is test_4321_2, its plain login test_4321_2_login.
    static int n = 0;
    m_serverDatabase =
        QStringLiteral("test_%1_%2").arg(QCoreApplication::applicationPid()).arg(++n);
    QString templateName = qEnvironmentVariable("LEDGER_TEST_ODBC_TEMPLATE");
    if (templateName.isEmpty())
        templateName = QStringLiteral("ledger_template");
    Q_ASSERT(sql::isIdentifier(templateName));
    auto admin = serverAdmin();
    // Process ids are reused, so an earlier run that ended without its destructor may have left a
    // database of this name.
    admin->execute(QStringLiteral("DROP DATABASE IF EXISTS ") + m_serverDatabase);
    admin->execute(
        QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_serverDatabase, templateName));
    m_source = serverText() + QStringLiteral(";Database=") + m_serverDatabase;
    if (login == ServerLogin::Plain) {
        m_serverLogin = m_serverDatabase + QStringLiteral("_login");
        // Has to follow the drop of the old database, as PostgreSQL refuses to drop a role that
        // still owns objects.
        admin->execute(QStringLiteral("DROP ROLE IF EXISTS ") + m_serverLogin);
        admin->execute(QStringLiteral("CREATE ROLE %1 LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE")
                           .arg(m_serverLogin));
        // Still uses the original login in m_source, which may change owners; only afterwards does
        // m_source switch to the plain login.
        handOver(m_source, m_serverDatabase, m_serverLogin);
        m_source = withLogin(m_source, m_serverLogin);
    }
}

TestDatabase::~TestDatabase() {
    // Closes the test's own session before its database is dropped; FORCE ends those still open
    // from connect().
    m_db.reset();
    if (!m_serverDatabase.isEmpty()) {
        // A DbError leaving a destructor would end the test program, so a failed cleanup is only
        // logged.
        try {
            serverAdmin()->execute(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_serverDatabase));
            if (!m_serverLogin.isEmpty())
                serverAdmin()->execute(QStringLiteral("DROP ROLE IF EXISTS ") + m_serverLogin);
        } catch (const DbError& e) {
            qWarning("could not drop %s: %s", qPrintable(m_serverDatabase), qPrintable(e.text()));
        }
    }
}

std::unique_ptr<Connection> TestDatabase::connect() const {
    return Connection::forDataSource(m_source);
}

Connection& TestDatabase::db() {
    if (!m_db)
        m_db = connect();
    return *m_db;
}

int TestDatabase::count(const QString& table, const QString& where, const QVariantList& params) {
    // A table name cannot be bound as a parameter, so it is pasted into the text and must be a
    // plain identifier. The where text is pasted as it stands, with its values bound from params.
    Q_ASSERT(sql::isIdentifier(table));
    QString text = QStringLiteral("SELECT COUNT(*) AS n FROM ") + table;
    if (!where.isEmpty())
        text += QStringLiteral(" WHERE ") + where;
    return db().query(text, params).toInt(u"n");
}

QString TestDatabase::nextNumber(const QString& source) {
    return db()
        .query(QStringLiteral("SELECT nnextno FROM no_setup WHERE sourcename = ?"), {source})
        .text(u"nnextno");
}

double TestDatabase::cellQuantity(const QString& column, const QString& item, const QString& row,
                                  const QString& col) {
    Q_ASSERT(sql::isIdentifier(column));
    const Recordset r = db().query(QStringLiteral("SELECT ") + column +
                                       QStringLiteral(" FROM item WHERE uid = ? AND itemrow = ? "
                                                      "AND itemcol = ?"),
                                   {item, row, col});
    return r.eof() ? -1.0 : r.toDouble(column);
}
