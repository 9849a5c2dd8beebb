#pragma once

// What every server test sets up: a fresh company database, a server on it signed in as
// workstation PC1 and user ANN, more workstations on the same database when a test needs
// them, and the test clock put back afterwards. A test class derives from it next to QObject
// and calls these from its own init() and cleanup(); it has no slots, so QtTest runs nothing
// of it by itself.
#include <memory>

#include "../support/CompanyUser.h"
#include "../support/TestDatabase.h"
#include "base/Clock.h"
#include "server/clsServer.h"

class ServerFixture {
protected:
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<clsServer> m_server;

    Connection& db() { return m_tdb->db(); }
    void exec(const QString& sql, const QVariantList& params = {}) { db().execute(sql, params); }
    Recordset rows(const QString& sql, const QVariantList& params = {}) {
        return db().query(sql, params);
    }
    // How many locks are held on a key.
    int locks(const QString& key) {
        return m_tdb->count(QStringLiteral("locktable"), QStringLiteral("uidvalue = ?"), {key});
    }

    // A fresh database; what a test stores before the server starts goes in after this. On a
    // server every connection to it signs in with the login given.
    void openDatabase(TestDatabase::ServerLogin login = TestDatabase::ServerLogin::Superuser) {
        m_tdb = std::make_unique<TestDatabase>(login);
    }

    // The test's own server on the database, signed in as PC1 and ANN, a user of level ADMIN,
    // whose postings pass every right check.
    void startServer() {
        addUser(QStringLiteral("ANN"), QStringLiteral("ADMIN"));
        m_server = workstation(QStringLiteral("PC1"), QStringLiteral("ANN"));
    }
    // A user of the level, unless the company has it already.
    void addUser(const QString& user, const QString& level) {
        testsupport::addCompanyUser(db(), user, level);
    }
    // The same, without a workstation or user, as before anyone has signed in.
    void startServerNotSignedIn() { m_server = workstation(); }

    void openDatabaseAndServer() {
        openDatabase();
        startServer();
    }

    // Another server on the same database, as a second workstation's program would have; an
    // empty computer leaves it not signed in.
    std::unique_ptr<clsServer> workstation(const QString& computer = {},
                                           const QString& user = {}) const {
        auto server = std::make_unique<clsServer>();
        server->setDataSource(m_tdb->dataSource());
        if (!computer.isEmpty())
            server->setIdentity(computer, user);
        return server;
    }

    // The locks held now as a release before leases would have left them (no holder, no
    // renewal: only their age frees them), and the database's clock moved on by seconds: it
    // judges their age on a server, the test's clock on a company file.
    void ageLocksWithoutLeases(int seconds) {
        exec(QStringLiteral("UPDATE locktable SET holder = '', renewed = NULL"));
        Connection::setClockForTesting(db().databaseClock().now + seconds);
    }

    // The server goes before its database; the clocks are put back whatever the test set.
    void closeAll() {
        m_server.reset();
        m_tdb.reset();
        Clock::setForTesting(std::nullopt);
        Connection::setClockForTesting(std::nullopt);
    }
};
