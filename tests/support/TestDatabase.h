#pragma once

#include <QString>
#include <QTemporaryDir>
#include <memory>

#include "base/Connection.h"

// A fresh, empty company database for one test: every table of the schema with the contents
// the empty database ships with, in a folder of its own that is removed afterwards.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // What a connection is pointed at (the database file).
    QString dataSource() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    // A new connection of its own, as a second workstation or program would have.
    std::unique_ptr<Connection> connect() const;
    // The test's own connection, opened on first use.
    Connection& db();

    // Row count of a table, optionally filtered ("uid = ?" with params).
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<Connection> m_db;
};
