#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "base/Connection.h"

// A fresh, empty company database for one test: every table of the schema with the contents
// the empty database ships with, removed afterwards. By default a SQLite file in a folder of its
// own; with LEDGER_TEST_ODBC set to an ODBC connection text for a database server, a new
// database on that server copied from the template database LEDGER_TEST_ODBC_TEMPLATE
// (default "ledger_template"), so the same tests run on both engines.
class TestDatabase {
public:
    // Who connects to a server database: the server's own superuser, or a plain login that
    // owns the database and its tables, as an installation's login does (no superuser rights).
    enum class ServerLogin { Superuser, Plain };

    explicit TestDatabase(ServerLogin login = ServerLogin::Superuser);
    // Its folder made in base, where the test needs it elsewhere than its temporary folder.
    explicit TestDatabase(const QString& base, ServerLogin login = ServerLogin::Superuser);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    static bool onServer();

    // What a connection is pointed at: the database file, or the ODBC connection text.
    QString dataSource() const { return m_source; }
    QString folder() const { return m_dir.path(); }
    // A new connection of its own, as a second workstation or program would have.
    std::unique_ptr<Connection> connect() const;
    // The test's own connection, opened on first use.
    Connection& db();

    // Row count of a table, optionally filtered ("uid = ?" with params).
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    // The stored next counter of a number source.
    QString nextNumber(const QString& source);
    // A quantity column (stock, onso, socut, ...) of one item cell; -1 when the cell is missing.
    double cellQuantity(const QString& column, const QString& item, const QString& row = {},
                        const QString& col = {});

private:
    QTemporaryDir m_dir;
    QString m_source;
    QString m_serverDatabase;  // the database created on the server, when there is one
    QString m_serverLogin;     // the plain login made for it, when there is one
    std::unique_ptr<Connection> m_db;
};
